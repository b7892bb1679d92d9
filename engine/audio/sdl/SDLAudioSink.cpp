#include "engine/audio/sdl/SDLAudioSink.h"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/audio/Mixer.h"
#include "engine/base/Log.h"

namespace engine::sdl {
namespace {

// SDL's callback; the device is opened paused and started only once the mixer is set.
void pull(void* userdata, Uint8* stream, int bytes) {
    Mixer* mixer = *static_cast<Mixer**>(userdata);
    const auto frameBytes = sizeof(int16_t) * mixer->format().channels;
    mixer->render(reinterpret_cast<int16_t*>(stream), static_cast<size_t>(bytes) / frameBytes);
}

// No sound server to talk to and no sound card: trying the real drivers would only make
// alsa-lib print its failures on standard error.
bool noSoundHardware() {
#ifdef __linux__
    std::error_code error;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR")) {
        for (const char* server : {"/pulse/native", "/pipewire-0"})
            if (std::filesystem::exists(std::string(runtime) + server, error)) return false;
    }
    return !std::filesystem::exists("/dev/snd", error);
#else
    return false;
#endif
}

}  // namespace

bool SDLAudioSink::openDevice(const AudioFormat& format, bool exactly, AudioFormat& obtained) {
    SDL_AudioSpec want{};
    want.freq = format.sampleRate;
    want.format = AUDIO_S16SYS;
    want.channels = static_cast<Uint8>(format.channels);
    want.samples = 1024;
    want.callback = pull;
    want.userdata = &m_mixer;
    SDL_AudioSpec got{};
    m_device = SDL_OpenAudioDevice(nullptr, 0, &want, &got,
                                   exactly ? 0 : SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (m_device == 0) {
        logWarning("Audio: cannot open the audio device: %s", SDL_GetError());
        return false;
    }
    obtained = AudioFormat{got.freq, got.channels};
    return true;
}

bool SDLAudioSink::tryOpen(const AudioFormat& wanted, AudioFormat& obtained) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) < 0) {
        logWarning("Audio: SDL audio does not start: %s", SDL_GetError());
        return false;
    }
    if (!openDevice(wanted, false, obtained)) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    m_driver = driver ? driver : "unknown";
    m_format = obtained;
    m_open = true;
    return true;
}

bool SDLAudioSink::open(const AudioFormat& wanted, AudioFormat& obtained) {
    close();
    const bool userDriver = SDL_getenv("SDL_AUDIODRIVER") != nullptr;
    if (!userDriver && noSoundHardware()) SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    if (tryOpen(wanted, obtained)) return true;
    // A driver named by the user is respected; otherwise a machine without sound hardware
    // still mixes on the dummy driver.
    ENGINE_FAIL_COND_V(userDriver, false,
                       "Audio: no audio device on the driver SDL_AUDIODRIVER names");
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    ENGINE_FAIL_COND_V(!tryOpen(wanted, obtained), false, "Audio: no audio device, not even dummy");
    return true;
}

void SDLAudioSink::start(Mixer& mixer) {
    if (m_device == 0) return;
    m_mixer = &mixer;  // the device is paused: its callback does not run yet
    SDL_PauseAudioDevice(m_device, 0);
}

void SDLAudioSink::suspend() {
    if (m_device == 0) return;
    SDL_CloseAudioDevice(m_device);  // returns once the callback has stopped
    m_device = 0;
}

bool SDLAudioSink::resume() {
    if (m_device != 0 || !m_open || !m_mixer) return m_device != 0;
    AudioFormat obtained;
    if (!openDevice(m_format, true, obtained)) return false;
    SDL_PauseAudioDevice(m_device, 0);
    return true;
}

void SDLAudioSink::close() {
    if (!m_open) return;
    suspend();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    m_open = false;
    m_mixer = nullptr;
    m_driver.clear();
}

}  // namespace engine::sdl
