// Feeds arbitrary bytes to the sound decoders as a file's contents: the format is found from
// the first bytes (WAV, Ogg Vorbis, else MP3), the stream is decoded to its end, rewound and
// read again, and decoded whole into a mixer of another rate and channel count, as an
// effect is. The seeds in fuzz/corpus/sound_decoder are a small file of each format.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/Mixer.h"
#include "engine/audio/SoundDecoder.h"
#include "engine/base/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        engine::setLogLevel(engine::LogLevel::Error);
        return true;
    }();
    (void)quiet;
    const auto bytes = std::make_shared<const std::vector<unsigned char>>(data, data + size);
    std::unique_ptr<engine::SoundDecoder> decoder = engine::SoundDecoder::open(bytes, "fuzz");
    if (!decoder) return 0;
    std::vector<float> samples(512 * decoder->format().channels);
    // A declared length is never trusted, but a small input cannot decode to hours either:
    // the bound keeps each run short.
    for (int chunk = 0; chunk < 2000 && decoder->read(samples.data(), 512) > 0; ++chunk) {
    }
    if (decoder->rewind()) decoder->read(samples.data(), 512);
    decoder = engine::SoundDecoder::open(bytes, "fuzz");
    engine::Mixer mixer(engine::AudioFormat{11025, 2});
    mixer.decodeSound(*decoder, "fuzz");
    return 0;
}
