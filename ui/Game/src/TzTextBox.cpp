/*
 * A scroll box that shows one rich text control and keeps the plain text beside it in m_content.
 * New text goes to the parser delegate when there is one, otherwise straight to the control; then
 * the content size is brought up to date and the plain text is changed to match. Input settings
 * are passed through to the control, and until an init has succeeded the methods that need it do
 * nothing or return 0.
 */
#include "ui/Game/src/TzTextBox.h"

#include "ui/Game/src/TzText.h"
#include "ui/Game/src/TzTextParserDelegate.h"
#include "ui/Game/src/DisplayScale.h"
#include "core/TzDetectLogObject.h"
#include "core/TzDraw.h"
#include "engine/base/Log.h"
#include "engine/lua/ScriptEngine.h"

namespace TzEngine {

IMPLEMENT_TZ_CLASS(TzTextBox, TzScrollBox)

TzTextBox* TzTextBox::boxWithWidthHeight(unsigned width, unsigned height) {
    TzTextBox* box = new TzTextBox();
    box->autorelease();
    // The box is already in the autorelease pool, so a failed init needs no release here.
    return box->initWithWidthHeight(width, height) ? box : nullptr;
}

TzTextBox* TzTextBox::boxWithWidthHeightFont(unsigned width, unsigned height, const char* fontName,
                                             float fontSize) {
    TzTextBox* box = new TzTextBox();
    box->autorelease();
    return box->initWithWidthHeightFont(width, height, fontName, fontSize) ? box : nullptr;
}

TzTextBox::TzTextBox() = default;

TzTextBox::~TzTextBox() {
    // The control may outlive the box while the pool still holds it: it must not reach
    // back into a dead box.
    if (m_pText) {
        // The back pointer is cleared only while it still names this box, so a control handed to
        // another box keeps its new owner.
        if (m_pText->getTextBox() == this) m_pText->setTextBox(nullptr);
        m_pText->release();
    }
}

bool TzTextBox::initWithWidthHeight(unsigned width, unsigned height) {
    // The default size is scaled to pixels: content scale 2 and a UI scale of 1 give 2 x 13 x 1 =
    // 26.
    return initWithWidthHeightFont(
        width, height, TzText::kDefaultFontName,
        TzDraw::contentScale() * TzText::kDefaultFontSize * ::uiScale().x);
}

bool TzTextBox::initWithWidthHeightFont(unsigned width, unsigned height, const char* fontName,
                                        float fontSize) {
    TZ_TRACE_SCOPE();
    if (!TzScrollBox::initWithWidthHeight(width, height)) return false;
    // The content starts as large as the viewport, and resetContentSize() never goes below that
    // height.
    TzScrollBox::setContentSize(engine::Size(float(width), float(height)));
    m_bIncreaseRender = false;
    TzText* text = new TzText();
    if (!text->initWithWidthFont(width, fontName, fontSize)) {
        // Drops the only reference; m_pText stays null.
        text->release();
        ENGINE_FAIL_COND_V(true, false, "TzTextBox: cannot make the text control");
    }
    m_pText = text;  // keeps the reference of new: a script may remove the child
    text->setTextBox(this);
    // Text hangs below the control's origin, so in a box 200 high the control sits at y = 200 and
    // the first line starts at the top edge.
    text->setPosition(engine::Point(0, float(height)));
    addChild(text);
    m_bScrollHorizontal = false;
    return true;
}

void TzTextBox::setText(const char* text, const engine::Color4B& colour) {
    if (!text || !m_pText) return;
    // The control's clear() empties m_content, which `text` may point into.
    const std::string copy(text);
    // The delegate receives no colour; the argument counts only on the direct path.
    if (m_pParserDelegate) {
        m_pParserDelegate->setText(this, copy.c_str());
    } else {
        m_pText->clear();
        m_pText->addNormalText(copy.c_str(), colour);
    }
    resetContentSize();
    // Stored last, because clearing the control empties m_content and an earlier assignment would
    // be lost.
    m_content = copy;
}

void TzTextBox::addText(const char* text, const engine::Color4B& colour) {
    if (!text || !m_pText) return;
    // The copy keeps the text valid even if the caller passed a pointer into m_content.
    const std::string copy(text);
    if (m_pParserDelegate)
        m_pParserDelegate->addText(this, copy.c_str());
    else
        m_pText->addNormalText(copy.c_str(), colour);
    resetContentSize();
    m_content += copy;
}

void TzTextBox::addLine(const char* text, const engine::Color4B& colour) {
    if (!text || !m_pText) return;
    const std::string copy(text);
    if (m_pParserDelegate) {
        m_pParserDelegate->addLine(this, copy.c_str());
    } else {
        // The break goes before the text, so adding "b" after "a" stores "a\nb", and a first line
        // added to an empty box follows an empty line record.
        m_pText->addNormalText("\n", colour);
        m_pText->addNormalText(copy.c_str(), colour);
    }
    resetContentSize();
    m_content += "\n";
    m_content += copy;
}

void TzTextBox::removeTopLine() {
    if (!m_pText) return;
    m_pText->removeTopLine();
    // Cuts through the first break: "a\nb\nc" becomes "b\nc". Text without a break is dropped
    // whole.
    const size_t cut = m_content.find('\n');
    if (cut == std::string::npos)
        m_content.clear();
    else
        m_content.erase(0, cut + 1);
}

unsigned TzTextBox::getLineCount() const {
    // Counts line records, so a paragraph wrapped over three visual lines counts as one, and an
    // empty control also gives 1.
    return m_pText ? unsigned(m_pText->getTextTypeList().size()) : 0;
}

void TzTextBox::clear() {
    if (!m_pText) return;
    m_pText->clear();
    resetContentSize();
}

void TzTextBox::resetContentSize() {
    if (!m_pText) return;
    const float h = float(m_pText->getTextHeight());
    // Grows the height only: with a content height of 200, text 260 high raises it to 260, while
    // text 150 high changes nothing.
    if (h > m_contentSize.height) TzScrollBox::setContentSize(engine::Size(m_contentSize.width, h));
}

void TzTextBox::setInputEnabled(bool enabled) {
    if (m_pText) m_pText->setIsTouchEnabled(enabled);
    // Either value of the flag drops the parser delegate, so later text takes the direct path
    // until a delegate is set again.
    m_pParserDelegate = nullptr;
}

bool TzTextBox::getIsInputing() const {
    return m_pText && m_pText->getIsInputing();
}

void TzTextBox::stopInput() {
    // The control may refuse to detach and the result is not passed on; getIsInputing() tells
    // whether input is still active.
    if (m_pText) m_pText->detachWithIME();
}

void TzTextBox::setMaxCharCount(unsigned count) {
    if (m_pText) m_pText->setMaxCharCount(count);
}

unsigned TzTextBox::getMaxCharCount() const {
    return m_pText ? m_pText->getMaxCharCount() : 0;
}

unsigned TzTextBox::getCharCount() const {
    return m_pText ? m_pText->getCharCount() : 0;
}

void TzTextBox::setKeyboardType(int type) {
    if (m_pText) m_pText->setKeyboardType(type);
}

int TzTextBox::getKeyboardType() const {
    return m_pText ? m_pText->getKeyboardType() : 0;
}

void TzTextBox::setReturnKeyType(int type) {
    if (m_pText) m_pText->setReturnKeyType(type);
}

int TzTextBox::getReturnKeyType() const {
    return m_pText ? m_pText->getReturnKeyType() : 0;
}

void TzTextBox::luaSetSelectorOnBeginInput(int handler) {
    // The box holds the script handlers, and the control reaches them through its text box
    // pointer.
    m_beginInputHandler.reset(handler);
}

void TzTextBox::luaSetSelectorOnEndInput(int handler) {
    m_endInputHandler.reset(handler);
}

void TzTextBox::luaSetSelectorOnInsertText(int handler) {
    m_insertTextHandler.reset(handler);
}

}  // namespace TzEngine
