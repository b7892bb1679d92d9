// Where the mixer's output goes: one thin sink per platform.
//
// Every sink provides: open() a device (or file) near the wanted format and report the
// format it got, start() pulling 16-bit interleaved frames from a Mixer (Mixer::render),
// close() to stop pulling and let the device go, after which no call reaches the mixer; a
// closed sink opens again. suspend() stops pulling while nothing plays, so the device and
// its thread rest (no callback runs once it returns), and resume() pulls again in the same
// format; both come from the main thread, never from the callback. Sinks that pull on a
// device's own clock say so
// (pullsInRealTime): the player then runs the mixer's feeder thread, which decodes music
// ahead of them. Failures are logged by the sink and returned as false.
//
// Sinks: sdl/ (SDL2's audio device, desktop), android/ (AAudio, else OpenSL ES),
// file/ (a WAV file, pulled on demand: tests).
#pragma once

#include <string>

#include "engine/audio/SoundDecoder.h"

namespace engine {

class Mixer;

class AudioSink {
public:
    virtual ~AudioSink() = default;

    // False (logged) when no output opens; `obtained` is then unchanged.
    virtual bool open(const AudioFormat& wanted, AudioFormat& obtained) = 0;
    // Begins pulling from `mixer`, which outlives the pulling (until close()).
    virtual void start(Mixer& mixer) = 0;
    virtual void close() = 0;
    // Between start() and close(). resume() is false (logged) when the output does not
    // start again; the sink then stays suspended.
    virtual void suspend() = 0;
    virtual bool resume() = 0;
    // What the output is ("pulseaudio", "dummy", "AAudio", "file out.wav"), for logs; empty
    // while closed.
    virtual std::string describe() const = 0;
    virtual bool pullsInRealTime() const { return true; }
};

}  // namespace engine
