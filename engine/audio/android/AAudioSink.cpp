/*
 * Plays a mixer's output through AAudio, whose functions are reached by pointers looked up at run
 * time. open() makes a stream, start() hands it the mixer, and AAudio then pulls samples through
 * onData() on its own thread. When the device is disconnected, onError() launches a thread whose
 * restart() swaps in a new stream of the same format. m_mutex guards the opening, starting,
 * stopping and replacing of the stream, while onData() reads the mixer without it. start() has to
 * follow open(), because open() begins with close(), which forgets the mixer.
 */
#include <aaudio/AAudio.h>
#include <dlfcn.h>

#include <mutex>
#include <thread>

#include "engine/audio/Mixer.h"
#include "engine/audio/android/AndroidAudioSink.h"
#include "engine/base/Log.h"

namespace engine::android {
namespace {

// The AAudio calls, looked up in libaaudio.so once; empty where the system has none. Their
// types are spelled out: the NDK declares the functions only for Android 8 and later.
struct AAudioApi {
    aaudio_result_t (*createStreamBuilder)(AAudioStreamBuilder**) = nullptr;
    void (*setDirection)(AAudioStreamBuilder*, aaudio_direction_t) = nullptr;
    void (*setFormat)(AAudioStreamBuilder*, aaudio_format_t) = nullptr;
    void (*setChannelCount)(AAudioStreamBuilder*, int32_t) = nullptr;
    void (*setSampleRate)(AAudioStreamBuilder*, int32_t) = nullptr;
    void (*setSharingMode)(AAudioStreamBuilder*, aaudio_sharing_mode_t) = nullptr;
    void (*setPerformanceMode)(AAudioStreamBuilder*, aaudio_performance_mode_t) = nullptr;
    void (*setDataCallback)(AAudioStreamBuilder*, AAudioStream_dataCallback, void*) = nullptr;
    void (*setErrorCallback)(AAudioStreamBuilder*, AAudioStream_errorCallback, void*) = nullptr;
    aaudio_result_t (*openStream)(AAudioStreamBuilder*, AAudioStream**) = nullptr;
    aaudio_result_t (*deleteBuilder)(AAudioStreamBuilder*) = nullptr;
    aaudio_result_t (*requestStart)(AAudioStream*) = nullptr;
    aaudio_result_t (*requestStop)(AAudioStream*) = nullptr;
    aaudio_result_t (*close)(AAudioStream*) = nullptr;
    int32_t (*getSampleRate)(AAudioStream*) = nullptr;
    int32_t (*getChannelCount)(AAudioStream*) = nullptr;
    aaudio_format_t (*getFormat)(AAudioStream*) = nullptr;
    const char* (*resultText)(aaudio_result_t) = nullptr;
    // True only when every pointer above was found. Callers test this and not the single pointers,
    // since a failed lookup can leave some set and others null.
    bool loaded = false;

    // The static local is built on the first call, and only once even when several threads ask at
    // the same moment.
    static const AAudioApi& get() {
        static const AAudioApi api = load();
        return api;
    }

private:
    // Function is deduced from the member passed in, so the untyped address from dlsym is cast to
    // exactly that member's type.
    template <typename Function>
    static bool find(void* library, const char* name, Function& function) {
        function = reinterpret_cast<Function>(dlsym(library, name));
        return function != nullptr;
    }

    static AAudioApi load() {
        AAudioApi api;
        void* library = dlopen("libaaudio.so", RTLD_NOW | RTLD_LOCAL);
        if (!library) return api;  // before Android 8; kept open for the process otherwise
        // The chain stops at the first missing name and leaves the pointers after it null. The
        // text lookup is required too, because the error paths call resultText without a test.
        api.loaded =
            find(library, "AAudio_createStreamBuilder", api.createStreamBuilder) &&
            find(library, "AAudioStreamBuilder_setDirection", api.setDirection) &&
            find(library, "AAudioStreamBuilder_setFormat", api.setFormat) &&
            find(library, "AAudioStreamBuilder_setChannelCount", api.setChannelCount) &&
            find(library, "AAudioStreamBuilder_setSampleRate", api.setSampleRate) &&
            find(library, "AAudioStreamBuilder_setSharingMode", api.setSharingMode) &&
            find(library, "AAudioStreamBuilder_setPerformanceMode", api.setPerformanceMode) &&
            find(library, "AAudioStreamBuilder_setDataCallback", api.setDataCallback) &&
            find(library, "AAudioStreamBuilder_setErrorCallback", api.setErrorCallback) &&
            find(library, "AAudioStreamBuilder_openStream", api.openStream) &&
            find(library, "AAudioStreamBuilder_delete", api.deleteBuilder) &&
            find(library, "AAudioStream_requestStart", api.requestStart) &&
            find(library, "AAudioStream_requestStop", api.requestStop) &&
            find(library, "AAudioStream_close", api.close) &&
            find(library, "AAudioStream_getSampleRate", api.getSampleRate) &&
            find(library, "AAudioStream_getChannelCount", api.getChannelCount) &&
            find(library, "AAudioStream_getFormat", api.getFormat) &&
            find(library, "AAudio_convertResultToText", api.resultText);
        return api;
    }
};

class AAudioSink final : public AudioSink {
public:
    ~AAudioSink() override { close(); }

    bool open(const AudioFormat& wanted, AudioFormat& obtained) override {
        // Any old stream and restart thread are gone before a new stream is made. This comes
        // before the lock because close() takes m_mutex itself, and the mutex is not recursive.
        close();
        const AAudioApi& api = AAudioApi::get();
        if (!api.loaded) {
            log("Audio: no AAudio on this system, trying OpenSL ES");
            return false;
        }
        std::lock_guard<std::mutex> lock(m_mutex);
        // The device's own rate, so nothing resamples twice.
        if (!openStream(AudioFormat{0, wanted.channels})) return false;
        // Carries the rate the device chose: when 44100 Hz stereo is wanted and the device runs at
        // 48000, the caller gets 48000 and stereo.
        obtained = m_format;
        return true;
    }

    void start(Mixer& mixer) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Set before the stream starts, because onData() uses it without a null test. The mixer is
        // borrowed and must live until close().
        m_mixer = &mixer;
        m_suspended = false;
        if (m_stream) startStream();
    }

    void suspend() override {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_suspended || !m_stream) return;
        // Set even if the stop request below fails, so that resume() asks for a start again.
        // restart() reads it too, to leave a reopened stream stopped.
        m_suspended = true;
        // Stops once what is queued has played (silence by now): no callback after that.
        const AAudioApi& api = AAudioApi::get();
        const aaudio_result_t result = api.requestStop(m_stream);
        if (result != AAUDIO_OK)
            logWarning("Audio: AAudio does not stop: %s", api.resultText(result));
    }

    bool resume() override {
        std::lock_guard<std::mutex> lock(m_mutex);
        // When not suspended there is nothing to start; the result only tells whether a stream
        // exists.
        if (!m_suspended) return m_stream != nullptr;
        // A failed start leaves m_suspended set, so a later resume() tries again.
        if (!m_stream || !startStream()) return false;
        m_suspended = false;
        return true;
    }

    void close() override {
        std::thread restart;
        {
            // The flag is raised and the thread taken out under the lock, but the join waits until
            // the lock is released: restart() needs the same mutex, and joining while holding it
            // would never end. A restart that gets the lock now sees the flag and returns without
            // reopening.
            std::lock_guard<std::mutex> lock(m_mutex);
            m_closing = true;
            restart = std::move(m_restart);
        }
        if (restart.joinable()) restart.join();
        std::lock_guard<std::mutex> lock(m_mutex);
        closeStream();
        // Cleared only after closeStream(), since a callback still running would read it.
        m_mixer = nullptr;
        m_suspended = false;
        // Lowered last, so that the sink can be opened again and restarts work once more.
        m_closing = false;
    }

    std::string describe() const override { return m_stream ? "AAudio" : ""; }

private:
    // Under m_mutex. A rate of 0 leaves it to the device.
    bool openStream(const AudioFormat& format) {
        const AAudioApi& api = AAudioApi::get();
        AAudioStreamBuilder* builder = nullptr;
        aaudio_result_t result = api.createStreamBuilder(&builder);
        if (result != AAUDIO_OK) {
            logWarning("Audio: AAudio cannot make a stream: %s", api.resultText(result));
            return false;
        }
        api.setDirection(builder, AAUDIO_DIRECTION_OUTPUT);
        api.setFormat(builder, AAUDIO_FORMAT_PCM_I16);
        api.setChannelCount(builder, format.channels);
        if (format.sampleRate > 0) api.setSampleRate(builder, format.sampleRate);
        api.setSharingMode(builder, AAUDIO_SHARING_MODE_SHARED);
        api.setPerformanceMode(builder, AAUDIO_PERFORMANCE_MODE_LOW_LATENCY);
        api.setDataCallback(builder, onData, this);
        api.setErrorCallback(builder, onError, this);
        result = api.openStream(builder, &m_stream);
        // The builder is needed only for the open call, so it is deleted whether or not that
        // succeeded.
        api.deleteBuilder(builder);
        if (result != AAUDIO_OK) {
            m_stream = nullptr;
            logWarning("Audio: AAudio cannot open an output stream: %s", api.resultText(result));
            return false;
        }
        const AudioFormat got{api.getSampleRate(m_stream), api.getChannelCount(m_stream)};
        // The stream may differ from what was asked. The channel count must match in each case,
        // the rate only when one was asked for: a 48000 Hz stereo stream passes for {0, 2} but is
        // refused for {44100, 2}.
        if (api.getFormat(m_stream) != AAUDIO_FORMAT_PCM_I16 ||
            (format.sampleRate > 0 && got != format) || got.channels != format.channels) {
            logWarning("Audio: AAudio offers another format (%d Hz, %d channels)", got.sampleRate,
                       got.channels);
            closeStream();
            return false;
        }
        // Written last: restart() passes m_format itself as `format`, and a failed reopen must
        // keep the old value.
        m_format = got;
        return true;
    }

    // Needs m_mutex held and a stream that is not null; the callers see to both.
    bool startStream() {
        const AAudioApi& api = AAudioApi::get();
        const aaudio_result_t result = api.requestStart(m_stream);
        if (result == AAUDIO_OK) return true;
        logWarning("Audio: AAudio does not start: %s", api.resultText(result));
        return false;
    }

    // Needs m_mutex held. Does nothing without a stream, so close() also works on a sink that was
    // never opened.
    void closeStream() {
        if (!m_stream) return;
        const AAudioApi& api = AAudioApi::get();
        api.requestStop(m_stream);
        api.close(m_stream);  // returns once no callback runs
        m_stream = nullptr;
    }

    // Takes no lock: closeStream() holds m_mutex while it waits for callbacks to end, so waiting
    // for the mutex here would hang both threads. `frames` counts frames, so 192 stereo frames are
    // 384 samples.
    static aaudio_data_callback_result_t onData(AAudioStream*, void* sink, void* audio,
                                                int32_t frames) {
        // Set before the stream starts, cleared only after it is closed.
        Mixer* mixer = static_cast<AAudioSink*>(sink)->m_mixer;
        mixer->render(static_cast<int16_t*>(audio), static_cast<size_t>(frames));
        return AAUDIO_CALLBACK_RESULT_CONTINUE;
    }

    // A stream may not be closed from its own callbacks: a new one is made on a thread.
    // Whoever holds the lock is closing or replacing the stream already (and may be waiting
    // for this callback to return), so then the error is left to them.
    static void onError(AAudioStream*, void* data, aaudio_result_t error) {
        auto* sink = static_cast<AAudioSink*>(data);
        if (error != AAUDIO_ERROR_DISCONNECTED) return;
        std::unique_lock<std::mutex> lock(sink->m_mutex, std::try_to_lock);
        if (!lock.owns_lock() || sink->m_closing) return;
        // A thread left from an earlier restart has released the lock: it is ending.
        if (sink->m_restart.joinable()) sink->m_restart.join();
        sink->m_restart = std::thread([sink] { sink->restart(); });
    }

    void restart() {
        std::lock_guard<std::mutex> lock(m_mutex);
        // close() may have raised the flag between the launch of this thread and its getting the
        // lock.
        if (m_closing) return;
        log("Audio: the AAudio device went away; reopening the output");
        // If the reopen below fails, m_stream stays null: resume() then returns false and
        // describe() gives an empty name.
        closeStream();
        // The mixer keeps its format: the new stream is asked for it exactly.
        if (openStream(m_format) && m_mixer && !m_suspended) startStream();
    }

    std::mutex m_mutex;
    AAudioStream* m_stream = nullptr;
    AudioFormat m_format;
    Mixer* m_mixer = nullptr;
    bool m_suspended = false;  // stopped while nothing plays
    bool m_closing = false;
    std::thread m_restart;
};

}  // namespace

std::unique_ptr<AudioSink> createAAudioSink() {
    return std::make_unique<AAudioSink>();
}

}  // namespace engine::android
