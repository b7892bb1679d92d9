/*
 * Runs one shared waiting overlay that moves on and off the running scene instead of being rebuilt
 * for each wait. Showing it attaches the node, takes over touch and starts a timeout; close()
 * undoes all three, whether called directly, through a matching key or by the timeout. The two
 * spinner animations are held as plain retained pointers, so entering, leaving and drawing are
 * passed on to them by hand. They exist only after a successful init().
 */
#include "ui/Game/src/TzActivityIndicator.h"

#include <climits>

#include "core/TzAnimation.h"
#include "core/TzAnimationFactory.h"
#include "core/TzDetectLogObject.h"
#include "engine/base/Log.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"

namespace TzEngine {

TzActivityIndicator* TzActivityIndicator::_singleton = nullptr;

namespace {
// Once per process, not per indicator: a fresh singleton after a purge is not set up again.
bool s_initDone = false;
constexpr int kGroup = 9009;
constexpr int kFrontIndex = 9009;
constexpr int kBackIndex = 9010;
}  // namespace

TzActivityIndicator* TzActivityIndicator::getSingleton() {
    if (!_singleton) _singleton = new TzActivityIndicator();
    return _singleton;
}

void TzActivityIndicator::purgeSingleton() {
    if (!_singleton) return;
    TzActivityIndicator* indicator = _singleton;
    // Cleared before the close and release, so a getSingleton() call from here on makes a new
    // indicator instead of returning the one going away.
    _singleton = nullptr;
    indicator->close();
    indicator->release();
}

TzActivityIndicator::~TzActivityIndicator() {
    dropAnimations();
    // After a purge the static is null or already names a newer indicator, which must not be
    // wiped.
    if (_singleton == this) _singleton = nullptr;
}

bool TzActivityIndicator::init() {
    TZ_TRACE_SCOPE();
    if (s_initDone) return false;
    if (!TzNode::init()) return false;
    TzAnimationFactory* factory = TzAnimationFactory::getSingleton();
    TzAnimation* front = factory->generateAnimationFormPlist(kGroup, kFrontIndex, 0);
    TzAnimation* back = factory->generateAnimationFormPlist(kGroup, kBackIndex, 0);
    // Both animations are checked before the old pair is dropped, and the once-only flag is still
    // unset here, so a failed init can be tried again.
    if (!front || !back) return false;  // the factory has logged the file at fault
    dropAnimations();
    engine::assignRetained(m_pFront, front);
    engine::assignRetained(m_pBack, back);
    // If the indicator is already on stage, its onEnter() has run without these animations, so
    // they are started here.
    if (getIsRunning()) {
        m_pFront->onEnter();
        m_pBack->onEnter();
    }
    s_initDone = true;
    return true;
}

void TzActivityIndicator::show(float seconds) {
    if (m_bShowAble) showWithText("wait", seconds);
}

void TzActivityIndicator::showWithText(const char* text, float seconds) {
    TZ_TRACE_SCOPE();
    if (getParent()) removeFromParentAndCleanup(true);
    // The key changes even if no scene runs and nothing is shown; a null text keeps the previous
    // key.
    if (text) m_strKey = text;
    engine::Scene* scene = engine::Director::shared().getRunningScene();
    if (!scene) return;
    setIsTouchEnabled(true);
    scene->addChild(this, INT_MAX);
    engine::Scheduler* scheduler = getScheduler();
    // The pending timeout is removed first so that the new showing gets its own full `seconds`.
    scheduler->unscheduleSelector(schedule_selector(TzActivityIndicator::closeAfter30Second), this);
    scheduler->scheduleSelector(schedule_selector(TzActivityIndicator::closeAfter30Second), this,
                                seconds, false);
    m_bTimeoutScheduled = true;
}

// The flag is tested as well as the parent, so a timeout still pending after the node has lost its
// parent is cancelled too.
void TzActivityIndicator::close() {
    // Every received packet closes the indicator: nothing to do is the common case.
    if (!m_bTimeoutScheduled && !getParent()) return;
    TZ_TRACE_SCOPE();
    getScheduler()->unscheduleSelector(schedule_selector(TzActivityIndicator::closeAfter30Second),
                                       this);
    m_bTimeoutScheduled = false;
    if (!getParent()) return;
    setIsTouchEnabled(false);
    removeFromParentAndCleanup(true);
}

void TzActivityIndicator::closeByText(const char* text) {
    if (text && m_strKey == text) close();
}

// Despite the name, the delay is the `seconds` given to the latest showing, 10 by default.
void TzActivityIndicator::closeAfter30Second(float) {
    close();
}

bool TzActivityIndicator::getShowAble() {
    return m_bShowAble;
}
void TzActivityIndicator::setShowAble(bool able) {
    m_bShowAble = able;
}

void TzActivityIndicator::onEnter() {
    TzNode::onEnter();
    for (TzAnimation* animation : {m_pFront, m_pBack})
        if (animation) animation->onEnter();
}

void TzActivityIndicator::onExit() {
    // Reverse of onEnter(): the animations stop before the node itself leaves.
    for (TzAnimation* animation : {m_pFront, m_pBack})
        if (animation) animation->onExit();
    TzNode::onExit();
}

void TzActivityIndicator::draw() {
    TzNode::draw();
    if (!m_pFront || !m_pBack) return;
    const engine::Size& size = getContentSize();
    const float scale = engine::Director::shared().getContentScaleFactor();
    const engine::Size pixels(size.width * scale, size.height * scale);
    // The back part is drawn first so the front lies over it. For an 800 x 480 content size the
    // back sits at (400, 210) and the front at (392, 200); with content scale 2 both receive 1600
    // x 960 as the pixel size.
    m_pBack->setPosition(engine::Point(size.width * 0.5f, size.height * 0.5f - 30));
    m_pBack->drawEx(pixels);
    m_pFront->setPosition(engine::Point(size.width * 0.5f - 8, size.height * 0.5f - 40));
    m_pFront->drawEx(pixels);
}

void TzActivityIndicator::registerWithTouchDispatcher() {
    engine::TouchDispatcher::shared().addTargetedDelegate(this, INT_MIN, true);
}

bool TzActivityIndicator::touchBegan(engine::Touch*) {
    return true;
}

void TzActivityIndicator::dropAnimations() {
    // Loops over the members' addresses so that each one is really set to null, which makes a
    // second call harmless.
    for (TzAnimation** animation : {&m_pFront, &m_pBack}) {
        if (!*animation) continue;
        (*animation)->cleanup();
        (*animation)->release();
        *animation = nullptr;
    }
}

}  // namespace TzEngine
