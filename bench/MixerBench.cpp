// The audio callback's cost: one 1,024-frame render of 44.1 kHz stereo with looping music
// (a 44.1 kHz stereo stream drained from its buffer, the buffer refilled outside the timing)
// and eight looping effects, against a bare loop summing the same nine buffers with their
// volumes into 16-bit samples. A callback of 1,024 frames has 23 ms to return.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "bench/support/Rows.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/SoundDecoder.h"

namespace {

constexpr size_t kFrames = 1024;
constexpr int kEffects = 8;
constexpr engine::AudioFormat kFormat{44100, 2};

// An endless stereo tone at the output's rate.
class ToneDecoder final : public engine::SoundDecoder {
public:
    ToneDecoder() : SoundDecoder(kFormat, "tone") {}
    size_t read(float* out, size_t frames) override {
        for (size_t i = 0; i < frames * 2; ++i)
            out[i] = 0.2f * std::sin(0.01f * static_cast<float>(m_at++));
        return frames;
    }
    bool rewind() override { return true; }

private:
    size_t m_at = 0;
};

std::shared_ptr<const engine::Sound> effect(int index) {
    auto sound = std::make_shared<engine::Sound>();
    sound->channels = 2;
    sound->samples.resize(2 * 4410);
    for (size_t i = 0; i < sound->samples.size(); ++i)
        sound->samples[i] = 0.05f * std::sin(0.002f * i * (index + 1));
    return sound;
}

void MixerRender(benchmark::State& state) {
    engine::Mixer mixer(kFormat);
    mixer.setEffectsVolume(0.8f);
    mixer.playMusic(std::make_unique<ToneDecoder>(), true);
    for (int i = 0; i < kEffects; ++i) mixer.playEffect(effect(i), true);
    std::vector<int16_t> out(kFrames * 2);
    for (auto _ : state) {
        state.PauseTiming();
        mixer.decodeAhead();
        state.ResumeTiming();
        mixer.render(out.data(), kFrames);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(MixerRender)->Unit(benchmark::kMicrosecond);

void BareSum(benchmark::State& state) {
    std::vector<std::vector<float>> sources;
    sources.emplace_back(kFrames * 2, 0.2f);
    for (int i = 0; i < kEffects; ++i) sources.push_back(effect(i)->samples);
    std::vector<float> mix(kFrames * 2);
    std::vector<int16_t> out(kFrames * 2);
    for (auto _ : state) {
        std::fill(mix.begin(), mix.end(), 0.0f);
        for (size_t i = 0; i < mix.size(); ++i) mix[i] += sources[0][i] * 1.0f;
        for (int e = 1; e <= kEffects; ++e) {
            for (size_t i = 0; i < mix.size(); ++i) mix[i] += sources[e][i] * 0.8f;
        }
        for (size_t i = 0; i < mix.size(); ++i) {
            out[i] = static_cast<int16_t>(
                std::clamp(std::nearbyint(mix[i] * 32768.0f), -32768.0f, 32767.0f));
        }
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BareSum)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::runBenchmarks(
        argc, argv,
        {{"one 1,024-frame audio callback: music and 8 effects, vs a bare sum of the buffers",
          "MixerRender", "BareSum"}});
}
