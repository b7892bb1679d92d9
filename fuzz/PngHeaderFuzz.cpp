// Feeds arbitrary bytes to the image decoder as a picture file. The seeds in
// fuzz/corpus/png_header are small PNGs of each colour type (and a JPEG), so the fuzzer
// mostly varies their headers and chunks: declared sizes far beyond the limits must be
// refused before anything is decoded, whatever the rest says. The limits are lowered to
// 1024 pixels a side and 4 MiB, so no input can decode into more.
#include <cstddef>
#include <cstdint>

#include "engine/base/Log.h"
#include "engine/render/Image.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Image::setLimits({1024, 4u << 20});
    engine::setLogSink([](engine::LogLevel, const std::string&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Image image;
    if (image.initWithData(data, size)) {
        // Every decoded pixel is there to read.
        const engine::Image::Limits limits = engine::Image::limits();
        if (image.width() > limits.maxSide || image.height() > limits.maxSide) __builtin_trap();
        volatile uint8_t last = *image.pixelAt(image.width() - 1, image.height() - 1);
        (void)last;
    }
    return 0;
}
