/*
 * Turns a string into one texture and draws it, tinted, at the node's origin. initWithString and
 * setText store the text before calling render, which reads text, font and size from the members,
 * and then take the content size from the new texture. Empty text skips rendering and gives size
 * zero. The label holds one reference to its texture, which render replaces and dropTexture
 * releases.
 */
#include "ui/Game/src/TzLabel.h"

#include <cstring>

#include "core/TzDetectLogObject.h"
#include "core/TzDraw.h"
#include "core/TzTexture2D.h"
#include "engine/base/Log.h"
#include "engine/base/Redraw.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"

namespace TzEngine {

IMPLEMENT_TZ_CLASS(TzLabel, TzNode)

namespace {

engine::Size pointsOf(const engine::Texture2D* texture) {
    return texture->contentSize();
}

}  // namespace

TzLabel* TzLabel::labelWithStringFont(const char* text, const char* font, float size) {
    TzLabel* label = new TzLabel();
    label->autorelease();
    if (!label->initWithString(text, font, size)) return nullptr;
    label->setDoubleRenderWithColor(engine::Color4B(255, 0, 255, 255));
    return label;
}

TzLabel::TzLabel() = default;

TzLabel::~TzLabel() {
    dropTexture();
}

bool TzLabel::initWithString(const char* text, const char* font, float size) {
    TZ_TRACE_SCOPE();
    ENGINE_FAIL_COND_V(!text || !font, false, "TzLabel: null text or font name");
    // Null arguments are rejected before this call, so they leave the node uninitialised and a
    // later attempt can still succeed.
    if (!TzNode::init()) return false;
    m_strText = text;
    m_fFontSize = size;
    m_strFontName = font;
    if (m_strText.isEmpty()) {
        setContentSize(engine::Size(0, 0));
        return true;
    }
    if (!render()) return false;
    m_pTexture->setAntiAlias(true);
    setContentSize(pointsOf(m_pTexture));
    return true;
}

void TzLabel::setText(const char* text) {
    TZ_TRACE_SCOPE();
    if (!text || m_strText == text) return;
    m_strText = text;
    if (m_strText.isEmpty()) {
        // Like a label made with an empty text: nothing to render, nothing to cover.
        dropTexture();
        setContentSize(engine::Size(0, 0));
        return;
    }
    // After a failed render m_pTexture is null, so its size must not be read; the previous content
    // size stays.
    if (render()) setContentSize(pointsOf(m_pTexture));
}

void TzLabel::setColor(const engine::Color4B& colour) {
    if (!m_pTexture) return;
    engine::setDrawn(m_tTextColor, colour);
    setDoubleRenderWithColor(colour);
}

void TzLabel::setDoubleRenderWithColor(const engine::Color4B& colour) {
    engine::setDrawn(m_tSecondColor, colour);
}

void TzLabel::draw() {
    TzNode::draw();
    if (m_pTexture) TzDraw::drawTextureAtPoint(m_pTexture, engine::Point(0, 0), m_tTextColor);
}

bool TzLabel::render() {
    TzTexture2D* rendered = TzTexture2D::create();
    // The old picture, when only this label holds it, keeps its atlas spot for the new text.
    engine::Texture2D* own = m_pTexture && m_pTexture->retainCount() == 1 ? m_pTexture : nullptr;
    // With a retain count of 2, own is null and the text gets another texture, so the other
    // holder's picture does not change under it.
    if (!rendered->initWithString(m_strText.getData(), m_strFontName.getData(), m_fFontSize, own) ||
        !rendered->getTexture()) {
        engine::logWarning("TzLabel: cannot render '%s' with font '%s' at %g", m_strText.getData(),
                           m_strFontName.getData(), double(m_fFontSize));
        // The old picture shows the previous text while m_strText already holds the new one, so it
        // is not kept.
        dropTexture();
        return false;
    }
    engine::assignRetained(m_pTexture, rendered->getTexture());
    return true;
}

void TzLabel::dropTexture() {
    if (m_pTexture) m_pTexture->release();
    // Clearing the pointer prevents a second release, for example when the label is destroyed
    // after setText("") has dropped the texture.
    m_pTexture = nullptr;
}

}  // namespace TzEngine
