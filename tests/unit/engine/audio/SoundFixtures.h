// Sound files made in the tests: 16-bit PCM WAV data from given samples, and the samples of
// a WAV file the file sink wrote.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/FileUtils.h"

namespace testing_support {

// A 16-bit PCM WAV file holding `samples` (interleaved).
inline std::vector<unsigned char> wavBytes(int rate, int channels,
                                           const std::vector<int16_t>& samples) {
    std::vector<unsigned char> bytes;
    auto put = [&bytes](uint32_t value, int size) {
        for (int i = 0; i < size; ++i) bytes.push_back((value >> (8 * i)) & 0xFF);
    };
    auto tag = [&bytes](const char* text) { bytes.insert(bytes.end(), text, text + 4); };
    const auto dataBytes = static_cast<uint32_t>(samples.size() * 2);
    tag("RIFF");
    put(36 + dataBytes, 4);
    tag("WAVE");
    tag("fmt ");
    put(16, 4);
    put(1, 2);
    put(channels, 2);
    put(rate, 4);
    put(rate * 2 * channels, 4);
    put(2 * channels, 2);
    put(16, 2);
    tag("data");
    put(dataBytes, 4);
    for (int16_t sample : samples) put(static_cast<uint16_t>(sample), 2);
    return bytes;
}

inline bool writeWav(const std::string& path, int rate, int channels,
                     const std::vector<int16_t>& samples) {
    const std::vector<unsigned char> bytes = wavBytes(rate, channels, samples);
    return engine::FileUtils::writeFile(path, bytes.data(), bytes.size());
}

// The samples of a 16-bit WAV file with the 44-byte header the file sink writes; empty
// when the file cannot be read.
inline std::vector<int16_t> readSinkSamples(const std::string& path) {
    std::vector<unsigned char> bytes;
    std::vector<int16_t> samples;
    if (!engine::FileUtils::readFile(path, bytes) || bytes.size() < 44) return samples;
    for (size_t i = 44; i + 1 < bytes.size(); i += 2) {
        samples.push_back(static_cast<int16_t>(bytes[i] | (bytes[i + 1] << 8)));
    }
    return samples;
}

}  // namespace testing_support
