/*
 * Puts one mixer between the play calls and an output sink, and lets the sink run only while there
 * is something to hear. Plays and preloads go through openSink(), which builds the mixer on first
 * need and again after end(), so every other call has to cope with there being no mixer. Calls
 * that can bring sound back finish with wakeIfSounding(). restIfIdle() suspends the sink, called
 * by pauseAll() or by a task that the mixer's idle callback posts to the main queue.
 */
#include "engine/audio/MixerAudioPlayer.h"

#include "engine/base/Log.h"
#include "engine/base/MainQueue.h"

namespace engine {

std::unique_ptr<MixerAudioPlayer> MixerAudioPlayer::create(const char* backend,
                                                           std::unique_ptr<AudioSink> sink) {
    std::unique_ptr<MixerAudioPlayer> player(new MixerAudioPlayer(backend, std::move(sink)));
    if (!player->openSink()) return nullptr;
    return player;
}

MixerAudioPlayer::~MixerAudioPlayer() {
    end();
}

// Returns at once while a mixer exists, so callers need not track whether the sink is open. A
// failure leaves m_mixer null, and the next play or preload tries again.
bool MixerAudioPlayer::openSink() {
    if (m_mixer) return true;
    AudioFormat format;
    if (!m_sink->open(kWantedFormat, format)) return false;
    if (!isPlayableFormat(format.sampleRate, format.channels)) {
        logWarning("Audio: the output offers %d Hz, %d channels; not used", format.sampleRate,
                   format.channels);
        // The sink did open, and end() would skip it because m_mixer is still null, so it is
        // closed here.
        m_sink->close();
        return false;
    }
    m_mixer = std::make_unique<Mixer>(format);
    // A new mixer starts at full volume; the volumes kept here may have been set before it existed
    // or before an earlier end().
    m_mixer->setMusicVolume(m_musicVolume);
    m_mixer->setEffectsVolume(m_effectsVolume);
    // The callback runs on the sink's thread, so it only posts a task, and the sink is suspended
    // from the main thread. By then the player may be gone, which the lock() detects, or closed,
    // which restIfIdle() checks.
    m_mixer->setIdleCallback([self = std::weak_ptr<MixerAudioPlayer*>(m_self)] {
        MainQueue::shared().postQuiet([self] {
            if (const auto player = self.lock()) (*player)->restIfIdle();
        });
    });
    if (m_sink->pullsInRealTime()) m_mixer->startFeeder();
    m_sink->start(*m_mixer);
    m_outputRunning = true;
    log("Audio: mixing at %d Hz, %d channels on %s", format.sampleRate, format.channels,
        m_sink->describe().c_str());
    return true;
}

void MixerAudioPlayer::restIfIdle() {
    if (!m_mixer || !m_outputRunning) return;
    // A sound started since the mixer reported: the idle stretch counts from now again, so
    // it is reported again even if that sound is stopped before it is mixed.
    if (m_mixer->hasSoundToPlay()) {
        m_mixer->restartIdleCount();
        return;
    }
    m_sink->suspend();
    m_outputRunning = false;
}

void MixerAudioPlayer::wakeIfSounding() {
    if (!m_mixer || m_outputRunning || !m_mixer->hasSoundToPlay()) return;
    // Restarted before the sink can pull again, so the new idle stretch is counted and reported on
    // its own.
    m_mixer->restartIdleCount();
    // If the sink does not resume, m_outputRunning stays false and the next play or resume tries
    // again.
    m_outputRunning = m_sink->resume();
}

void MixerAudioPlayer::end() {
    // A second end(), such as the destructor's after an explicit one, stops here.
    if (!m_mixer) return;
    m_sink->close();  // nothing pulls from the mixer after this
    m_mixer.reset();
    // Effects are held in the closed mixer's output format, and the next sink may open with
    // another, so none are kept.
    m_effects.clear();
    m_musicPath.clear();
    m_musicData.reset();
}

bool MixerAudioPlayer::playBackgroundMusic(const std::string& path, bool loop) {
    if (!openSink()) return false;
    // With the same path and its bytes still loaded, only a new decoder is made, so the music
    // starts again from its first frame. Otherwise the old music stops before the load, and stays
    // stopped if the load fails.
    if (path != m_musicPath || !m_musicData) {
        m_mixer->stopMusic();
        m_musicPath.clear();
        m_musicData = loadSoundFile(path);
        if (!m_musicData) return false;
        m_musicPath = path;
    }
    std::unique_ptr<SoundDecoder> decoder = SoundDecoder::open(m_musicData, path);
    if (!decoder) return false;
    m_mixer->playMusic(std::move(decoder), loop);
    wakeIfSounding();
    return true;
}

void MixerAudioPlayer::stopBackgroundMusic(bool releaseData) {
    if (m_mixer) m_mixer->stopMusic();
    if (!releaseData) return;
    m_musicPath.clear();
    m_musicData.reset();
}

void MixerAudioPlayer::pauseBackgroundMusic() {
    if (m_mixer) m_mixer->pauseMusic();
}

void MixerAudioPlayer::resumeBackgroundMusic() {
    if (!m_mixer) return;
    m_mixer->resumeMusic();
    wakeIfSounding();
}

bool MixerAudioPlayer::isBackgroundMusicPlaying() {
    return m_mixer && m_mixer->isMusicPlaying();
}

std::shared_ptr<const Sound> MixerAudioPlayer::loadEffect(const std::string& path) {
    auto found = m_effects.find(path);
    if (found != m_effects.end()) return found->second;
    std::unique_ptr<SoundDecoder> decoder = SoundDecoder::open(loadSoundFile(path), path);
    if (!decoder) return nullptr;
    std::shared_ptr<const Sound> sound = m_mixer->decodeSound(*decoder, path);
    // Only a successful decode is cached, so a failed path is read again at the next call.
    if (sound) m_effects.emplace(path, sound);
    return sound;
}

bool MixerAudioPlayer::preloadEffect(const std::string& path) {
    return openSink() && loadEffect(path) != nullptr;
}

unsigned MixerAudioPlayer::playEffect(const std::string& path, bool loop) {
    if (!openSink()) return 0;
    std::shared_ptr<const Sound> sound = loadEffect(path);
    if (!sound) return 0;
    const unsigned id = m_mixer->playEffect(std::move(sound), loop);
    ENGINE_FAIL_COND_V(id == 0, 0, "Audio: %d effects already playing; %s not played",
                       Mixer::kMaxEffectVoices, path.c_str());
    wakeIfSounding();
    return id;
}

void MixerAudioPlayer::stopEffect(unsigned id) {
    if (m_mixer && id != 0) m_mixer->stopEffect(id);
}

void MixerAudioPlayer::stopAllEffects() {
    if (m_mixer) m_mixer->stopAllEffects();
}

void MixerAudioPlayer::unloadEffect(const std::string& path) {
    auto found = m_effects.find(path);
    if (found == m_effects.end()) return;
    // m_mixer needs no check: effects are loaded only after openSink() succeeded, and end() clears
    // them along with the mixer.
    m_mixer->stopEffectsOf(found->second.get());
    m_effects.erase(found);
}

void MixerAudioPlayer::setBackgroundMusicVolume(float volume) {
    m_musicVolume = clampVolume(volume);
    if (m_mixer) m_mixer->setMusicVolume(m_musicVolume);
}

void MixerAudioPlayer::setEffectsVolume(float volume) {
    m_effectsVolume = clampVolume(volume);
    if (m_mixer) m_mixer->setEffectsVolume(m_effectsVolume);
}

void MixerAudioPlayer::pauseAll() {
    if (!m_mixer) return;
    m_mixer->pauseAll();
    // Everything is paused now, so the sink is suspended at once instead of after kIdleSeconds.
    restIfIdle();
}

void MixerAudioPlayer::resumeAll() {
    if (!m_mixer) return;
    m_mixer->resumeAll();
    wakeIfSounding();
}

}  // namespace engine
