#include "core/TzTexture2D.h"

#include <algorithm>
#include <cmath>

#include "core/TzDraw.h"
#include "engine/base/Log.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"
#include "engine/scene/View.h"
#include "engine/text/TextRenderer.h"

namespace TzEngine {

namespace {
engine::Texture2D* g_emptyTexture = nullptr;  // retained

// Screen pixels per pixel of the content scale: the view scales the design's points to the
// screen by its own factor, whatever the content scale factor says. Taken for the way the
// screen is held that shows the design larger, so that text drawn before the phone turns
// is never blown up after it (nor drawn otherwise than on a phone started turned).
float shownPixelsPerPixel() {
    const engine::View* view = engine::Director::shared().getOpenGLView();
    if (!view || !view->hasDesignResolution()) return 1;
    const engine::Size& frame = view->getFrameSize();
    const engine::Size& design = view->getDesignResolutionSize();
    const float fit = std::min(frame.width / design.width, frame.height / design.height);
    const float turned = std::min(frame.height / design.width, frame.width / design.height);
    const float shown = std::max(fit, turned) / TzDraw::contentScale();
    return shown > 0 && std::isfinite(shown) ? shown : 1;
}
}  // namespace

TzTexture2D* TzTexture2D::create() {
    TzTexture2D* texture = new TzTexture2D();
    texture->autorelease();
    return texture;
}

TzTexture2D::~TzTexture2D() {
    if (m_texture) m_texture->release();
}

bool TzTexture2D::initWithString(const char* text, const char* fontName, float fontSize,
                                 engine::Texture2D* reuse) {
    ENGINE_FAIL_COND_V(!text || !fontName, false, "TzTexture2D: null text or font name");
    ENGINE_FAIL_COND_V(!(fontSize > 0), false, "TzTexture2D: font size %g is not positive",
                       double(fontSize));
    engine::TextRequest request;
    request.text = text;
    request.fontName = fontName;
    request.fontSize = fontSize;
    request.pixelScale = shownPixelsPerPixel();
    engine::RenderedText rendered;
    ENGINE_FAIL_COND_V(!engine::TextRenderer::shared().render(request, rendered), false,
                       "TzTexture2D: cannot render text with font '%s'", fontName);
    engine::Texture2D* texture = reuse && reuse->replaceImage(rendered.image)
                                     ? reuse
                                     : engine::Texture2D::createWithImage(rendered.image);
    ENGINE_FAIL_COND_V(!texture, false, "TzTexture2D: cannot upload the text texture");
    // Font sizes are pixels of the content scale; the image is drawn at the shown size.
    texture->setScale(TzDraw::contentScale() * request.pixelScale);
    // The size the text was laid out at, so that layout is the same at every pixel scale.
    texture->setContentSize(engine::Size(rendered.layoutSize.width / TzDraw::contentScale(),
                                         rendered.layoutSize.height / TzDraw::contentScale()));
    engine::assignRetained(m_texture, texture);

    m_nodes.clear();
    m_nodes.reserve(rendered.glyphs.size());
    for (const engine::GlyphRecord& g : rendered.glyphs) {
        stStringTextureNode node;
        node.x = g.x, node.y = g.y, node.width = g.width, node.height = g.height;
        node.isNewLine = g.lineBreak;
        if (node.isNewLine) node.width = 0;
        m_nodes.push_back(node);
    }
    m_lineHeight = rendered.lineHeight;
    return true;
}

int TzTexture2D::getPixelsWide() const {
    return m_texture ? m_texture->pixelsWide() : 0;
}
int TzTexture2D::getPixelsHigh() const {
    return m_texture ? m_texture->pixelsHigh() : 0;
}

engine::Size TzTexture2D::getContentSize() const {
    return m_texture ? m_texture->contentSize() : engine::Size();
}

engine::Texture2D* TzTexture2D::emptyTexture() {
    if (!g_emptyTexture) {
        engine::Image blank(2, 2);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x) {
                uint8_t* p = blank.pixelAt(x, y);
                p[0] = p[1] = p[2] = 255;
                p[3] = 0;
            }
        g_emptyTexture = engine::Texture2D::createWithImage(blank);
        // The global holds its own reference. After a failed upload it stays null, so the next
        // call tries again.
        if (g_emptyTexture) g_emptyTexture->retain();
    }
    return g_emptyTexture;
}

void TzTexture2D::purgeEmptyTexture() {
    if (g_emptyTexture) g_emptyTexture->release();
    // Nulling the pointer lets a later emptyTexture() build a new texture.
    g_emptyTexture = nullptr;
}

}  // namespace TzEngine
