#include "core/TzPoint9Atlas.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "core/TzDraw.h"
#include "engine/base/FileUtils.h"
#include "engine/base/LogOnce.h"
#include "engine/base/Numbers.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

namespace TzEngine {

namespace {

// Splits `total` into three spans; when the fixed ends do not fit, they shrink in
// proportion and the middle vanishes.
void splitSpan(float total, float first, float last, float out[3]) {
    // For a total of 10 with ends 12 and 8, k is 0.5 and the spans are 6, 0 and 4. The last end is
    // taken by subtraction, so rounding leaves no gap or overlap.
    if (first + last > total) {
        const float k = (first + last) > 0 ? total / (first + last) : 0;
        out[0] = first * k;
        out[2] = total - out[0];
        out[1] = 0;
    } else {
        out[0] = first;
        out[1] = total - first - last;
        out[2] = last;
    }
}

// Whole copies of `period` that cover `span`, at least one (both positive), saturating.
int copiesToCover(float span, float period) {
    return std::max(1, engine::clampTo<int>(std::ceil(span / period)));
}

// Copies of a centre `side` pixels wide in each tile of a repeated centre, so that `copies`
// of them take at most kMaxTilesPerAxis tiles and the tile at most kMaxRepeatedSide pixels.
int copiesPerTile(int copies, int side) {
    const int wanted = (copies - 1) / TzPoint9Atlas::kMaxTilesPerAxis + 1;
    const int fitting = std::max(1, TzPoint9Atlas::kMaxRepeatedSide / std::max(side, 1));
    return std::min(wanted, fitting);
}

}  // namespace

TzPoint9Atlas::~TzPoint9Atlas() {
    engine::requestRedraw();  // its owner no longer draws it
    if (m_texture) m_texture->release();
    if (m_repeated) m_repeated->release();
}

// Works on a local result, so out keeps its old value on failure. When a key occurs twice, the
// later line wins.
bool TzPoint9Atlas::parseDescription(const std::string& text, Description& out,
                                     std::string* reason) {
    auto fail = [reason](std::string why) {
        if (reason) *reason = std::move(why);
        return false;
    };
    Description result;
    bool haveInsets = false;
    std::istringstream lines(text);
    std::string line;
    int lineNumber = 0;
    while (std::getline(lines, line)) {
        ++lineNumber;
        const std::string where = "line " + std::to_string(lineNumber) + ": ";
        const size_t hash = line.find('#');
        // Cut before the line is split into words, so a '#' may directly follow a value.
        if (hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::string key;
        if (!(words >> key)) continue;
        std::string extra;
        if (key == "insets") {
            int v[4];
            bool ok = true;
            // Once a number is missing or negative, ok stays false and nothing more is read. A
            // fourth value of "10.5" reads as 10 and leaves ".5" for extra, so it is refused as
            // well.
            for (int& x : v) ok = ok && (words >> x) && x >= 0;
            if (!ok || (words >> extra))
                return fail(where + "'insets' needs four non-negative integers");
            result.left = v[0], result.top = v[1], result.right = v[2], result.bottom = v[3];
            haveInsets = true;
        } else if (key == "center" || key == "centre") {
            std::string mode;
            words >> mode;
            if (mode == "stretch")
                result.center = kCenterStretch;
            else if (mode == "tile")
                result.center = kCenterTile;
            else if (mode == "none")
                result.center = kCenterNone;
            else
                mode.clear();
            // A missing word and an unknown one both arrive here as an empty mode.
            if (mode.empty() || (words >> extra))
                return fail(where + "centre mode must be stretch, tile or none");
        } else {
            return fail(where + "unknown key '" + key + "'");
        }
    }
    if (!haveInsets) return fail("no 'insets' line");
    out = result;
    return true;
}

bool TzPoint9Atlas::initWithFile(const char* imagePath, const char* descriptionPath) {
    ENGINE_FAIL_COND_V(!imagePath || !descriptionPath, false, "nine-patch: null file path");
    std::string text, reason;
    ENGINE_FAIL_COND_V_ONCE(!engine::FileUtils::readTextFile(descriptionPath, text), false,
                            descriptionPath, "nine-patch: cannot read description %s",
                            descriptionPath);
    Description description;
    ENGINE_FAIL_COND_V_ONCE(!parseDescription(text, description, &reason), false, descriptionPath,
                            "nine-patch: bad description %s: %s", descriptionPath, reason.c_str());
    // Bounded before any arithmetic: no image is that large (engine::Image::Limits).
    for (auto [inset, what] : {std::pair{&description.left, "left inset"},
                               {&description.top, "top inset"},
                               {&description.right, "right inset"},
                               {&description.bottom, "bottom inset"}})
        *inset = engine::clampFromFile(*inset, 0, kMaxInset, descriptionPath, what);
    engine::Texture2D* texture = engine::TextureCache::shared().addImage(imagePath);
    ENGINE_FAIL_COND_V_ONCE(!texture, false, imagePath, "nine-patch: cannot load image %s",
                            imagePath);
    // The insets in the pixels of the variant the cache chose.
    const float t = texture->scale();
    const int left = int(description.left * t), top = int(description.top * t);
    const int right = int(description.right * t), bottom = int(description.bottom * t);
    ENGINE_FAIL_COND_V_ONCE(
        left + right > texture->pixelsWide() || top + bottom > texture->pixelsHigh(), false,
        descriptionPath, "nine-patch: insets of %s do not fit the %g x %g points of image %s",
        descriptionPath, double(texture->contentSize().width),
        double(texture->contentSize().height), imagePath);
    engine::Image centre;
    if (description.center == kCenterTile) {
        engine::Image image;
        const std::string& file = texture->sourcePath();
        ENGINE_FAIL_COND_V_ONCE(!image.initWithFile(file), false, file,
                                "nine-patch: cannot read %s", file.c_str());
        const int w = image.width() - left - right;
        const int h = image.height() - top - bottom;
        if (w > 0 && h > 0) {
            centre = engine::Image(w, h);
            for (int y = 0; y < h; ++y)
                std::copy_n(image.pixelAt(left, top + y), size_t(w) * 4, centre.pixelAt(0, y));
        }
    }
    engine::assignRetained(m_texture, texture);
    engine::assignRetained(m_repeated, static_cast<engine::Texture2D*>(nullptr));
    m_centre = std::move(centre);
    m_description = description;
    layout();
    return true;
}

engine::Texture2D* TzPoint9Atlas::repeatedCentre(int copiesX, int copiesY) {
    // A resize that needs the same counts reuses the texture instead of building and uploading it
    // again.
    if (m_repeated && m_repeatedX == copiesX && m_repeatedY == copiesY) return m_repeated;
    const int w = m_centre.width(), h = m_centre.height();
    engine::Image tile(w * copiesX, h * copiesY);
    // On null, layout falls back to single copies of the centre taken from m_texture.
    ENGINE_FAIL_COND_V(tile.empty(), nullptr, "nine-patch: no %d x %d tile of its centre",
                       w * copiesX, h * copiesY);
    // Each row is filled one copy at a time: a centre 8 wide repeated 3 times is written at x 0, 8
    // and 16, and y % h wraps back to the centre's first row.
    for (int y = 0; y < tile.height(); ++y)
        for (int x = 0; x < tile.width(); x += w)
            std::copy_n(m_centre.pixelAt(0, y % h), size_t(w) * 4, tile.pixelAt(x, y));
    engine::assignRetained(m_repeated, engine::Texture2D::createWithImage(tile));
    m_repeatedX = copiesX;
    m_repeatedY = copiesY;
    return m_repeated;
}

int TzPoint9Atlas::repeatedCentreSide() const {
    return m_repeated ? std::max(m_repeated->pixelsWide(), m_repeated->pixelsHigh()) : 0;
}

void TzPoint9Atlas::setRect(const engine::Rect& pixels) {
    engine::setDrawn(m_rect, pixels);
    layout();
}

void TzPoint9Atlas::layout() {
    m_pieces.clear();
    const auto usable = [](float side) { return side > 0 && std::isfinite(side); };
    if (!m_texture || !usable(m_rect.size.width) || !usable(m_rect.size.height)) return;
    const Description& d = m_description;
    const float iw = float(m_texture->pixelsWide()), ih = float(m_texture->pixelsHigh());
    // Insets are points: t texture pixels each in the source, s pixels in the frame; a
    // texture pixel covers r frame pixels.
    const float t = m_texture->scale(), s = TzDraw::contentScale(), r = s / t;
    const float left = std::floor(d.left * t), top = std::floor(d.top * t);
    const float right = std::floor(d.right * t), bottom = std::floor(d.bottom * t);

    // Source columns left to right, rows top to bottom (texture y down).
    const float srcX[3] = {0, left, iw - right};
    const float srcW[3] = {left, iw - left - right, right};
    const float srcY[3] = {0, top, ih - bottom};
    const float srcH[3] = {top, ih - top - bottom, bottom};

    // Destination columns left to right, rows top to bottom (so they pair with the source
    // rows), placed downward from the rectangle's top edge in y-up space.
    float dstW[3], dstH[3];
    splitSpan(m_rect.size.width, left * r, right * r, dstW);
    splitSpan(m_rect.size.height, top * r, bottom * r, dstH);
    const float dstX[3] = {m_rect.origin.x, m_rect.origin.x + dstW[0],
                           m_rect.origin.x + dstW[0] + dstW[1]};
    const float edge = m_rect.origin.y;
    const float dstTop[3] = {edge, edge - dstH[0], edge - dstH[0] - dstH[1]};

    std::vector<Piece> tiles;
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            if (dstW[col] <= 0 || dstH[row] <= 0 || srcW[col] <= 0 || srcH[row] <= 0) continue;
            engine::Rect source(srcX[col], srcY[row], srcW[col], srcH[row]);
            const bool centre = row == 1 && col == 1;
            if (centre && d.center == kCenterNone) continue;
            if (!centre || d.center == kCenterStretch) {
                m_pieces.push_back(
                    {engine::Rect(dstX[col], dstTop[row] - dstH[row], dstW[col], dstH[row]), source,
                     m_texture});
                continue;
            }
            // Tiled centre: whole copies from the top-left, the last ones cropped (the
            // source is cropped by the same share so the texels keep their size). Too many
            // copies: tiles of several copies each, from a texture of the centre repeated
            // (at most kMaxRepeatedSide pixels a side). A centre still too small for
            // kMaxTilesPerAxis tiles is stretched to fill them: memory and quads stay
            // bounded whatever the size of the frame.
            engine::Texture2D* texture = m_texture;
            const int copiesX = copiesToCover(dstW[col], srcW[col] * r);
            const int copiesY = copiesToCover(dstH[row], srcH[row] * r);
            const int perTileX = copiesPerTile(copiesX, m_centre.width());
            const int perTileY = copiesPerTile(copiesY, m_centre.height());
            if (perTileX * perTileY > 1 && !m_centre.empty()) {
                if (engine::Texture2D* repeated = repeatedCentre(perTileX, perTileY)) {
                    texture = repeated;
                    source = engine::Rect(0, 0, srcW[col] * perTileX, srcH[row] * perTileY);
                }
            }
            const float periodX = std::max(source.size.width * r, dstW[col] / kMaxTilesPerAxis);
            const float periodY = std::max(source.size.height * r, dstH[row] / kMaxTilesPerAxis);
            const int tilesX = copiesToCover(dstW[col], periodX);
            const int tilesY = copiesToCover(dstH[row], periodY);
            for (int j = 0; j < tilesY; ++j) {
                const float y = j * periodY, h = std::min(periodY, dstH[row] - y);
                for (int i = 0; i < tilesX; ++i) {
                    const float x = i * periodX, w = std::min(periodX, dstW[col] - x);
                    tiles.push_back({engine::Rect(dstX[col] + x, dstTop[row] - y - h, w, h),
                                     engine::Rect(source.origin.x, source.origin.y,
                                                  source.size.width * (w / periodX),
                                                  source.size.height * (h / periodY)),
                                     texture});
                }
            }
        }
    }
    // Last, so that a centre of its own texture costs one more draw call, not three.
    m_pieces.insert(m_pieces.end(), tiles.begin(), tiles.end());
}

void TzPoint9Atlas::draw() {
    engine::Renderer* renderer = engine::Renderer::current();
    if (!renderer || !m_texture) return;
    const float scale = TzDraw::contentScale();
    // Checked at each draw because the setting of m_texture can change after the repeated tile was
    // made, and the centre should match the frame around it.
    if (m_repeated && m_repeated->isAntiAlias() != m_texture->isAntiAlias())
        m_repeated->setAntiAlias(m_texture->isAntiAlias());
    for (const Piece& piece : m_pieces) {
        const engine::Rect& p = piece.destination;
        // Only the destination is divided by the scale; the source stays in texture pixels.
        renderer->drawTexture(piece.texture,
                              engine::Rect(p.origin.x / scale, p.origin.y / scale,
                                           p.size.width / scale, p.size.height / scale),
                              piece.source, m_colour);
    }
}

}  // namespace TzEngine
