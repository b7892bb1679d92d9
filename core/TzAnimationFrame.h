// TzAnimationFrame: one frame of a frame animation, a region of a sprite-sheet texture.
//
// Units: texture pixels, y down from the top of the image (as sprite-sheet tools write
// them). A frame may be trimmed: `region` is the part of the sheet holding the opaque
// pixels, `offset` where that part sits inside the untrimmed picture of `sourceSize`.
//
// Ownership: reference counted; the animation factory caches frames and every animation
// retains the frames it plays. A frame retains its texture.
#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {
class Texture2D;
}

namespace TzEngine {

class TzAnimationFrame : public engine::Ref {
public:
    // Auto-released; null for a null texture or an empty region.
    static TzAnimationFrame* create(engine::Texture2D* texture, const engine::Rect& region,
                                    const engine::Point& offset, const engine::Size& sourceSize);
    ~TzAnimationFrame() override;

    engine::Texture2D* getTexture() const { return m_texture; }
    const engine::Rect& getRegion() const { return m_region; }
    const engine::Point& getOffset() const { return m_offset; }
    const engine::Size& getSourceSize() const { return m_sourceSize; }

private:
    TzAnimationFrame() = default;

    engine::Texture2D* m_texture = nullptr;  // retained
    engine::Rect m_region;
    engine::Point m_offset;
    engine::Size m_sourceSize;
};

}  // namespace TzEngine
