// stb_image compiled here, private to this file, for PNG only, with an allocation budget per
// decode: a header can declare a size within the limits and the file still make stb ask for
// far more (a chunk length past the end of the file, a compressed stream that inflates
// without end). JPEG is left out: the decoder of the stb that Debian ships (2.27) reads and
// writes past its Huffman tables on hostile files, and the game's pictures are PNG. The
// encoder comes from the engine's stb library.
//
// Sanitizer builds leave out the checks of stb's arithmetic on hostile data (shifts and sums
// of decoded values, a copy of zero bytes from nowhere): its memory accesses stay checked,
// and they are where a fault would do harm (engine/CMakeLists.txt).
#include "engine/render/StbDecoder.h"

#include <cstdlib>

namespace {

// Bytes the decode on this thread may still allocate (growth counted, frees not).
thread_local size_t t_budget = 0;

void* budgetedRealloc(void* block, size_t oldSize, size_t newSize) {
    const size_t growth = newSize > oldSize ? newSize - oldSize : 0;
    if (growth > t_budget) return nullptr;
    t_budget -= growth;
    return std::realloc(block, newSize);
}

}  // namespace

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STBI_MALLOC(size) budgetedRealloc(nullptr, 0, size)
#define STBI_REALLOC_SIZED(block, oldSize, newSize) budgetedRealloc(block, oldSize, newSize)
#define STBI_FREE(block) std::free(block)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#include <stb_image.h>
#pragma GCC diagnostic pop

namespace engine::stb {

bool pictureSize(const unsigned char* data, size_t size, int& width, int& height) {
    int channels = 0;
    t_budget = 64 * 1024;  // a header is read without allocating; a little room all the same
    const bool known = stbi_info_from_memory(data, int(size), &width, &height, &channels) != 0;
    t_budget = 0;
    return known;
}

unsigned char* decodeRgba(const unsigned char* data, size_t size, size_t budget, int& width,
                          int& height, std::string& why) {
    int channels = 0;
    t_budget = budget;
    unsigned char* pixels = stbi_load_from_memory(data, int(size), &width, &height, &channels, 4);
    t_budget = 0;
    if (!pixels) why = stbi_failure_reason();
    return pixels;
}

}  // namespace engine::stb
