// The engine's audio player: one background music track and any number of sound effects.
//
// Paths are file paths used as given (resource lookup lives above the engine). Volumes are
// 0..1; values outside are clamped. Effect ids are non-zero and never reused within a
// player; 0 means "no effect" (a failed play). Calls on an id that has finished or was
// never returned do nothing. Failures (missing or unreadable files, no audio device) are
// logged and reported through the result; nothing here throws or ends the process.
//
// Backends: "sdl" (the mixer on SDL2's audio device: wav, ogg, mp3; see
// MixerAudioPlayer.h), "android" (the mixer on AAudio, else OpenSL ES) and "null" (plays
// nothing, records every call; see null/NullAudioPlayer.h). Main thread only.
#pragma once

#include <memory>
#include <string>

namespace engine {

class AudioPlayer {
public:
    // The current player. On first use without useBackend(), the platform's backend ("sdl"
    // on the desktop, "android" on Android), or the "null" one when it cannot start (logged).
    static AudioPlayer& shared();
    // Makes a new player of the named backend ("sdl", "android" or "null") current; the previous
    // one is shut down and destroyed. False (current player unchanged) for an unknown name or a
    // backend that cannot start.
    static bool useBackend(const std::string& name);
    // Makes `player` current, as useBackend() does; null restores the first-use default.
    static void setShared(std::unique_ptr<AudioPlayer> player);
    // A new player of the named backend, not made current; null when unknown or unavailable.
    static std::unique_ptr<AudioPlayer> create(const std::string& name);

    virtual ~AudioPlayer() = default;

    // "sdl", "android" or "null".
    virtual const char* backendName() const = 0;

    // Starts `path` as the background music, replacing the current one, playing it forever
    // when `loop` is set and once otherwise. False when it cannot be loaded or played.
    virtual bool playBackgroundMusic(const std::string& path, bool loop) = 0;
    // Stops the music; with `releaseData` the loaded track is also freed (else a later play
    // of the same path reuses it).
    virtual void stopBackgroundMusic(bool releaseData) = 0;
    virtual void pauseBackgroundMusic() = 0;
    virtual void resumeBackgroundMusic() = 0;
    // True from a successful play until the track ends or is stopped (paused counts as
    // playing).
    virtual bool isBackgroundMusicPlaying() = 0;

    // Starts the effect in `path` (loaded once, then cached), forever when `loop` is set.
    // Returns its id, or 0 when it cannot be loaded or played.
    virtual unsigned playEffect(const std::string& path, bool loop) = 0;
    virtual void stopEffect(unsigned id) = 0;
    virtual void stopAllEffects() = 0;
    // Loads an effect into the cache ahead of its first play; false when it cannot be loaded.
    virtual bool preloadEffect(const std::string& path) = 0;
    // Drops a cached effect, stopping its instances.
    virtual void unloadEffect(const std::string& path) = 0;

    virtual float getBackgroundMusicVolume() const = 0;
    virtual void setBackgroundMusicVolume(float volume) = 0;
    virtual float getEffectsVolume() const = 0;
    // Applies to playing effects and later ones.
    virtual void setEffectsVolume(float volume) = 0;

    // Pause and resume the music and every effect (the application going to the
    // background and coming back).
    virtual void pauseAll() = 0;
    virtual void resumeAll() = 0;

    // Stops everything, frees every loaded sound and releases the audio device. The player
    // stays usable: the next play starts the device again.
    virtual void end() = 0;

    // Into 0..1; NaN becomes 0.
    static float clampVolume(float volume) {
        if (!(volume > 0.0f)) return 0.0f;
        return volume > 1.0f ? 1.0f : volume;
    }

protected:
    AudioPlayer() = default;
};

}  // namespace engine
