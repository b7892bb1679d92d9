/*
 * Plays a mixer's output through an OpenSL ES buffer queue. create() builds the engine, the output
 * mix and the player in that order, each from the one before, and close() destroys them in
 * reverse. start() fills and queues all buffers, and after that each finished buffer triggers
 * onBufferDone(), which renders the next one. No lock is used: the caller's thread touches the
 * buffers only before playing starts, and the queue's callback does so afterwards.
 */
#include <SLES/OpenSLES.h>
#include <SLES/OpenSLES_Android.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/audio/Mixer.h"
#include "engine/audio/android/AndroidAudioSink.h"
#include "engine/base/Log.h"

namespace engine::android {
namespace {

constexpr SLuint32 kBuffers = 2;
constexpr size_t kBufferFrames = 1024;

// Takes the pointer by reference and nulls it, so destroying twice, or destroying an object that
// was never made, does nothing.
void destroy(SLObjectItf& object) {
    if (object) (*object)->Destroy(object);
    object = nullptr;
}

class OpenSLSink final : public AudioSink {
public:
    ~OpenSLSink() override { close(); }

    bool open(const AudioFormat& wanted, AudioFormat& obtained) override {
        close();
        // The channel count is forced into 1 to 2: a wish for 6 becomes 2, and 0 becomes 1. The
        // caller learns the result through `obtained`.
        m_format = AudioFormat{wanted.sampleRate, std::clamp(wanted.channels, 1, 2)};
        if (!create()) {
            // A failure halfway leaves some objects made; close() destroys those and skips the
            // null ones.
            close();
            return false;
        }
        obtained = m_format;
        return true;
    }

    void start(Mixer& mixer) override {
        if (!m_player) return;
        // Must be set before the first enqueueNext(), which renders from it at once.
        m_mixer = &mixer;
        // Both buffers are queued before playing; each callback then refills the one done.
        for (SLuint32 i = 0; i < kBuffers; ++i) enqueueNext();
        (*m_play)->SetPlayState(m_play, SL_PLAYSTATE_PLAYING);
    }

    // A paused player uses up no buffer, so its callback does not run; the queued buffers
    // (silence by the time a sink is suspended) play first on resume.
    void suspend() override {
        if (m_play) (*m_play)->SetPlayState(m_play, SL_PLAYSTATE_PAUSED);
    }

    bool resume() override {
        return m_play && check((*m_play)->SetPlayState(m_play, SL_PLAYSTATE_PLAYING), "play on");
    }

    void close() override {
        // The player goes first because it plays into the output mix, and the engine last because
        // it made both. m_play and m_queue are interfaces of the player, not objects of their own,
        // so they are only nulled.
        if (m_play) (*m_play)->SetPlayState(m_play, SL_PLAYSTATE_STOPPED);
        destroy(m_player);  // returns once no callback runs
        destroy(m_outputMix);
        destroy(m_engine);
        m_play = nullptr;
        m_queue = nullptr;
        m_mixer = nullptr;
    }

    std::string describe() const override { return m_player ? "OpenSL ES" : ""; }

private:
    bool check(SLresult result, const char* what) {
        if (result == SL_RESULT_SUCCESS) return true;
        logWarning("Audio: OpenSL ES cannot %s (%u)", what, static_cast<unsigned>(result));
        return false;
    }

    bool create() {
        SLEngineItf engine = nullptr;
        // The chain stops at the first failure, which matters because each call uses an object or
        // interface that the one before it delivered.
        if (!check(slCreateEngine(&m_engine, 0, nullptr, 0, nullptr, nullptr), "start") ||
            !check((*m_engine)->Realize(m_engine, SL_BOOLEAN_FALSE), "start") ||
            !check((*m_engine)->GetInterface(m_engine, SL_IID_ENGINE, &engine), "start") ||
            !check((*engine)->CreateOutputMix(engine, &m_outputMix, 0, nullptr, nullptr),
                   "make an output mix") ||
            !check((*m_outputMix)->Realize(m_outputMix, SL_BOOLEAN_FALSE), "make an output mix")) {
            return false;
        }
        // The queue holds as many entries as there are buffers, so start() can queue them all
        // before playback begins.
        SLDataLocator_AndroidSimpleBufferQueue queue = {SL_DATALOCATOR_ANDROIDSIMPLEBUFFERQUEUE,
                                                        kBuffers};
        SLDataFormat_PCM pcm = {SL_DATAFORMAT_PCM,
                                static_cast<SLuint32>(m_format.channels),
                                static_cast<SLuint32>(m_format.sampleRate) * 1000,  // mHz
                                SL_PCMSAMPLEFORMAT_FIXED_16,
                                SL_PCMSAMPLEFORMAT_FIXED_16,
                                m_format.channels == 2
                                    ? SL_SPEAKER_FRONT_LEFT | SL_SPEAKER_FRONT_RIGHT
                                    : SL_SPEAKER_FRONT_CENTER,
                                SL_BYTEORDER_LITTLEENDIAN};
        SLDataSource source = {&queue, &pcm};
        SLDataLocator_OutputMix mix = {SL_DATALOCATOR_OUTPUTMIX, m_outputMix};
        SLDataSink sink = {&mix, nullptr};
        const SLInterfaceID interfaces[] = {SL_IID_ANDROIDSIMPLEBUFFERQUEUE};
        const SLboolean required[] = {SL_BOOLEAN_TRUE};
        // The buffer queue interface has to be requested here, when the player is made, or
        // GetInterface could not deliver it below.
        if (!check((*engine)->CreateAudioPlayer(engine, &m_player, &source, &sink, 1, interfaces,
                                                required),
                   "make a player") ||
            !check((*m_player)->Realize(m_player, SL_BOOLEAN_FALSE), "make a player") ||
            !check((*m_player)->GetInterface(m_player, SL_IID_PLAY, &m_play), "make a player") ||
            !check((*m_player)->GetInterface(m_player, SL_IID_ANDROIDSIMPLEBUFFERQUEUE, &m_queue),
                   "make a player") ||
            !check((*m_queue)->RegisterCallback(m_queue, onBufferDone, this), "make a player")) {
            return false;
        }
        // One block holds all buffers: 2 * 1024 * 2 = 4096 samples for stereo. The queue keeps
        // pointers into it and does not copy, so it must not be resized while the player exists.
        m_buffers.assign(kBuffers * kBufferFrames * m_format.channels, 0);
        m_next = 0;
        return true;
    }

    // On OpenSL's thread once playing (start() queues the first ones).
    void enqueueNext() {
        // For stereo, buffer 1 starts at sample 1 * 1024 * 2 = 2048, and its size in bytes is 1024
        // * 2 * 2 = 4096.
        int16_t* buffer = &m_buffers[m_next * kBufferFrames * m_format.channels];
        m_mixer->render(buffer, kBufferFrames);
        (*m_queue)->Enqueue(
            m_queue, buffer,
            static_cast<SLuint32>(kBufferFrames * m_format.channels * sizeof(int16_t)));
        // The index runs 0, 1, 0, 1. Buffers finish in the order they were queued, so the next
        // index is the one just played.
        m_next = (m_next + 1) % kBuffers;
    }

    static void onBufferDone(SLAndroidSimpleBufferQueueItf, void* sink) {
        static_cast<OpenSLSink*>(sink)->enqueueNext();
    }

    AudioFormat m_format;
    SLObjectItf m_engine = nullptr;
    SLObjectItf m_outputMix = nullptr;
    SLObjectItf m_player = nullptr;
    SLPlayItf m_play = nullptr;
    SLAndroidSimpleBufferQueueItf m_queue = nullptr;
    std::vector<int16_t> m_buffers;
    SLuint32 m_next = 0;
    Mixer* m_mixer = nullptr;
};

}  // namespace

std::unique_ptr<AudioSink> createOpenSLSink() {
    return std::make_unique<OpenSLSink>();
}

}  // namespace engine::android
