// The picture decoder under engine::Image: stb_image for PNG, compiled privately
// (engine/render/StbDecoder.cpp) so that it can be bounded. Any thread.
#pragma once

#include <cstddef>
#include <string>

namespace engine::stb {

// The picture's size from its header alone; false when the header is not one.
bool pictureSize(const unsigned char* data, size_t size, int& width, int& height);

// RGBA pixels (free them with std::free), or null with the reason in `why`. The decode may
// allocate `budget` bytes in all: past it an allocation fails, and so does the decode.
unsigned char* decodeRgba(const unsigned char* data, size_t size, size_t budget, int& width,
                          int& height, std::string& why);

}  // namespace engine::stb
