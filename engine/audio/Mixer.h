// The mixer: background music and sound effects summed into the output's 16-bit samples,
// the same on every platform. An output sink (AudioSink) pulls from it on its own thread.
//
// Effects are decoded whole beforehand (decodeSound), converted to the output's format, and
// shared by their voices; at most kMaxEffectVoices play at once. The music streams: its
// decoder runs in decodeAhead(), which fills a buffer of about a third of a second that
// render() drains, so render() never decodes, allocates or waits on a file. A sink that
// pulls in real time has the mixer's feeder thread call decodeAhead() (startFeeder());
// one that pulls on demand (the file sink) calls it before each render. The feeder sleeps
// while no music is left to decode.
//
// Idle: once render() has had nothing to play (no music playing unpaused, no effect
// playing unpaused) for kIdleSeconds of output, it calls the idle callback once, so the
// player can stop the sink until the next sound; the output is silence by then, so
// stopping it makes no click.
//
// Threads: every call but render() and decodeAhead() belongs to one thread (the engine's
// main thread). They share one lock with render(), held for a few list operations only.
// Volumes are 0..1 (clamped); a sample is the music times its volume plus each effect times
// the effects volume, clipped to 16 bits.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/audio/SoundDecoder.h"

namespace engine {

// A decoded effect in the mixer's output format.
struct Sound {
    std::vector<float> samples;  // interleaved, frames() * channels
    int channels = 1;
    size_t frames() const { return samples.size() / channels; }
};

class Mixer {
public:
    static constexpr int kMaxEffectVoices = 64;
    // An effect longer than this is cut (logged): effects are held whole in memory.
    static constexpr int kMaxEffectSeconds = 60;
    static constexpr double kIdleSeconds = 1.0;

    explicit Mixer(const AudioFormat& output);
    ~Mixer();
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    const AudioFormat& format() const { return m_format; }

    // The whole of `decoder` in the output format; null when it holds no sample.
    std::shared_ptr<const Sound> decodeSound(SoundDecoder& decoder, const std::string& name) const;

    // Replaces the music with `decoder`'s stream, forever when `loop` is set. Its first
    // part is decoded before this returns, so the music starts at the next render.
    void playMusic(std::unique_ptr<SoundDecoder> decoder, bool loop);
    void stopMusic();
    void pauseMusic();
    void resumeMusic();
    // From playMusic() until the stream has played out or stopMusic(); paused counts.
    bool isMusicPlaying() const;

    // Starts `sound`; returns its effect id (non-zero, never reused), or 0 when
    // kMaxEffectVoices effects are playing.
    unsigned playEffect(std::shared_ptr<const Sound> sound, bool loop);
    // Nothing for an id that has finished or was never given.
    void stopEffect(unsigned id);
    // Stops every voice playing `sound`.
    void stopEffectsOf(const Sound* sound);
    void stopAllEffects();
    // Effects started and not yet played out or stopped (paused ones count).
    int playingEffects() const;

    void setMusicVolume(float volume);
    void setEffectsVolume(float volume);

    // Pauses the music and every effect playing now / resumes them all. Effects started
    // while paused play.
    void pauseAll();
    void resumeAll();

    // Whether some music or effect plays unpaused, so the output has something to sound.
    bool hasSoundToPlay() const;
    // Called on the sink's thread (render()) when the output has been idle for
    // kIdleSeconds; once per idle stretch. Set before a sink pulls.
    void setIdleCallback(std::function<void()> callback) { m_onIdle = std::move(callback); }
    // Counts the idle stretch from now again (a sink resumed, a sound started).
    void restartIdleCount();
    // Frames rendered so far.
    uint64_t renderedFrames() const;

    // The sink's side: the next `frames` frames of output, interleaved 16-bit samples.
    void render(int16_t* out, size_t frames);
    // Decodes the music ahead into its buffer (any thread but the sink's). Returns whether
    // the music will want more later (it plays unpaused and is not decoded whole).
    bool decodeAhead();
    // A thread calling decodeAhead() every 50 ms while music plays, until the mixer is
    // destroyed.
    void startFeeder();

private:
    class MusicStream;
    struct Voice {
        unsigned id = 0;
        std::shared_ptr<const Sound> sound;
        size_t position = 0;  // next frame
        bool loop = false;
        bool paused = false;
        bool finished = false;
    };

    void dropFinishedVoices();                 // under m_mutex
    void mixBlock(float* mix, size_t frames);  // under m_mutex
    bool soundToPlay() const;                  // under m_mutex
    void wakeFeeder();

    const AudioFormat m_format;
    mutable std::mutex m_mutex;
    std::shared_ptr<MusicStream> m_music;
    bool m_musicPaused = false;
    std::vector<Voice> m_voices;
    unsigned m_nextEffectId = 1;
    float m_musicVolume = 1.0f;
    float m_effectsVolume = 1.0f;
    uint64_t m_renderedFrames = 0;
    uint64_t m_idleSince = 0;  // the frame from which nothing played
    bool m_idleReported = false;
    std::function<void()> m_onIdle;

    std::mutex m_feederMutex;
    std::condition_variable m_feederWake;
    bool m_feederStop = false;
    bool m_feederWoken = false;  // music to decode again
    std::thread m_feeder;
};

}  // namespace engine
