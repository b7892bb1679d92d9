#include "engine/render/PictureVariants.h"

#include "engine/base/FileUtils.h"

namespace engine {

namespace {
constexpr int kDensities[] = {3, 2};

// Where the density suffix goes: before the extension of the file name, or at its end.
size_t suffixAt(const std::string& path) {
    const size_t slash = path.rfind('/');
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const size_t dot = path.rfind('.');
    return dot == std::string::npos || dot <= nameStart ? path.size() : dot;
}
}  // namespace

std::vector<PictureFile> pictureVariants(const std::string& path) {
    const size_t at = suffixAt(path);
    for (int density : kDensities) {
        const std::string suffix = "@" + std::to_string(density) + "x";
        if (at >= suffix.size() && path.compare(at - suffix.size(), suffix.size(), suffix) == 0)
            return {PictureFile{path, float(density)}};
    }
    std::vector<PictureFile> variants;
    for (int density : kDensities) {
        variants.push_back(
            PictureFile{path.substr(0, at) + "@" + std::to_string(density) + "x" + path.substr(at),
                        float(density)});
    }
    variants.push_back(PictureFile{path, 1});
    return variants;
}

bool choosePictureFile(const std::string& path, float contentScale, PictureFile& out,
                       const std::function<bool(const std::string&)>& exists) {
    const PictureFile* best = nullptr;
    const std::vector<PictureFile> variants = pictureVariants(path);
    for (const PictureFile& file : variants) {
        if (!(exists ? exists(file.path) : FileUtils::fileExists(file.path))) continue;
        // Densest first: the first found is the densest; each later one that still covers
        // the screen is a better fit.
        if (!best || file.scale >= contentScale) best = &file;
    }
    if (!best) return false;
    out = *best;
    return true;
}

}  // namespace engine
