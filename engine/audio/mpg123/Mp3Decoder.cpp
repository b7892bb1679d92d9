/*
 * Decodes MPEG audio held in memory to float samples with libmpg123. openMp3() sets up a handle
 * that reads through a MemoryReader, finds the format from the stream and passes both to an
 * Mp3Decoder. read() then pulls frames until the stream ends or breaks, and rewind() makes it
 * readable again from the start.
 */
#include "engine/audio/mpg123/Mp3Decoder.h"

#include <mpg123.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "engine/base/LogOnce.h"

namespace engine {
namespace {

// readMemory and seekMemory stand in for file calls; `source` is the MemoryReader given to
// mpg123_open_handle.
mpg123_ssize_t readMemory(void* source, void* out, size_t bytes) {
    return static_cast<mpg123_ssize_t>(static_cast<MemoryReader*>(source)->read(out, bytes));
}

off_t seekMemory(void* source, off_t offset, int whence) {
    return static_cast<off_t>(static_cast<MemoryReader*>(source)->seek(offset, whence));
}

struct HandleDeleter {
    void operator()(mpg123_handle* handle) const { mpg123_delete(handle); }
};
using Handle = std::unique_ptr<mpg123_handle, HandleDeleter>;

class Mp3Decoder final : public SoundDecoder {
public:
    Mp3Decoder(std::unique_ptr<MemoryReader> file, Handle handle, AudioFormat format,
               const std::string& name)
        : SoundDecoder(format, name), m_file(std::move(file)), m_handle(std::move(handle)) {}
    // Closed here in the destructor body, while m_file still exists; the members are freed after
    // that.
    ~Mp3Decoder() override { mpg123_close(m_handle.get()); }

    size_t read(float* out, size_t frames) override {
        const size_t frameBytes = sizeof(float) * format().channels;
        size_t done = 0;
        while (done < frames && !m_ended) {
            size_t bytes = 0;
            const int result = mpg123_read(m_handle.get(), out + done * format().channels,
                                           (frames - done) * frameBytes, &bytes);
            // Counted before the result is looked at, because a call can deliver samples together
            // with an end or an error. A stereo frame is 8 bytes, so 4096 bytes are 512 frames.
            done += bytes / frameBytes;
            if (result == MPG123_DONE) {
                m_ended = true;
            } else if (result == MPG123_NEW_FORMAT) {
                long rate = 0;
                int channels = 0, encoding = 0;
                mpg123_getformat(m_handle.get(), &rate, &channels, &encoding);
                // The library also reports a new format when it is the one already in use; then
                // the loop simply goes on. A real change ends the sound, as the caller was
                // promised one format.
                if (rate != format().sampleRate || channels != format().channels) {
                    logBrokenData("the MPEG stream changes its format");
                    m_ended = true;
                }
            } else if (result != MPG123_OK) {
                logBrokenData(mpg123_plain_strerror(result));
                m_ended = true;
            } else if (bytes == 0) {
                m_ended = true;  // no progress: nothing more will come
            }
        }
        return done;
    }

    bool rewind() override {
        // A successful seek also clears an earlier end or error, so read() delivers again; a
        // failed one leaves the decoder ended.
        m_ended = mpg123_seek(m_handle.get(), 0, SEEK_SET) < 0;
        return !m_ended;
    }

private:
    std::unique_ptr<MemoryReader> m_file;  // read by m_handle: declared first, freed last
    Handle m_handle;
    bool m_ended = false;
};

}  // namespace

std::unique_ptr<SoundDecoder> openMp3(SoundData data, const std::string& name) {
    static std::once_flag initialised;
    // The library's global setup runs once for the process, even when several threads open sounds
    // at the same time.
    std::call_once(initialised, [] { mpg123_init(); });
    int error = MPG123_OK;
    Handle handle(mpg123_new(nullptr, &error));
    ENGINE_FAIL_COND_V_ONCE(!handle, nullptr, name, "Audio: %s: libmpg123 does not start: %s",
                            name.c_str(), mpg123_plain_strerror(error));
    mpg123_handle* mh = handle.get();
    mpg123_param(mh, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
    // Every rate and channel count, always as float samples.
    mpg123_format_none(mh);
    const long* rates = nullptr;
    size_t rateCount = 0;
    mpg123_rates(&rates, &rateCount);
    for (size_t i = 0; i < rateCount; ++i) {
        mpg123_format(mh, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_FLOAT_32);
    }
    auto file = std::make_unique<MemoryReader>(std::move(data));
    long rate = 0;
    int channels = 0, encoding = 0;
    // The reader functions must be in place before the handle is opened. The null cleanup function
    // leaves the MemoryReader owned by `file`.
    if (mpg123_replace_reader_handle(mh, readMemory, seekMemory, nullptr) != MPG123_OK ||
        mpg123_open_handle(mh, file.get()) != MPG123_OK) {
        logOncePerFile(name, "Audio: %s: libmpg123 cannot open it: %s", name.c_str(),
                       mpg123_strerror(mh));
        return nullptr;
    }
    if (mpg123_getformat(mh, &rate, &channels, &encoding) != MPG123_OK ||
        encoding != MPG123_ENC_FLOAT_32 || !isPlayableFormat(rate, channels)) {
        logOncePerFile(name, "Audio: %s is not a sound file this can play (no MPEG audio found)",
                       name.c_str());
        // Locals are destroyed in reverse order, `file` before `handle`, so the handle is closed
        // while its reader still exists.
        mpg123_close(mh);
        return nullptr;
    }
    // Later frames must keep this format.
    mpg123_format_none(mh);
    mpg123_format(mh, rate, channels, MPG123_ENC_FLOAT_32);
    // Moving `file` hands over ownership but does not move the MemoryReader itself, so the pointer
    // the library holds stays valid.
    return std::make_unique<Mp3Decoder>(std::move(file), std::move(handle),
                                        AudioFormat{static_cast<int>(rate), channels}, name);
}

}  // namespace engine
