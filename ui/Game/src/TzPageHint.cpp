/*
 * Draws page dots for a bound box by polling it: draw first lets followBox compare the box's page
 * index and count with those the dots were built from, then places each texture by getDotPosition.
 * They share m_dots and m_lastPageIndex, so a position asked for between draws describes the last
 * rebuild, not the box's present state. initWithType has to succeed first, because it supplies the
 * image paths and the dot sizes.
 */
#include "ui/Game/src/TzPageHint.h"

#include "ui/Game/src/TzPageScrollBox.h"
#include "ui/Game/src/TzPictureTile.h"
#include "core/TzDetectLogObject.h"
#include "core/TzDraw.h"
#include "engine/base/Array.h"
#include "engine/base/Redraw.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

namespace TzEngine {

IMPLEMENT_TZ_CLASS(TzPageHint, TzNode)

namespace {

// Points, as the drawing places textures.
engine::Size sizeInPoints(engine::Texture2D* texture) {
    return texture ? texture->contentSize() : engine::Size();
}

}  // namespace

TzPageHint* TzPageHint::hintWithType(int type) {
    TzPageHint* hint = new TzPageHint();
    // Autoreleased before the init, so a hint whose init fails is left to the pool instead of
    // leaking.
    hint->autorelease();
    return hint->initWithType(type) ? hint : nullptr;
}

TzPageHint::TzPageHint() {
    m_dots = engine::Array::create();
    m_dots->retain();
}

TzPageHint::~TzPageHint() {
    if (m_pBoundBox) m_pBoundBox->release();
    m_dots->release();
}

bool TzPageHint::initWithType(int type) {
    TZ_TRACE_SCOPE();
    if (!TzNode::init()) return false;
    m_type = type;
    const char* current = "kernal/page-current.png";
    const char* other = "kernal/page-other.png";
    m_pCurrentFile = findSkin("TzPageHint", current);
    m_pOtherFile = findSkin("TzPageHint", other);
    if (!m_pCurrentFile || !m_pOtherFile) return false;
    engine::TextureCache& cache = engine::TextureCache::shared();
    m_otherDotSize = sizeInPoints(cache.addImage(m_pOtherFile->getData()));
    m_currentDotSize = sizeInPoints(cache.addImage(m_pCurrentFile->getData()));
    return true;
}

void TzPageHint::setBoundPageScrollBox(TzPageScrollBox* box) {
    if (box == m_pBoundBox) return;
    // The new box is retained before the old one is released, so it survives even if the old box
    // was the only thing holding it.
    if (box) box->retain();
    if (m_pBoundBox) m_pBoundBox->release();
    m_pBoundBox = box;
    engine::requestRedraw();  // the dots follow the new box when next drawn
}

TzPageScrollBox* TzPageHint::getBoundPageScrollBox() const {
    return m_pBoundBox;
}

unsigned TzPageHint::getDotCount() const {
    return m_dots->count();
}

void TzPageHint::followBox() {
    if (!m_pBoundBox || !m_pCurrentFile || !m_pOtherFile) return;
    const unsigned count = m_pBoundBox->getPageCount();
    const int page = m_pBoundBox->getPageIndex();
    // The count is compared as well, to catch a page added or removed while the index stays the
    // same.
    if (page == m_lastPageIndex && count == m_dots->count()) return;
    m_dots->removeAllObjects();
    engine::TextureCache& cache = engine::TextureCache::shared();
    for (unsigned i = 0; i < count; ++i) {
        const TzString* file = int(i) == page ? m_pCurrentFile.get() : m_pOtherFile.get();
        if (engine::Texture2D* texture = cache.addImage(file->getData()))
            m_dots->addObject(texture);
    }
    m_lastPageIndex = page;
}

engine::Point TzPageHint::getDotPosition(unsigned index) const {
    const unsigned n = m_dots->count();
    // Without dots this returns for every index, so 2 * n - 1 below cannot wrap around in unsigned
    // arithmetic.
    if (index >= n) return engine::Point();
    const engine::Size& size = getContentSize();
    const float dw = m_otherDotSize.width, dh = m_otherDotSize.height;
    const float slots = float(2 * n - 1);
    engine::Point p;
    if (m_type == EnumPgaeHintTypeHorizontal) {
        p.x = (size.width - slots * dw) * 0.5f + 1.5f * dw * float(index);
        p.y = (size.height - dh) * 0.5f;
    } else {
        p.x = (size.width - dw) * 0.5f;
        p.y = (size.height + slots * dh) * 0.5f - 2 * dh * float(index);
    }
    // The current image may differ in size from the slot, so half the difference is taken off: 16
    // points against 10 moves the corner 3 left and 3 down, which keeps the centres together.
    if (int(index) == m_lastPageIndex) {
        p.x -= (m_currentDotSize.width - dw) * 0.5f;
        p.y -= (m_currentDotSize.height - dh) * 0.5f;
    }
    return p;
}

void TzPageHint::draw() {
    followBox();
    TzNode::draw();
    const unsigned n = m_dots->count();
    for (unsigned i = 0; i < n; ++i) {
        TzDraw::drawTextureAtPoint(static_cast<engine::Texture2D*>(m_dots->objectAtIndex(i)),
                                   getDotPosition(i), engine::Color4B(255, 255, 255, 255));
    }
}

}  // namespace TzEngine
