/*
 * Turns one integer datum into the pictures of a board cell and runs its timed changes. Setters
 * store state and showChess redraws from it through showFace, showName and showSteps, which reuse
 * tagged children and create those that are absent. Timed operations store their inputs in
 * members, because the callbacks queued in engine sequences carry no arguments, and each callback
 * looks its children up again by tag. A dying image is retagged from 10 to 1000, so a new face can
 * be shown while the old one still flies. The suit map and the local player's colour and seat are
 * static, shared by all pieces, and are read at each redraw.
 */
#include "game/chess.h"

#include <string>

#include "ui/Game/src/TzAnimationNode.h"
#include "ui/Game/src/TzImage.h"
#include "ui/Game/src/TzLabel.h"
#include "ui/Game/src/TzPictureTile.h"
#include "ui/Game/src/DisplayScale.h"
#include "audio/TzAudioProcssor.h"
#include "core/TzAnimation.h"
#include "core/TzAnimationFactory.h"
#include "core/TzPath.h"
#include "engine/base/Array.h"
#include "engine/base/Numbers.h"
#include "engine/scene/Actions.h"
#include "game/ActionNode.h"
#include "ui/Game/src/TzNodeGeometry.h"
#include "core/LanguageTextParser.h"

namespace TzEngine {

namespace {

constexpr int kImageTag = 10;
constexpr int kOutgoingTag = 1000;
constexpr int kPlateTag = 13;
constexpr int kPlateLabelTag = 1;
constexpr int kStepsTag = 14;
constexpr int kFireTag = 11;
constexpr int kFightTag = 9000;
constexpr int kRadarTag = 15;
constexpr int kRaisedOrder = 10;

const char* kBackImage = "img/img000900.png";
const char* kPlateImage = "img/img00220.png";

// Kinds count from 1, so a remainder of 0 means the seventh kind: 14 gives kind 7, 15 gives kind
// 1.
int kindOf(int data) {
    if (data == 0) return 0;
    const int kind = data % 7;
    return kind == 0 ? 7 : kind;
}

// A multiple of 7 is the last kind of its seat and must not round up to the next one: 14 gives
// seat 2, 15 gives seat 3.
int seatOf(int data) {
    if (data == 0) return 0;
    return data % 7 == 0 ? data / 7 : data / 7 + 1;
}

// The local seat takes the user's colour, and the other seats, in ascending order, take the
// colours after it, wrapping from 4 to 1. With colour 3 and local seat 2, seats 1 to 4 get 4, 3, 1
// and 2. A seat outside 1 to 4 that is not the local one gets 1.
int colourOfSeat(int seat) {
    const int u = chess::m_nUserCurColor;
    const int own = chess::m_nUserCurOrder;
    // Wide: the colour and the seats are script numbers.
    auto wrap = [](int64_t c) { return int(c % 4 == 0 ? 4 : c % 4); };
    if (seat == own) return wrap(u);
    int a = 1;
    for (int i = 1; i <= 4; ++i) {
        if (i == seat) return wrap(int64_t(u) + a);
        if (i != own) ++a;
    }
    return 1;
}

// The result is null when the picture is not found, so test it before use; the string lives only
// as long as the returned pointer.
std::unique_ptr<TzString> resolve(const TzString& path) {
    return findPicture("chess", path.getData());
}

engine::FiniteTimeAction* call(chess* piece, void (chess::*method)()) {
    return engine::CallFunc::create(piece, static_cast<engine::SEL_CallFunc>(method));
}

// Move, shrink and spin run together for 0.5 s. The target is absolute, computed from the position
// given when the sequence is built, not when the flight starts.
engine::FiniteTimeAction* deathFlight(const engine::Point& from) {
    return engine::Spawn::create({
        engine::MoveTo::create(0.5f, engine::Point(from.x - 100, from.y + 100)),
        engine::ScaleBy::create(0.5f, 0.1f),
        engine::RotateBy::create(0.5f, 360),
    });
}

// The identifier is handed back through the finished animation, so callers also use it as the tag
// of the node they add. Null when the factory has no such animation.
TzAnimation* makeAnimation(int id, float speed, bool flip, int identifier) {
    TzAnimation* animation =
        TzAnimationFactory::getSingleton()->generateAnimationFormPlist(id, id, 0);
    if (!animation) return nullptr;
    animation->setSpeed(speed);
    animation->setFlipX(flip);
    animation->setRepeatCount(1);
    animation->setIdentifier(identifier);
    return animation;
}

}  // namespace

std::map<int, int> chess::m_mapSuit;
int chess::m_nUserCurColor = 1;
int chess::m_nUserCurOrder = 1;

// Autoreleased before init, so a piece that fails to initialise is still freed by the pool.
chess* chess::createChess(int, int) {
    chess* piece = new chess();
    piece->autorelease();
    return piece->init() ? piece : nullptr;
}

void chess::setSuit(int seat, int suit) {
    m_mapSuit[seat] = suit;
}
void chess::setUserCurColor(int colour) {
    m_nUserCurColor = colour;
}
void chess::setUserCurOrder(int seat) {
    m_nUserCurOrder = seat;
}

chess::chess() = default;

chess::~chess() {
    clearAnimationCallbacks();
}

// The images under tags 10 and 1000 are searched besides the piece itself, because the fight
// animation node is a child of the image, not of the piece.
void chess::clearAnimationCallbacks() {
    // Animations do not retain their completion target, and an animation node may outlive
    // the piece while something else holds it.
    auto clear = [](engine::Node* parent) {
        engine::Array* children = parent ? parent->getChildren() : nullptr;
        if (!children) return;
        for (engine::Ref* object : *children) {
            if (auto* node = dynamic_cast<TzAnimationNode*>(object)) {
                if (TzAnimation* animation = node->getAnimation())
                    animation->setSelectorOnComplete(nullptr, nullptr);
            }
        }
    };
    clear(this);
    clear(image(kImageTag));
    clear(image(kOutgoingTag));
}

bool chess::init() {
    if (!TzNode::init()) return false;
    setContentSize(engine::Size(74, 74));
    showBack();
    return true;
}

TzImage* chess::image(int tag) {
    return dynamic_cast<TzImage*>(getChildByTag(tag));
}

// Suit, colour, a fixed 1, kind and a last digit form the file name; that last digit is the level
// for kind 2 and 1 for the others. Suit 1, colour 2, kind 3 gives "img/chess/1/12131.png"; kind 2
// at level 3 gives "img/chess/1/12123.png".
TzString chess::facePath(int data) const {
    const int seat = seatOf(data);
    auto it = m_mapSuit.find(seat);
    const int suit = it == m_mapSuit.end() ? 1 : it->second;
    const int kind = kindOf(data);
    const int colour = colourOfSeat(seat);
    const std::string s = std::to_string(suit);
    const std::string name = "img/chess/" + s + "/" + s + std::to_string(colour) + "1" +
                             std::to_string(kind) + (kind == 2 ? std::to_string(m_nLev) : "1") +
                             ".png";
    return TzString(name);
}

TzString chess::stepsPath(int count) {
    return TzString("img/num/numSP0" + std::to_string(count) + ".png");
}

TzString chess::nameKey(int kind) {
    return TzString("str0000" + std::to_string(kind + 4));
}

// Hides everything first, so a name plate or steps badge from an earlier face does not stay over
// the back.
void chess::showBack() {
    hideDisplay();
    if (TzImage* back = image(kImageTag)) {
        back->setIsVisible(true);
        if (const auto path = resolve(kBackImage)) back->setImage(path->getData());
        return;
    }
    TzImage* back = TzImage::createImageEx(kBackImage);
    if (!back) return;
    centerToNode(this, back);
    addChild(back, 0, kImageTag);
}

// Children are hidden, not removed, so the next display can reuse them. An image on its death
// flight and running animation nodes are left alone.
void chess::hideDisplay() {
    for (int tag : {kImageTag, kPlateTag, kStepsTag})
        if (TzNode* child = getChildByTag(tag)) child->setIsVisible(false);
}

void chess::showChess() {
    if (m_nData == 0) {
        hideDisplay();
        return;
    }
    showFace(m_nData);
    showName();
    showSteps();
}

// Without a tag-10 image, as after death has retagged it, a new one is created. Mirroring comes
// last so that it also reaches that new image.
void chess::showFace(int data) {
    const TzString path = facePath(data);
    if (TzImage* face = image(kImageTag)) {
        if (const auto full = resolve(path)) {
            face->setIsVisible(true);
            face->setImage(full->getData());
            centerToNode(this, face);
        }
    } else if (TzImage* created = TzImage::createImageEx(path.getData())) {
        centerToNode(this, created);
        addChild(created, 0, kImageTag);
    }
    applyMirror(data);
}

// Kind 2 is mirrored the opposite way to the other kinds: with m_bFireDir false, kind 2 is
// unflipped and the others are flipped; with it true, the reverse.
void chess::applyMirror(int data) {
    TzImage* face = image(kImageTag);
    if (!face) return;
    const bool kindTwo = kindOf(data) == 2;
    face->setFlipX(m_bFireDir == kindTwo);
}

// The name follows the stored datum, so a face previewed by showPreTempData does not change it.
void chess::showName() {
    // Kept alive here: without a text the lookup answers with the key itself.
    const TzString key = nameKey(getChessData());
    const char* name = _LTParser(key.getData());
    if (TzNode* plate = getChildByTag(kPlateTag)) {
        plate->setIsVisible(true);
        if (auto* label = dynamic_cast<TzLabel*>(plate->getChildByTag(kPlateLabelTag))) {
            label->setIsVisible(true);
            label->setText(name);
        }
        return;
    }
    TzImage* plate = TzImage::createImageEx(kPlateImage);
    if (!plate) return;
    plate->setPosition(50, 50);
    addChild(plate, 2, kPlateTag);
    if (TzLabel* label =
            TzLabel::labelWithStringFont(name, getDefaultFontName(), getFontSize(11))) {
        centerToNode(plate, label);
        plate->addChild(label, 0, kPlateLabelTag);
    }
}

void chess::showSteps() {
    TzImage* badge = image(kStepsTag);
    if (m_nLeftStep < 1) {
        if (badge) badge->setIsVisible(false);
        return;
    }
    const auto full = resolve(stepsPath(m_nLeftStep));
    if (!full) return;
    if (badge) {
        badge->setIsVisible(true);
        badge->setImage(full->getData());
    } else if (TzImage* created = TzImage::createImage(full->getData())) {
        created->setPosition(4, 50);
        addChild(created, 3, kStepsTag);
    }
}

// The delayed form reads the count when the second is over, so a setLeftStep made in between is
// the one shown.
void chess::showLeftStep(bool delayed) {
    if (!delayed) {
        showSteps();
        return;
    }
    runAction(
        engine::Sequence::create({engine::DelayTime::create(1.0f), call(this, &chess::showSteps)}));
}

void chess::setChessData(int data, bool redraw) {
    m_nData = data;
    if (redraw) showChess();
}

int chess::getChessData() const {
    return kindOf(m_nData);
}

int chess::chessPos() const {
    return seatOf(m_nData);
}

void chess::setLev(int level, bool redraw) {
    m_nLev = level;
    if (redraw) showChess();
}

int chess::getChessColor() const {
    return colourOfSeat(chessPos());
}

int chess::getSuitType() const {
    auto it = m_mapSuit.find(chessPos());
    return it == m_mapSuit.end() ? 1 : it->second;
}

// Suit 2, colour 3 and level 1 give 1231.
int chess::getFireIndex() const {
    // Summed wide and cut to an int: the suit and the level are script numbers.
    return engine::clampTo<int>(1000 + 100 * int64_t(getSuitType()) +
                                10 * int64_t(getChessColor()) + m_nLev);
}

// e3 counts only when e1 is 4 or 5 and e2 is 6, and an e2 of 3 or less becomes 1. So (4, 6, 2)
// gives 2000 + 400 + 20 + 6 = 2426, and (1, 3, 2) gives 2101.
int chess::getEffectIndex(int e1, int e2, int e3) const {
    return engine::clampTo<int>(2000 + 100 * int64_t(e1) +
                                ((e1 == 4 || e1 == 5) && e2 == 6 ? 10 * int64_t(e3) : 0) +
                                (e2 > 3 ? e2 : 1));
}

void chess::open(int data, bool dieAfter) {
    m_nData = data;
    m_bDeathAfterOpen = dieAfter;
    TzImage* face = image(kImageTag);
    if (!face) return;
    std::vector<engine::FiniteTimeAction*> steps;
    if (dieAfter) steps.push_back(engine::DelayTime::create(1.0f));
    steps.push_back(engine::ScaleTo::create(0.15f, 0, 1));
    steps.push_back(engine::ScaleTo::create(0.15f, 1, 1));
    steps.push_back(call(this, &chess::openEnd));
    steps.push_back(engine::DelayTime::create(0.3f));
    if (dieAfter) {
        steps.push_back(call(this, &chess::playDeathSound));
        steps.push_back(deathFlight(face->getPosition()));
        steps.push_back(call(this, &chess::deathEnd));
    }
    face->runAction(engine::Sequence::createWithArray(steps));
}

void chess::openWithDeath(int data) {
    open(data, true);
}

// The face must be drawn before the datum is cleared, since showChess hides everything for 0. The
// new tag is also the one deathEnd removes.
void chess::openEnd() {
    showChess();
    if (!m_bDeathAfterOpen) return;
    m_nData = 0;
    // The flight that follows must run on an image the next display does not reuse.
    if (TzImage* face = image(kImageTag)) face->setTag(kOutgoingTag);
}

// The retagging happens at once even when the flight is delayed, so data set during the wait gets
// an image of its own. The name plate and badge are not touched here; the redraw in deathEnd
// settles them.
void chess::death(int outgoing, bool delayed) {
    TzImage* face = image(outgoing != 0 ? kOutgoingTag : kImageTag);
    if (!face) return;
    m_nData = 0;
    face->setTag(kOutgoingTag);
    if (delayed) {
        face->runAction(engine::Sequence::create({
            engine::DelayTime::create(1.8f),
            call(this, &chess::playDeathSound),
            deathFlight(face->getPosition()),
            call(this, &chess::deathEnd),
        }));
        return;
    }
    playDeathSound();
    face->runAction(
        engine::Sequence::create({deathFlight(face->getPosition()), call(this, &chess::deathEnd)}));
}

void chess::playDeathSound() {
    TzAudioProcssor::getSingleton()->playEffectMusic("death.mp3", false);
}

// Redraws from the current datum: the cell turns empty if it is still 0, while data set during the
// flight stays shown.
void chess::deathEnd() {
    removeChildByTag(kOutgoingTag, true);
    showChess();
}

// The datum is 0 during the trip although the image stays visible; the old value waits in
// m_nSavedData for arrival to compare. The way back leads to the position held at the call, so the
// piece should be resting in its cell then.
void chess::moveTo(int x, int y, int expected, float duration, float wait) {
    changeDrawOrder();
    if (!image(kImageTag)) return;
    m_nExpectedData = expected;
    m_nSavedData = m_nData;
    m_nData = 0;
    const engine::Point home = getPosition();
    runAction(engine::Sequence::create({
        engine::MoveTo::create(duration, engine::Point(float(x), float(y))),
        engine::DelayTime::create(wait),
        call(this, &chess::arrival),
        engine::MoveTo::create(0.5f, home),
        call(this, &chess::returnHome),
    }));
}

// A death started here takes 0.5 s, as long as the trip home. The image is a child of the piece,
// so it flies while its parent moves back.
void chess::arrival() {
    if (m_nExpectedData == m_nSavedData)
        setChessData(0, true);
    else
        death(0, false);
}

// The direction is reset before the redraw because the face's mirroring depends on it.
void chess::returnHome() {
    m_bFireDir = false;
    showChess();
}

void chess::setDelayData(int data, float delay) {
    m_nPendingData = data;
    m_nSavedData = m_nData;
    runAction(engine::Sequence::create(
        {engine::DelayTime::create(delay), call(this, &chess::delayedDataEnd)}));
}

// With 5 stored at the call, 8 pending and 5 still current, the old face flies off and 8 appears
// on a new image. If the datum became 9 during the wait, 9 wins over the pending 8; it must be
// copied before death clears m_nData. An empty cell shows the pending datum without a flight.
void chess::delayedDataEnd() {
    if (m_nPendingData != m_nSavedData && m_nData != 0) {
        if (m_nData != m_nSavedData) m_nPendingData = m_nData;
        death(0, false);
    }
    setChessData(m_nPendingData, true);
}

// The normal display is hidden while the fire plays, and onFireDone brings the face and name back.
// The fire picture depends on suit, colour and level through getFireIndex.
void chess::showFire() {
    hideDisplay();
    changeDrawOrder();
    TzAnimation* animation = makeAnimation(getFireIndex(), 12, m_bFireDir, kFireTag);
    if (!animation) return;
    animation->setSelectorOnComplete(this, callfuncN_selector(chess::onFireDone));
    TzAnimationNode* node = TzAnimationNode::nodeWithAnimation(animation);
    if (!node) return;
    centerToNode(this, node);
    addChild(node, 0, kFireTag);
}

// The argument is the finished animation, not the node that plays it; its identifier equals that
// node's tag.
void chess::onFireDone(engine::Node* node) {
    auto* animation = static_cast<TzAnimation*>(node);
    removeChildByTag(animation->getIdentifier(), true);
    showFace(m_nData);
    showName();
}

// The index is computed now and kept in m_nEffectId for buildEffect, which runs 0.6 s later.
void chess::showEffect(int e1, int e2, int e3) {
    changeDrawOrder();
    m_nEffectId = getEffectIndex(e1, e2, e3);
    runAction(engine::Sequence::create(
        {engine::DelayTime::create(0.6f), call(this, &chess::buildEffect)}));
}

void chess::buildEffect() {
    // The effect mirrors with the fire direction, as the fire animation and the face do.
    TzAnimation* animation = makeAnimation(m_nEffectId, 12, m_bFireDir, m_nEffectId);
    if (!animation) return;
    animation->setSelectorOnComplete(this, callfuncN_selector(chess::onEffectDone));
    TzAnimationNode* node = TzAnimationNode::nodeWithAnimation(animation);
    if (!node) return;
    centerToNode(this, node);
    addChild(node, 0, m_nEffectId);
}

void chess::onEffectDone(engine::Node* node) {
    removeChildByTag(static_cast<TzAnimation*>(node)->getIdentifier(), true);
}

void chess::showFightEffect() {
    runAction(engine::Sequence::create(
        {engine::DelayTime::create(0.3f), call(this, &chess::buildFight)}));
}

// The node hangs on the image, so it follows the image if that starts its death flight before the
// fight ends.
void chess::buildFight() {
    TzAnimation* animation = makeAnimation(kFightTag, 20, false, kFightTag);
    if (!animation) return;
    TzImage* face = image(kImageTag);
    if (!face) return;
    animation->setSelectorOnComplete(this, callfuncN_selector(chess::onFightDone));
    TzAnimationNode* node = TzAnimationNode::nodeWithAnimation(animation);
    if (!node) return;
    centerToNode(face, node);
    face->addChild(node, 0, kFightTag);
}

// Both images can hold a child tagged 9000, so the holder is recognised by its animation pointer.
// The callback is cleared before removal because the animation may outlive its node.
void chess::onFightDone(engine::Node* node) {
    auto* animation = static_cast<TzAnimation*>(node);
    animation->setCurrentFrameIndex(0);
    // The image may have started its death flight (tag 1000) meanwhile.
    for (int tag : {kImageTag, kOutgoingTag}) {
        TzNode* face = getChildByTag(tag);
        if (!face) continue;
        auto* holder = dynamic_cast<TzAnimationNode*>(face->getChildByTag(kFightTag));
        if (holder && holder->getAnimation() == animation) {
            animation->setSelectorOnComplete(nullptr, nullptr);
            face->removeChildByTag(kFightTag, true);
            return;
        }
    }
}

// The highlight is built at the first switch-on and afterwards only shown or hidden, with its
// fading started or stopped to match. Switching off before that creates nothing.
void chess::showRadarFade(bool on) {
    if (auto* radar = dynamic_cast<ActionNode*>(getChildByTag(kRadarTag))) {
        radar->setIsVisible(on);
        if (on)
            radar->startFadeTime();
        else
            radar->stopFadeTime();
        return;
    }
    if (!on) return;
    ActionNode* radar = ActionNode::crateFadeNode();
    if (!radar) return;
    radar->setContentSize(getContentSize());
    radar->setBackgroundColor(engine::Color4B(130, 30, 150, 200));
    radar->fadeInOutR();
    radar->startFadeTime();
    radar->setARegion(30, 180);
    addChild(radar, 2, kRadarTag);
}

// The check keeps a preview from creating an image, which showFace would otherwise do in a cell
// without one.
void chess::showPreTempData(int data) {
    if (!image(kImageTag)) return;
    showFace(data);
}

// setFireTRDir only stores the direction; this applies it to the visible face, using the stored
// datum's kind.
void chess::showChangeMir() {
    applyMirror(m_nData);
}

void chess::setSourcePos(int x, int y) {
    m_sourcePos = engine::Point(float(x), float(y));
}

// Travel, fire and hit effects raise the piece through here, and none of them lowers it again; the
// caller does that with changeDrawOrderToLine.
void chess::changeDrawOrder() {
    if (getParent()) getParent()->reorderChild(this, kRaisedOrder);
}

void chess::changeDrawOrderToLine() {
    if (getParent()) getParent()->reorderChild(this, m_nLineOrder);
}

}  // namespace TzEngine
