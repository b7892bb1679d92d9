// The null audio backend: plays nothing and records every call, for headless runs and tests.
//
// Implements: every AudioPlayer call, appended in order to a list of text lines (queries are
// not recorded); the music "plays" from a successful play until it is stopped or end() is
// called; effect ids count up from 1; volumes are clamped and kept.
// Does not: check that files exist (every play succeeds), finish sounds on its own.
//
// Recorded lines (volumes printed with %g, flags as 0 or 1):
//   playBackgroundMusic <path> loop=<flag>      stopBackgroundMusic release=<flag>
//   pauseBackgroundMusic                        resumeBackgroundMusic
//   playEffect <path> loop=<flag> id=<id>       stopEffect <id>
//   stopAllEffects                              preloadEffect <path>
//   unloadEffect <path>                         setBackgroundMusicVolume <volume>
//   setEffectsVolume <volume>                   pauseAll
//   resumeAll                                   end
#pragma once

#include <string>
#include <vector>

#include "engine/audio/AudioPlayer.h"

namespace engine {

class NullAudioPlayer final : public AudioPlayer {
public:
    NullAudioPlayer() = default;

    // The current shared player when it is a null player, else null (tests).
    static NullAudioPlayer* current();

    // The calls recorded so far, oldest first.
    const std::vector<std::string>& calls() const { return m_calls; }
    // Returns the recorded calls and forgets them.
    std::vector<std::string> takeCalls();
    void clearCalls() { m_calls.clear(); }

    const char* backendName() const override { return "null"; }
    bool playBackgroundMusic(const std::string& path, bool loop) override;
    void stopBackgroundMusic(bool releaseData) override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    bool isBackgroundMusicPlaying() override { return m_musicPlaying; }
    unsigned playEffect(const std::string& path, bool loop) override;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;
    bool preloadEffect(const std::string& path) override;
    void unloadEffect(const std::string& path) override;
    float getBackgroundMusicVolume() const override { return m_musicVolume; }
    void setBackgroundMusicVolume(float volume) override;
    float getEffectsVolume() const override { return m_effectsVolume; }
    void setEffectsVolume(float volume) override;
    void pauseAll() override;
    void resumeAll() override;
    void end() override;

private:
    void record(std::string line) { m_calls.push_back(std::move(line)); }

    std::vector<std::string> m_calls;
    bool m_musicPlaying = false;
    unsigned m_nextEffectId = 1;
    float m_musicVolume = 1.0f;
    float m_effectsVolume = 1.0f;
};

}  // namespace engine
