// TzAudioProcssor: the game's one way to play background music and sound effects.
//
// Sound names are resolved through TzPath::getResourceFile as "data/audio/" + name (the
// existence test of isMusicExist uses "common/Audio/" + name); a name that does not
// resolve plays nothing, silently. Playback is the engine's audio player
// (engine::AudioPlayer::shared()).
//
// Two switches, both on at start: music and effects. The last background music asked for
// is remembered even while music is off (it starts as "1"), so switching music back on and
// returning to the foreground (playLastBackgroudMusc) restart it from the beginning.
//
// Delayed effects: playDelayEffect queues an effect to start after a delay. A 0.1 s
// scheduler timer, running only while the queue is not empty, starts at most one due
// effect per tick, in queue order. A looping entry stays queued with its sound id until
// deleteDelayEffect; one that could not start (effects off) keeps id 0 and is tried again
// every tick, holding back the entries behind it. Delays are kept in signed 32-bit
// microseconds, so they must stay below about 2147 s.
//
// Singleton (reference-counted engine object): getSingleton() creates it on first use,
// purgeSingleton() stops its timer, shuts the engine's audio player down and destroys it.
// Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "core/TzString.h"
#include "engine/base/Ref.h"

namespace TzEngine {

// One queued delayed effect. The start time is when the entry was queued, as seconds and
// microseconds of the engine's clock (engine::Clock).
struct delayAudioInfo {
    uint32_t m_soundId = 0;  // the audio player's effect id; 0 until started
    int64_t m_startSec = 0;
    int64_t m_startUsec = 0;
    bool m_bLoop = false;
    TzString m_name;    // sound name, as given to playDelayEffect
    float m_delay = 0;  // seconds to wait before starting
};

class TzAudioProcssor : public engine::Ref {
public:
    static TzAudioProcssor* getSingleton();
    static void purgeSingleton();

    // Null name: nothing. Otherwise the name becomes the last background music; with music
    // on, "data/audio/" + name plays as the background music (forever when loop is set).
    void playBackgroundMusic(const char* name, bool loop = true);
    // Stops the music; with release the loaded track is freed too.
    void stopBackgroundMusic(bool release = false);
    // playBackgroundMusic(last background music, true).
    void playLastBackgroudMusc();

    // Starts "data/audio/" + name as an effect and returns its id; 0 when effects are off,
    // the name is null, the file is missing or the player failed.
    unsigned int playEffectMusic(const char* name, bool loop = false);
    void stopEffect(unsigned int id);

    // True when "common/Audio/" + name resolves to a file; false for a null name.
    bool isMusicExist(const char* name);

    // Stores the switch; on: plays the last background music (looping); off: stops the
    // music and frees it.
    void setBackGroundMusicEnable(bool enable);
    // Stores the switch and hands it to the buttons' click sound and the window sound.
    void setEffectMusicEnable(bool enable);
    bool isBackGroundMusicEnable() const { return m_bMusicEnable; }
    bool isEffectMusicEnable() const { return m_bEffectEnable; }

    // Queues name to start after delay seconds, replacing a queued entry of the same name.
    // Null name: nothing.
    void playDelayEffect(const char* name, float delay, bool loop = false);
    // Stops and removes the first queued entry of that name (its effect is stopped by its
    // sound id). Null or unknown name: nothing.
    void deleteDelayEffect(const char* name);

    // The audio player's volumes, 0..1.
    void setMusicVolume(float volume);
    float getMusicVolume() const;
    void setEffectVolume(float volume);
    float getEffectVolume() const;

    // The last background music asked for ("1" until the first request).
    const TzString& getLastBackgroundMusic() const { return m_lastBackgroundMusic; }
    // The delayed-effect queue, in queue order, and whether its timer runs (tests, tools).
    const std::vector<delayAudioInfo>& getDelayEffects() const { return m_delayEffects; }
    bool isDelayTimerRunning() const;

private:
    TzAudioProcssor();
    ~TzAudioProcssor() override;

    // The 0.1 s timer.
    void updateDelayEffects(float dt);
    void startDelayTimer();
    void stopDelayTimer();

    bool m_bEffectEnable = true;
    bool m_bMusicEnable = true;
    TzString m_lastBackgroundMusic;
    std::vector<delayAudioInfo> m_delayEffects;
};

}  // namespace TzEngine
