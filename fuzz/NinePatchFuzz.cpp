// Feeds arbitrary bytes to a nine-patch frame as its description file, over a fixed 12 x 12
// skin, then lays the frame out at sizes taken from the input's last bytes (tiny to far
// beyond any screen) on the null renderer: parsing, the inset checks, the tiled centre's
// bounds and the quad layout all run. Seeds in fuzz/corpus/nine_patch are descriptions like
// "insets 4 4 4 4\ncenter tile\n".
#include <stdlib.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>

#include "core/TzPoint9Atlas.h"
#include "engine/base/Log.h"
#include "engine/base/LogOnce.h"
#include "engine/base/Ref.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"

namespace {

std::string g_folder, g_image, g_description;
std::unique_ptr<engine::Renderer> g_renderer;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "tz-9patch-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return 1;
    g_folder = pattern;
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(g_folder, ignored);
    });
    g_image = g_folder + "/skin.png";
    g_description = g_folder + "/skin.txt";
    engine::Image skin(12, 12);
    for (int i = 0; i < 12 * 12 * 4; ++i) skin.pixels()[i] = uint8_t(i * 37);
    if (!skin.savePng(g_image)) return 1;
    g_renderer = engine::Renderer::createNull();
    engine::Renderer::setCurrent(g_renderer.get());
    engine::setLogSink([](engine::LogLevel, const std::string&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::ofstream(g_description, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), std::streamsize(size));
    TzEngine::TzPoint9Atlas atlas;
    if (atlas.initWithFile(g_image.c_str(), g_description.c_str())) {
        // Sides from 2^-8 to 2^40 pixels, and the input's own floats when it ends in one.
        for (size_t at = 0; at < 4 && at < size; ++at) {
            const float side = std::ldexp(1.0f + data[size - 1 - at] / 256.0f, data[at] % 48 - 8);
            atlas.setRect(engine::Rect(0, side, side * 0.75f, side));
            atlas.draw();
        }
        if (size >= 8) {
            float w, h;
            std::memcpy(&w, data + size - 8, 4);
            std::memcpy(&h, data + size - 4, 4);
            atlas.setRect(engine::Rect(0, h, w, h));
            atlas.draw();
        }
    }
    engine::TextureCache::shared().removeTextureForKey(g_image);
    engine::forgetLoggedFiles();
    engine::AutoreleasePool::shared().drain();
    return 0;
}
