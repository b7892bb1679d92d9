// TzText, in sections:
//   1. factories and initialisation
//   2. content: text runs, inline nodes, wrapping and line records
//   3. removing lines, clearing, height
//   4. drawing and the caret
//   5. input method and taps (the typing side)
#include "ui/Game/src/TzText.h"

#include <cmath>
#include <cstring>
#include <string>

#include "ui/Game/src/TzAnimationNode.h"
#include "ui/Game/src/TzButton.h"
#include "ui/Game/src/TzImage.h"
#include "ui/Game/src/TzInputFlags.h"
#include "ui/Game/src/TzPictureTile.h"
#include "ui/Game/src/TzTextAtlas.h"
#include "ui/Game/src/TzTextBox.h"
#include "ui/Game/src/TzTextParserDelegate.h"
#include "core/TzAnimation.h"
#include "core/TzAnimationFactory.h"
#include "core/TzDetectLogObject.h"
#include "core/TzDraw.h"
#include "core/TzString.h"
#include "engine/base/Array.h"
#include "engine/input/IMEDispatcher.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchSet.h"
#include "engine/base/CallOut.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"

namespace TzEngine {

// Builds rich text by pushing runs, pictures, buttons and animations through one shared pixel
// cursor: an item is tested for wrapping, placed, and then moves the cursor and may raise the line
// height. Glyph batches go into m_atlases and other items become children, while the last line
// record notes both so that removeTopLine can find them again. The height moved down is kept in
// the records and in the cursor, and the height already dropped in m_removedHeight, so the three
// must change together. Typing comes in through insertText and deleteBackward, which ask or
// rebuild through the text box when there is one. Handlers and delegates may destroy either
// object, so those calls go through callOutForBox and its result decides whether to go on.
IMPLEMENT_TZ_CLASS(TzText, TzNode)

namespace {

const engine::Color4B kWhite(255, 255, 255, 255);
const engine::Color4B kCaretColour(0, 0, 255, 255);
constexpr float kCaretWidth = 2;
// In pixels, like m_lineHeight, which it replaces in draw while nothing has been placed yet.
constexpr float kDefaultCaretHeight = 13;

// Pixels per point: multiply to enter the layout, divide to hand a position or height back to the
// engine.
float scaleFactor() {
    return TzDraw::contentScale();
}

}  // namespace

// --- 1. factories and initialisation ---

TzText* TzText::text() {
    // Handed to the autorelease pool before the init, so a failed init needs no release of its own
    // here.
    TzText* text = new TzText();
    text->autorelease();
    return text->init() ? text : nullptr;
}

TzText* TzText::textWithWidth(unsigned width) {
    TzText* text = new TzText();
    text->autorelease();
    return text->initWithWidth(width) ? text : nullptr;
}

TzText* TzText::textWithWidthFont(unsigned width, const char* fontName, float fontSize) {
    TzText* text = new TzText();
    text->autorelease();
    return text->initWithWidthFont(width, fontName, fontSize) ? text : nullptr;
}

// The first record is made here because the layout methods use m_lines.back() without testing for
// an empty list.
TzText::TzText() : m_atlases(engine::Array::create()) {
    m_atlases->retain();
    m_lines.emplace_back();
}

TzText::~TzText() {
    m_atlases->release();
}

bool TzText::init() {
    setBackgroundColor(engine::Color4B(255, 0, 255, 255));
    return initWithWidth(unsigned(engine::Director::shared().getWinSize().width));
}

bool TzText::initWithWidth(unsigned width) {
    return initWithWidthFont(width, kDefaultFontName, kDefaultFontSize);
}

// When the base init refuses, the font, width and cursor keep their earlier values.
bool TzText::initWithWidthFont(unsigned width, const char* fontName, float fontSize) {
    TZ_TRACE_SCOPE();
    if (!TzNode::init()) return false;
    m_fontName = fontName;
    m_fontSize = fontSize;
    m_width = width;
    m_cursor = engine::Point(0, 0);
    setContentSize(engine::Size(float(width), fontSize));
    return true;
}

// --- 2. content ---

bool TzText::adjustmentFocusWithWidth(float width) {
    // Compared in pixels and strictly: with a width of 100 points at scale 2 the limit is 200, so
    // from x = 190 an item 10 wide stays on the line and one 11 wide wraps.
    if (m_cursor.x + width <= float(m_width) * scaleFactor()) return false;
    m_cursor.x = 0;
    m_cursor.y -= float(m_lineHeight);
    // The same record grows with each wrap, so removing it later moves the control by all of its
    // visual lines.
    m_lines.back().height += int(m_lineHeight);
    return true;
}

void TzText::lineBreak() {
    m_cursor.x = 0;
    m_cursor.y -= float(m_lineHeight);
    // The height belongs to the record being closed, so it is added before the new record becomes
    // the last one.
    m_lines.back().height += int(m_lineHeight);
    m_lines.emplace_back();
}

void TzText::raiseLineHeight(float pixelHeight, int extra) {
    // The new height is compared with the stored one, which already includes its extra. With extra
    // 2, a height of 15.5 gives 17, a later 17 changes nothing, and 18 gives 20.
    if (pixelHeight > float(m_lineHeight)) m_lineHeight = unsigned(int(pixelHeight) + extra);
}

void TzText::addNormalText(const char* text, const engine::Color4B& colour) {
    TZ_TRACE_SCOPE();
    TzTextAtlas* atlas = new TzTextAtlas();
    atlas->undoCleanupIfNotBeAdded();
    // A batch that cannot be built is released before the cursor or the records are touched.
    if (!atlas->initWithString(text, m_fontName.getData(), m_fontSize)) {
        atlas->release();
        return;
    }
    const engine::Size tex = atlas->atlasSize();
    for (const stStringTextureNode& g : atlas->getGlyphs()) {
        if (g.isNewLine) {
            lineBreak();
            continue;
        }
        // May move the cursor to the next line, so x and y are read only after it.
        adjustmentFocusWithWidth(g.width);
        const float x = m_cursor.x, y = m_cursor.y;
        // Texture coordinates are fractions of the batch's texture: a glyph at x = 32, 16 wide, in
        // a texture 128 wide runs from 0.25 to 0.375.
        const float uLeft = g.x / tex.width, uRight = uLeft + g.width / tex.width;
        const float vTop = g.y / tex.height, vBottom = vTop + g.height / tex.height;
        TzTextQuad quad;
        quad.tl = {x, y, 0, colour, uLeft, vTop};
        // The cursor marks the glyph's top and y grows upward, so the bottom edge is y minus the
        // height.
        quad.bl = {x, y - g.height, 0, colour, uLeft, vBottom};
        quad.tr = {x + g.width, y, 0, colour, uRight, vTop};
        quad.br = {x + g.width, y - g.height, 0, colour, uRight, vBottom};
        atlas->addQuad(quad);
        m_cursor.x += g.width;
        raiseLineHeight(g.height, 2);
    }
    m_atlases->addObject(atlas);
    // Gives up the reference from new; the array's own reference keeps the batch alive, and the
    // line record holds a bare pointer.
    atlas->release();
    m_lines.back().nodes.push_back(atlas);
}

void TzText::placeNode(TzNode* node, float pixelWidth, float pixelHeight, int heightExtra) {
    // Anchored at its top-left corner, the node can be positioned straight at the cursor.
    node->setAnchorPoint(engine::Point(0, 1));
    addChild(node);
    // Must come before setPosition, since a wrap changes the cursor the position is taken from.
    adjustmentFocusWithWidth(pixelWidth);
    const float scale = scaleFactor();
    // Back to points for the engine: a cursor at x = 30 pixels with scale 2 places the node at 15.
    node->setPosition(engine::Point(m_cursor.x / scale, m_cursor.y / scale));
    m_cursor.x += pixelWidth;
    raiseLineHeight(pixelHeight, heightExtra);
    m_lines.back().nodes.push_back(node);
}

void TzText::addTextButton(const char* text, const engine::Color4B& colour, const void* data,
                           unsigned size) {
    TZ_TRACE_SCOPE();
    if (!text || !*text) return;
    TzButton* button = TzButton::button(EnumBtnTypeNormalImg);
    if (!button) return;
    button->setTitle(text, m_fontName.getData(), m_fontSize, colour);
    button->setUnderlineVisibled(true);
    button->setScriptContent(data, size);
    button->setSelectorOnButtonClicked(this, callfuncN_selector(TzText::onButtonClicked));
    button->setTouchRectScale(1.2f, 1.0f);
    const float scale = scaleFactor();
    // Read after the title is set, so that the layout gets the size of the finished button.
    const engine::Size size_ = button->getContentSize();
    placeNode(button, size_.width * scale, size_.height * scale, 2);
}

void TzText::addImageButton(const char* path, const engine::Rect& rect, const void* data,
                            unsigned size) {
    TZ_TRACE_SCOPE();
    const std::unique_ptr<TzString> resolved = findPicture("TzText", path);
    if (!resolved) return;
    TzButton* button = TzButton::button(EnumBtnTypeNormalImg);
    if (!button) return;
    button->setBackgroundImage(resolved->getData(), rect);
    button->setUnderlineVisibled(true);
    button->setScriptContent(data, size);
    button->setSelectorOnButtonClicked(this, callfuncN_selector(TzText::onButtonClicked));
    const float scale = scaleFactor();
    const engine::Size size_ = button->getContentSize();
    placeNode(button, size_.width * scale, size_.height * scale, 0);
}

namespace {

// The resolved path and its texture, or false when either is missing.
bool loadWholeImage(const char* path, engine::Rect& whole) {
    const std::unique_ptr<TzString> resolved = findPicture("TzText", path);
    if (!resolved) return false;
    engine::Texture2D* texture = engine::TextureCache::shared().addImage(resolved->getData());
    if (!texture) return false;
    whole = engine::Rect(engine::Point(), texture->contentSize());
    return true;
}

}  // namespace

void TzText::addImageButton(const char* path, const void* data, unsigned size) {
    engine::Rect whole;
    // The original path is passed on, because the overload resolves it again itself.
    if (loadWholeImage(path, whole)) addImageButton(path, whole, data, size);
}

void TzText::addNormalImage(const char* path) {
    engine::Rect whole;
    if (loadWholeImage(path, whole)) addNormalImage(path, whole);
}

void TzText::addNormalImage(const char* path, const engine::Rect& rect) {
    TZ_TRACE_SCOPE();
    const std::unique_ptr<TzString> resolved = findPicture("TzText", path);
    if (!resolved) return;
    TzImage* image = new TzImage();
    if (!image->initWithFile(resolved->getData(), rect)) {
        image->release();
        return;
    }
    // The image's size is the rectangle's, but the line height takes the rectangle's
    // height unscaled, as the layout always has.
    placeNode(image, rect.size.width * scaleFactor(), rect.size.height, 2);
    // Once placed, the image is kept by its parent, so the reference from new is dropped.
    image->release();
}

void TzText::addAnimation(int group, int index) {
    TZ_TRACE_SCOPE();
    TzAnimation* animation =
        TzAnimationFactory::getSingleton()->generateAnimationFormPlist(group, index, 1);
    if (!animation) return;
    animation->setSpeed(7);
    TzAnimationNode* node = TzAnimationNode::nodeWithAnimation(animation);
    if (!node) return;
    const float scale = scaleFactor();
    const engine::Size size = node->getContentSize();
    placeNode(node, size.width * scale, size.height * scale, 2);
}

// --- 3. removing lines, clearing, height ---

void TzText::removeLineNode(engine::Node* node) {
    // Batches are not children, so membership in m_atlases decides how the node is dropped. A
    // batch may be destroyed by the removal, hence the immediate return.
    if (m_atlases->containsObject(node)) {
        m_atlases->removeObject(node);
        return;
    }
    engine::Layer::removeChild(node, true);
}

void TzText::removeTopLine() {
    TZ_TRACE_SCOPE();
    // A copy, so the loop does not depend on the list while nodes are being cleaned up.
    const TzTextLine first = m_lines.front();
    for (engine::Node* node : first.nodes) removeLineNode(node);
    // The cursor keeps its old y, so the dropped pixels are recorded for getTextHeight to subtract
    // and for clear to undo the move. A record 30 pixels high at scale 2 moves the control up by
    // 15 points.
    m_removedHeight += first.height;
    const engine::Point at = getPosition();
    const float scale = scaleFactor();
    setPosition(engine::Point(at.x, at.y + float(first.height) / scale));
    m_lines.pop_front();
    // Keeps the list from ever being empty, as later appends write to its last record.
    if (m_lines.empty()) m_lines.emplace_back();
}

void TzText::clear() {
    TZ_TRACE_SCOPE();
    // Lines removed from the top moved the control up; new text starts where it began.
    if (m_removedHeight != 0) {
        const engine::Point at = getPosition();
        setPosition(engine::Point(at.x, at.y - float(m_removedHeight) / scaleFactor()));
        m_removedHeight = 0;
    }
    // The records go first because they point at the batches and children released just below.
    m_lines.clear();
    m_lines.emplace_back();
    m_atlases->removeAllObjects();
    removeAllChildrenWithCleanup(true);
    m_cursor = engine::Point(0, 0);
    m_lineHeight = 0;
    m_charCount = 0;
    if (m_pTextBox) m_pTextBox->clearContent();
}

unsigned TzText::getTextHeight() const {
    // The cursor's depth, less what was removed from the top, plus the current line. With y = -45,
    // 15 removed and a line height of 15 this is 45 pixels, which at scale 2 is returned as 22
    // points.
    const int h = int(std::fabs(m_cursor.y)) - m_removedHeight + int(m_lineHeight);
    if (h <= 0) return 0;
    const float scale = scaleFactor();
    if (scale == 1) return unsigned(h);
    return unsigned(float(h) / scale);
}

// --- 4. drawing and the caret ---

void TzText::draw() {
    TzNode::draw();
    // Two passes over the same quads: the glyphs' soft edges are drawn twice so thin text
    // keeps the weight it has always had on the device.
    for (engine::Ref* object : *m_atlases) static_cast<TzTextAtlas*>(object)->draw();
    for (engine::Ref* object : *m_atlases) static_cast<TzTextAtlas*>(object)->draw();

    // Composing text stands at the cursor, on the line's bottom, and the caret after it.
    const float h = m_lineHeight ? float(m_lineHeight) : kDefaultCaretHeight;
    const float scale = scaleFactor();
    // The width of the composing text shifts the caret, so that it stands after text that is not
    // yet part of the layout.
    const engine::Size marked = markedTextSize(m_fontName.getData(), m_fontSize);
    drawMarkedText(engine::Point(m_cursor.x / scale, (m_cursor.y - h) / scale), kWhite);
    if (getIsTouchenabled() && m_bInputing && m_bFocusVisible) {
        const float x = m_cursor.x / scale + marked.width;
        TzDraw::drawLine(engine::Point(x, m_cursor.y / scale),
                         engine::Point(x, (m_cursor.y - h) / scale), kCaretColour, kCaretWidth);
    }
}

void TzText::visibleFocus(float) {
    flipCaret();
}

void TzText::setIsTouchEnabled(bool enabled) {
    TzNode::setIsTouchEnabled(enabled);
    // Removed first in both cases, so enabling twice still leaves a single blink timer.
    unschedule(schedule_selector(TzText::visibleFocus));
    if (enabled) schedule(schedule_selector(TzText::visibleFocus), kCaretBlinkInterval);
}

// --- 5. input method and taps ---

bool TzText::callOutForBox(const std::function<void()>& call) {
    TzTextBox* box = m_pTextBox;
    bool boxHeld = true;
    // The outer call guards this control and the inner one the box, each reporting whether its
    // object outlived the callback.
    const bool held = engine::callOut(this, [&] { boxHeld = engine::callOut(box, call); });
    // The order matters: m_pTextBox is read only once this control is known to be alive, as it
    // would otherwise be a read from a destroyed object.
    return held && boxHeld && m_pTextBox == box;
}

bool TzText::onBeginInput() {
    TzTextBox* box = m_pTextBox;
    if (!box) return true;
    // The delegate is told first, and the script handler is called only if control and box both
    // survived that and still belong together. A false result comes from a lost object or link,
    // not from what the handler returned.
    return callOutForBox([&] {
               if (TzTextBoxDelegate* delegate = box->getInputDelegate())
                   delegate->onTextBoxBeginInput(box);
           }) &&
           callOutForBox([&] { box->getBeginInputHandler().call(box, {box->getTag()}); });
}

void TzText::onEndInput() {
    TzTextBox* box = m_pTextBox;
    // The handler runs only when the delegate's call left the pair intact, since it uses the box
    // again.
    if (box && callOutForBox([&] {
            if (TzTextBoxDelegate* delegate = box->getInputDelegate())
                delegate->onTextBoxEndInput(box);
        }))
        callOutForBox([&] { box->getEndInputHandler().call(box, {box->getTag()}); });
}

void TzText::insertText(const char* text, size_t length) {
    TZ_TRACE_SCOPE();
    if (!text) return;
    // A script may pass a length beyond its text: never read past the terminator.
    const std::string piece(text, strnlen(text, length));
    const unsigned n = unsigned(piece.size());
    // Counted in bytes, all or nothing: at 9998 of 10000 a three-byte character is refused, while
    // a two-byte one still fits.
    if (m_charCount + n > m_maxCharCount) return;
    if (TzTextBox* box = m_pTextBox) {
        // The handler only observes: its result never stops the insertion.
        if (!callOutForBox([&] {
                box->getInsertTextHandler().call(
                    box, {box->getTag(), static_cast<double>(length), piece});
            }))
            return;
        bool taken = false;
        if (!callOutForBox([&] {
                TzTextBoxDelegate* delegate = box->getInputDelegate();
                // A delegate that returns true has taken the text over, so it is neither counted
                // nor appended.
                taken = delegate && delegate->onTextBoxInsertText(box, piece.c_str(), int(length));
            }) ||
            taken)
            return;
    }
    m_charCount += n;
    s_can_detach_input = true;
    if (m_pTextBox)
        m_pTextBox->addText(piece.c_str(), kWhite);
    else
        addNormalText(piece.c_str(), kWhite);
}

void TzText::deleteBackward() {
    TZ_TRACE_SCOPE();
    if (!m_pTextBox) return;
    // Copied, because clear() empties the box's plain text that this pointer comes from.
    const std::string content = m_pTextBox->getText();
    if (content.empty()) return;
    // Byte offset of the last character: for "a" followed by a two-byte letter it is 1, leaving
    // "a"; for a single character it is 0 and the text just stays cleared.
    const size_t start = lastCharacterStart(content.data(), content.size());
    clear();
    if (start > 0) {
        const std::string prefix = content.substr(0, start);
        m_pTextBox->setText(prefix.c_str(), kWhite);
        // Set after clear(), which zeroed the count, and taken from the whole remaining plain text
        // in bytes.
        m_charCount = unsigned(prefix.size());
    }
}

const char* TzText::getContentText() {
    return m_pTextBox ? m_pTextBox->getText() : "";
}

bool TzText::clipContains(const engine::Point& world) const {
    return m_clipRect.containsPoint(world);
}

void TzText::touchesBegan(engine::TouchSet* touches) {
    // Reset on each new touch, so a press left from an earlier one cannot open the input method.
    m_bPressed = false;
    if (!getIsVisible() || !touches) return;
    if (engine::Touch* touch = touches->anyObject()) {
        const engine::Point world = touch->getLocation();
        if (m_bClip) {
            m_pressOrigin = m_clipRect.origin;
            // Without a clip rectangle no press is recorded, and so a tap does not start input.
            if (clipContains(world)) m_bPressed = true;
        }
    }
    TzNode::touchesBegan(touches);
}

void TzText::touchesEnded(engine::TouchSet* touches) {
    // Input starts only for a touch that both began and ended inside the clip rectangle, and not
    // when typing is already under way.
    if (m_bPressed && touches && m_bClip && !m_bInputing) {
        engine::Touch* touch = touches->anyObject();
        if (touch && clipContains(touch->getLocation())) {
            attachWithIME();
            // Emptying the shared set keeps the base class, and whoever gets the set next, from
            // acting on the same tap.
            touches->removeAllObjects();
        }
    }
    TzNode::touchesEnded(touches);
    m_bPressed = false;
}

void TzText::onButtonClicked(engine::Node* button) {
    if (!button || !m_pTextBox) return;
    // The cast relies on the sender being a TzButton, as it is for addTextButton and
    // addImageButton, which register this callback. The result can be ignored because nothing is
    // touched after the call.
    if (TzTextParserDelegate* delegate = m_pTextBox->getParserDelegate())
        callOutForBox([&] { delegate->onScriptButtonClicked(static_cast<TzButton*>(button)); });
}

}  // namespace TzEngine
