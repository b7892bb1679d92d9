/*
 * Turns audio calls into lines of text and keeps just enough state to answer the queries. Calls
 * whose line carries a computed value, such as an effect id or a clamped volume, work it out
 * first, so the line agrees with what the caller gets back.
 */
#include "engine/audio/null/NullAudioPlayer.h"

#include <cstdio>

namespace engine {
namespace {

const char* flag(bool value) {
    return value ? "1" : "0";
}

std::string volumeText(float volume) {
    char text[32];
    // %g drops trailing zeros: 1.0f gives "1" and 0.5f gives "0.5".
    std::snprintf(text, sizeof text, "%g", static_cast<double>(volume));
    return text;
}

}  // namespace

NullAudioPlayer* NullAudioPlayer::current() {
    // Asking for the shared player creates the default one when none is set yet.
    return dynamic_cast<NullAudioPlayer*>(&AudioPlayer::shared());
}

std::vector<std::string> NullAudioPlayer::takeCalls() {
    std::vector<std::string> calls;
    // The swap hands the lines over without copying and leaves the member empty.
    calls.swap(m_calls);
    return calls;
}

bool NullAudioPlayer::playBackgroundMusic(const std::string& path, bool loop) {
    record("playBackgroundMusic " + path + " loop=" + flag(loop));
    m_musicPlaying = true;
    return true;
}

void NullAudioPlayer::stopBackgroundMusic(bool releaseData) {
    record(std::string("stopBackgroundMusic release=") + flag(releaseData));
    m_musicPlaying = false;
}

void NullAudioPlayer::pauseBackgroundMusic() {
    record("pauseBackgroundMusic");
}
void NullAudioPlayer::resumeBackgroundMusic() {
    record("resumeBackgroundMusic");
}

unsigned NullAudioPlayer::playEffect(const std::string& path, bool loop) {
    const unsigned id = m_nextEffectId++;
    // Unsigned overflow wraps to 0, which means a failed play, so counting restarts at 1.
    if (m_nextEffectId == 0) m_nextEffectId = 1;
    record("playEffect " + path + " loop=" + flag(loop) + " id=" + std::to_string(id));
    return id;
}

void NullAudioPlayer::stopEffect(unsigned id) {
    record("stopEffect " + std::to_string(id));
}
void NullAudioPlayer::stopAllEffects() {
    record("stopAllEffects");
}

bool NullAudioPlayer::preloadEffect(const std::string& path) {
    record("preloadEffect " + path);
    return true;
}

void NullAudioPlayer::unloadEffect(const std::string& path) {
    record("unloadEffect " + path);
}

void NullAudioPlayer::setBackgroundMusicVolume(float volume) {
    // Clamped before it is recorded, so a request for 2.5 is logged as 1.
    m_musicVolume = clampVolume(volume);
    record("setBackgroundMusicVolume " + volumeText(m_musicVolume));
}

void NullAudioPlayer::setEffectsVolume(float volume) {
    m_effectsVolume = clampVolume(volume);
    record("setEffectsVolume " + volumeText(m_effectsVolume));
}

void NullAudioPlayer::pauseAll() {
    record("pauseAll");
}
void NullAudioPlayer::resumeAll() {
    record("resumeAll");
}

void NullAudioPlayer::end() {
    record("end");
    // Volumes, the id counter and the recorded lines survive end().
    m_musicPlaying = false;
}

}  // namespace engine
