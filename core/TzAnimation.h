// TzAnimation: a frame animation, a scene element that its owner draws.
//
// Life: the animation is an engine node but is not added to the node tree; an owner (the
// toolkit's animation node, the activity indicator) holds it and calls drawEx from its own
// draw(), and passes on its own onEnter() and onExit(). onEnter() schedules the animation's
// per-frame update on the director's scheduler, which advances the frames with each
// frame's dt (so the director's manual clock drives it exactly); onExit() unschedules it,
// so an animation off the stage costs nothing, and the next onEnter() goes on from the
// frame and the time into it where it stopped. cleanup() also unschedules it. While
// scheduled, the scheduler retains the animation.
//
// Geometry: the position (setPosition, points of the owner's space) is where the frame's
// anchor sits. The anchor is a point of the untrimmed frame picture, in pixels from its
// top-left corner, y down, chosen by the animation factory (the default or the alternative
// anchor of the animation's data). Frame pixels become points through the sheet texture's
// own scale.
//
// Timing: speed is in frames per second (callers pass 7, 12, 20); each frame is shown for
// 1 / speed seconds; a speed <= 0 holds the current frame, one above kMaxSpeed plays at
// kMaxSpeed. An update costs the same however many frames its dt covers. The repeat count is how
// many times the whole list plays: 0 (the default) loops for ever; n > 0 plays n times, then holds
// the last frame and calls the completion callback once, in the update of the frame in which the
// n-th play-through ends (after n x frame count / speed seconds).
//
// Ownership: create() returns an auto-released object that retains its frames.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"
#include "engine/scene/Selectors.h"

namespace TzEngine {

class TzAnimationFrame;

class TzAnimation : public engine::Node {
public:
    // Auto-released; null when there are no frames or one is null. `speed`: frames per
    // second.
    static TzAnimation* create(const std::vector<TzAnimationFrame*>& frames,
                               const engine::Point& anchorPixels, float speed);
    ~TzAnimation() override;

    // Start-up and clean-up (see above).
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

    // The untrimmed picture of the current frame placed at the position: points, owner space.
    engine::Rect getFrameRect() const;
    // The bounding box of every frame's untrimmed picture at the position: points.
    engine::Rect getAlternativeRect() const;
    // True when every frame's picture has one size, so getFrameRect() is the same for all
    // frames; owners that size themselves to the animation take getFrameRect() when true,
    // getAlternativeRect() when false.
    bool getIsUniformFrames() const { return m_uniformFrames; }

    // Multiplies every texel; white by default.
    void setColor(const engine::Color4B& colour) { m_colour = colour; }
    const engine::Color4B& getColor() const { return m_colour; }

    // Draws the current frame in the current node space (the owner's). `areaPixels` is the
    // owner's area (0, 0)-(width, height) in pixels: a frame lying wholly outside it is not
    // drawn; an empty size draws wherever the frame is. `drawTextures` false draws only the
    // outline of the frame rectangle, one point wide in the tint colour (to see where an
    // animation sits). Nothing without a renderer.
    void drawEx(const engine::Size& areaPixels, bool drawTextures = true);

    // Called as (target->*method)(this) when the repeats are played (never with repeat 0).
    // The target is not retained: clear the callback (null target) before it goes away.
    // The callback may release the animation.
    void setSelectorOnComplete(engine::Ref* target, engine::SEL_CallFuncN method);

    static constexpr float kMaxSpeed = 1000;
    void setSpeed(float framesPerSecond) { m_speed = framesPerSecond; }
    float getSpeed() const { return m_speed; }
    // Mirrors every frame left to right about the anchor.
    void setFlipX(bool flip) { m_flipX = flip; }
    bool getFlipX() const { return m_flipX; }
    // n <= 0: for ever. Changing it does not restart the count already played.
    void setRepeatCount(int count) { m_repeatCount = count; }
    int getRepeatCount() const { return m_repeatCount; }
    void setIdentifier(int identifier) { m_identifier = identifier; }
    int getIdentifier() const { return m_identifier; }

    // Shows frame `index` (clamped to the list) from its start and restarts the repeat
    // count, so a completed animation plays its repeats again while started. 0 rewinds.
    void setCurrentFrameIndex(int index);
    int getCurrentFrameIndex() const { return m_index; }
    unsigned getFrameCount() const { return unsigned(m_frames.size()); }
    const std::vector<TzAnimationFrame*>& getFrames() const { return m_frames; }
    const engine::Point& getAnchor() const { return m_anchor; }
    // True once the repeats are played (never with repeat 0).
    bool getIsDone() const { return m_done; }

private:
    TzAnimation() = default;
    // Untrimmed picture / trimmed region of a frame relative to the anchor, pixels, y up,
    // mirrored when flipped.
    engine::Rect pictureRect(const TzAnimationFrame* frame) const;
    engine::Rect regionRect(const TzAnimationFrame* frame) const;
    engine::Rect toOwnerPoints(const engine::Rect& pixelsFromAnchor) const;

    std::vector<TzAnimationFrame*> m_frames;  // retained
    engine::Point m_anchor;
    float m_speed = 10;
    bool m_flipX = false;
    int m_repeatCount = 0;
    int m_identifier = 0;
    engine::Color4B m_colour = engine::Color4B::white();
    bool m_uniformFrames = true;

    int m_index = 0;
    double m_elapsed = 0;  // time the current frame has been shown
    int m_loopsPlayed = 0;
    bool m_done = false;
    // The director's drawn-frame count while this was last drawn: a new picture redraws the
    // screen only while the animation is on it (an owner on the stage may be hidden).
    uint64_t m_drawnIn = UINT64_MAX;
    engine::Ref* m_completeTarget = nullptr;
    engine::SEL_CallFuncN m_completeMethod = nullptr;
};

}  // namespace TzEngine
