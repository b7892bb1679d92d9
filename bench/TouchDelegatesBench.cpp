// Registering and removing touch delegates, as building and leaving a screen of N touchable
// widgets does, and offering one touch event to them, against bare containers.
//
//   DelegatesAddRemove: N standard delegates (Refs, as widgets are) added at one priority,
//                       then removed one by one in the order they were added
//   HashMapAddRemove:   the same on a std::unordered_map, each delegate retained while in it
//   StandardDispatch:   1,000 standard delegates, each reported as a frame's visit reports
//                       it, then one touch moved offered to all of them
//   TargetedDispatch:   1,000 targeted delegates, one touch began offered to each
//   VectorDispatch:     the same handler calls made from a loop over a std::vector
//
// The add/remove figure should grow with N as the reference's does: a constant ratio.
#include <benchmark/benchmark.h>

#include <unordered_map>
#include <vector>

#include "bench/support/Refs.h"
#include "bench/support/Rows.h"
#include "engine/base/Ref.h"
#include "engine/input/TouchDispatcher.h"

namespace {

struct Delegate : engine::Ref, engine::StandardTouchDelegate, engine::TargetedTouchDelegate {
    void touchesMoved(engine::TouchSet* touches) override {
        benchmark::DoNotOptimize(m_seen += touches->count());
    }
    bool touchBegan(engine::Touch* touch) override {
        benchmark::DoNotOptimize(m_seen += touch->getId());
        return false;
    }

private:
    size_t m_seen = 0;
};

constexpr int kDispatchDelegates = 1000;

engine::TouchSet* oneTouch() {
    engine::TouchSet* touches = engine::TouchSet::create();
    touches->retain();
    touches->addObject(engine::Touch::create(1, engine::Point(), engine::Point()));
    return touches;
}

void DelegatesAddRemove(benchmark::State& state) {
    const std::vector<Delegate*> delegates =
        bench::makeRefs<Delegate>(static_cast<int>(state.range(0)));
    engine::TouchDispatcher& dispatcher = engine::TouchDispatcher::shared();
    for (auto _ : state) {
        for (Delegate* delegate : delegates) dispatcher.addStandardDelegate(delegate, 0);
        for (Delegate* delegate : delegates)
            dispatcher.removeDelegate(static_cast<engine::StandardTouchDelegate*>(delegate));
    }
    bench::releaseAll(delegates);
}
BENCHMARK(DelegatesAddRemove)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

void HashMapAddRemove(benchmark::State& state) {
    const std::vector<Delegate*> delegates =
        bench::makeRefs<Delegate>(static_cast<int>(state.range(0)));
    std::unordered_map<const engine::StandardTouchDelegate*, Delegate*> registered;
    for (auto _ : state) {
        for (Delegate* delegate : delegates) {
            if (registered.try_emplace(delegate, delegate).second) delegate->retain();
        }
        for (Delegate* delegate : delegates) {
            if (registered.erase(delegate)) delegate->release();
        }
    }
    bench::releaseAll(delegates);
}
BENCHMARK(HashMapAddRemove)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

void StandardDispatch(benchmark::State& state) {
    const std::vector<Delegate*> delegates = bench::makeRefs<Delegate>(kDispatchDelegates);
    engine::TouchDispatcher& dispatcher = engine::TouchDispatcher::shared();
    for (Delegate* delegate : delegates) dispatcher.addStandardDelegate(delegate, 0);
    engine::TouchSet* touches = oneTouch();
    for (auto _ : state) {
        for (Delegate* delegate : delegates) dispatcher.updateStandardDelegate(delegate);
        dispatcher.touches(touches, engine::TouchPhase::Moved);
    }
    dispatcher.removeAllDelegates();
    touches->release();
    bench::releaseAll(delegates);
}
BENCHMARK(StandardDispatch)->Unit(benchmark::kMicrosecond);

void TargetedDispatch(benchmark::State& state) {
    const std::vector<Delegate*> delegates = bench::makeRefs<Delegate>(kDispatchDelegates);
    engine::TouchDispatcher& dispatcher = engine::TouchDispatcher::shared();
    for (Delegate* delegate : delegates) dispatcher.addTargetedDelegate(delegate, 0, false);
    engine::TouchSet* touches = oneTouch();
    for (auto _ : state) dispatcher.touches(touches, engine::TouchPhase::Began);
    dispatcher.removeAllDelegates();
    touches->release();
    bench::releaseAll(delegates);
}
BENCHMARK(TargetedDispatch)->Unit(benchmark::kMicrosecond);

void VectorDispatch(benchmark::State& state) {
    const std::vector<Delegate*> delegates = bench::makeRefs<Delegate>(kDispatchDelegates);
    engine::TouchSet* touches = oneTouch();
    for (auto _ : state) {
        for (Delegate* delegate : delegates) delegate->touchesMoved(touches);
    }
    touches->release();
    bench::releaseAll(delegates);
}
BENCHMARK(VectorDispatch)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::runBenchmarks(
        argc, argv,
        {{"1,000 touch delegates added, then removed one by one, vs a hash map",
          "DelegatesAddRemove/1000", "HashMapAddRemove/1000"},
         {"the same, 10,000 delegates", "DelegatesAddRemove/10000", "HashMapAddRemove/10000"},
         {"the same, 50,000 delegates", "DelegatesAddRemove/50000", "HashMapAddRemove/50000"},
         {"a touch moved offered to 1,000 reported standard delegates, vs a loop over a vector",
          "StandardDispatch", "VectorDispatch"},
         {"a touch began offered to 1,000 targeted delegates, vs a loop over a vector",
          "TargetedDispatch", "VectorDispatch"}});
}
