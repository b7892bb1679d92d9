/*
 * Tries two sinks in order of preference and forwards each later call to the one that opened.
 */
#include "engine/audio/android/AndroidAudioSink.h"

namespace engine::android {

AndroidAudioSink::AndroidAudioSink() : m_aaudio(createAAudioSink()), m_openSL(createOpenSLSink()) {}

bool AndroidAudioSink::open(const AudioFormat& wanted, AudioFormat& obtained) {
    close();
    // m_open only points at a sink owned by a member. When neither opens it stays null, so start()
    // and suspend() do nothing and resume() returns false.
    for (AudioSink* sink : {m_aaudio.get(), m_openSL.get()}) {
        if (sink->open(wanted, obtained)) {
            m_open = sink;
            return true;
        }
    }
    return false;
}

void AndroidAudioSink::start(Mixer& mixer) {
    if (m_open) m_open->start(mixer);
}

void AndroidAudioSink::close() {
    if (m_open) m_open->close();
    m_open = nullptr;
}

void AndroidAudioSink::suspend() {
    if (m_open) m_open->suspend();
}

bool AndroidAudioSink::resume() {
    return m_open && m_open->resume();
}

std::string AndroidAudioSink::describe() const {
    return m_open ? m_open->describe() : std::string();
}

}  // namespace engine::android
