// Ogg Vorbis through libvorbisfile, read from memory. Chained streams whose later links
// change the rate or the channel count end at the change (logged).
#pragma once

#include "engine/audio/SoundDecoder.h"

namespace engine {

// True when the data starts with an Ogg page.
bool looksLikeOgg(const std::vector<unsigned char>& bytes);
// Null (logged once under `name`) when libvorbisfile cannot open the data.
std::unique_ptr<SoundDecoder> openVorbis(SoundData data, const std::string& name);

}  // namespace engine
