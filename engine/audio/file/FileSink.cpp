/*
 * Writes a mixer's output to a WAV file whenever pull() is called. open() writes a header for zero
 * frames to reserve its place, pull() appends samples and counts frames, and close() goes back and
 * overwrites the header with the real sizes. Until close() has run, the header therefore declares
 * no sound.
 */
#include "engine/audio/file/FileSink.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/audio/Mixer.h"
#include "engine/base/Log.h"

namespace engine {
namespace {

// Appends the low `size` bytes, lowest first, as WAV needs on any machine: 44100 in 4 bytes gives
// 44 AC 00 00. `size` is at most 4.
void put(std::vector<unsigned char>& bytes, uint32_t value, int size) {
    for (int i = 0; i < size; ++i) bytes.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

// The 44-byte header of a 16-bit PCM WAV file holding `frames` frames.
std::vector<unsigned char> wavHeader(const AudioFormat& format, size_t frames) {
    const auto dataBytes = static_cast<uint32_t>(frames * 2 * format.channels);
    std::vector<unsigned char> bytes;
    auto tag = [&bytes](const char* text) { bytes.insert(bytes.end(), text, text + 4); };
    tag("RIFF");
    // This size leaves out the first 8 bytes of the file, so it is 44 - 8 = 36 plus the data: 100
    // stereo frames give 400 data bytes and 436 here.
    put(bytes, 36 + dataBytes, 4);
    tag("WAVE");
    tag("fmt ");
    put(bytes, 16, 4);
    put(bytes, 1, 2);
    put(bytes, format.channels, 2);
    put(bytes, format.sampleRate, 4);
    put(bytes, format.sampleRate * 2 * format.channels, 4);
    put(bytes, 2 * format.channels, 2);
    put(bytes, 16, 2);
    tag("data");
    put(bytes, dataBytes, 4);
    return bytes;
}

}  // namespace

bool FileSink::open(const AudioFormat&, AudioFormat& obtained) {
    close();
    m_file = std::fopen(m_path.c_str(), "wb");
    ENGINE_FAIL_COND_V(!m_file, false, "Audio: cannot write %s: %s", m_path.c_str(),
                       std::strerror(errno));
    m_frames = 0;
    const std::vector<unsigned char> header = wavHeader(m_format, 0);
    std::fwrite(header.data(), 1, header.size(), m_file);
    obtained = m_format;
    return true;
}

bool FileSink::pull(size_t frames) {
    if (!m_file || !m_mixer || m_suspended) return false;
    std::vector<int16_t> samples(frames * m_format.channels);
    // Slices well inside the music's buffer, so the stream never runs dry.
    constexpr size_t kSlice = 512;
    // A pull of 1200 frames renders 512, 512 and 176, with the music decoded ahead before each
    // slice.
    for (size_t done = 0; done < frames; done += kSlice) {
        m_mixer->decodeAhead();
        m_mixer->render(&samples[done * m_format.channels], std::min(kSlice, frames - done));
    }
    std::vector<unsigned char> bytes;
    bytes.reserve(samples.size() * 2);
    // The cast to uint16_t keeps the bit pattern of negative samples: -2 is written as FE FF.
    for (int16_t sample : samples) put(bytes, static_cast<uint16_t>(sample), 2);
    ENGINE_FAIL_COND_V(std::fwrite(bytes.data(), 1, bytes.size(), m_file) != bytes.size(), false,
                       "Audio: cannot write %s", m_path.c_str());
    m_frames += frames;
    return true;
}

bool FileSink::resume() {
    m_suspended = false;
    return m_file != nullptr;
}

void FileSink::close() {
    // Reset even when no file is open, so start() is needed again after each open().
    m_mixer = nullptr;
    m_suspended = false;
    if (!m_file) return;
    const std::vector<unsigned char> header = wavHeader(m_format, m_frames);
    std::fseek(m_file, 0, SEEK_SET);
    std::fwrite(header.data(), 1, header.size(), m_file);
    if (std::fclose(m_file) != 0) logWarning("Audio: cannot finish %s", m_path.c_str());
    m_file = nullptr;
}

std::string FileSink::describe() const {
    return m_file ? "file " + m_path : std::string();
}

}  // namespace engine
