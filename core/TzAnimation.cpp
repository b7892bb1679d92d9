#include "core/TzAnimation.h"

#include <algorithm>
#include <cmath>

#include "core/TzAnimationFrame.h"
#include "core/TzDraw.h"
#include "engine/base/CallOut.h"
#include "engine/base/Numbers.h"
#include "engine/base/Redraw.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"

namespace TzEngine {

namespace {
// The frame's dt arrives as a float, which may round a hair below the exact step; the same
// slack as the scheduler's keeps frame changes on the expected tick.
constexpr double kTimeSlack = 1e-4;
}  // namespace

TzAnimation* TzAnimation::create(const std::vector<TzAnimationFrame*>& frames,
                                 const engine::Point& anchorPixels, float speed) {
    if (frames.empty()) return nullptr;
    // The whole list is checked before any frame is retained, so a refused list leaves no counts
    // to undo.
    for (TzAnimationFrame* frame : frames)
        if (!frame) return nullptr;
    TzAnimation* animation = new TzAnimation();
    animation->m_frames = frames;
    for (TzAnimationFrame* frame : frames) frame->retain();
    animation->m_anchor = anchorPixels;
    animation->m_speed = speed;
    const engine::Size first = frames.front()->getSourceSize();
    for (TzAnimationFrame* frame : frames)
        if (frame->getSourceSize() != first) animation->m_uniformFrames = false;
    animation->autorelease();
    return animation;
}

TzAnimation::~TzAnimation() {
    for (TzAnimationFrame* frame : m_frames) frame->release();
}

void TzAnimation::onEnter() {
    engine::Node::onEnter();
    scheduleUpdate();
}

void TzAnimation::onExit() {
    engine::Node::onExit();
    unscheduleUpdate();
}

void TzAnimation::setSelectorOnComplete(engine::Ref* target, engine::SEL_CallFuncN method) {
    m_completeTarget = target;
    m_completeMethod = target ? method : nullptr;
}

void TzAnimation::setCurrentFrameIndex(int index) {
    // create() refuses an empty list, so the upper bound is never below 0. With 3 frames, index 5
    // gives 2 and -1 gives 0.
    m_index = std::clamp(index, 0, int(m_frames.size()) - 1);
    m_elapsed = 0;
    m_loopsPlayed = 0;
    m_done = false;
}

void TzAnimation::update(float dt) {
    // NaN holds the frame like a speed <= 0 does.
    if (m_done || !(m_speed > 0) || m_frames.empty()) return;
    const double frameTime = 1.0 / std::min<double>(m_speed, kMaxSpeed);
    m_elapsed += dt;
    const double steps = std::floor((m_elapsed + kTimeSlack) / frameTime);
    if (!(steps >= 1)) return;
    m_elapsed -= steps * frameTime;
    if (m_drawnIn + 1 == engine::Director::shared().getDrawnFrames())
        engine::requestRedraw();  // the next picture is due on the screen
    // The steps are counted, not taken one by one, so an update costs the same however long
    // its frame was: first to the end of this play-through (the step from the last frame
    // back to the first ends it), then whole play-throughs, then into the last one.
    const int count = int(m_frames.size());
    const double toLoopEnd = count - m_index;
    if (steps < toLoopEnd) {
        m_index += int(steps);
        return;
    }
    const double afterLoopEnd = steps - toLoopEnd;
    const double loops = 1 + std::floor(afterLoopEnd / count);
    if (m_repeatCount > 0 && m_loopsPlayed + loops >= m_repeatCount) {
        m_loopsPlayed = m_repeatCount;
        m_index = count - 1;
        m_done = true;
        m_elapsed = 0;
        // The callback typically removes the owner, which releases us.
        if (m_completeTarget && m_completeMethod)
            engine::callOut(this, [target = m_completeTarget, method = m_completeMethod, this] {
                (target->*method)(this);
            });
        return;
    }
    m_loopsPlayed = engine::clampTo<int>(m_loopsPlayed + loops);
    m_index = int(std::fmod(afterLoopEnd, count));
}

// Turns the y-down anchor into a y-up rectangle. A 100x80 picture with anchor (30, 60) gets left
// -30 and bottom -20; flipped, left becomes -(-30 + 100) = -70.
engine::Rect TzAnimation::pictureRect(const TzAnimationFrame* frame) const {
    const engine::Size& source = frame->getSourceSize();
    float left = -m_anchor.x;
    const float bottom = m_anchor.y - source.height;
    if (m_flipX) left = -(left + source.width);
    return engine::Rect(left, bottom, source.width, source.height);
}

// Same conversion for the trimmed part, whose offset counts from the picture's top-left corner. A
// 50x20 region at offset (10, 5) with anchor (30, 60) gets left -20 and bottom 35; flipped, left
// is -30.
engine::Rect TzAnimation::regionRect(const TzAnimationFrame* frame) const {
    const engine::Size& size = frame->getRegion().size;
    const engine::Point& offset = frame->getOffset();
    float left = offset.x - m_anchor.x;
    const float bottom = m_anchor.y - offset.y - size.height;
    if (m_flipX) left = -(left + size.width);
    return engine::Rect(left, bottom, size.width, size.height);
}

engine::Rect TzAnimation::toOwnerPoints(const engine::Rect& r) const {
    // The frames of an animation come from one sheet, of one density.
    const float scale = m_frames.empty() ? 1 : m_frames.front()->getTexture()->scale();
    return engine::Rect(m_position.x + r.origin.x / scale, m_position.y + r.origin.y / scale,
                        r.size.width / scale, r.size.height / scale);
}

engine::Rect TzAnimation::getFrameRect() const {
    if (m_frames.empty()) return engine::Rect(m_position, engine::Size());
    return toOwnerPoints(pictureRect(m_frames[m_index]));
}

engine::Rect TzAnimation::getAlternativeRect() const {
    if (m_frames.empty()) return engine::Rect(m_position, engine::Size());
    // Seeded with a real frame, so the box does not stretch to take in the anchor when no picture
    // covers it.
    engine::Rect box = pictureRect(m_frames.front());
    for (const TzAnimationFrame* frame : m_frames) {
        const engine::Rect r = pictureRect(frame);
        const float minX = std::min(box.getMinX(), r.getMinX());
        const float minY = std::min(box.getMinY(), r.getMinY());
        const float maxX = std::max(box.getMaxX(), r.getMaxX());
        const float maxY = std::max(box.getMaxY(), r.getMaxY());
        box = engine::Rect(minX, minY, maxX - minX, maxY - minY);
    }
    return toOwnerPoints(box);
}

void TzAnimation::drawEx(const engine::Size& areaPixels, bool drawTextures) {
    engine::Renderer* renderer = engine::Renderer::current();
    if (!renderer || m_frames.empty()) return;
    m_drawnIn = engine::Director::shared().getDrawnFrames();
    const TzAnimationFrame* frame = m_frames[m_index];
    const engine::Rect destination = toOwnerPoints(regionRect(frame));
    if (areaPixels.width > 0 && areaPixels.height > 0) {
        const float scale = TzDraw::contentScale();
        const engine::Rect area(0, 0, areaPixels.width / scale, areaPixels.height / scale);
        if (!area.intersectsRect(destination)) return;
    }
    if (!drawTextures) {
        renderer->drawRect(getFrameRect(), m_colour, 1);
        return;
    }
    renderer->drawTexture(frame->getTexture(), destination, frame->getRegion(), m_colour, m_flipX,
                          false);
}

}  // namespace TzEngine
