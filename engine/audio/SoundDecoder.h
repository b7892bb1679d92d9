// Sound files as samples: the decoders every audio backend shares.
//
// A decoder reads a file's bytes held in memory and hands out interleaved float samples in
// -1..1 at the file's own rate and channel count; the mixer converts them to its output.
// The format is found from the first bytes, not from the name: the sample game's ".mp3"
// files are WAV data. WAV (PCM 8/16/24/32-bit, float 32-bit) has a reader of our own;
// Ogg Vorbis goes through libvorbisfile and MP3 through libmpg123.
//
// Files are untrusted: sizes are checked against what the file holds before anything is
// allocated, a truncated file plays what it has, and a file that cannot be read at all is
// refused with one log line naming it (once per file per run).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// Sample rate (frames per second) and interleaved channels of a stream.
struct AudioFormat {
    int sampleRate = 0;
    int channels = 0;

    bool operator==(const AudioFormat& other) const {
        return sampleRate == other.sampleRate && channels == other.channels;
    }
    bool operator!=(const AudioFormat& other) const { return !(*this == other); }
};

// Limits on what a file may declare; anything outside is refused.
constexpr int kMaxSoundChannels = 8;
constexpr int kMinSoundRate = 1000;
constexpr int kMaxSoundRate = 384000;
// Sound files above this size are not read.
constexpr size_t kMaxSoundFileBytes = 64u << 20;

// A file's bytes, shared by the decoders reading them.
using SoundData = std::shared_ptr<const std::vector<unsigned char>>;

// A file in memory read like a stream: what the libraries' reader callbacks work on.
class MemoryReader {
public:
    explicit MemoryReader(SoundData data) : m_data(std::move(data)) {}
    // Copies up to `bytes` bytes to `out`; returns how many.
    size_t read(void* out, size_t bytes);
    // Moves as fseek does (SEEK_SET, SEEK_CUR, SEEK_END); the new position, or -1 (and no
    // move) for a position outside the file.
    int64_t seek(int64_t offset, int whence);
    int64_t tell() const { return static_cast<int64_t>(m_position); }

private:
    SoundData m_data;
    size_t m_position = 0;
};

// The whole file at `path` (engine::FileUtils::fullPath rules), or null (logged once) when it
// is missing, unreadable or larger than kMaxSoundFileBytes.
SoundData loadSoundFile(const std::string& path);

class SoundDecoder {
public:
    // A decoder for the data's format, or null (logged once under `name`) when it is no
    // sound this can read. `name` names the file in log lines.
    static std::unique_ptr<SoundDecoder> open(SoundData data, const std::string& name);

    virtual ~SoundDecoder() = default;

    const AudioFormat& format() const { return m_format; }
    // Decodes up to `frames` frames into `out` (frames * channels floats). Returns the
    // frames written: fewer than asked only at the end of the stream or where the data
    // breaks off (logged once), 0 once nothing is left.
    virtual size_t read(float* out, size_t frames) = 0;
    // Back to the first frame; false when the stream cannot go back.
    virtual bool rewind() = 0;

protected:
    SoundDecoder(AudioFormat format, std::string name)
        : m_format(format), m_name(std::move(name)) {}
    // One log line per file about data that breaks off in the middle.
    void logBrokenData(const char* what) const;
    const std::string& name() const { return m_name; }

private:
    AudioFormat m_format;
    std::string m_name;
};

// True when a stream may declare this format.
inline bool isPlayableFormat(long rate, long channels) {
    return rate >= kMinSoundRate && rate <= kMaxSoundRate && channels >= 1 &&
           channels <= kMaxSoundChannels;
}

}  // namespace engine
