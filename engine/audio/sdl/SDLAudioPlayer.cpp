/*
 * Plays music and sound effects on the process-wide SDL2_mixer device, opening it on the first
 * play or preload and reopening it after end(). One music track is held at a time and reused when
 * the same path is played again, while effects are loaded once per path and kept until unloaded or
 * until end(). A table parallel to the mixer channels holds the id of the effect last started on
 * each, which is how an id handed to the caller leads back to a channel. Volumes are kept outside
 * the device, so they can be set while it is closed and survive end().
 */
#include "engine/audio/sdl/SDLAudioPlayer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>

#include "engine/base/LogOnce.h"

namespace engine::sdl {
namespace {

// The channel table doubles when no channel is free: 16, 32, then 64.
constexpr int kFirstChannels = 16;
constexpr int kMaxChannels = 64;

// Maps 0..1 to the mixer's 0..128, rounding to nearest: 0.7 gives 89.6 + 0.5 = 90.1, so 90. The
// callers pass volumes that were clamped when set.
int mixerVolume(float volume) {
    return static_cast<int>(volume * MIX_MAX_VOLUME + 0.5f);
}

}  // namespace

std::unique_ptr<SDLAudioPlayer> SDLAudioPlayer::create() {
    // The constructor is private, which rules out std::make_unique here.
    std::unique_ptr<SDLAudioPlayer> player(new SDLAudioPlayer());
    // On failure the destructor still runs end(), which returns at once because m_open was never
    // set.
    if (!player->openDevice()) return nullptr;
    return player;
}

SDLAudioPlayer::~SDLAudioPlayer() {
    end();
}

// Leaves nothing started when it fails, so that openDevice can call it a second time with another
// driver.
bool SDLAudioPlayer::tryOpenDevice() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) < 0) {
        logWarning("Audio: SDL audio does not start: %s", SDL_GetError());
        return false;
    }
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) < 0) {
        logWarning("Audio: cannot open the audio device: %s", Mix_GetError());
        // Balances the successful SDL_InitSubSystem above. The audio subsystem picks its driver
        // when it starts, so it has to be down before another driver can be tried.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

// Every call that needs sound output comes through here, and it costs nothing once the device is
// open. m_open is set only after the channel table is ready.
bool SDLAudioPlayer::openDevice() {
    if (m_open) return true;
    if (!tryOpenDevice()) {
        // A driver named by the user is respected; otherwise a machine without sound
        // hardware still decodes and times sounds on the dummy driver.
        ENGINE_FAIL_COND_V(SDL_getenv("SDL_AUDIODRIVER") != nullptr, false,
                           "Audio: no audio device on the driver SDL_AUDIODRIVER names");
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        ENGINE_FAIL_COND_V(!tryOpenDevice(), false, "Audio: no audio device, not even dummy");
    }
    // Decoders that fail to load only cost their formats; wav needs none. Mix_Init does not
    // stack, so it is never undone with Mix_Quit while another player might rely on it.
    const int wanted = MIX_INIT_OGG | MIX_INIT_MP3;
    const int loaded = Mix_Init(wanted);
    if ((loaded & wanted) != wanted) {
        logWarning("Audio: some decoders unavailable (ogg=%d mp3=%d): %s",
                   (loaded & MIX_INIT_OGG) != 0, (loaded & MIX_INIT_MP3) != 0, Mix_GetError());
    }
    const int channels = Mix_AllocateChannels(kFirstChannels);
    // Sized by what the mixer really allocated, so that each channel number is a valid index.
    m_channelIds.assign(channels, 0);
    const char* driver = SDL_GetCurrentAudioDriver();
    m_driver = driver ? driver : "unknown";
    m_open = true;
    // Applies a volume that was set while the device was closed.
    Mix_VolumeMusic(mixerVolume(m_musicVolume));
    log("Audio: SDL2_mixer playing on the '%s' audio driver", m_driver.c_str());
    return true;
}

// Playback is halted before its data is freed, and the data is freed before the device closes.
// Afterwards the object is back in its closed state and a later play opens the device again;
// effect ids go on counting, so old ids are not handed out again soon.
void SDLAudioPlayer::end() {
    if (!m_open) return;
    Mix_HaltMusic();
    freeMusic();
    Mix_HaltChannel(-1);
    for (auto& entry : m_chunks) Mix_FreeChunk(entry.second);
    m_chunks.clear();
    m_channelIds.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    m_open = false;
    m_driver.clear();
}

void SDLAudioPlayer::freeMusic() {
    if (m_music) Mix_FreeMusic(m_music);
    m_music = nullptr;
    m_musicPath.clear();
}

bool SDLAudioPlayer::playBackgroundMusic(const std::string& path, bool loop) {
    if (!openDevice()) return false;
    // The same path keeps the loaded music, and Mix_PlayMusic below starts it from the beginning.
    if (m_music && m_musicPath != path) {
        Mix_HaltMusic();
        freeMusic();
    }
    if (!m_music) {
        m_music = Mix_LoadMUS(path.c_str());
        ENGINE_FAIL_COND_V_ONCE(!m_music, false, path, "Audio: cannot load music %s: %s",
                                path.c_str(), Mix_GetError());
        // Set only after a successful load, so a failed one leaves no music and no path, and the
        // next call tries to load again.
        m_musicPath = path;
    }
    Mix_VolumeMusic(mixerVolume(m_musicVolume));
    ENGINE_FAIL_COND_V(Mix_PlayMusic(m_music, loop ? -1 : 0) < 0, false,
                       "Audio: cannot play music %s: %s", path.c_str(), Mix_GetError());
    return true;
}

void SDLAudioPlayer::stopBackgroundMusic(bool releaseData) {
    if (!m_open) return;
    Mix_HaltMusic();
    // Without releaseData the track stays loaded, and playing the same path again skips the load.
    if (releaseData) freeMusic();
}

void SDLAudioPlayer::pauseBackgroundMusic() {
    if (m_open) Mix_PauseMusic();
}

void SDLAudioPlayer::resumeBackgroundMusic() {
    if (m_open) Mix_ResumeMusic();
}

// Mix_PlayingMusic does not look at the paused state, so paused music still counts as playing.
bool SDLAudioPlayer::isBackgroundMusicPlaying() {
    return m_open && Mix_PlayingMusic() != 0;
}

Mix_Chunk* SDLAudioPlayer::loadChunk(const std::string& path) {
    auto found = m_chunks.find(path);
    if (found != m_chunks.end()) return found->second;
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    ENGINE_FAIL_COND_V_ONCE(!chunk, nullptr, path, "Audio: cannot load effect %s: %s", path.c_str(),
                            Mix_GetError());
    // A new chunk takes the current effects volume here; setEffectsVolume reaches only chunks that
    // are already cached.
    Mix_VolumeChunk(chunk, mixerVolume(m_effectsVolume));
    m_chunks.emplace(path, chunk);
    return chunk;
}

bool SDLAudioPlayer::preloadEffect(const std::string& path) {
    return openDevice() && loadChunk(path) != nullptr;
}

// Returns the effect's id, or 0 when the device, the file or a channel is not to be had.
unsigned SDLAudioPlayer::playEffect(const std::string& path, bool loop) {
    if (!openDevice()) return 0;
    Mix_Chunk* chunk = loadChunk(path);
    if (!chunk) return 0;
    // Channel -1 asks for the first free one, and the call returns -1 when all are busy. A loop
    // count of -1 repeats without end.
    int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0 && static_cast<int>(m_channelIds.size()) < kMaxChannels) {
        const int grown =
            Mix_AllocateChannels(std::min(kMaxChannels, static_cast<int>(m_channelIds.size()) * 2));
        m_channelIds.resize(grown, 0);
        channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    }
    // The upper bound also protects the write into m_channelIds below.
    ENGINE_FAIL_COND_V(channel < 0 || channel >= static_cast<int>(m_channelIds.size()), 0,
                       "Audio: cannot play effect %s: %s", path.c_str(), Mix_GetError());
    const unsigned id = m_nextEffectId++;
    // 0 means failure to callers and an empty slot in the table, so the counter skips it when it
    // wraps around.
    if (m_nextEffectId == 0) m_nextEffectId = 1;
    m_channelIds[channel] = id;
    return id;
}

void SDLAudioPlayer::stopEffect(unsigned id) {
    // An id of 0 would match the first unused channel.
    if (!m_open || id == 0) return;
    for (size_t channel = 0; channel < m_channelIds.size(); ++channel) {
        if (m_channelIds[channel] != id) continue;
        // A finished channel that a later effect reused carries that effect's id, so this
        // halts only the effect asked for.
        Mix_HaltChannel(static_cast<int>(channel));
        m_channelIds[channel] = 0;
        return;
    }
}

void SDLAudioPlayer::stopAllEffects() {
    if (!m_open) return;
    Mix_HaltChannel(-1);
    std::fill(m_channelIds.begin(), m_channelIds.end(), 0);
}

// Needs no check of m_open: the cache is empty while the device is closed.
void SDLAudioPlayer::unloadEffect(const std::string& path) {
    auto found = m_chunks.find(path);
    if (found == m_chunks.end()) return;
    // A chunk must not be freed while a channel still mixes it.
    for (size_t channel = 0; channel < m_channelIds.size(); ++channel) {
        // Mix_GetChunk reports the last chunk even after a channel has finished, so idle channels
        // match too and have their stale ids cleared.
        if (Mix_GetChunk(static_cast<int>(channel)) == found->second) {
            Mix_HaltChannel(static_cast<int>(channel));
            m_channelIds[channel] = 0;
        }
    }
    Mix_FreeChunk(found->second);
    m_chunks.erase(found);
}

void SDLAudioPlayer::setBackgroundMusicVolume(float volume) {
    m_musicVolume = clampVolume(volume);
    if (m_open) Mix_VolumeMusic(mixerVolume(m_musicVolume));
}

void SDLAudioPlayer::setEffectsVolume(float volume) {
    m_effectsVolume = clampVolume(volume);
    for (auto& entry : m_chunks) Mix_VolumeChunk(entry.second, mixerVolume(m_effectsVolume));
}

void SDLAudioPlayer::pauseAll() {
    if (!m_open) return;
    Mix_PauseMusic();
    // Paused channels still count as busy, so an effect started meanwhile takes another channel
    // and is heard.
    Mix_Pause(-1);
}

void SDLAudioPlayer::resumeAll() {
    if (!m_open) return;
    Mix_ResumeMusic();
    Mix_Resume(-1);
}

}  // namespace engine::sdl
