// The desktop's sink: SDL2's audio device.
//
// Implements: the default output device opened in signed 16-bit samples with the wanted
// channel count (SDL converts for the hardware) and the device's own rate; the callback
// pulls from the mixer on SDL's audio thread. When SDL_AUDIODRIVER is not set and no real
// device opens, the "dummy" driver is used, so a machine without sound hardware still
// mixes and times sounds; the driver in use is logged.
// Does not: choose among several devices, follow a device unplugged while open.
#pragma once

#include <cstdint>

#include "engine/audio/AudioSink.h"

namespace engine::sdl {

class SDLAudioSink final : public AudioSink {
public:
    ~SDLAudioSink() override { close(); }

    bool open(const AudioFormat& wanted, AudioFormat& obtained) override;
    void start(Mixer& mixer) override;
    void close() override;
    std::string describe() const override { return m_driver; }

private:
    bool tryOpen(const AudioFormat& wanted, AudioFormat& obtained);

    uint32_t m_device = 0;
    Mixer* m_mixer = nullptr;
    std::string m_driver;
};

}  // namespace engine::sdl
