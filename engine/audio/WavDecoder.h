// The WAV reader: RIFF/WAVE files with PCM integer samples of 8, 16, 24 or 32 bits or IEEE
// float samples of 32 bits (plain or WAVE_FORMAT_EXTENSIBLE). Chunks other than "fmt " and
// "data" are skipped; a data chunk that declares more than the file holds plays what the
// file holds. Compressed WAV (ADPCM, mu-law, ...) is refused.
#pragma once

#include "engine/audio/SoundDecoder.h"

namespace engine {

// True when the data starts as a RIFF/WAVE file does.
bool looksLikeWav(const std::vector<unsigned char>& bytes);
// Null (logged once under `name`) when the file is not a WAV file this reads.
std::unique_ptr<SoundDecoder> openWav(SoundData data, const std::string& name);

}  // namespace engine
