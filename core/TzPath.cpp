/*
 * Finds resource files for a relative path by searching the update folder first and the data
 * folder second, so a downloaded file hides the one it replaces. The folders live in a singleton
 * that the static setters fill and that is created on first use. A lookup cleans the path with
 * cleanRelativePath, joins it to each root in turn and returns the first match as a pointer into
 * text the singleton keeps.
 */
#include "core/TzPath.h"

#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "engine/render/PictureVariants.h"

namespace TzEngine {
namespace {

std::unique_ptr<TzPath> s_path;

// A lone slash survives, so the root folder does not turn into an empty path: "/data//" gives
// "/data" and "//" gives "/".
std::string withoutTrailingSlashes(std::string dir) {
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    return dir;
}

// Empty when neither variable holds an absolute path; lookUp then skips the update folder.
std::string defaultUncompressPath() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // The XDG rules ignore a relative XDG_DATA_HOME.
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/tzgame/update/";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return std::string(home) + "/.local/share/tzgame/update/";
    return std::string();
}

// stat follows symbolic links, so a link to a file counts and a folder does not. Also serves as
// the test that choosePictureFile applies to its candidates.
bool isRegularFile(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

TzPath::TzPath() : m_uncompressPath(defaultUncompressPath()) {}

TzPath* TzPath::getSingleton() {
    if (!s_path) s_path.reset(new TzPath());
    return s_path.get();
}

void TzPath::purgeSingleton() {
    s_path.reset();
}

void TzPath::setDataPath(const char* dir) {
    // Kept without a trailing slash, unlike the update and save folders; joinRoot accepts both
    // forms.
    getSingleton()->m_dataPath = (dir && dir[0]) ? withoutTrailingSlashes(dir) : std::string();
}

const char* TzPath::getDataPath() {
    return getSingleton()->m_dataPath.c_str();
}

void TzPath::setUncompressPath(const char* dir) {
    TzPath* self = getSingleton();
    if (!dir || !dir[0]) {
        self->m_uncompressPath.clear();
        return;
    }
    self->m_uncompressPath = withoutTrailingSlashes(dir);
    // The root folder already ends in a slash, and adding one would give "//".
    if (self->m_uncompressPath != "/") self->m_uncompressPath += '/';
}

const char* TzPath::getUncompressPath() {
    return getSingleton()->m_uncompressPath.c_str();
}

void TzPath::setFullName(bool fullName) {
    getSingleton()->m_bFullName = fullName;
}

bool TzPath::getFullName() {
    return getSingleton()->m_bFullName;
}

void TzPath::setSavePath(const char* dir) {
    TzPath* self = getSingleton();
    self->m_savePath = dir && dir[0] ? withoutTrailingSlashes(dir) : std::string();
    if (!self->m_savePath.empty() && self->m_savePath != "/") self->m_savePath += '/';
}

std::string TzPath::getSavePath() {
    const TzPath* self = getSingleton();
    if (!self->m_savePath.empty()) return self->m_savePath;
    if (self->m_uncompressPath.empty()) return std::string();
    // The slash must go first, since the parent of "/g/update/" would be "/g/update" itself. With
    // it gone, the result is "/g/save/". A bare name such as "update" has no parent and the root
    // folder is its own, so both give an empty text.
    const std::filesystem::path update = withoutTrailingSlashes(self->m_uncompressPath);
    if (!update.has_parent_path() || update.parent_path() == update) return std::string();
    return (update.parent_path() / "save").string() + "/";
}

std::string TzPath::describeRoots() {
    const TzPath* self = getSingleton();
    std::string roots;
    if (!self->m_uncompressPath.empty()) roots = "update folder " + self->m_uncompressPath;
    if (!self->m_dataPath.empty()) {
        if (!roots.empty()) roots += ", ";
        roots += "data folder " + self->m_dataPath;
    }
    return roots.empty() ? "no folder" : roots;
}

// Resolves "." and ".." by text alone and refuses a path that would climb above the root. With dir
// "ui", "../img/a.png" becomes "img/a.png", while "../../a.png" fails because no part is left to
// remove. On failure out is empty.
bool TzPath::cleanRelativePath(const std::string& dir, const std::string& relativePath,
                               std::string& out) {
    out.clear();
    std::string joined = dir.empty() ? relativePath : dir + "/" + relativePath;
    if (relativePath.empty() || joined.empty() || joined[0] == '/') return false;
    // The system calls stop at a NUL, so the file they opened would not be the path checked here.
    if (joined.find('\0') != std::string::npos) return false;

    std::vector<std::string> parts;
    size_t begin = 0;
    while (begin <= joined.size()) {
        size_t end = joined.find('/', begin);
        if (end == std::string::npos) end = joined.size();
        std::string part = joined.substr(begin, end - begin);
        if (part == "..") {
            if (parts.empty()) return false;
            parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(std::move(part));
        }
        begin = end + 1;
    }
    // A path such as "a/.." names the root folder itself, not a file in it.
    if (parts.empty()) return false;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i) out += '/';
        out += parts[i];
    }
    return true;
}

std::string TzPath::joinRoot(const std::string& root, const std::string& cleaned) const {
    std::string path = root;
    if (path.empty() || path.back() != '/') path += '/';
    path += cleaned;
    // Makes a path under a relative root absolute from the current working directory; if that
    // fails, the relative path is kept.
    if (m_bFullName && path[0] != '/') {
        std::error_code error;
        std::filesystem::path absolute = std::filesystem::absolute(path, error);
        if (!error) path = absolute.lexically_normal().string();
    }
    return path;
}

const char* TzPath::lookUp(const char* dir, const std::string& relativePath) {
    std::string cleaned;
    if (!cleanRelativePath(dir ? dir : "", relativePath, cleaned)) return nullptr;
    for (const std::string* root : {&m_uncompressPath, &m_dataPath}) {
        if (root->empty()) continue;
        std::string path = joinRoot(*root, cleaned);
        // A picture may be there only as its denser variants ("logo@2x.png"); the texture
        // cache, given the plain name, loads one of them.
        engine::PictureFile variant;
        if (isRegularFile(path) || engine::choosePictureFile(path, 1, variant, isRegularFile))
            return m_returned.insert(std::move(path)).first->c_str();
    }
    return nullptr;
}

const char* TzPath::getResourceFile(const char* dir, const char* relativePath) {
    if (!relativePath) return nullptr;
    return getSingleton()->lookUp(dir, relativePath);
}

const char* TzPath::getResourceFile(const char* dir, const TzString& relativePath) {
    return getSingleton()->lookUp(dir, relativePath.str());
}

// The caller owns this copy, which does not depend on the text kept in m_returned; null when
// nothing was found.
std::unique_ptr<TzString> TzPath::getResourceFileR(const char* dir, const char* relativePath) {
    const char* found = getResourceFile(dir, relativePath);
    if (!found) return nullptr;
    return std::make_unique<TzString>(found);
}

}  // namespace TzEngine
