// The audio player of every platform: the mixer (Mixer) playing into one output sink.
//
// Implements: every AudioPlayer call. Files are read whole (SoundData) and decoded by
// SoundDecoder; effects are decoded once, cached by path and shared by their voices; the
// music streams, and its file stays loaded after a stop unless released, so a later play
// of the same path reads nothing. The sink is opened on first need in 44.1 kHz stereo (or
// what the device prefers) and closed by end(), which also drops every loaded sound;
// volumes are kept across. Effects finish on their own; ids are never reused.
// The output rests while nothing plays: the sink is suspended at pauseAll() (the
// application going to the background) and once the mixer has been idle for
// Mixer::kIdleSeconds (noticed on the main thread, through the main queue); the next play
// or resume starts it again before its first samples are mixed, so no sound loses its start.
// Does not: fades, positional audio, music position queries, more than
// Mixer::kMaxEffectVoices effects at once (a play then fails with 0, logged).
#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "engine/audio/AudioPlayer.h"
#include "engine/audio/AudioSink.h"
#include "engine/audio/Mixer.h"

namespace engine {

class MixerAudioPlayer final : public AudioPlayer {
public:
    // The format asked of a sink.
    static constexpr AudioFormat kWantedFormat{44100, 2};

    // A player named `backend` on `sink`; null when the sink cannot open (logged).
    static std::unique_ptr<MixerAudioPlayer> create(const char* backend,
                                                    std::unique_ptr<AudioSink> sink);
    ~MixerAudioPlayer() override;

    AudioSink& sink() { return *m_sink; }
    // The mixer while the sink is open, else null.
    Mixer* mixer() { return m_mixer.get(); }
    // Whether the sink pulls now (open and not suspended).
    bool isOutputRunning() const { return m_mixer && m_outputRunning; }

    const char* backendName() const override { return m_backend; }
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
    MixerAudioPlayer(const char* backend, std::unique_ptr<AudioSink> sink)
        : m_backend(backend), m_sink(std::move(sink)) {}
    bool openSink();
    // The sink suspended when nothing plays / started again when something does.
    void restIfIdle();
    void wakeIfSounding();
    std::shared_ptr<const Sound> loadEffect(const std::string& path);

    const char* m_backend;
    std::unique_ptr<AudioSink> m_sink;
    std::unique_ptr<Mixer> m_mixer;  // while the sink is open; the sink pulls from it
    bool m_outputRunning = false;
    // Tasks the mixer posts to the main thread hold it weakly: they may outlive the player.
    std::shared_ptr<MixerAudioPlayer*> m_self = std::make_shared<MixerAudioPlayer*>(this);
    std::unordered_map<std::string, std::shared_ptr<const Sound>> m_effects;
    std::string m_musicPath;
    SoundData m_musicData;
    float m_musicVolume = 1.0f;
    float m_effectsVolume = 1.0f;
};

}  // namespace engine
