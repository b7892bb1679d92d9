/*
 * Implements a text field that renders its content to a texture on each change and draws that
 * texture, stars or a placeholder. A tap attaches the field to the input method; typed pieces then
 * go through insertText, which applies limits, number mode, the script handler and the delegate in
 * that order before setContentText stores and renders the result. m_charCount mirrors the byte
 * length of m_content and drives limits, stars and caret. insertText and deleteBackward also keep
 * the shared s_can_detach_input in step with the minimum length. The lift helper is a delegate
 * that slides the running scene while a field is edited.
 */
#include "ui/Game/src/TzEdit.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "ui/Game/src/TzInputFlags.h"
#include "ui/Game/src/DisplayScale.h"
#include "core/TzDetectLogObject.h"
#include "core/TzDraw.h"
#include "core/TzTexture2D.h"
#include "engine/base/CallOut.h"
#include "engine/base/Config.h"
#include "engine/base/Log.h"
#include "engine/input/IMEDispatcher.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/input/TouchSet.h"
#include "engine/lua/ScriptEngine.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Actions.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace TzEngine {

IMPLEMENT_TZ_CLASS(TzEdit, TzNode)

namespace {

constexpr float kLiftSeconds = 0.1f;
const engine::Color4B kCaretColour(0, 0, 255, 255);

TzEditLiftHelper* s_liftHelper = nullptr;

// Takes the pointer by reference so that the member itself becomes null, which the drawing code
// tests for; a null texture is accepted.
void dropTexture(engine::Texture2D*& texture) {
    if (texture) texture->release();
    texture = nullptr;
}

engine::Size pointsOf(const engine::Texture2D* texture) {
    return texture->contentSize();
}

// Byte length of the longest run of whole characters of `text` no longer than `limit`.
size_t fitCharacters(const std::string& text, uint32_t limit) {
    // Holds the end of the last character that fitted. With two 3-byte characters and a limit of
    // 4, the first gives fit = 3, the second would end at 6, and the result is 3.
    size_t fit = 0;
    for (size_t at = 0; at < text.size();) {
        size_t next = at + utf8_look_for_table[static_cast<unsigned char>(text[at])];
        // A character cut off at the end of the text counts only the bytes that are there, so the
        // result never exceeds text.size().
        if (next > text.size()) next = text.size();
        if (next > limit) break;
        fit = at = next;
    }
    return fit;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Lift helper

TzEditLiftHelper* TzEditLiftHelper::getSingleton() {
    if (!s_liftHelper) s_liftHelper = new TzEditLiftHelper();
    return s_liftHelper;
}

void TzEditLiftHelper::purgeSingleton() {
    delete s_liftHelper;
    s_liftHelper = nullptr;
}

void TzEditLiftHelper::loadSourcePoint() {
    // The position is taken once and kept, so a begin that arrives while the scene is already
    // lifted does not record the lifted position as the rest position.
    if (m_bSourceLoaded) return;
    engine::Scene* scene = engine::Director::shared().getRunningScene();
    // Without a running scene the flag stays false and the next call tries again.
    if (!scene) return;
    m_sourcePoint = scene->getPosition();
    m_bSourceLoaded = true;
}

void TzEditLiftHelper::backToSourcePos() {
    engine::Scene* scene = engine::Director::shared().getRunningScene();
    // Nothing is started when the scene is already at rest, which matters because every field's
    // destructor comes through here.
    if (!scene || scene->getPosition() == m_sourcePoint) return;
    scene->runAction(engine::MoveTo::create(kLiftSeconds, m_sourcePoint));
}

void TzEditLiftHelper::onEditBeginInput(TzEdit* edit) {
    loadSourcePoint();
    engine::Scene* scene = engine::Director::shared().getRunningScene();
    if (!scene || !edit || edit->getLiftHeight() == 0) return;
    // The target is absolute, computed from the rest position. With rest y 0 and a lift of 120 the
    // scene goes to 120 even if it is already partly lifted, so repeated begins do not add up.
    scene->runAction(engine::MoveTo::create(
        kLiftSeconds, engine::Point(m_sourcePoint.x, m_sourcePoint.y + edit->getLiftHeight())));
}

void TzEditLiftHelper::onEditEndInput(TzEdit* edit) {
    if (m_bSourceLoaded && edit && edit->getLiftHeight() != 0) backToSourcePos();
}

bool TzEditLiftHelper::onEditInsertText(TzEdit*, const char*, int) {
    // False lets insertText go on and add the piece; the helper only cares about begin and end.
    return false;
}

// ---------------------------------------------------------------------------------------
// Creation and destruction

TzEdit* TzEdit::edit() {
    TzEdit* edit = new TzEdit();
    edit->autorelease();
    return edit->init() ? edit : nullptr;
}

TzEdit* TzEdit::editWithFont(const char* fontName, float fontSize) {
    TzEdit* edit = new TzEdit();
    edit->autorelease();
    return edit->initWithFont(fontName, fontSize) ? edit : nullptr;
}

TzEdit::TzEdit() = default;

TzEdit::~TzEdit() {
    if (m_bInputing) {
        // The flag is shared by the text controls. A field dying below its minimum length would
        // leave it false and keep the others from taking the input method.
        s_can_detach_input = true;
        engine::IMEDispatcher::shared().hideKeyboard();
    }
    TzEditLiftHelper::getSingleton()->backToSourcePos();
    dropTexture(m_pContentTexture);
    dropTexture(m_pPlaceHolderTexture);
    dropTexture(m_pStarTexture);
}

bool TzEdit::init() {
    // With uiScale().x at 1 and a content scale factor of 2 the font is 36 pixels.
    const float size = uiScale().x * 18 * engine::Director::shared().getContentScaleFactor();
    return initWithFont(ENGINE_DEFAULT_FONT, size);
}

bool TzEdit::initWithFont(const char* fontName, float fontSize) {
    TZ_TRACE_SCOPE();
    if (!TzNode::init()) return false;
    m_fontName = fontName;
    // The fraction is dropped, so 20.7 is stored as 20.
    m_fontSize = static_cast<uint8_t>(static_cast<int>(fontSize));
    // Must follow the font name and size, which renderInFont reads from the members.
    m_pStarTexture = renderInFont("*");
    setIsTouchEnabled(true);
    return true;
}

engine::Texture2D* TzEdit::renderInFont(const char* text) const {
    return renderText(text, m_fontName.getData(), m_fontSize);
}

// ---------------------------------------------------------------------------------------
// Content

void TzEdit::setContentText(const char* text) {
    // The equality test avoids rendering the same string again.
    if (!text || m_content == text) return;
    dropTexture(m_pContentTexture);
    m_pContentTexture = renderInFont(text);
    m_content = text;
    // This is a byte count: a lone "é" in UTF-8 gives 2, and so two stars in password mode.
    m_charCount = static_cast<uint32_t>(m_content.length());
}

void TzEdit::setPlaceHolder(const char* text) {
    if (!text) return;
    dropTexture(m_pPlaceHolderTexture);
    m_pPlaceHolderTexture = renderInFont(text);
}

void TzEdit::setAutoLift(bool autoLift) {
    // Replaces whatever delegate was set before, in both directions; passing false also removes
    // one given to setDelegate.
    m_pDelegate = autoLift ? TzEditLiftHelper::getSingleton() : nullptr;
}

void TzEdit::luaSetSelectorOnBeginInput(int handler) {
    m_beginInputHandler.reset(handler);
}

void TzEdit::luaSetSelectorOnEndInput(int handler) {
    m_endInputHandler.reset(handler);
}

void TzEdit::luaSetSelectorOnInsertText(int handler) {
    m_insertTextHandler.reset(handler);
}

void TzEdit::insertText(const char* text, size_t length) {
    TZ_TRACE_SCOPE();
    if (!text) return;
    // The bridge's bytes are not zero-terminated; a zero byte ends the piece as it would
    // end a C string.
    std::string piece(text, strnlen(text, length));
    // Only the piece itself is cut here. With a maximum of 10, a 12-byte ASCII piece becomes 10
    // bytes and fits an empty field, but with 4 bytes already present the total is 14 and the
    // check below drops it.
    if (piece.size() > m_maxCharCount) piece.resize(fitCharacters(piece, m_maxCharCount));

    const size_t newline = piece.find('\n');
    const bool hasNewline = newline != std::string::npos;
    // Summed in 64 bits so that a large maximum cannot make the total wrap around and pass the
    // check.
    const uint64_t total = uint64_t(piece.size()) + m_charCount;
    if (total > m_maxCharCount) {
        // Return still ends the input when the field is full, although none of the piece is added.
        // s_can_detach_input keeps its earlier value on this path.
        if (hasNewline) detachWithIME();
        return;
    }
    // Updated before any detach below, because detaching depends on this flag.
    s_can_detach_input = total >= m_minCharCount;
    // Return is ignored until the minimum is reached; the line feed itself counts.
    if (hasNewline && total < m_minCharCount) return;
    if (m_bNumber && (piece.empty() || piece[0] < '0' || piece[0] > '9')) return;
    // The handler and the delegate may remove the field: stop when it is gone or taken.
    int taken = 0;
    // The script receives the byte count as the bridge gave it, which can be larger than the piece
    // after a zero byte or a cut.
    if (!m_insertTextHandler.call(this, {getTag(), static_cast<double>(length), piece}, &taken) ||
        taken == 1)
        return;
    // A false result from callOut means the field must not be touched any more, hence the
    // immediate return.
    if (m_pDelegate && !engine::callOut(this, [&] {
            taken = m_pDelegate->onEditInsertText(this, piece.c_str(), int(length));
        }))
        return;
    if (taken) return;

    // Everything from the line feed on is discarded: "ab\ncd" adds "ab" and then ends the input.
    if (hasNewline) piece.resize(newline);
    // The joined string is a temporary that lives until setContentText returns, so its buffer
    // stays valid during the call.
    if (!piece.empty()) setContentText((m_content + piece.c_str()).getData());
    // Detaching comes last, so the typed text is already in the content when the input ends.
    if (hasNewline) detachWithIME();
}

void TzEdit::deleteBackward() {
    if (m_content.isEmpty()) return;
    const char* bytes = m_content.getData();
    // For "a" followed by a 2-byte character the length is 3 and the start is 1, so both bytes go
    // together and "a" remains.
    const size_t start = lastCharacterStart(bytes, m_content.length());
    if (start > 0) {
        setContentText(TzString(bytes, int(start)).getData());
    } else {
        // An empty field has nothing to show: its old texture would misplace the caret.
        m_content = "";
        m_charCount = 0;
        dropTexture(m_pContentTexture);
    }
    // Deleting can bring the content below the minimum, which then blocks detaching until enough
    // is typed again.
    s_can_detach_input = m_charCount >= m_minCharCount;
}

// ---------------------------------------------------------------------------------------
// Input method

bool TzEdit::onBeginInput() {
    // Remembered so that only a field that was running and has been taken off is refused; one that
    // was not running beforehand is still accepted.
    const bool wasRunning = getIsRunning();
    if (m_pDelegate && !engine::callOut(this, [&] { m_pDelegate->onEditBeginInput(this); }))
        return false;
    if (!m_beginInputHandler.call(this, {getTag()})) return false;
    // A field the handler took off the stage does not take the input method.
    return !wasRunning || getIsRunning();
}

void TzEdit::onEndInput() {
    // The delegate may destroy the field, in which case the script handler member is gone too and
    // must not be called.
    if (m_pDelegate && !engine::callOut(this, [&] { m_pDelegate->onEditEndInput(this); })) return;
    m_endInputHandler.call(this, {getTag()});
}

// ---------------------------------------------------------------------------------------
// Drawing

void TzEdit::draw() {
    TzNode::draw();
    const float w = getContentSize().width, h = getContentSize().height;
    const engine::Rect box(0, 0, w, h);
    if (m_bottomColor.a != 0) {
        // Each channel is halved, so a white box gets an outline of 127, 127, 127. The outline is
        // opaque even when the box is translucent.
        const engine::Color4B darker(m_bottomColor.r / 2, m_bottomColor.g / 2, m_bottomColor.b / 2,
                                     255);
        // The outline is centred on the box's edge, so its outer half stays visible around
        // the fill (the scissor of visit leaves a one-point margin for it).
        TzDraw::drawPolygon(engine::Rect(-1, -1, w + 2, h + 2), darker, 2);
        TzDraw::drawRecttangle(box, m_bottomColor);
    }

    const engine::Size star = m_pStarTexture ? pointsOf(m_pStarTexture) : engine::Size();
    // Composing text stands after the content; a password field does not show it.
    const engine::Size marked =
        m_bPassword ? engine::Size() : markedTextSize(m_fontName.getData(), m_fontSize);
    const bool hasContent = m_charCount > 0 && m_pContentTexture;
    const float contentWidth = hasContent ? pointsOf(m_pContentTexture).width : 0;
    // Stars start at x 0 and advance by one star width: at width 8, three bytes stand at 0, 8 and
    // 16. Unlike plain text, they are not shifted left when they overflow.
    if (m_bPassword && m_charCount > 0) {
        if (m_pStarTexture)
            for (uint32_t i = 0; i < m_charCount; ++i)
                TzDraw::drawTextureAtPoint(m_pStarTexture,
                                           engine::Point(i * star.width, (h - star.height) / 2),
                                           m_fontColor);
    } else if (hasContent || marked.width > 0) {
        // Keep the end of the text visible.
        const float textWidth = contentWidth + marked.width;
        // In a field 100 wide, text 130 wide starts at -30, so its last 100 points are visible;
        // shorter text starts at 0.
        const float x = textWidth > w ? w - textWidth : 0;
        if (hasContent) {
            const engine::Point at(x, (h - pointsOf(m_pContentTexture).height) / 2);
            // Two passes on purpose: the second darkens the anti-aliased edges of thin fonts.
            TzDraw::drawTextureAtPoint(m_pContentTexture, at, m_fontColor);
            TzDraw::drawTextureAtPoint(m_pContentTexture, at, m_fontColor);
        }
        // Composing text begins where the content ends, using the same shift, so both move left
        // together.
        drawMarkedText(engine::Point(x + contentWidth, (h - marked.height) / 2), m_fontColor);
    } else if (m_pPlaceHolderTexture) {
        const engine::Size size = pointsOf(m_pPlaceHolderTexture);
        engine::Color4B faded = m_fontColor;
        // The result is truncated: an alpha of 255 gives 76.
        faded.a = static_cast<uint8_t>(m_fontColor.a * 0.3f);
        TzDraw::drawTextureAtPoint(m_pPlaceHolderTexture, engine::Point(5, (h - size.height) / 2),
                                   faded);
    }

    if (m_bInputing && m_bFocusVisible) {
        float x = 1;
        if (m_bPassword) {
            x = 1 + star.width * m_charCount;
        } else if (m_pContentTexture || marked.width > 0) {
            const float textWidth =
                (m_pContentTexture ? pointsOf(m_pContentTexture).width : 0) + marked.width;
            // Follows the shift used for the text: in a field 100 wide, text of 60 puts the caret
            // at 61, and text of 130 pins it to the right edge at 100.
            x = textWidth > w ? w : 1 + textWidth;
        }
        TzDraw::drawLine(engine::Point(x, 1), engine::Point(x, h - 2), kCaretColour, 2);
    }
}

void TzEdit::visit() {
    engine::Renderer* renderer = engine::Renderer::current();
    if (!renderer) {
        TzNode::visit();
        return;
    }
    // The renderer takes world points, so the origin and size stay in points here.
    const bool outerScissor = renderer->isScissorEnabled();
    // Saved because the field replaces the current scissor; it is put back after the subtree is
    // drawn so that an enclosing clipped node keeps its own clipping.
    const engine::Rect outer = renderer->scissorRect();
    const engine::Point origin = convertToWorldSpace(engine::Point(0, 0));
    const engine::Size& size = getContentSize();
    // The extra point on each side leaves room for the part of the outline that lies outside the
    // box.
    renderer->setScissor(engine::Rect(origin.x - 1, origin.y - 1, size.width + 2, size.height + 2));
    TzNode::visit();
    if (outerScissor)
        renderer->setScissor(outer);
    else
        renderer->clearScissor();
}

void TzEdit::onEnter() {
    TzNode::onEnter();
    schedule(schedule_selector(TzEdit::visibleFocus), kBlinkInterval);
}

void TzEdit::visibleFocus(float) {
    flipCaret();
}

// ---------------------------------------------------------------------------------------
// Touches

void TzEdit::registerWithTouchDispatcher() {
    engine::TouchDispatcher::shared().addStandardDelegate(this, kWidgetTouchPriority);
}

bool TzEdit::inside(engine::TouchSet* touches) const {
    engine::Touch* touch = touches ? touches->anyObject() : nullptr;
    if (!touch) return false;
    const engine::Size& size = getContentSize();
    // The touch is converted to node space, so the test against a rectangle at (0, 0) holds
    // wherever the field is placed.
    return engine::Rect(0, 0, size.width, size.height)
        .containsPoint(convertToNodeSpace(touch->getLocation()));
}

void TzEdit::touchesBegan(engine::TouchSet* touches) {
    // Each new touch starts from an unpressed state, so an earlier press cannot turn this one into
    // a tap.
    m_bPressed = false;
    if (!getIsVisible()) return;
    if (engine::Touch* touch = touches ? touches->anyObject() : nullptr) {
        if (m_bClip && !m_clipRect.containsPoint(touch->getLocation())) return;
        if (inside(touches)) {
            // The clip origin at press time is the reference for telling later that the
            // surrounding list has scrolled.
            if (m_bClip) m_pressOrigin = m_clipRect.origin;
            m_bPressed = true;
        }
    }
    TzNode::touchesBegan(touches);
}

void TzEdit::touchesEnded(engine::TouchSet* touches) {
    // inside() is false for a null or empty set, so touches can be used without a further check in
    // this branch.
    if (m_bPressed && inside(touches)) {
        attachWithIME();
        // Claims the tap: the base class call below and later receivers of this set find no
        // touches in it.
        touches->removeAllObjects();
    }
    TzNode::touchesEnded(touches);
    m_bPressed = false;
}

}  // namespace TzEngine
