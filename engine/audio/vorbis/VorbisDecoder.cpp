/*
 * Decodes Ogg Vorbis from a memory buffer into interleaved float frames. openVorbis wraps the data
 * in a MemoryReader, lets libvorbisfile reach it through stdio-like callbacks, checks the format
 * and hands both to the decoder, which owns them from then on. Reading stops for good at the end,
 * at broken data or at a change of format, until a rewind succeeds.
 */
#include "engine/audio/vorbis/VorbisDecoder.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine/base/LogOnce.h"

namespace engine {
namespace {

// Follows fread: the result counts whole items, not bytes, so 10 bytes read with a size of 4 give
// 2.
size_t readMemory(void* out, size_t size, size_t count, void* source) {
    if (size == 0) return 0;
    return static_cast<MemoryReader*>(source)->read(out, size * count) / size;
}

// Follows fseek: 0 on success and -1 on failure, whatever position the reader returns.
int seekMemory(void* source, ogg_int64_t offset, int whence) {
    return static_cast<MemoryReader*>(source)->seek(offset, whence) < 0 ? -1 : 0;
}

long tellMemory(void* source) {
    return static_cast<long>(static_cast<MemoryReader*>(source)->tell());
}

class VorbisDecoder final : public SoundDecoder {
public:
    VorbisDecoder(std::unique_ptr<MemoryReader> file, OggVorbis_File* vorbis, AudioFormat format,
                  const std::string& name)
        : SoundDecoder(format, name), m_file(std::move(file)), m_vorbis(vorbis) {}
    ~VorbisDecoder() override {
        // ov_clear frees what the library allocated inside the struct, not the struct itself,
        // hence the delete.
        ov_clear(m_vorbis);
        delete m_vorbis;
    }

    // Fills up to `frames` frames and returns how many were written; fewer than asked means the
    // stream has ended.
    size_t read(float* out, size_t frames) override {
        const int channels = format().channels;
        size_t done = 0;
        while (done < frames && !m_ended) {
            float** planes = nullptr;
            int link = 0;
            // The library may return fewer frames than asked, hence the loop. The cap of 4096 also
            // keeps the count within an int.
            const long got = ov_read_float(
                m_vorbis, &planes, static_cast<int>(std::min<size_t>(frames - done, 4096)), &link);
            if (got == OV_HOLE) continue;  // a gap in the data: the next packet goes on
            if (got < 0) {
                logBrokenData("Ogg Vorbis data breaks off");
                m_ended = true;
                break;
            }
            if (got == 0) {
                m_ended = true;
                break;
            }
            // `link` is the chained stream these frames came from. They are dropped when its
            // format differs, since `out` is laid out for the first one.
            const vorbis_info* info = ov_info(m_vorbis, link);
            if (!info || info->channels != channels || info->rate != format().sampleRate) {
                logBrokenData("a chained Ogg stream changes its format");
                m_ended = true;
                break;
            }
            // The library gives one array per channel and the output is interleaved: in stereo,
            // frame 2 lands in out[4] and out[5].
            for (long i = 0; i < got; ++i) {
                for (int c = 0; c < channels; ++c) out[(done + i) * channels + c] = planes[c][i];
            }
            done += static_cast<size_t>(got);
        }
        return done;
    }

    bool rewind() override {
        // A failed seek leaves the decoder ended, so read() returns 0 rather than going on from an
        // unknown position.
        m_ended = ov_pcm_seek(m_vorbis, 0) != 0;
        return !m_ended;
    }

private:
    std::unique_ptr<MemoryReader> m_file;  // read by m_vorbis: declared first, freed last
    OggVorbis_File* m_vorbis;
    bool m_ended = false;
};

}  // namespace

// Tells only the container: other codecs in Ogg pass too, and openVorbis sorts them out.
bool looksLikeOgg(const std::vector<unsigned char>& bytes) {
    return bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0;
}

std::unique_ptr<SoundDecoder> openVorbis(SoundData data, const std::string& name) {
    auto file = std::make_unique<MemoryReader>(std::move(data));
    auto* vorbis = new OggVorbis_File;
    // There is no close callback because the MemoryReader belongs to the unique_ptr, not to the
    // library.
    const ov_callbacks callbacks = {readMemory, seekMemory, nullptr, tellMemory};
    const int opened = ov_open_callbacks(file.get(), vorbis, nullptr, 0, callbacks);
    if (opened != 0) {
        delete vorbis;  // ov_open_callbacks clears what it made when it fails
        logOncePerFile(name, "Audio: %s is not an Ogg Vorbis file libvorbis can read (%d)",
                       name.c_str(), opened);
        return nullptr;
    }
    const vorbis_info* info = ov_info(vorbis, -1);
    if (!info || !isPlayableFormat(info->rate, info->channels)) {
        // `info` points into the library's state, so it is used before ov_clear.
        logOncePerFile(name, "Audio: %s: Ogg Vorbis of %ld Hz, %d channels is not playable",
                       name.c_str(), info ? info->rate : 0, info ? info->channels : 0);
        ov_clear(vorbis);
        delete vorbis;
        return nullptr;
    }
    const AudioFormat format{static_cast<int>(info->rate), info->channels};
    return std::make_unique<VorbisDecoder>(std::move(file), vorbis, format, name);
}

}  // namespace engine
