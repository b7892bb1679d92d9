/*
 * Checks which callbacks a Scheduler runs on a tick, in what order, and how long it keeps their
 * targets alive. Probe nodes are scheduled as timers or per-frame updates, and time moves only
 * when a test calls scheduler.update, or frames in the one test that schedules through the node
 * itself. Each probe logs its own calls, while a journal shared by several probes shows the order
 * between them. Hooks run inside a timer callback change the schedule in the middle of a tick.
 * Those tests depend on the order in which targets were scheduled.
 */
#include "engine/scene/Scheduler.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/scene/ActionManager.h"
#include "engine/scene/Node.h"
#include "engine/scene/actions/ActionInstant.h"
#include "tests/unit/engine/scene/SceneFixture.h"

using namespace engine;

namespace {

// Records every call it gets; the hooks let a test act from inside a callback.
class Probe : public Node {
public:
    // The caller gets no reference of its own: the pool holds the only one, so a probe that must
    // survive a drain has to be scheduled or retained first.
    static Probe* make() {
        Probe* probe = new Probe();
        probe->autorelease();
        return probe;
    }
    void tick(float dt) {
        dts.push_back(dt);
        log.push_back("tick");
        // Runs last, so the hook finds this call already recorded and anything it appends lands
        // after "tick".
        if (onTick) onTick(this);
    }
    void other(float) { log.push_back("other"); }
    // Only updates reach the shared journal. A test that wants a timer in the common order has to
    // push it from onTick.
    void update(float) override {
        log.push_back("update");
        if (journal) journal->push_back(name);
    }

    std::string name;
    // Borrowed from the test body, so the probe must not be updated after that vector is gone.
    std::vector<std::string>* journal = nullptr;
    std::vector<float> dts;
    std::vector<std::string> log;
    std::function<void(Probe*)> onTick;
};

class SchedulerTest : public enginetest::SceneFixture {
protected:
    Scheduler scheduler;
};

// One timer of the given interval, fed the given number of ticks of dt seconds; fired is the total
// expected at the end.
struct IntervalCase {
    float interval;
    float dt;
    int ticks;
    int fired;
};

TEST_F(SchedulerTest, FiresOnIntervalWithRemainderCarried) {
    const IntervalCase cases[] = {
        {0.0f, 1 / 30.f, 10, 10},  // every tick
        {1.0f, 1 / 30.f, 29, 0},
        {1.0f, 1 / 30.f, 30, 1},  // float sums of 1/30 reach 1 s on the 30th tick
        {1.0f, 1 / 30.f, 90, 3},
        {0.1f, 1 / 30.f, 30, 10},
        {0.25f, 0.1f, 10, 4},  // fires at 0.3, 0.5, 0.8, 1.0: the 0.05 overshoot carries
        {0.1f, 0.25f, 4, 4},   // at most once per tick
    };
    for (const IntervalCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "interval " << c.interval << " dt " << c.dt);
        Probe* probe = Probe::make();
        scheduler.scheduleSelector(schedule_selector(Probe::tick), probe, c.interval, false);
        for (int i = 0; i < c.ticks; ++i) scheduler.update(c.dt);
        EXPECT_EQ(int(probe->dts.size()), c.fired);
        // Drops this case's timer, so the next case runs with its own probe alone.
        scheduler.unscheduleAllForTarget(probe);
    }
}

// The argument is neither the interval nor the tick's dt. With 0.1 s ticks the 0.25 s timer fires
// at 0.3, 0.5, 0.8 and 1.0 s, so the gaps passed are 0.3, 0.2, 0.3 and 0.2.
TEST_F(SchedulerTest, CallbackGetsTimeSinceItsLastFiring) {
    Probe* probe = Probe::make();
    scheduler.scheduleSelector(schedule_selector(Probe::tick), probe, 0.25f, false);
    for (int i = 0; i < 10; ++i) scheduler.update(0.1f);
    ASSERT_EQ(probe->dts.size(), 4u);
    EXPECT_NEAR(probe->dts[0], 0.3f, 1e-5);
    EXPECT_NEAR(probe->dts[1], 0.2f, 1e-5);
    EXPECT_NEAR(probe->dts[2], 0.3f, 1e-5);
    EXPECT_NEAR(probe->dts[3], 0.2f, 1e-5);
    scheduler.unscheduleAll();
}

TEST_F(SchedulerTest, PausedTargetDoesNotFireOrAccumulate) {
    Probe* probe = Probe::make();
    // The last argument schedules the timer paused.
    scheduler.scheduleSelector(schedule_selector(Probe::tick), probe, 0.5f, true);
    scheduler.scheduleUpdateForTarget(probe, 0, false);  // joins the paused target
    EXPECT_TRUE(scheduler.isTargetPaused(probe));
    // One second passes, twice the interval, so a timer that merely held back its calls would fire
    // right after the resume.
    for (int i = 0; i < 10; ++i) scheduler.update(0.1f);
    EXPECT_TRUE(probe->log.empty());

    scheduler.resumeTarget(probe);
    // Only 0.4 s of the 0.5 s interval; the fifth tick below completes it.
    for (int i = 0; i < 4; ++i) scheduler.update(0.1f);
    EXPECT_EQ(probe->dts.size(), 0u);  // time spent paused does not count
    scheduler.update(0.1f);
    EXPECT_EQ(probe->dts.size(), 1u);
    // Updates have no interval to wait for: one for each of the 4 + 1 ticks since the resume.
    EXPECT_EQ(std::count(probe->log.begin(), probe->log.end(), "update"), 5);

    scheduler.pauseTarget(probe);
    for (int i = 0; i < 10; ++i) scheduler.update(0.1f);
    // Still the 5 updates and 1 timer call from before the pause.
    EXPECT_EQ(probe->log.size(), 6u);
    scheduler.unscheduleAll();
}

TEST_F(SchedulerTest, RescheduleRestartsTheOneTimerAtTheNewInterval) {
    Probe* probe = Probe::make();
    scheduler.scheduleSelector(schedule_selector(Probe::tick), probe, 1.0f, false);
    // The same selector on the same target replaces the first timer. Had both stayed, the 1.0 s
    // one would add a sixth call on the tenth tick.
    scheduler.scheduleSelector(schedule_selector(Probe::tick), probe, 0.2f, false);
    for (int i = 0; i < 10; ++i) scheduler.update(0.1f);
    EXPECT_EQ(probe->dts.size(), 5u);  // one timer, at the new interval

    // 0.7 s into a 0.8 s timer, scheduled again: it fires 0.8 s later, not 0.1 s.
    probe->dts.clear();
    scheduler.scheduleSelector(schedule_selector(Probe::tick), probe, 0.8f, false);
    for (int i = 0; i < 7; ++i) scheduler.update(0.1f);
    scheduler.scheduleSelector(schedule_selector(Probe::tick), probe, 0.8f, false);
    // 1.4 s have now passed since the first 0.8 s request, but only 0.7 s since the second, so
    // nothing may have fired.
    for (int i = 0; i < 7; ++i) scheduler.update(0.1f);
    EXPECT_TRUE(probe->dts.empty());
    scheduler.update(0.1f);
    ASSERT_EQ(probe->dts.size(), 1u);
    EXPECT_NEAR(probe->dts[0], 0.8f, 1e-5);  // the time since it was scheduled again
    scheduler.unscheduleAll();
}

TEST_F(SchedulerTest, ActionsThenUpdatesByPriorityThenTimers) {
    std::vector<std::string> order;
    ActionManager actions;
    scheduler.setActionManager(&actions);
    Probe* probes[4];
    const char* names[4] = {"late", "early", "middle", "timer"};
    for (int i = 0; i < 4; ++i) {
        probes[i] = Probe::make();
        probes[i]->name = names[i];
        probes[i]->journal = &order;
    }
    // Scheduled before the updates, yet expected last: timers run after updates whatever the order
    // of registration.
    scheduler.scheduleSelector(schedule_selector(Probe::tick), probes[3], 0, false);
    scheduler.scheduleUpdateForTarget(probes[0], 5, false);
    // Lower priorities run first, so the sequence 5, -5, 0 used here must come out as -5, 0, 5.
    scheduler.scheduleUpdateForTarget(probes[1], -5, false);
    scheduler.scheduleUpdateForTarget(probes[2], 0, false);
    probes[3]->onTick = [&](Probe*) { order.push_back("timer"); };
    // The action must land in the manager this scheduler drives, otherwise scheduler.update would
    // not run it.
    probes[0]->setActionManager(&actions);
    probes[0]->runAction(CallFunc::createWithFunction([&] { order.push_back("action"); }));

    scheduler.update(0.1f);
    EXPECT_EQ(order, (std::vector<std::string>{"action", "early", "middle", "late", "timer"}));
    // The journal and the hook's captures are locals, so nothing may stay scheduled past the end
    // of the body.
    scheduler.unscheduleAll();
    actions.removeAllActions();
}

TEST_F(SchedulerTest, UnscheduleAndScheduleFromInsideCallbacks) {
    Probe* self = Probe::make();
    Probe* victim = Probe::make();
    Probe* newcomer = Probe::make();
    // The order matters: self has to fire before victim for its hook to cancel calls that are
    // still due in the same tick.
    scheduler.scheduleSelector(schedule_selector(Probe::tick), self, 0, false);
    scheduler.scheduleSelector(schedule_selector(Probe::tick), victim, 0, false);
    scheduler.scheduleSelector(schedule_selector(Probe::other), victim, 0, false);
    self->onTick = [&](Probe* p) {
        scheduler.unscheduleSelector(schedule_selector(Probe::tick), p);
        scheduler.unscheduleAllSelectorsForTarget(victim);  // victim's timers come later this tick
        scheduler.scheduleSelector(schedule_selector(Probe::tick), newcomer, 0, false);
        // A new timer on the very target being served also waits for the next tick, which is why
        // self's first log holds "tick" alone.
        scheduler.scheduleSelector(schedule_selector(Probe::other), p, 0, false);
    };

    scheduler.update(0.1f);
    EXPECT_EQ(self->log, std::vector<std::string>{"tick"});
    EXPECT_TRUE(victim->log.empty());
    EXPECT_TRUE(newcomer->log.empty());  // scheduled during the tick: runs from the next

    // The hook does not run again, since self's tick timer is gone; only what it scheduled fires.
    scheduler.update(0.1f);
    EXPECT_EQ(self->log, (std::vector<std::string>{"tick", "other"}));
    EXPECT_TRUE(victim->log.empty());
    EXPECT_EQ(newcomer->log, std::vector<std::string>{"tick"});
    EXPECT_FALSE(scheduler.isScheduled(schedule_selector(Probe::tick), victim));
    scheduler.unscheduleAll();
}

TEST_F(SchedulerTest, TimerRetainsItsTargetUntilUnscheduled) {
    const size_t before = Ref::liveObjectCount();
    Probe* probe = Probe::make();  // auto-released, owned by nobody else
    probe->schedule(schedule_selector(Probe::tick), 0);
    AutoreleasePool::shared().drain();
    // Draining gave up the pool's reference, so the one that keeps the probe alive is the timer's.
    EXPECT_EQ(Ref::liveObjectCount(), before + 1);

    // The one-shot check the toolkit uses: unschedule itself, then keep using `this`.
    bool finished = false;
    probe->onTick = [&](Probe* p) {
        // This removes the timer that holds the last reference. The release has to wait until the
        // callback returns, or the next line would write to a destroyed probe.
        p->unschedule(schedule_selector(Probe::tick));
        p->log.push_back("after unschedule");
        finished = true;
    };
    frames(1);
    EXPECT_TRUE(finished);
    // The probe no longer exists here, so only locals and the object count may be read.
    EXPECT_EQ(Ref::liveObjectCount(), before);  // released after the tick
}

// b's timer comes after a's in the tick and must be skipped, while b's update has already run by
// then. The second tick shows that nothing is left.
TEST_F(SchedulerTest, UnscheduleAllDuringTickStopsEverything) {
    Probe* a = Probe::make();
    Probe* b = Probe::make();
    scheduler.scheduleSelector(schedule_selector(Probe::tick), a, 0, false);
    scheduler.scheduleSelector(schedule_selector(Probe::tick), b, 0, false);
    scheduler.scheduleUpdateForTarget(b, 0, false);
    a->onTick = [&](Probe*) { scheduler.unscheduleAll(); };
    scheduler.update(0.1f);
    scheduler.update(0.1f);
    EXPECT_EQ(a->log.size(), 1u);
    EXPECT_EQ(b->log, std::vector<std::string>{"update"});  // updates ran before the timers
}

TEST_F(SchedulerTest, ManyTargetsUnscheduledAndRescheduledInOneTick) {
    const size_t before = Ref::liveObjectCount();
    std::vector<std::string> order;
    std::vector<Probe*> probes;
    for (int i = 0; i < 8; ++i) {
        Probe* probe = Probe::make();
        probe->name = std::to_string(i);
        probe->journal = &order;
        // Even probes get priority -1 and odd ones 1, so the first tick updates 0, 2, 4, 6, 1, 3,
        // 5, 7.
        scheduler.scheduleUpdateForTarget(probe, i % 2 ? 1 : -1, false);
        scheduler.scheduleSelector(schedule_selector(Probe::tick), probe, 0, false);
        probes.push_back(probe);
    }
    // Kept by the test, to look at after they are unscheduled.
    for (int i = 2; i < 8; i += 2) probes[i]->retain();
    Probe* passing = Probe::make();
    passing->retain();
    bool done = false;
    probes[0]->onTick = [&](Probe*) {
        // The hook fires on both ticks but may change the schedule only on the first.
        if (std::exchange(done, true)) return;
        for (int i = 2; i < 8; i += 2) scheduler.unscheduleAllForTarget(probes[i]);
        scheduler.unscheduleUpdateForTarget(probes[1]);
        scheduler.scheduleUpdateForTarget(probes[1], -1, false);  // behind 0 at the same priority
        scheduler.scheduleUpdateForTarget(passing, 0, false);     // and gone in the same tick
        scheduler.unscheduleUpdateForTarget(passing);
    };
    // From here the scheduler alone owns probes 0, 1, 3, 5 and 7; the others also have the test's
    // reference.
    AutoreleasePool::shared().drain();

    scheduler.update(0.1f);
    // Drops the first tick's journal, so that the check sees only the changed order, with 1 moved
    // up behind 0.
    order.clear();
    scheduler.update(0.1f);
    EXPECT_EQ(order, (std::vector<std::string>{"0", "1", "3", "5", "7"}));
    for (int i = 2; i < 8; i += 2) {
        // Their timers came after 0's in the tick that unscheduled them.
        EXPECT_EQ(probes[i]->log, std::vector<std::string>{"update"}) << i;
        probes[i]->release();
    }
    // Removing and adding back its update leaves the probe's timer alone: it fired in both ticks.
    EXPECT_EQ(std::count(probes[1]->log.begin(), probes[1]->log.end(), "tick"), 2);
    passing->release();
    // Nine probes were made; 2, 4, 6 and passing are gone, which leaves five. A missed release
    // would give more, a double one fewer.
    EXPECT_EQ(Ref::liveObjectCount(), before + 5);  // each let go of once
    scheduler.unscheduleAll();
}

}  // namespace
