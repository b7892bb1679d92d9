/*
 * Builds audio players by backend name and keeps one current player for the whole process.
 * shared() makes the default on first use, while useBackend() and setShared() swap in another
 * through replaceCurrent(), which ends the old player before destroying it. Nothing here locks, so
 * the calls must come from one thread.
 */
#include "engine/audio/AudioPlayer.h"

#include "engine/audio/MixerAudioPlayer.h"
#include "engine/audio/null/NullAudioPlayer.h"
#include "engine/base/Config.h"
#include "engine/base/Log.h"
#if ENGINE_ANDROID
#include "engine/audio/android/AndroidAudioSink.h"
#else
#include "engine/audio/sdl/SDLAudioSink.h"
#endif

namespace engine {
namespace {

// Never destroyed: shutting an SDL device down during static destruction could run after
// SDL itself has quit. Hosts call end() when they stop.
std::unique_ptr<AudioPlayer>& currentPlayer() {
    static auto* player = new std::unique_ptr<AudioPlayer>();
    return *player;
}

// A null `player` leaves the slot empty, and the next shared() call then builds the default again.
void replaceCurrent(std::unique_ptr<AudioPlayer> player) {
    std::unique_ptr<AudioPlayer>& current = currentPlayer();
    if (current) current->end();
    // The old player is destroyed here, so references that shared() returned earlier dangle from
    // now on.
    current = std::move(player);
}

}  // namespace

std::unique_ptr<AudioPlayer> AudioPlayer::create(const std::string& name) {
    if (name == "null") return std::make_unique<NullAudioPlayer>();
#if ENGINE_ANDROID
    if (name == "android")
        return MixerAudioPlayer::create("android", std::make_unique<android::AndroidAudioSink>());
#else
    if (name == "sdl")
        return MixerAudioPlayer::create("sdl", std::make_unique<sdl::SDLAudioSink>());
#endif
    logWarning("Audio: unknown audio backend '%s'", name.c_str());
    return nullptr;
}

AudioPlayer& AudioPlayer::shared() {
    std::unique_ptr<AudioPlayer>& current = currentPlayer();
    if (!current) {
#if ENGINE_ANDROID
        logWarning("Audio: no audio backend on Android yet, using the null audio backend");
        current = std::make_unique<NullAudioPlayer>();
#else
        current = create("sdl");
        if (!current) {
            logWarning("Audio: SDL audio unavailable, using the null audio backend");
            current = std::make_unique<NullAudioPlayer>();
        }
#endif
    }
    return *current;
}

bool AudioPlayer::useBackend(const std::string& name) {
    // Built before the old player is ended, so a failed create() leaves the current one running.
    std::unique_ptr<AudioPlayer> player = create(name);
    ENGINE_FAIL_COND_V(!player, false, "Audio: cannot start the '%s' audio backend", name.c_str());
    replaceCurrent(std::move(player));
    return true;
}

void AudioPlayer::setShared(std::unique_ptr<AudioPlayer> player) {
    replaceCurrent(std::move(player));
}

}  // namespace engine
