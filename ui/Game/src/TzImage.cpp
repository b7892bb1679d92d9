/*
 * Cuts a rectangle out of a loaded picture as a tile and draws it over the node's background. When
 * loading succeeds, the factories and both init forms end in the rectangle form of setImage, which
 * replaces the tile and stores the rectangle's size twice: as the picture's own size and as the
 * node's content size. draw chooses between those two. The touch handlers share one helper that
 * empties the incoming set.
 */
#include "ui/Game/src/TzImage.h"

#include "ui/Game/src/TzPictureTile.h"
#include "core/TzDetectLogObject.h"
#include "core/TzString.h"
#include "core/TzTile.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/input/TouchSet.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"

namespace TzEngine {

IMPLEMENT_TZ_CLASS(TzImage, TzNode)

TzImage* TzImage::createImage(const char* path) {
    if (!path) return nullptr;
    TzImage* image = new TzImage();
    // The object joins the autorelease pool before it is initialised, so a failed load needs no
    // delete here: null is returned and the pool releases the object later.
    image->autorelease();
    return image->initWithFile(path) ? image : nullptr;
}

TzImage* TzImage::createImage(const char* path, const engine::Rect& rect) {
    TzImage* image = new TzImage();
    image->autorelease();
    return image->initWithFile(path, rect) ? image : nullptr;
}

TzImage* TzImage::createImageEx(const char* path) {
    const std::unique_ptr<TzString> resolved = findPicture("TzImage", path);
    return resolved ? createImage(resolved->getData()) : nullptr;
}

TzImage* TzImage::createImageEx(const char* path, const engine::Rect& rect) {
    const std::unique_ptr<TzString> resolved = findPicture("TzImage", path);
    return resolved ? createImage(resolved->getData(), rect) : nullptr;
}

TzImage::TzImage() = default;

TzImage::~TzImage() {
    dropTile();
}

bool TzImage::initWithFile(const char* path) {
    engine::Texture2D* texture = loadPictureImage("TzImage", path);
    if (!texture) return false;
    // The picture is loaded above just to learn its size; setImage loads it again by path. A
    // failure above returns before TzNode::init has run.
    return initWithFile(path, wholeTextureInPoints(texture));
}

bool TzImage::initWithFile(const char* path, const engine::Rect& rect) {
    TZ_TRACE_SCOPE();
    if (!TzNode::init()) return false;
    return setImage(path, rect);
}

bool TzImage::setImage(const char* path) {
    // A failed load returns without reaching the rectangle form, so the old tile has to go here.
    // On success that form calls dropTile again, which then finds null and does nothing.
    dropTile();
    engine::Texture2D* texture = loadPictureImage("TzImage", path);
    if (!texture) return false;
    return setImage(path, wholeTextureInPoints(texture));
}

bool TzImage::setImage(const char* path, const engine::Rect& rect) {
    TZ_TRACE_SCOPE();
    dropTile();
    engine::Texture2D* texture = loadPictureImage("TzImage", path);
    if (!texture) return false;
    m_pTile = makePictureTile(texture, rect);
    m_tPictureSize = rect.size;
    setContentSize(rect.size);
    return true;
}

void TzImage::setFlipX(bool flip) {
    if (m_pTile) m_pTile->setTransform(flip ? kTzTileFlipHorizontal : kTzTileNormal);
}

void TzImage::setFlipY(bool flip) {
    if (m_pTile) m_pTile->setTransform(flip ? kTzTileFlipVertical : kTzTileNormal);
}

void TzImage::setTransform(unsigned transform) {
    if (m_pTile) m_pTile->setTransform(int(transform));
}

unsigned TzImage::getTransform() const {
    return m_pTile ? unsigned(m_pTile->getTransform()) : 0;
}

void TzImage::draw() {
    TzNode::draw();
    if (!m_pTile) return;
    const engine::Size& shown = m_bScaleToSize ? getContentSize() : m_tPictureSize;
    const float scale = engine::Director::shared().getContentScaleFactor();
    m_pTile->setPosition(engine::Point(0, 0));
    // The tile takes pixels while both sizes are in points: 100 x 50 points at a content scale
    // factor of 2 become 200 x 100.
    m_pTile->setSize(engine::Size(shown.width * scale, shown.height * scale));
    m_pTile->draw();
}

void TzImage::registerWithTouchDispatcher() {
    engine::TouchDispatcher::shared().addStandardDelegate(this, kWidgetTouchPriority);
}

void TzImage::swallow(engine::TouchSet* touches) {
    // A hidden image leaves the set untouched, so it blocks nothing.
    if (touches && getIsVisible()) touches->removeAllObjects();
}

void TzImage::touchesBegan(engine::TouchSet* touches) {
    swallow(touches);
}
void TzImage::touchesMoved(engine::TouchSet* touches) {
    swallow(touches);
}
void TzImage::touchesEnded(engine::TouchSet* touches) {
    swallow(touches);
}
void TzImage::touchesCancelled(engine::TouchSet* touches) {
    swallow(touches);
}

void TzImage::dropTile() {
    delete m_pTile;
    m_pTile = nullptr;
}

}  // namespace TzEngine
