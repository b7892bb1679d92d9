/*
 * Parses WAV data in memory and converts its samples to floats as they are read. openWav() walks
 * the chunks, remembers the format, and at the data chunk checks everything before building a
 * WavDecoder. The decoder itself checks no bounds in the file: it relies on openWav() for an
 * offset and frame count that lie inside the bytes.
 */
#include "engine/audio/WavDecoder.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "engine/base/LogOnce.h"

namespace engine {
namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;

// Built byte by byte, lowest first, so neither the alignment of p nor the machine's byte order
// matters. The top byte is made unsigned before the shift, since 128 or more shifted by 24 would
// not fit an int.
uint32_t readU32(const unsigned char* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
uint16_t readU16(const unsigned char* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

enum class SampleType { Unsigned8, Signed16, Signed24, Signed32, Float32 };

class WavDecoder final : public SoundDecoder {
public:
    WavDecoder(SoundData data, const std::string& name, AudioFormat format, SampleType type,
               size_t frameBytes, size_t offset, size_t frames)
        : SoundDecoder(format, name),
          m_data(std::move(data)),
          m_type(type),
          m_offset(offset),
          m_frames(frames),
          m_frameBytes(frameBytes) {}

    size_t read(float* out, size_t frames) override {
        const size_t count = std::min(frames, m_frames - m_position);
        // With data at byte 44, 4-byte frames and position 10, reading goes on at byte 84.
        const unsigned char* p = m_data->data() + m_offset + m_position * m_frameBytes;
        const size_t samples = count * format().channels;
        for (size_t i = 0; i < samples; ++i) out[i] = sample(p, i);
        m_position += count;
        return count;
    }

    bool rewind() override {
        m_position = 0;
        return true;
    }

private:
    float sample(const unsigned char* p, size_t i) const {
        switch (m_type) {
            case SampleType::Unsigned8:
                // 8-bit samples are unsigned with silence at 128: 0 gives -1, 128 gives 0 and 255
                // gives about 0.992.
                return (p[i] - 128) / 128.0f;
            case SampleType::Signed16:
                return static_cast<int16_t>(readU16(p + 2 * i)) / 32768.0f;
            case SampleType::Signed24: {
                const unsigned char* s = p + 3 * i;
                // The three bytes go into the top of a 32-bit value, so the sample's sign bit
                // becomes the integer's. Bytes 00 00 40 give 0x40000000, which is 0.5; 00 00 80
                // gives -1.
                const int32_t value = static_cast<int32_t>((s[0] << 8) | (s[1] << 16) |
                                                           (static_cast<uint32_t>(s[2]) << 24));
                return static_cast<float>(value / 2147483648.0);
            }
            case SampleType::Signed32:
                // Divided as a double, which holds every 32-bit integer exactly, so rounding to
                // float happens once.
                return static_cast<float>(static_cast<int32_t>(readU32(p + 4 * i)) / 2147483648.0);
            case SampleType::Float32: {
                const uint32_t bits = readU32(p + 4 * i);
                float value;
                std::memcpy(&value, &bits, sizeof value);
                // NaN and infinities in a hostile file would poison the whole mix.
                if (value != value) return 0.0f;
                // Float files may hold values beyond full scale; clamping keeps the -1..1 range
                // that decoders promise.
                return std::clamp(value, -1.0f, 1.0f);
            }
        }
        return 0.0f;
    }

    SoundData m_data;
    SampleType m_type;
    size_t m_offset;
    size_t m_frames;
    size_t m_frameBytes;
    size_t m_position = 0;
};

// Looks up the pair of tag and bit depth; a pair not in the table returns false and leaves `type`
// unset.
bool sampleType(uint16_t tag, uint16_t bits, SampleType& type) {
    struct Known {
        uint16_t tag, bits;
        SampleType type;
    };
    static const Known known[] = {{kFormatPcm, 8, SampleType::Unsigned8},
                                  {kFormatPcm, 16, SampleType::Signed16},
                                  {kFormatPcm, 24, SampleType::Signed24},
                                  {kFormatPcm, 32, SampleType::Signed32},
                                  {kFormatFloat, 32, SampleType::Float32}};
    for (const Known& entry : known) {
        if (entry.tag == tag && entry.bits == bits) {
            type = entry.type;
            return true;
        }
    }
    return false;
}

}  // namespace

// Twelve bytes cover both marks and the size field between them, which is not compared with the
// real length.
bool looksLikeWav(const std::vector<unsigned char>& bytes) {
    return bytes.size() >= 12 && std::memcmp(bytes.data(), "RIFF", 4) == 0 &&
           std::memcmp(bytes.data() + 8, "WAVE", 4) == 0;
}

// Returns at the first data chunk, so a format chunk must come before it; chunks of other kinds
// are skipped. If several format chunks precede the data, the last one counts.
std::unique_ptr<SoundDecoder> openWav(SoundData data, const std::string& name) {
    const std::vector<unsigned char>& bytes = *data;
    ENGINE_FAIL_COND_V_ONCE(!looksLikeWav(bytes), nullptr, name, "Audio: %s is not a WAV file",
                            name.c_str());
    bool haveFormat = false;
    uint16_t tag = 0, channels = 0, bits = 0, blockAlign = 0;
    uint32_t rate = 0;
    size_t at = 12;
    // Chunk sizes are compared with what is left, never added to an offset unchecked.
    while (bytes.size() - at >= 8) {
        const unsigned char* chunk = bytes.data() + at;
        const size_t left = bytes.size() - at - 8;
        const size_t size = readU32(chunk + 4);
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            // The fields read below end 16 bytes into the chunk's body, so a shorter or cut-off
            // chunk is refused before they are touched.
            ENGINE_FAIL_COND_V_ONCE(size < 16 || size > left, nullptr, name,
                                    "Audio: %s: broken WAV format chunk", name.c_str());
            tag = readU16(chunk + 8);
            channels = readU16(chunk + 10);
            rate = readU32(chunk + 12);
            blockAlign = readU16(chunk + 20);
            bits = readU16(chunk + 22);
            // An extensible header keeps the real encoding 24 bytes into its body, which is chunk
            // + 32 after the 8-byte chunk header. If the body is under 40 bytes the tag stays as
            // it is, and sampleType() refuses it later.
            if (tag == kFormatExtensible && size >= 40) tag = readU16(chunk + 32);
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            ENGINE_FAIL_COND_V_ONCE(!haveFormat, nullptr, name,
                                    "Audio: %s: WAV data before its format", name.c_str());
            SampleType type;
            ENGINE_FAIL_COND_V_ONCE(!sampleType(tag, bits, type), nullptr, name,
                                    "Audio: %s: WAV encoding %u with %u bits is not supported",
                                    name.c_str(), tag, bits);
            ENGINE_FAIL_COND_V_ONCE(!isPlayableFormat(rate, channels), nullptr, name,
                                    "Audio: %s: WAV of %u Hz, %u channels is not playable",
                                    name.c_str(), rate, channels);
            // For 16-bit stereo this is 16 / 8 * 2 = 4. The checks above leave at least 8 bits and
            // one channel, so the division below is never by zero.
            const size_t frameBytes = bits / 8 * channels;
            ENGINE_FAIL_COND_V_ONCE(blockAlign != frameBytes, nullptr, name,
                                    "Audio: %s: WAV block size %u does not match its samples",
                                    name.c_str(), blockAlign);
            if (size > left) {
                logOncePerFile(name, "Audio: %s: WAV data cut short (%zu of %zu bytes)",
                               name.c_str(), left, size);
            }
            // Limited to the bytes present, and an incomplete last frame is dropped: 1003 bytes of
            // 4-byte frames give 250.
            const size_t frames = std::min(size, left) / frameBytes;
            return std::make_unique<WavDecoder>(std::move(data), name,
                                                AudioFormat{static_cast<int>(rate), channels}, type,
                                                frameBytes, at + 8, frames);
        }
        // No chunk can follow one that reaches the end. Stopping here also keeps `at` within the
        // file, so the subtraction in the loop condition cannot wrap.
        if (size >= left) break;
        // A 5-byte chunk at 12 puts the next one at 12 + 8 + 5 + 1 = 26.
        at += 8 + size + (size & 1);  // chunks are padded to even sizes
    }
    logOncePerFile(name, "Audio: %s: WAV file without sound data", name.c_str());
    return nullptr;
}

}  // namespace engine
