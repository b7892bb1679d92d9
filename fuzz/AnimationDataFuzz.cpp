// Feeds arbitrary bytes to the animation factory as data files. The input up to its first
// NUL byte is the group list "data/ani/1.json"; the rest (or, without a NUL, the same bytes)
// is the sprite sheet "data/ani/s.json", which a fixed group list "data/ani/2.json" names.
// Both groups are asked for a few indices, then the factory forgets everything. Without a
// GL context no frame texture loads, so the run covers parsing and lookups. The seeds in
// fuzz/corpus/animation_data are group lists and sheets of examples/demo/data/ani, with the
// sheet path changed to "data/ani/s.json".
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "core/TzAnimationFactory.h"
#include "core/TzPath.h"
#include "engine/base/Log.h"
#include "engine/base/LogOnce.h"
#include "engine/base/Ref.h"

namespace {

std::string g_folder;

void writeFile(const std::string& relative, const char* bytes, size_t size) {
    std::ofstream(g_folder + "/" + relative, std::ios::binary | std::ios::trunc).write(bytes, size);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::string pattern = (std::filesystem::temp_directory_path() / "tz-ani-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return 1;
    g_folder = pattern;
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(g_folder, ignored);
    });
    std::filesystem::create_directories(g_folder + "/data/ani");
    const char fixedGroup[] =
        R"({"sheet": "data/ani/s.json", "animations": {"1": {"frames": ["a", "b"]}}})";
    writeFile("data/ani/2.json", fixedGroup, sizeof fixedGroup - 1);
    TzEngine::TzPath::setDataPath(g_folder.c_str());
    engine::setLogSink([](engine::LogLevel, const std::string&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const char* bytes = reinterpret_cast<const char*>(data);
    const char* nul = static_cast<const char*>(std::memchr(bytes, 0, size));
    const size_t groupSize = nul ? size_t(nul - bytes) : size;
    writeFile("data/ani/1.json", bytes, groupSize);
    if (nul)
        writeFile("data/ani/s.json", nul + 1, size - groupSize - 1);
    else
        writeFile("data/ani/s.json", bytes, size);

    TzEngine::TzAnimationFactory* factory = TzEngine::TzAnimationFactory::getSingleton();
    for (int index : {0, 1, 2, 9009})
        for (int group : {1, 2}) factory->generateAnimationFormPlist(group, index, index & 1);
    TzEngine::TzAnimationFactory::purgeSingleton();
    engine::forgetLoggedFiles();
    engine::AutoreleasePool::shared().drain();
    return 0;
}
