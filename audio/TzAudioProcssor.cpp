/*
 * Resolves sound names to files, passes them to the shared audio player, and applies the music and
 * effect switches on the way. Immediate requests go straight to the player, while delayed ones
 * wait in a vector that a scheduler timer polls. The timer follows the queue: the first entry
 * starts it and removing the last one stops it, so code that changes the queue must keep the two
 * in step. The remembered music name lets playback restart after music is switched on or the
 * application returns.
 */
#include "audio/TzAudioProcssor.h"

#include <algorithm>
#include <string>

#include "ui/Game/src/TzButton.h"
#include "ui/Game/src/TzNavigationController.h"
#include "core/TzPath.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/base/Clock.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scheduler.h"

namespace TzEngine {

namespace {

TzAudioProcssor* g_audioProcssor = nullptr;

// Due times are checked only on these ticks, so an effect can start a tick or more after its delay
// has run out.
constexpr float kDelayTimerInterval = 0.1f;
constexpr char kSoundFolder[] = "data/audio/";
constexpr char kExistFolder[] = "common/Audio/";

engine::AudioPlayer& player() {
    return engine::AudioPlayer::shared();
}

engine::Scheduler* scheduler() {
    return engine::Director::shared().getScheduler();
}

const char* resolve(const char* folder, const char* name) {
    return TzPath::getResourceFile(nullptr, (std::string(folder) + name).c_str());
}

// Splits one clock reading so both parts belong to the same instant: 12345678 gives sec 12 and
// usec 345678.
void timeOfDay(int64_t& sec, int64_t& usec) {
    const int64_t now = engine::Clock::nowMicros();
    sec = now / 1000000;
    usec = now % 1000000;
}

}  // namespace

TzAudioProcssor* TzAudioProcssor::getSingleton() {
    if (!g_audioProcssor) g_audioProcssor = new TzAudioProcssor();
    return g_audioProcssor;
}

void TzAudioProcssor::purgeSingleton() {
    if (!g_audioProcssor) return;
    // The scheduler retains its targets: drop the timer first so the release below is the
    // last one and the player is shut down now.
    g_audioProcssor->stopDelayTimer();
    g_audioProcssor->release();
    // The next getSingleton() builds a fresh object, with both switches on and the remembered
    // music back at its initial value.
    g_audioProcssor = nullptr;
}

TzAudioProcssor::TzAudioProcssor() : m_lastBackgroundMusic(1) {}

TzAudioProcssor::~TzAudioProcssor() {
    player().end();
}

void TzAudioProcssor::playBackgroundMusic(const char* name, bool loop) {
    if (!name) return;
    // Stored before the switch is tested, so a track requested while music is off is the one that
    // plays when it is switched on.
    m_lastBackgroundMusic = name;
    if (!m_bMusicEnable) return;
    if (const char* path = resolve(kSoundFolder, name)) player().playBackgroundMusic(path, loop);
}

void TzAudioProcssor::stopBackgroundMusic(bool release) {
    player().stopBackgroundMusic(release);
}

void TzAudioProcssor::playLastBackgroudMusc() {
    // A copy: playBackgroundMusic assigns the member it would otherwise be reading.
    const TzString last = m_lastBackgroundMusic;
    playBackgroundMusic(last.getData(), true);
}

unsigned int TzAudioProcssor::playEffectMusic(const char* name, bool loop) {
    if (!m_bEffectEnable || !name) return 0;
    const char* path = resolve(kSoundFolder, name);
    if (!path) return 0;
    return player().playEffect(path, loop);
}

void TzAudioProcssor::stopEffect(unsigned int id) {
    player().stopEffect(id);
}

bool TzAudioProcssor::isMusicExist(const char* name) {
    return name && resolve(kExistFolder, name) != nullptr;
}

void TzAudioProcssor::setBackGroundMusicEnable(bool enable) {
    // Must be set before the call below, because playBackgroundMusic returns early while the
    // switch is off.
    m_bMusicEnable = enable;
    if (enable) {
        playLastBackgroudMusc();
    } else {
        stopBackgroundMusic(true);
    }
}

void TzAudioProcssor::setEffectMusicEnable(bool enable) {
    m_bEffectEnable = enable;
    TzButton::setMusicEnable(enable);
    TzNavigationController::setMusicEnable(enable);
}

void TzAudioProcssor::playDelayEffect(const char* name, float delay, bool loop) {
    if (!name) return;
    // Replacing restarts the wait and moves the name to the back of the queue; a looping effect
    // already playing under it is stopped.
    deleteDelayEffect(name);
    delayAudioInfo info;
    timeOfDay(info.m_startSec, info.m_startUsec);
    info.m_bLoop = loop;
    info.m_name = name;
    info.m_delay = delay;
    m_delayEffects.push_back(info);
    // A size of 1 means the queue was empty just before, so the timer is not running. This also
    // covers replacing the sole entry, since deleting it stopped the timer.
    if (m_delayEffects.size() == 1) startDelayTimer();
}

void TzAudioProcssor::deleteDelayEffect(const char* name) {
    if (!name) return;
    auto it = std::find_if(m_delayEffects.begin(), m_delayEffects.end(),
                           [name](const delayAudioInfo& info) { return info.m_name == name; });
    if (it == m_delayEffects.end()) return;
    // The id is still 0 when the entry has not started yet.
    stopEffect(it->m_soundId);
    m_delayEffects.erase(it);
    if (m_delayEffects.empty()) stopDelayTimer();
}

void TzAudioProcssor::setMusicVolume(float volume) {
    player().setBackgroundMusicVolume(volume);
}

float TzAudioProcssor::getMusicVolume() const {
    return player().getBackgroundMusicVolume();
}

void TzAudioProcssor::setEffectVolume(float volume) {
    player().setEffectsVolume(volume);
}

float TzAudioProcssor::getEffectVolume() const {
    return player().getEffectsVolume();
}

bool TzAudioProcssor::isDelayTimerRunning() const {
    // The cast only matches the scheduler's parameter type; the query is made from a const method.
    return scheduler()->isScheduled(schedule_selector(TzAudioProcssor::updateDelayEffects),
                                    const_cast<TzAudioProcssor*>(this));
}

void TzAudioProcssor::startDelayTimer() {
    stopDelayTimer();
    scheduler()->scheduleSelector(schedule_selector(TzAudioProcssor::updateDelayEffects), this,
                                  kDelayTimerInterval, false);
}

void TzAudioProcssor::stopDelayTimer() {
    scheduler()->unscheduleSelector(schedule_selector(TzAudioProcssor::updateDelayEffects), this);
}

void TzAudioProcssor::updateDelayEffects(float /*dt*/) {
    int64_t sec = 0;
    int64_t usec = 0;
    timeOfDay(sec, usec);
    for (auto it = m_delayEffects.begin(); it != m_delayEffects.end(); ++it) {
        // A non-zero id marks a looping effect already started; it stays queued only so that
        // deleteDelayEffect can find and stop it.
        if (it->m_soundId != 0) continue;
        // Elapsed time wraps as a signed 32-bit microsecond count, which bounds the delay.
        const auto elapsed = static_cast<int32_t>(
            static_cast<uint32_t>((sec - it->m_startSec) * 1000000 + (usec - it->m_startUsec)));
        // With a delay of 0.15 s the limit is 150000: an entry at 100000 elapsed is passed over
        // and one at 200000 starts. Passing over does not block, so a later entry with a shorter
        // delay can start first.
        if (static_cast<float>(elapsed) < it->m_delay * 1000000.0f) continue;
        // Copies: playing may not touch the queue, but the entry is erased right after.
        const TzString name = it->m_name;
        const bool loop = it->m_bLoop;
        const unsigned int id = playEffectMusic(name.getData(), loop);
        if (loop) {
            it->m_soundId = id;
        } else {
            // Erased whether or not it played: with effects off, a one-shot that falls due is
            // dropped and not retried. The erase invalidates the iterator, so the loop must be
            // left right after it.
            m_delayEffects.erase(it);
        }
        break;
    }
    if (m_delayEffects.empty()) stopDelayTimer();
}

}  // namespace TzEngine
