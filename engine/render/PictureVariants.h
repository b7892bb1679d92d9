// Pictures at several densities. A picture file is 1x art: its size in points is its size
// in pixels. Beside it may sit the same picture drawn for denser screens, named with the
// density before the extension ("logo@2x.png", "logo@3x.png"); each is the same picture in
// points, with 2 or 3 pixels a point. A name that already carries "@2x" or "@3x" names that
// one file, of that density.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

struct PictureFile {
    std::string path;
    float scale = 1;  // pixels per point
};

// The files that may stand for `path`, densest first, the plain file last.
std::vector<PictureFile> pictureVariants(const std::string& path);

// Of the variants that exist, the one for a screen of `contentScale` pixels a point: the
// least dense that is at least as dense as the screen, else the densest there is (art is
// scaled down rather than up). False when none exists. `exists` defaults to
// FileUtils::fileExists.
bool choosePictureFile(const std::string& path, float contentScale, PictureFile& out,
                       const std::function<bool(const std::string&)>& exists = nullptr);

}  // namespace engine
