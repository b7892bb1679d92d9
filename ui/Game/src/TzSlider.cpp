/*
 * Draws a bar from three tiles, two caps of fixed size and a middle that takes up the rest, and
 * changes its length at once through setSize or over several frames through runActionToSize and
 * update. The length has no field of its own: getLength reads it back from the node's content
 * size, which is in points, while the tiles are laid out in pixels. draw shows no tiles until
 * initWithType has loaded all three images.
 */
#include "ui/Game/src/TzSlider.h"

#include <algorithm>
#include <memory>

#include "ui/Game/src/TzPictureTile.h"
#include "core/TzDetectLogObject.h"
#include "core/TzString.h"
#include "core/TzTile.h"
#include "engine/base/Redraw.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"

namespace TzEngine {

IMPLEMENT_TZ_CLASS(TzSlider, TzNode)

namespace {

constexpr int kCapSlot = kTzSliderMinLength / 2;

// Rows are picked by m_type and columns by tile (begin, middle, end), so the rows must stay in the
// order of the SliderType values.
const char* const kFiles[2][3] = {
    {"kernal/h-slider-up.png", "kernal/h-slider-mid.png", "kernal/h-slider-down.png"},
    {"kernal/v-slider-up.png", "kernal/v-slider-mid.png", "kernal/v-slider-down.png"},
};

float contentScale() {
    return engine::Director::shared().getContentScaleFactor();
}

engine::Texture2D* loadSkin(const char* relative) {
    const std::unique_ptr<TzString> path = findSkin("TzSlider", relative);
    // The image loader names a file it cannot decode.
    return path ? engine::TextureCache::shared().addImage(path->getData()) : nullptr;
}

}  // namespace

TzSlider* TzSlider::sliderWithType(SliderType type, int length) {
    TzSlider* slider = new TzSlider();
    slider->autorelease();
    if (!slider->initWithType(type)) return nullptr;
    slider->setSize(length);
    return slider;
}

TzSlider::TzSlider() = default;

TzSlider::~TzSlider() {
    releaseTiles();
}

void TzSlider::releaseTiles() {
    delete m_pBeginTile;
    delete m_pMiddleTile;
    delete m_pEndTile;
    // Cleared because placeCaps and setSize test these pointers, and so that a second call deletes
    // nothing twice.
    m_pBeginTile = m_pMiddleTile = m_pEndTile = nullptr;
    m_bLoaded = false;
}

bool TzSlider::initWithType(SliderType type) {
    TZ_TRACE_SCOPE();
    if (!TzNode::init()) return false;
    // Every type but horizontal becomes vertical, which keeps the index into kFiles within its two
    // rows.
    m_type = type == SliderTypeHorizontal ? SliderTypeHorizontal : SliderTypeVertical;
    releaseTiles();
    m_pBeginTile = new TzTile();
    m_pMiddleTile = new TzTile();
    m_pEndTile = new TzTile();

    const float scale = contentScale();
    const bool vertical = m_type == SliderTypeVertical;
    const float thick = kTzSliderThickness * scale, slot = kCapSlot * scale;
    TzTile* tiles[3] = {m_pBeginTile, m_pMiddleTile, m_pEndTile};
    for (int i = 0; i < 3; ++i) {
        engine::Texture2D* texture = loadSkin(kFiles[m_type][i]);
        // The tiles made so far stay allocated until the destructor frees them; m_bLoaded is still
        // false, so draw leaves them alone.
        if (!texture) return false;
        tiles[i]->setTexture(texture);
        tiles[i]->setTextureRect(
            engine::Rect(0, 0, float(texture->pixelsWide()), float(texture->pixelsHigh())));
    }
    // The core tile stretches its texture over its size, so each tile gets its own slot
    // rather than the whole bar: the caps their half-minimum slot, the middle what is left.
    const engine::Size cap = vertical ? engine::Size(thick, slot) : engine::Size(slot, thick);
    m_pBeginTile->setSize(cap);
    m_pEndTile->setSize(cap);
    // The middle starts right after the cap at the origin and keeps that position; later length
    // changes only resize it and move the far cap.
    m_pMiddleTile->setPosition(vertical ? engine::Point(0, slot) : engine::Point(slot, 0));
    m_bLoaded = true;
    placeCaps();
    // Brings the length the node has after init into bounds and gives the middle tile its first
    // size.
    setSize(getLength());
    return true;
}

void TzSlider::placeCaps() {
    if (!m_pBeginTile || !m_pEndTile) return;
    const float scale = contentScale();
    const engine::Size& size = getContentSize();
    const float slot = kCapSlot * scale;
    // Node space is y up, so the top cap of a vertical bar is the one that follows its
    // length.
    if (m_type == SliderTypeVertical) {
        m_pBeginTile->setPosition(engine::Point(0, size.height * scale - slot));
        m_pEndTile->setPosition(engine::Point(0, 0));
    } else {
        m_pBeginTile->setPosition(engine::Point(0, 0));
        m_pEndTile->setPosition(engine::Point(size.width * scale - slot, 0));
    }
}

void TzSlider::setContentSize(const engine::Size& size) {
    // The base call comes first because placeCaps reads the new size back through getContentSize.
    TzNode::setContentSize(size);
    placeCaps();
}

int TzSlider::getLength() const {
    const engine::Size& size = getContentSize();
    return int(m_type == SliderTypeVertical ? size.height : size.width);
}

int TzSlider::boundedLength(int length) const {
    const engine::Size win = engine::Director::shared().getWinSize();
    const int limit = int(m_type == SliderTypeVertical ? win.height : win.width);
    // The minimum is applied last, so it wins even over a smaller window, and the middle computed
    // in setSize cannot be negative.
    return std::max(std::min(length, limit), kTzSliderMinLength);
}

void TzSlider::setSize(int length) {
    const bool vertical = m_type == SliderTypeVertical;
    length = boundedLength(length);
    setContentSize(vertical ? engine::Size(kTzSliderThickness, float(length))
                            : engine::Size(float(length), kTzSliderThickness));

    const float scale = contentScale();
    int middle = length - kTzSliderMinLength;
    // Truncated to whole pixels: 15 points at scale 1.5 give 22.
    if (scale != 1) middle = int(middle * scale);
    m_middlePixels = middle;
    if (m_pMiddleTile) {
        const float thick = kTzSliderThickness * scale;
        m_pMiddleTile->setSize(vertical ? engine::Size(thick, float(middle))
                                        : engine::Size(float(middle), thick));
    }
}

void TzSlider::runActionToSize(int length, float duration) {
    m_remainingTime = duration > 0 ? duration : 0;  // NaN too: at once
    // Bounded first, so the difference cannot overflow whatever length a script gives.
    m_remainingDelta = getLength() - boundedLength(length);
    unscheduleUpdate();
    scheduleUpdate();
}

void TzSlider::stopActionToSize() {
    unscheduleUpdate();
    m_remainingDelta = 0;
    m_remainingTime = 0;
}

void TzSlider::update(float dt) {
    engine::requestRedraw();  // the bar moves until the update stops
    // A zero duration ends here on its first update, so the division below does not meet a zero
    // divisor.
    if (dt >= m_remainingTime) {
        unscheduleUpdate();
        setSize(getLength() - m_remainingDelta);
        m_remainingDelta = 0;
        m_remainingTime = 0;
        return;
    }
    // The step is this frame's share of what remains, truncated, and the lost fraction stays in
    // m_remainingDelta. With 5 points and 0.4 s left, a frame of 0.1 s gives 1.25, so the bar
    // moves 1 and 4 remain for 0.3 s. Length minus remaining delta therefore stays equal to the
    // target, and the last update lands on it, provided nothing else sets the length meanwhile.
    const int step = int(dt / m_remainingTime * m_remainingDelta);
    setSize(getLength() - step);
    m_remainingTime -= dt;
    m_remainingDelta -= step;
}

void TzSlider::draw() {
    TzNode::draw();
    if (!m_bLoaded) return;
    m_pBeginTile->draw();
    // An empty middle would fall back to the tile's whole texture.
    if (m_middlePixels > 0) m_pMiddleTile->draw();
    m_pEndTile->draw();
}

}  // namespace TzEngine
