// TzSlider: the position bar of a scroll box (script name VNSlider, no script functions).
//
// A bar kTzSliderThickness points thick, drawn from three images held in core tiles: a
// begin cap (top or left) and an end cap (bottom or right), each in a half-minimum slot
// (kTzSliderMinLength / 2 points) at its end, and the middle stretched between them. Images,
// resolved through TzPath and loaded through the engine's texture cache:
//   horizontal: kernal/h-slider-up.png, kernal/h-slider-mid.png, kernal/h-slider-down.png
//   vertical:   kernal/v-slider-up.png, kernal/v-slider-mid.png, kernal/v-slider-down.png
//
// Lengths are in points, along the bar: the content height of a vertical slider, the
// content width of a horizontal one. Tile geometry is in pixels (points x the content
// scale factor). runActionToSize animates the length on the per-frame update, in whole
// points per frame.
//
// Ownership: sliderWithType returns an auto-released slider; the tiles are owned.
// Main thread only.
#pragma once

#include "ui/Game/src/TzNode.h"

namespace TzEngine {

class TzTile;

enum SliderType : unsigned {
    SliderTypeHorizontal = 0,
    SliderTypeVertical = 1,
};

// Points.
constexpr int kTzSliderMinLength = 8;
constexpr int kTzSliderThickness = 10;

class TzSlider : public TzNode {
    DECLARE_TZ_CLASS(TzSlider)

    // initWithType, then setSize(length); null when the init fails.
    static TzSlider* sliderWithType(SliderType type, int length);

    TzSlider();
    ~TzSlider() override;

    // TzNode::init (false when already initialised), then the three tiles. False when an
    // image is missing or does not load; the tiles after it stay without texture and the
    // slider draws nothing.
    bool initWithType(SliderType type);

    // The node's content size; the caps follow the new length.
    void setContentSize(const engine::Size& size) override;
    // Length limited to the window size along the bar and raised to kTzSliderMinLength;
    // the thickness is kTzSliderThickness. Cancels nothing: a running animation goes on
    // from the new length.
    void setSize(int length);
    // Animates the length to `length` (limited as setSize limits it) over `duration` seconds
    // (restarting any animation).
    void runActionToSize(int length, float duration);
    // Stops a running length animation where it is.
    void stopActionToSize();
    // Current length along the bar, truncated to whole points.
    int getLength() const;
    SliderType getType() const { return m_type; }
    // Pixels of the stretched middle along the bar; 0 when the bar is at its minimum.
    int getMiddleLength() const { return m_middlePixels; }

    void draw() override;
    void update(float dt) override;

private:
    void releaseTiles();
    void placeCaps();
    // `length` limited as setSize limits it.
    int boundedLength(int length) const;

    TzTile* m_pBeginTile = nullptr;   // owned
    TzTile* m_pMiddleTile = nullptr;  // owned
    TzTile* m_pEndTile = nullptr;     // owned
    SliderType m_type = SliderTypeVertical;
    int m_remainingDelta = 0;
    float m_remainingTime = 0;
    int m_middlePixels = 0;
    bool m_bLoaded = false;  // all three tiles have their texture
};

}  // namespace TzEngine
