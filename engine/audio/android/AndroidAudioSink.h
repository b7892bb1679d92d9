// Android's sinks: AAudio where the system has it (Android 8 and later), else OpenSL ES.
//
// AAudioSink: libaaudio.so is opened at run time, so the library loads on Android 7 too; a
// low-latency shared output stream of 16-bit samples at the device's rate, pulled on
// AAudio's callback thread; suspend() stops the stream (it stays open) and resume() starts
// it. When the device goes away (headphones unplugged) the stream is reopened on a thread
// of its own, in the mixer's format, and started unless suspended.
// OpenSLSink: an OpenSL ES player on an output mix, fed by a simple buffer queue of two
// 1024-frame buffers that its callback refills; 44.1 kHz (or the wanted rate), at most 2
// channels; suspend() pauses the player (no buffer is used up, so no callback runs) and
// resume() plays on.
// AndroidAudioSink: the first of the two that opens.
// Does not: pick an output device, report latency.
#pragma once

#include <memory>

#include "engine/audio/AudioSink.h"

namespace engine::android {

class AndroidAudioSink final : public AudioSink {
public:
    AndroidAudioSink();
    ~AndroidAudioSink() override { close(); }

    bool open(const AudioFormat& wanted, AudioFormat& obtained) override;
    void start(Mixer& mixer) override;
    void close() override;
    void suspend() override;
    bool resume() override;
    std::string describe() const override;

private:
    std::unique_ptr<AudioSink> m_aaudio;
    std::unique_ptr<AudioSink> m_openSL;
    AudioSink* m_open = nullptr;
};

// The two sinks, also usable alone.
std::unique_ptr<AudioSink> createAAudioSink();
std::unique_ptr<AudioSink> createOpenSLSink();

}  // namespace engine::android
