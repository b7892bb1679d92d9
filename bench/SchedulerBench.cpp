// Setting up and tearing down N scheduled targets, as building and leaving a screen of N
// widgets does, against a bare hash map doing the same bookkeeping.
//
//   SchedulerSetup:   for each of N nodes: a timer and a per-frame update scheduled (a
//                     widget's pending clean-up check), paused and resumed (it leaves and
//                     enters the stage), its timer unscheduled (it was added to a parent);
//                     then every node unscheduled (clean-up), in the order they were made
//   HashMapSetup:     the same steps on a std::unordered_map of target -> entry, each target
//                     retained while in the map
//   SchedulerTick:    one tick of 1,000 targets with a per-frame update and a timer each
//   VectorTick:       the same calls made from a loop over a std::vector
//
// The set-up figure should grow with N as the reference's does: a constant ratio.
#include <benchmark/benchmark.h>

#include <unordered_map>
#include <vector>

#include "bench/support/Refs.h"
#include "bench/support/Rows.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scheduler.h"

namespace {

class Target : public engine::Node {
public:
    void tick(float dt) { benchmark::DoNotOptimize(m_time += dt); }
    void update(float dt) override { benchmark::DoNotOptimize(m_time += dt); }

private:
    float m_time = 0;
};

constexpr int kTickTargets = 1000;

void SchedulerSetup(benchmark::State& state) {
    const std::vector<Target*> targets = bench::makeRefs<Target>(static_cast<int>(state.range(0)));
    engine::Scheduler scheduler;
    const auto tick = schedule_selector(Target::tick);
    for (auto _ : state) {
        for (Target* target : targets) {
            scheduler.scheduleSelector(tick, target, 0, false);
            scheduler.scheduleUpdateForTarget(target, 0, false);
        }
        for (Target* target : targets) {
            scheduler.pauseTarget(target);
            scheduler.resumeTarget(target);
            scheduler.unscheduleSelector(tick, target);
        }
        for (Target* target : targets) scheduler.unscheduleAllForTarget(target);
    }
    bench::releaseAll(targets);
}
BENCHMARK(SchedulerSetup)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

void HashMapSetup(benchmark::State& state) {
    struct Entry {
        bool paused = false;
        bool timer = false;
        bool update = false;
    };
    const std::vector<Target*> targets = bench::makeRefs<Target>(static_cast<int>(state.range(0)));
    std::unordered_map<const engine::Ref*, Entry> entries;
    for (auto _ : state) {
        for (Target* target : targets) {
            auto [it, added] = entries.try_emplace(target);
            if (added) target->retain();
            it->second.timer = true;
            entries[target].update = true;
        }
        for (Target* target : targets) {
            entries[target].paused = true;
            entries[target].paused = false;
            entries[target].timer = false;
        }
        for (Target* target : targets) {
            if (entries.erase(target)) target->release();
        }
    }
    bench::releaseAll(targets);
}
BENCHMARK(HashMapSetup)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

void SchedulerTick(benchmark::State& state) {
    const std::vector<Target*> targets = bench::makeRefs<Target>(kTickTargets);
    engine::Scheduler scheduler;
    for (Target* target : targets) {
        scheduler.scheduleUpdateForTarget(target, 0, false);
        scheduler.scheduleSelector(schedule_selector(Target::tick), target, 0, false);
    }
    for (auto _ : state) scheduler.update(1 / 60.f);
    scheduler.unscheduleAll();
    bench::releaseAll(targets);
}
BENCHMARK(SchedulerTick)->Unit(benchmark::kMicrosecond);

void VectorTick(benchmark::State& state) {
    const std::vector<Target*> targets = bench::makeRefs<Target>(kTickTargets);
    const auto tick = schedule_selector(Target::tick);
    for (auto _ : state) {
        for (Target* target : targets) target->update(1 / 60.f);
        for (Target* target : targets) (target->*tick)(1 / 60.f);
    }
    bench::releaseAll(targets);
}
BENCHMARK(VectorTick)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::runBenchmarks(
        argc, argv,
        {{"1,000 targets scheduled, paused, resumed, unscheduled, vs a hash map",
          "SchedulerSetup/1000", "HashMapSetup/1000"},
         {"the same, 10,000 targets", "SchedulerSetup/10000", "HashMapSetup/10000"},
         {"the same, 50,000 targets", "SchedulerSetup/50000", "HashMapSetup/50000"},
         {"a tick of 1,000 targets with an update and a timer each, vs a loop over a vector",
          "SchedulerTick", "VectorTick"}});
}
