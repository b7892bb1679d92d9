#include "engine/input/TouchDispatcher.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace engine;

namespace {

using Journal = std::vector<std::string>;

// A standard delegate that logs its name and can act on the set it is handed.
struct Standard : StandardTouchDelegate {
    Standard(const char* n, Journal* j) : name(n), journal(j) {}
    void touchesBegan(TouchSet* touches) override { handle("began", touches); }
    void touchesMoved(TouchSet* touches) override { handle("moved", touches); }
    void touchesEnded(TouchSet* touches) override { handle("ended", touches); }
    void handle(const char* phase, TouchSet* touches) {
        journal->push_back(name + " " + phase + " " + std::to_string(touches->count()));
        if (action) action(touches);
    }
    std::string name;
    Journal* journal;
    std::function<void(TouchSet*)> action;
};

struct Targeted : TargetedTouchDelegate {
    Targeted(const char* n, Journal* j, bool c) : name(n), journal(j), claims(c) {}
    bool touchBegan(Touch* t) override {
        journal->push_back(name + " began " + std::to_string(t->getId()));
        return claims;
    }
    void touchMoved(Touch* t) override {
        journal->push_back(name + " moved " + std::to_string(t->getId()));
    }
    void touchEnded(Touch* t) override {
        journal->push_back(name + " ended " + std::to_string(t->getId()));
    }
    std::string name;
    Journal* journal;
    bool claims;
};

class TouchDispatcherTest : public ::testing::Test {
protected:
    void SetUp() override { dispatcher.removeAllDelegates(); }
    void TearDown() override {
        dispatcher.removeAllDelegates();
        AutoreleasePool::shared().drain();
    }

    // A fresh set of touches with the given ids; the touches persist across phases.
    TouchSet* set(std::initializer_list<int> ids) {
        TouchSet* s = TouchSet::create();
        for (int id : ids) {
            if (!touches[id]) touches[id] = Touch::create(id, Point(), Point());
            s->addObject(touches[id]);
        }
        return s;
    }

    TouchDispatcher& dispatcher = TouchDispatcher::shared();
    Touch* touches[4] = {};
    Journal journal;
};

TEST_F(TouchDispatcherTest, EqualPrioritiesGoLatestReportFirst) {
    Standard a("a", &journal), b("b", &journal), c("c", &journal), urgent("urgent", &journal),
        late("late", &journal);
    dispatcher.addStandardDelegate(&a, 0);
    dispatcher.addStandardDelegate(&late, 5);
    dispatcher.addStandardDelegate(&b, 0);
    dispatcher.addStandardDelegate(&c, 0);
    dispatcher.addStandardDelegate(&urgent, -128);

    dispatcher.touches(set({1}), TouchPhase::Began);
    EXPECT_EQ(journal,
              (Journal{"urgent began 1", "a began 1", "b began 1", "c began 1", "late began 1"}));

    // A frame's reports, in drawing order: the last one drawn is offered touches first;
    // priorities still come before reports.
    journal.clear();
    for (Standard* d : {&late, &c, &a, &urgent, &b}) dispatcher.updateStandardDelegate(d);
    dispatcher.touches(set({1}), TouchPhase::Moved);
    EXPECT_EQ(journal,
              (Journal{"urgent moved 1", "b moved 1", "a moved 1", "c moved 1", "late moved 1"}));

    // A later frame that reports only c, with a delegate added since: c comes first, the
    // others keep the order of their last reports, the new one goes last of its priority.
    journal.clear();
    Standard d("d", &journal);
    dispatcher.addStandardDelegate(&d, 0);
    dispatcher.updateStandardDelegate(&c);
    dispatcher.touches(set({1}), TouchPhase::Moved);
    EXPECT_EQ(journal, (Journal{"urgent moved 1", "c moved 1", "b moved 1", "a moved 1",
                                "d moved 1", "late moved 1"}));
}

TEST_F(TouchDispatcherTest, RemovedTouchesAreNotOfferedFurther) {
    Standard first("first", &journal), second("second", &journal), third("third", &journal);
    first.action = [&](TouchSet* s) { s->removeObject(touches[1]); };
    second.action = [&](TouchSet* s) { s->removeObject(s->anyObject()); };
    dispatcher.addStandardDelegate(&first, 0);
    dispatcher.addStandardDelegate(&second, 0);
    dispatcher.addStandardDelegate(&third, 0);

    TouchSet* both = set({1, 2});
    dispatcher.touches(both, TouchPhase::Began);
    // second claims the last touch, so the empty set stops the dispatch.
    EXPECT_EQ(journal, (Journal{"first began 2", "second began 1"}));
    EXPECT_EQ(both->count(), 0u);
}

TEST_F(TouchDispatcherTest, TargetedDelegatesClaimAndSwallowBeforeStandardOnes) {
    Targeted swallower("swallower", &journal, true), watcher("watcher", &journal, true),
        refuser("refuser", &journal, false);
    Standard standard("standard", &journal);
    dispatcher.addStandardDelegate(&standard, -1000);  // standard ones always come after targeted
    dispatcher.addTargetedDelegate(&refuser, -10, true);
    dispatcher.addTargetedDelegate(&watcher, -5, false);
    dispatcher.addTargetedDelegate(&swallower, 0, true);

    dispatcher.touches(set({1}), TouchPhase::Began);
    EXPECT_EQ(journal, (Journal{"refuser began 1", "watcher began 1", "swallower began 1"}));

    journal.clear();
    dispatcher.touches(set({1, 2}), TouchPhase::Moved);  // 2 began elsewhere: nobody holds it
    EXPECT_EQ(journal, (Journal{"watcher moved 1", "swallower moved 1", "standard moved 1"}));

    journal.clear();
    dispatcher.touches(set({1}), TouchPhase::Ended);
    dispatcher.touches(set({1}), TouchPhase::Moved);  // after its end nobody holds touch 1
    EXPECT_EQ(journal, (Journal{"watcher ended 1", "swallower ended 1", "standard moved 1"}));
}

TEST_F(TouchDispatcherTest, ChangesDuringDispatchTakeEffectSafely) {
    Standard remover("remover", &journal), removed("removed", &journal), added("added", &journal);
    remover.action = [&](TouchSet*) {
        dispatcher.removeDelegate(&removed);
        dispatcher.addStandardDelegate(&added,
                                       -1);  // would come first, but only from the next event
    };
    dispatcher.addStandardDelegate(&remover, 0);
    dispatcher.addStandardDelegate(&removed, 0);
    dispatcher.touches(set({1}), TouchPhase::Began);
    EXPECT_EQ(journal, (Journal{"remover began 1"}));

    journal.clear();
    remover.action = nullptr;
    dispatcher.touches(set({1}), TouchPhase::Moved);
    EXPECT_EQ(journal, (Journal{"added moved 1", "remover moved 1"}));
}

// A plain delegate destroyed while registered leaves the dispatcher with it, also when an
// earlier delegate destroys it during the event that would reach it, and with its claims.
TEST_F(TouchDispatcherTest, DestroyedDelegatesAreRemoved) {
    auto doomed = std::make_unique<Standard>("doomed", &journal);
    auto claimer = std::make_unique<Targeted>("claimer", &journal, true);
    Standard killer("killer", &journal), last("last", &journal);
    killer.action = [&](TouchSet*) { doomed.reset(); };
    dispatcher.addTargetedDelegate(claimer.get(), 0, false);
    dispatcher.addStandardDelegate(&killer, 0);
    dispatcher.addStandardDelegate(doomed.get(), 0);
    dispatcher.addStandardDelegate(&last, 0);
    TouchSet* touchSet = set({1});
    const unsigned touchRefs = touches[1]->retainCount();
    dispatcher.touches(touchSet, TouchPhase::Began);
    EXPECT_EQ(journal, (Journal{"claimer began 1", "killer began 1", "last began 1"}));
    EXPECT_EQ(touches[1]->retainCount(), touchRefs + 1);  // claimed

    claimer.reset();
    EXPECT_EQ(touches[1]->retainCount(), touchRefs);
    EXPECT_EQ(dispatcher.delegateCount(), 2u);
    journal.clear();
    killer.action = nullptr;
    dispatcher.touches(touchSet, TouchPhase::Ended);
    EXPECT_EQ(journal, (Journal{"killer ended 1", "last ended 1"}));
}

// A delegate that is a Ref: retained while registered, and safe to unregister from its own
// handler when the dispatcher holds the last reference.
struct RefDelegate : Ref, StandardTouchDelegate {
    void touchesBegan(TouchSet*) override {
        TouchDispatcher::shared().removeDelegate(this);
        ++calls;  // still alive: released after the dispatch
    }
    int calls = 0;
};

TEST_F(TouchDispatcherTest, RefDelegatesAreRetainedUntilRemoved) {
    const size_t before = Ref::liveObjectCount();
    auto* delegate = new RefDelegate();
    dispatcher.addStandardDelegate(delegate, 0);
    dispatcher.addStandardDelegate(delegate, 3);  // already registered: ignored
    EXPECT_EQ(dispatcher.delegateCount(), 1u);
    delegate->release();
    EXPECT_EQ(Ref::liveObjectCount(), before + 1);
    TouchSet* touches = set({1});
    const size_t withTouch = Ref::liveObjectCount();
    dispatcher.touches(touches, TouchPhase::Began);
    EXPECT_EQ(Ref::liveObjectCount(), withTouch - 1);
    EXPECT_EQ(dispatcher.delegateCount(), 0u);
}

// Enough delegates that removing most of them compacts the lists while a dispatch runs.
constexpr int kManyDelegates = 300;

std::string numbered(const char* prefix, int i) {
    return prefix + std::to_string(i);
}

TEST_F(TouchDispatcherTest, MassRemovalInsideAHandlerKeepsOrderAndClaims) {
    std::deque<Standard> standards;
    std::deque<Targeted> targeted;
    Standard killer("killer", &journal), early("early", &journal), late("late", &journal);
    dispatcher.addStandardDelegate(&killer, -1);
    for (int i = 0; i < kManyDelegates; ++i) {
        standards.emplace_back(numbered("s", i).c_str(), &journal);
        dispatcher.addStandardDelegate(&standards.back(), 0);
        targeted.emplace_back(numbered("t", i).c_str(), &journal, true);
        dispatcher.addTargetedDelegate(&targeted.back(), 0, false);
    }
    // Keeps every hundredth; adds one delegate in front of everything and one at the end.
    killer.action = [&](TouchSet*) {
        for (int i = 0; i < kManyDelegates; ++i) {
            if (i % 100 == 0) continue;
            dispatcher.removeDelegate(&standards[static_cast<size_t>(i)]);
            dispatcher.removeDelegate(&targeted[static_cast<size_t>(i)]);
        }
        dispatcher.addStandardDelegate(&early, -2);
        dispatcher.addStandardDelegate(&late, 0);
    };
    TouchSet* touchSet = set({1});  // nobody takes the touch out: reused for the end
    const unsigned touchRefs = touches[1]->retainCount();
    dispatcher.touches(touchSet, TouchPhase::Began);
    EXPECT_EQ(journal.size(), kManyDelegates + 4u);
    EXPECT_EQ(Journal(journal.end() - 4, journal.end()),
              (Journal{"killer began 1", "s0 began 1", "s100 began 1", "s200 began 1"}));
    EXPECT_EQ(touches[1]->retainCount(), touchRefs + 3);  // claims of the removed dropped
    EXPECT_EQ(dispatcher.delegateCount(), 9u);

    journal.clear();
    killer.action = nullptr;
    dispatcher.touches(touchSet, TouchPhase::Ended);
    EXPECT_EQ(journal, (Journal{"t0 ended 1", "t100 ended 1", "t200 ended 1", "early ended 1",
                                "killer ended 1", "s0 ended 1", "s100 ended 1", "s200 ended 1",
                                "late ended 1"}));
    EXPECT_EQ(touches[1]->retainCount(), touchRefs);
}

// Releasing a delegate may run a destructor that unregisters many others.
struct OwnerDelegate : Ref, StandardTouchDelegate {
    ~OwnerDelegate() override {
        for (Standard& owned : *owns) TouchDispatcher::shared().removeDelegate(&owned);
    }
    std::deque<Standard>* owns = nullptr;
};

TEST_F(TouchDispatcherTest, ReleasingADelegateMayRemoveManyOthers) {
    std::deque<Standard> owned;
    for (int i = 0; i < kManyDelegates; ++i) {
        owned.emplace_back(numbered("o", i).c_str(), &journal);
        dispatcher.addStandardDelegate(&owned.back(), 0);
    }
    Standard survivor("survivor", &journal);
    dispatcher.addStandardDelegate(&survivor, 1);
    auto* owner = new OwnerDelegate();
    owner->owns = &owned;
    dispatcher.addStandardDelegate(owner, 0);
    owner->release();

    dispatcher.removeDelegate(owner);
    EXPECT_EQ(dispatcher.delegateCount(), 1u);
    dispatcher.touches(set({1}), TouchPhase::Began);
    EXPECT_EQ(journal, (Journal{"survivor began 1"}));
}

TEST_F(TouchDispatcherTest, RemovingAllInsideAHandlerEndsTheEvent) {
    Targeted claimer("claimer", &journal, true);
    Standard first("first", &journal), second("second", &journal), after("after", &journal);
    first.action = [&](TouchSet*) {
        dispatcher.removeAllDelegates();
        dispatcher.addStandardDelegate(&after, 0);
    };
    dispatcher.addTargetedDelegate(&claimer, 0, false);
    dispatcher.addStandardDelegate(&first, 0);
    dispatcher.addStandardDelegate(&second, 0);
    TouchSet* touchSet = set({1});
    const unsigned touchRefs = touches[1]->retainCount();
    dispatcher.touches(touchSet, TouchPhase::Began);
    EXPECT_EQ(journal, (Journal{"claimer began 1", "first began 1"}));
    EXPECT_EQ(touches[1]->retainCount(), touchRefs);

    journal.clear();
    dispatcher.touches(touchSet, TouchPhase::Ended);
    EXPECT_EQ(journal, (Journal{"after ended 1"}));
}

}  // namespace
