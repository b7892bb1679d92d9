/*
 * Checks the texture and region before building a frame, then balances the texture reference taken
 * in create with the release in the destructor.
 */
#include "core/TzAnimationFrame.h"

#include "engine/render/Texture2D.h"

namespace TzEngine {

TzAnimationFrame* TzAnimationFrame::create(engine::Texture2D* texture, const engine::Rect& region,
                                           const engine::Point& offset,
                                           const engine::Size& sourceSize) {
    if (!texture || region.size.width <= 0 || region.size.height <= 0) return nullptr;
    TzAnimationFrame* frame = new TzAnimationFrame();
    engine::assignRetained(frame->m_texture, texture);
    frame->m_region = region;
    frame->m_offset = offset;
    // A source size without a positive width and height falls back to the region's: a 30x20 region
    // with source 0x50 gets 30x20.
    frame->m_sourceSize =
        (sourceSize.width > 0 && sourceSize.height > 0) ? sourceSize : region.size;
    frame->autorelease();
    return frame;
}

TzAnimationFrame::~TzAnimationFrame() {
    if (m_texture) m_texture->release();
}

}  // namespace TzEngine
