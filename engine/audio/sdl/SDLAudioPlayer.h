// The SDL2_mixer audio backend.
//
// Implements: background music through Mix_Music (wav, ogg, mp3), effects as cached
// Mix_Chunks on mixer channels (16 to start, grown to 64 when all are busy), per-chunk
// effect volume, pause/resume of everything, a device opened on first need and closed by
// end(). When SDL_AUDIODRIVER is not set and no real device opens, the "dummy" driver is
// used, so a headless run still decodes and "plays" in real time; the driver in use is
// logged.
// Does not: fades, positional audio, music position queries, more than 64 effects at once
// (a play then fails with 0).
//
// One SDL player at a time per process: the mixer device and its channels are shared.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioPlayer.h"

struct _Mix_Music;
struct Mix_Chunk;

namespace engine::sdl {

class SDLAudioPlayer final : public AudioPlayer {
public:
    // Null (logged) when no audio device, not even the dummy one, can be opened.
    static std::unique_ptr<SDLAudioPlayer> create();
    ~SDLAudioPlayer() override;

    // The SDL audio driver the device was opened on ("pulseaudio", "dummy", ...); empty
    // while the device is closed.
    const std::string& driverName() const { return m_driver; }

    const char* backendName() const override { return "sdl"; }
    bool playBackgroundMusic(const std::string& path, bool loop) override;
    void stopBackgroundMusic(bool releaseData) override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    bool isBackgroundMusicPlaying() override;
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
    SDLAudioPlayer() = default;
    bool openDevice();
    bool tryOpenDevice();
    void freeMusic();
    Mix_Chunk* loadChunk(const std::string& path);

    bool m_open = false;
    std::string m_driver;
    _Mix_Music* m_music = nullptr;
    std::string m_musicPath;
    std::unordered_map<std::string, Mix_Chunk*> m_chunks;
    std::vector<unsigned> m_channelIds;  // effect id last started on each channel, 0 = none
    unsigned m_nextEffectId = 1;
    float m_musicVolume = 1.0f;
    float m_effectsVolume = 1.0f;
};

}  // namespace engine::sdl
