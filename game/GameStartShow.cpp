/*
 * Builds the opening banner and plays a timed pick of who moves first. The set-up call lays out
 * both names and the emblem, stores the outcome and starts a repeating timer. That timer flips a
 * marker between two spots, settles it on the stored side and queues the banner's removal. The
 * outcome is known before the first flip, so the flipping decides nothing.
 */
#include "game/GameStartShow.h"

#include "ui/Game/src/TzImage.h"
#include "ui/Game/src/TzLabel.h"
#include "ui/Game/src/DisplayScale.h"
#include "engine/scene/Actions.h"
#include "engine/scene/Director.h"

namespace TzEngine {

// Each spot lies 90 to the right of its plate's x (120 against 30, 540 against 450), so moving a
// plate means moving its spot too.
const engine::Point GameStartShow::kLeft(120, 40);
const engine::Point GameStartShow::kRight(540, 40);

namespace {

const engine::Size kBannerSize(780, 200);
const engine::Color4B kBackdropColour(74, 59, 34, 180);
const engine::Point kLeftPlate(30, 140);
const engine::Point kRightPlate(450, 140);

}  // namespace

GameStartShow* GameStartShow::create() {
    GameStartShow* show = new GameStartShow();
    // Autorelease comes before init, so a banner whose init fails is still released by the pool
    // after null is returned.
    show->autorelease();
    return show->init() ? show : nullptr;
}

bool GameStartShow::init() {
    if (!TzWindow::init()) return false;
    setCloseButtonVisibled(false);
    setContentSize(kBannerSize);
    if (TzNode* backdrop = TzNode::node()) {
        backdrop->setContentSize(kBannerSize);
        backdrop->setBackgroundColor(kBackdropColour);
        addChild(backdrop);
    }
    setAnchorPoint(engine::Point(0.5f, 0.5f));
    const engine::Size win = engine::Director::shared().getWinSize();
    setPosition(engine::Point(win.width / 2, win.height / 2));
    return true;
}

void GameStartShow::addPlate(const char* name, const engine::Point& at) {
    if (!name) return;
    TzImage* plate = TzImage::createImageEx(kPlateImage);
    if (!plate) return;
    plate->setPosition(at);
    addChild(plate);
    // Qualified: TzNode's members would hide the display helpers.
    if (TzLabel* label =
            TzLabel::labelWithStringFont(name, ::getDefaultFontName(), ::getFontSize(10.0f))) {
        label->setAnchorPoint(engine::Point(0.5f, 0.5f));
        const engine::Size& size = plate->getContentSize();
        label->setPosition(engine::Point(size.width / 2, size.height / 2));
        plate->addChild(label);
    }
}

void GameStartShow::setTwoFighterName(const char* left, const char* right, int first) {
    addPlate(left, kLeftPlate);
    addPlate(right, kRightPlate);
    if (TzImage* emblem = TzImage::createImageEx(kEmblemImage)) {
        emblem->setAnchorPoint(engine::Point(0.5f, 0.5f));
        emblem->setPosition(engine::Point(getContentSize().width / 2, getContentSize().height / 2));
        addChild(emblem);
    }
    // Stored before the timer starts, because the last tick reads it to choose the side.
    m_nFirst = first;
    startRoulette();
}

void GameStartShow::setFourFighterName(const char*, const char*, const char*, const char*, int) {}

void GameStartShow::startRoulette() {
    TzNode* indicator = getChildByTag(kIndicatorTag);
    if (!indicator) {
        indicator = TzImage::createImageEx(kIndicatorImage);
        if (!indicator) return;
        indicator->setTag(kIndicatorTag);
        addChild(indicator);
    }
    indicator->setPosition(kLeft);
    m_tNext = kRight;
    // Dropping a running timer first keeps a single tick per interval when the roulette is started
    // again.
    unschedule(schedule_selector(GameStartShow::tick));
    schedule(schedule_selector(GameStartShow::tick), kTickSeconds);
}

void GameStartShow::tick(float) {
    TzNode* indicator = getChildByTag(kIndicatorTag);
    if (!indicator) {
        unschedule(schedule_selector(GameStartShow::tick));
        return;
    }
    indicator->setPosition(m_tNext);
    m_tNext = m_tNext.x != kRight.x ? kRight : kLeft;
    // The counter drops from 16 to 15 on the first tick and to 0 on the sixteenth; the seventeenth
    // makes it -1 and falls through to the finish, which overwrites the position just set.
    if (--m_nTicksLeft >= 0) return;

    unschedule(schedule_selector(GameStartShow::tick));
    indicator->setPosition(m_nFirst == 1 ? kLeft : kRight);
    runAction(engine::Sequence::create({
        engine::DelayTime::create(kLingerSeconds),
        engine::CallFunc::create(this, callfunc_selector(GameStartShow::vanish)),
    }));
}

void GameStartShow::vanish() {
    if (getParent()) removeFromParentAndCleanup(true);
}

}  // namespace TzEngine
