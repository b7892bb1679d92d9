/*
 * Runs the input session of a typing control and keeps the text still being composed.
 * canAttachWithIME and canDetachWithIME decide whether a session may begin or end, while
 * attachWithIME and detachWithIME show or hide the keyboard once the base class reports success.
 * Composed text takes three steps: setMarkedText stores it and discards the old texture,
 * markedTextSize renders it, and drawMarkedText draws what was rendered.
 */
#include "ui/Game/src/TzInputControl.h"

#include <cmath>

#include "ui/Game/src/TzInputFlags.h"
#include "core/TzDraw.h"
#include "core/TzTexture2D.h"
#include "engine/base/Log.h"
#include "engine/input/IMEDispatcher.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"

namespace TzEngine {

namespace {
constexpr float kUnderlineWidth = 1;
}  // namespace

TzInputControl::~TzInputControl() {
    if (m_pMarkedTexture) m_pMarkedTexture->release();
}

bool TzInputControl::canAttachWithIME() {
    // The flag is tested first, so onBeginInput is not called while input is locked. m_bInputing
    // is set after it accepts, so observers still see the control as not inputting.
    if (!s_can_detach_input || !onBeginInput()) return false;
    m_bInputing = true;
    return true;
}

bool TzInputControl::canDetachWithIME() {
    if (!s_can_detach_input) return false;
    m_bInputing = false;
    onEndInput();
    return true;
}

bool TzInputControl::attachWithIME() {
    const bool attached = engine::IMEDelegate::attachWithIME();
    if (attached && engine::Director::shared().getOpenGLView()) {
        engine::IMEDispatcher& ime = engine::IMEDispatcher::shared();
        // Both kinds are handed over before showKeyboard so that they are in place when the
        // keyboard appears.
        ime.setKeyboardType(m_keyboardType);
        ime.setReturnKeyType(m_returnKeyType);
        ime.showKeyboard();
    }
    return attached;
}

bool TzInputControl::detachWithIME() {
    const bool detached = engine::IMEDelegate::detachWithIME();
    if (detached && engine::Director::shared().getOpenGLView())
        engine::IMEDispatcher::shared().hideKeyboard();
    return detached;
}

void TzInputControl::onExit() {
    // Done before the node exits, because the dispatcher holds the control while it has the input
    // method.
    giveUpInputMethod(this);
    TzNode::onExit();
}

void TzInputControl::cleanup() {
    giveUpInputMethod(this);
    TzNode::cleanup();
}

void TzInputControl::touchesMoved(engine::TouchSet* touches) {
    if (m_bPressed && m_bClip) {
        const engine::Point& now = m_clipRect.origin;
        // The axes are compared separately: a shift of (8, 8) keeps the press, (0, 11) cancels it,
        // and exactly 10 still counts as a tap.
        if (std::fabs(now.x - m_pressOrigin.x) > kPressSlop ||
            std::fabs(now.y - m_pressOrigin.y) > kPressSlop)
            m_bPressed = false;
    }
    TzNode::touchesMoved(touches);
}

engine::Texture2D* TzInputControl::renderText(const char* text, const char* font, float size) {
    TzTexture2D* rendered = TzTexture2D::create();
    if (!rendered->initWithString(text, font, size) || !rendered->getTexture()) {
        engine::logWarning("TzInputControl: cannot render '%s'", text ? text : "(null)");
        return nullptr;
    }
    engine::Texture2D* texture = rendered->getTexture();
    texture->setAntiAlias(true);
    // The extra reference is the one the caller later releases.
    texture->retain();
    return texture;
}

void TzInputControl::setMarkedText(const char* text, size_t length) {
    const std::string marked = text ? std::string(text, length) : std::string();
    // Unchanged text keeps its texture and avoids another render. Null text becomes the empty
    // string, which clears the composition.
    if (marked == m_markedText) return;
    m_markedText = marked;
    if (m_pMarkedTexture) m_pMarkedTexture->release();
    m_pMarkedTexture = nullptr;
}

engine::Size TzInputControl::markedTextSize(const char* font, float size) {
    if (m_markedText.empty()) return engine::Size();
    if (!m_pMarkedTexture) m_pMarkedTexture = renderText(m_markedText.c_str(), font, size);
    if (!m_pMarkedTexture) return engine::Size();
    const float scale = TzDraw::contentScale();
    return engine::Size(m_pMarkedTexture->pixelsWide() / scale,
                        m_pMarkedTexture->pixelsHigh() / scale);
}

void TzInputControl::drawMarkedText(const engine::Point& at, const engine::Color4B& colour) const {
    // This const method cannot render, so markedTextSize must run after a text change or nothing
    // is drawn.
    if (m_markedText.empty() || !m_pMarkedTexture) return;
    const float width = m_pMarkedTexture->pixelsWide() / TzDraw::contentScale();
    TzDraw::drawTextureAtPoint(m_pMarkedTexture, at, colour);
    TzDraw::drawLine(engine::Point(at.x, at.y + 1), engine::Point(at.x + width, at.y + 1), colour,
                     kUnderlineWidth);
}

size_t TzInputControl::lastCharacterStart(const char* bytes, size_t length) {
    if (length == 0) return 0;
    // Zero length has returned already, so the subtraction cannot wrap. For the bytes 61 E4 BD A0
    // the walk starts at 3, steps back over A0 and BD, and stops at 1, the lead byte E4.
    size_t start = length - 1;
    while (start > 0 && (static_cast<unsigned char>(bytes[start]) & 0xC0) == 0x80) --start;
    return start;
}

}  // namespace TzEngine
