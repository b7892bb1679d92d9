/*
 * Builds a push button from optional parts (background tile, selected tile, nine-patch frames,
 * animation child, title) and turns touches into clicks. The setters replace parts and usually end
 * in setContentSize, which also stretches the frames; draw then picks the parts from the pressed
 * and selected flags each time. A press starts in touchesBegan, can be ended by movement of the
 * button or by the timer, and becomes a click only in touchesEnded. The touch handlers share one
 * touch set, and emptying it is how a button claims a touch. click runs callbacks that may destroy
 * the button, so no member may be used after one reports that it is gone.
 */
#include "ui/Game/src/TzButton.h"

#include "ui/Game/src/TzAnimationNode.h"
#include "ui/Game/src/TzPictureTile.h"
#include "core/TzAnimation.h"
#include "core/TzAnimationFactory.h"
#include "core/TzDetectLogObject.h"
#include "core/TzDraw.h"
#include "core/TzPath.h"
#include "core/TzPoint9Atlas.h"
#include "core/TzTile.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/base/CallOut.h"
#include "engine/base/Log.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/input/TouchSet.h"
#include "engine/lua/ScriptEngine.h"
#include "engine/scene/Director.h"

namespace TzEngine {

IMPLEMENT_TZ_CLASS(TzButton, TzNode)

TzButton* TzButton::gCurClickBtn = nullptr;
bool TzButton::m_bAbleMusic = true;

namespace {

const engine::Color4B kPressedTint(150, 180, 170, 230);
const engine::Color4B kDefaultTextTitleColour(253, 230, 171, 255);

float contentScale() {
    return engine::Director::shared().getContentScaleFactor();
}

// The nine-patch skins of setButtonType, by type.
struct Skin {
    const char* normal;
    const char* selected;
    const char* description;
};
// Indexed directly by the button type. Entry 0 only fills the slot, since setButtonType returns
// before the lookup for types other than 1 and 2; a new skin needs both a row here and a change to
// that test.
const Skin kSkins[] = {
    {nullptr, nullptr, nullptr},
    {"kernal/ButtonNormal.png", "kernal/ButtonSelect.png", "kernal/Button.txt"},
    {"kernal/Form.png", "kernal/FormSelect.png", "kernal/Form.txt"},
};

}  // namespace

TzButton* TzButton::button(unsigned char type) {
    TzButton* button = new TzButton();
    button->autorelease();
    if (!button->init()) return nullptr;
    button->setButtonType(type);
    return button;
}

TzButton* TzButton::create(int group, int index, int timing) {
    TzButton* button = new TzButton();
    button->autorelease();
    button->init(group, index, timing);
    return button;
}

TzButton* TzButton::getCurClickButton() {
    return gCurClickBtn;
}

void TzButton::setMusicEnable(bool enable) {
    m_bAbleMusic = enable;
}

bool TzButton::getMusicEnable() {
    return m_bAbleMusic;
}

TzButton::TzButton() = default;

// The tiles and frames are plain owned objects and are deleted, while the animation node is
// reference counted and only gives up the button's extra reference. Clearing gCurClickBtn matters
// when a click callback destroys the button: getCurClickButton would otherwise return a dangling
// pointer.
TzButton::~TzButton() {
    dropTitle();
    dropBackground();
    dropSelected();
    dropNormalFrame();
    dropSelectedFrame();
    engine::assignRetained(m_pAnimationNode, static_cast<TzAnimationNode*>(nullptr));
    if (gCurClickBtn == this) gCurClickBtn = nullptr;
}

bool TzButton::init() {
    TZ_TRACE_SCOPE();
    if (!TzNode::init()) return false;
    // Replaces the full-screen size from TzNode::init, so a new button has no hit area until a
    // title, an image or the caller gives it a size.
    setContentSize(engine::Size(0, 0));
    setIsTouchEnabled(true);
    m_strMusicPath = "btn.mp3";
    return true;
}

bool TzButton::init(int group, int index, int timing) {
    TZ_TRACE_SCOPE();
    TzNode::init();
    TzAnimation* animation =
        TzAnimationFactory::getSingleton()->generateAnimationFormPlist(group, index, 0);
    if (!animation) return false;  // the factory has logged the file at fault
    // A timing of 0 keeps the speed the animation came with.
    if (timing != 0) animation->setSpeed(float(timing));
    TzAnimationNode* node = TzAnimationNode::nodeWithAnimation(animation);
    ENGINE_FAIL_COND_V(!node, false, "TzButton: no animation node for %d / %d", group, index);
    // This reference is separate from the one the child list takes in addChild, so the pointer
    // stays valid for getAnimationNode to test even after a script removes the child.
    engine::assignRetained(m_pAnimationNode, node);
    setContentSize(node->getContentSize());
    addChild(node);
    m_uButtonType = 3;
    setIsTouchEnabled(true);
    return true;
}

void TzButton::setButtonType(unsigned char type) {
    TZ_TRACE_SCOPE();
    // Stored before the skin is looked up, so the type holds even if the files are missing. It
    // also affects layout: with a type other than 0 the title is centred, and with type 1 a title
    // does not resize the button.
    m_uButtonType = type;
    if (type != 1 && type != 2) return;
    const Skin& skin = kSkins[type];
    // Each missing file is named, not only the first.
    const std::unique_ptr<TzString> normal = findSkin("TzButton", skin.normal);
    const std::unique_ptr<TzString> selected = findSkin("TzButton", skin.selected);
    const std::unique_ptr<TzString> description = findSkin("TzButton", skin.description);
    if (!normal || !selected || !description) return;

    if (!m_pNormalFrame) {
        m_pNormalFrame = new TzPoint9Atlas();
        if (!m_pNormalFrame->initWithFile(normal->getData(), description->getData())) {
            // A frame that failed to load is deleted at once, because draw and setContentSize use
            // whatever non-null frame they find.
            dropNormalFrame();
            return;
        }
    }
    if (!m_pSelectedFrame) {
        m_pSelectedFrame = new TzPoint9Atlas();
        if (!m_pSelectedFrame->initWithFile(selected->getData(), description->getData())) {
            dropSelectedFrame();
            return;
        }
    }
    // Applying the unchanged size again is what gives newly made frames their rectangle.
    setContentSize(getContentSize());
}

void TzButton::setContentSize(const engine::Size& size) {
    TzNode::setContentSize(size);
    if (m_uButtonType == 0) return;
    const float scale = contentScale();
    // Frames are laid out in pixels while the node size is in points: 100 x 40 points at scale 2
    // give the rectangle (0, 80, 200, 80).
    const float w = getContentSize().width * scale, h = getContentSize().height * scale;
    // The title is not stretched with the frames (TzTile's size stretches its picture):
    // it stays at its own size and is centred when drawn.
    if (m_pNormalFrame) m_pNormalFrame->setRect(engine::Rect(0, h, w, h));
    if (m_pSelectedFrame) m_pSelectedFrame->setRect(engine::Rect(0, h, w, h));
}

void TzButton::setTitle(const char* text, const char* font, float size) {
    setTitle(text, font, size, kDefaultTextTitleColour);
}

void TzButton::setTitle(const char* text, const char* font, float size,
                        const engine::Color4B& colour) {
    TZ_TRACE_SCOPE();
    dropTitle();
    m_pTitleTile = makeTextTile("TzButton", text, font, size);
    if (m_pTitleTile) placeNewTitle(wholeTextureInPoints(m_pTitleTile->getTexture()).size, colour);
}

void TzButton::setTitle(const char* image) {
    // Dropped before loading, so a failed load leaves no title instead of the old one. The
    // rectangle form called below drops and loads again, which is harmless.
    dropTitle();
    engine::Texture2D* texture = loadPictureImage("TzButton", image);
    if (!texture) return;
    setTitle(image, wholeTextureInPoints(texture));
}

void TzButton::setTitle(const char* image, const engine::Rect& rect) {
    TZ_TRACE_SCOPE();
    dropTitle();
    engine::Texture2D* texture = loadPictureImage("TzButton", image);
    if (!texture) return;
    m_pTitleTile = makePictureTile(texture, rect);
    placeNewTitle(rect.size, engine::Color4B::white());
}

void TzButton::placeNewTitle(const engine::Size& pointsSize, const engine::Color4B& colour) {
    m_pTitleTile->setColor(colour);
    // A background tile or type 1 fixes the size beforehand. Otherwise the button shrinks or grows
    // to the title, and any frames follow through setContentSize.
    if (!m_pBackgroundTile && m_uButtonType != 1) setContentSize(pointsSize);
    // Kept separately from the tile's own colour because draw sets the tile's colour again each
    // time, starting from this value.
    m_tTitleColor = colour;
}

void TzButton::setBackgroundImage(const char* image) {
    dropNormalFrame();
    dropBackground();
    engine::Texture2D* texture = loadPictureImage("TzButton", image);
    if (!texture) return;
    setBackgroundImage(image, wholeTextureInPoints(texture));
}

void TzButton::setBackgroundImage(const char* image, const engine::Rect& rect) {
    TZ_TRACE_SCOPE();
    dropSelectedFrame();
    dropBackground();
    engine::Texture2D* texture = loadPictureImage("TzButton", image);
    if (!texture) return;
    m_pBackgroundTile = makePictureTile(texture, rect);
    // The last image set decides the size: a selected image set after the background resizes the
    // button again, and the other way round.
    setContentSize(rect.size);
}

void TzButton::setSelectedImage(const char* image) {
    dropSelected();
    engine::Texture2D* texture = loadPictureImage("TzButton", image);
    if (!texture) return;
    setSelectedImage(image, wholeTextureInPoints(texture));
}

void TzButton::setSelectedImage(const char* image, const engine::Rect& rect) {
    TZ_TRACE_SCOPE();
    dropSelected();
    engine::Texture2D* texture = loadPictureImage("TzButton", image);
    if (!texture) return;
    m_pSelectedTile = makePictureTile(texture, rect);
    setContentSize(rect.size);
}

void TzButton::setTouchRectScale(float x, float y) {
    m_fTouchScaleX = x;
    m_fTouchScaleY = y;
}

void TzButton::setMusicPath(const char* path) {
    m_strMusicPath = path ? path : "";
}

void TzButton::setLuaFunction(const char* name) {
    if (name) m_strLuaFunction = name;
}

void TzButton::luaSetSelectorOnClicked(int handler) {
    m_clickHandler.reset(handler);
}

TzAnimationNode* TzButton::getAnimationNode() const {
    // A script may have removed the node from the button; it is ours only while it is a child.
    return m_pAnimationNode && m_pAnimationNode->getParent() == this ? m_pAnimationNode : nullptr;
}

// The target must outlive the button, or be cleared first by passing null, because click calls
// through this plain pointer.
void TzButton::setSelectorOnButtonClicked(engine::Ref* target, engine::SEL_CallFuncN function) {
    m_pClickTarget = target;
    m_pfnClickFunction = function;
}

void TzButton::getRectWithTouchScale(engine::Rect& rect) const {
    const float w = getContentSize().width, h = getContentSize().height;
    if (m_fTouchScaleX == 1 && m_fTouchScaleY == 1) {
        rect = engine::Rect(0, 0, w, h);
        return;
    }
    // The inset is negative for scales above 1. With width 100, scale 2 gives dx -50 and width
    // 200, covering -50 to 150; scale 0.5 gives dx 25 and width 50, covering 25 to 75.
    const float dx = w * (1 - m_fTouchScaleX) * 0.5f;
    const float dy = h * (1 - m_fTouchScaleY) * 0.5f;
    rect = engine::Rect(dx, dy, w - 2 * dx, h - 2 * dy);
}

void TzButton::clearTouchStatus(float) {
    engine::setDrawn(m_bPressed, false);
    // A scheduled selector keeps firing until it is removed, so without this line the timer would
    // go on cancelling later presses.
    unschedule(schedule_selector(TzButton::clearTouchStatus));
}

// A null or emptied set counts as outside, so a touch already claimed by another button cannot hit
// this one. The location is converted to node space because the hit rectangle is relative to the
// button's own origin.
bool TzButton::touchInside(engine::TouchSet* touches) const {
    engine::Touch* touch = touches ? touches->anyObject() : nullptr;
    if (!touch) return false;
    engine::Rect hit;
    getRectWithTouchScale(hit);
    return hit.containsPoint(convertToNodeSpace(touch->getLocation()));
}

void TzButton::clearTouchEvent(engine::TouchSet* touches) {
    if (m_bTouchForce && touchInside(touches)) touches->removeAllObjects();
}

engine::Point TzButton::pressReference() const {
    // The position (a parent-space point) goes through the button's own transform on
    // purpose: any change of the button's world transform moves the reference.
    return convertToWorldSpace(getPosition());
}

void TzButton::draw() {
    TzNode::draw();
    TzAnimationNode* animationNode = getAnimationNode();
    TzAnimation* animation = animationNode ? animationNode->getAnimation() : nullptr;
    if (m_bPressed || m_bSelected) {
        if (animation) animation->setColor(kPressedTint);
        if (m_pSelectedFrame) m_pSelectedFrame->draw();
        if (m_pSelectedTile) {
            m_pSelectedTile->setPosition(engine::Point(0, 0));
            m_pSelectedTile->draw();
        } else if (m_pBackgroundTile) {
            // The tile keeps the last colour it was given, so both branches must set it; without
            // the white in the other branch the tint would remain after release.
            m_pBackgroundTile->setColor(kPressedTint);
            m_pBackgroundTile->setPosition(engine::Point(0, 0));
            m_pBackgroundTile->draw();
        }
    } else {
        if (animation) animation->setColor(engine::Color4B::white());
        if (m_pNormalFrame) m_pNormalFrame->draw();
        if (m_pBackgroundTile) {
            m_pBackgroundTile->setColor(engine::Color4B::white());
            m_pBackgroundTile->setPosition(engine::Point(0, 0));
            m_pBackgroundTile->draw();
        }
    }

    if (m_pTitleTile) {
        // Without a skin the button has normally taken the title's size, so the origin already
        // fits.
        engine::Point at(0, 0);
        if (m_pBackgroundTile || m_uButtonType != 0) {
            const float scale = contentScale();
            const engine::Rect frame = m_pTitleTile->getFrameRect();
            // Computed in pixels: a button 100 points wide at scale 2 with a title frame 60 wide
            // puts the title at x = (200 - 60) / 2 = 70.
            at = engine::Point((getContentSize().width * scale - frame.size.width) / 2,
                               (getContentSize().height * scale - frame.size.height) / 2);
        }
        m_pTitleTile->setPosition(at);
        engine::Color4B colour = m_tTitleColor;
        if (m_bPressed) {
            // Halves the stored colour, not the tile's, so repeated draws do not darken it
            // further. Fractions are cut off: (253, 230, 171, 255) becomes (126, 115, 85, 127).
            colour = engine::Color4B(uint8_t(colour.r * 0.5f), uint8_t(colour.g * 0.5f),
                                     uint8_t(colour.b * 0.5f), uint8_t(colour.a * 0.5f));
        }
        m_pTitleTile->setColor(colour);
        m_pTitleTile->draw();
    }

    if (m_bUnderlineVisible) {
        TzDraw::drawLine(engine::Point(0, 0), engine::Point(getContentSize().width, 0),
                         m_tTitleColor, 1);
    }
}

void TzButton::registerWithTouchDispatcher() {
    engine::TouchDispatcher::shared().addStandardDelegate(this, kWidgetTouchPriority);
}

void TzButton::touchesBegan(engine::TouchSet* touches) {
    if (!getIsVisible() || !touches) return;
    engine::Touch* touch = touches->anyObject();
    if (!touch) return;
    // Tested before anything else is done with the touch, so outside the clip even a forced button
    // leaves the set untouched for others.
    if (!isTouchInsideClip(touch->getLocation())) return;
    // A second touch during a press neither moves the reference point nor starts another press.
    if (!m_bPressed && touchInside(touches)) {
        m_tPressReference = pressReference();
        m_bPressed = true;
        schedule(schedule_selector(TzButton::clearTouchStatus), kPressTimeout);
    }
    clearTouchEvent(touches);
}

void TzButton::touchesMoved(engine::TouchSet* touches) {
    if (m_bPressed) {
        const engine::Point now = pressReference();
        // Only movement of the button is compared, not of the finger: a finger may slide out and
        // back in and still click. The comparison is exact, so the smallest shift of the button
        // ends the press.
        if (now != m_tPressReference) m_bPressed = false;
    }
    clearTouchEvent(touches);
}

void TzButton::touchesEnded(engine::TouchSet* touches) {
    if (m_bPressed) {
        // The set can arrive empty when another delegate has claimed the touch; the press then
        // ends without a click.
        if (!touches || !touches->anyObject()) {
            m_bPressed = false;
            return;
        }
        if (touchInside(touches)) {
            // The touch is claimed and the press cleared before click, because a callback may
            // delete the button. Nothing after click may use a member, hence the direct return.
            touches->removeAllObjects();
            m_bPressed = false;
            click();
            return;
        }
        m_bPressed = false;
    }
    clearTouchEvent(touches);
}

void TzButton::click() {
    TZ_TRACE_SCOPE();
    // Each callback may remove the button and drop its last reference (a window closing on
    // its own button): stop as soon as it is gone.
    gCurClickBtn = this;
    // The target and the function are copied into the closure: when both are read through a
    // lambda's captured `this`, GCC 12 at -O0 with -fsanitize=vptr (the sanitizer build)
    // calls the member function on a garbage object, and warns "may be used uninitialized".
    if (m_pClickTarget && m_pfnClickFunction &&
        !engine::callOut(this, [target = m_pClickTarget, function = m_pfnClickFunction, this] {
            (target->*function)(this);
        }))
        return;
    if (!m_strLuaFunction.isEmpty() &&
        !engine::callGlobalFunction(this, m_strLuaFunction.getData()))
        return;
    // On these early returns the button is already gone and its destructor has reset gCurClickBtn,
    // so no cleanup may be added on those paths.
    if (!m_clickHandler.call(this, {getTag()})) return;
    gCurClickBtn = nullptr;

    if (!m_bAbleMusic) return;
    const TzString sound = TzString("data/audio/") + m_strMusicPath;
    // A sound file that cannot be found makes the click silent; the callbacks have already run by
    // then.
    if (const char* path = TzPath::getResourceFile(nullptr, sound))
        engine::AudioPlayer::shared().playEffect(path, false);
}

// The pointer is reset as well as deleted because draw and the setters treat non-null as present.
// Deleting null does nothing, so this and the other drop methods can be called at any time.
void TzButton::dropTitle() {
    delete m_pTitleTile;
    m_pTitleTile = nullptr;
}

void TzButton::dropBackground() {
    delete m_pBackgroundTile;
    m_pBackgroundTile = nullptr;
}

void TzButton::dropSelected() {
    delete m_pSelectedTile;
    m_pSelectedTile = nullptr;
}

void TzButton::dropNormalFrame() {
    delete m_pNormalFrame;
    m_pNormalFrame = nullptr;
}

void TzButton::dropSelectedFrame() {
    delete m_pSelectedFrame;
    m_pSelectedFrame = nullptr;
}

}  // namespace TzEngine
