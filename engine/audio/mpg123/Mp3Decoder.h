// MPEG audio (MP3, and layers I and II) through libmpg123, read from memory, decoded to
// float. The stream keeps the rate and channel count of its first frame; a later frame
// that changes them ends it (logged). libmpg123's own messages are turned off.
#pragma once

#include "engine/audio/SoundDecoder.h"

namespace engine {

// Null (logged once under `name`) when libmpg123 finds no MPEG audio frame in the data.
std::unique_ptr<SoundDecoder> openMp3(SoundData data, const std::string& name);

}  // namespace engine
