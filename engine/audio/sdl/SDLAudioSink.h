// The desktop's sink: SDL2's audio device.
//
// Implements: the default output device opened in signed 16-bit samples with the wanted
// channel count (SDL converts for the hardware) and the device's own rate; the callback
// pulls from the mixer on SDL's audio thread. When SDL_AUDIODRIVER is not set and no real
// device opens, the "dummy" driver is used, so a machine without sound hardware still
// mixes and times sounds; the driver in use is logged. suspend() closes the device (a
// paused SDL device still wakes its thread to write silence) and resume() opens it again
// in the format first obtained.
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
    void suspend() override;
    bool resume() override;
    std::string describe() const override { return m_driver; }

private:
    bool tryOpen(const AudioFormat& wanted, AudioFormat& obtained);
    // The device, paused; `exactly` asks SDL to convert to `format` rather than change it.
    bool openDevice(const AudioFormat& format, bool exactly, AudioFormat& obtained);

    bool m_open = false;    // from open() to close(), suspended or not
    uint32_t m_device = 0;  // while open and not suspended
    AudioFormat m_format;
    Mixer* m_mixer = nullptr;
    std::string m_driver;
};

}  // namespace engine::sdl
