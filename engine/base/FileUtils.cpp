/*
 * Reads and writes whole files through C stdio; both readers share one template that resolves the
 * path against a process-wide root.
 */
#include "engine/base/FileUtils.h"

#include <sys/stat.h>

#include <cstdio>

namespace engine {

namespace {
std::string g_root;

template <typename Buffer>
bool readInto(const std::string& path, Buffer& out) {
    out.clear();
    FILE* file = std::fopen(FileUtils::fullPath(path).c_str(), "rb");
    if (!file) return false;
    char chunk[64 * 1024];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, file)) > 0)
        out.insert(out.end(), chunk, chunk + n);
    // fread returns 0 at the end of the file and on an error alike; only ferror tells them apart,
    // and a partial result is then dropped.
    bool ok = !std::ferror(file);
    std::fclose(file);
    if (!ok) out.clear();
    return ok;
}
}  // namespace

void FileUtils::setRoot(const std::string& dir) {
    // Trailing slashes go ("data//" becomes "data"), but a lone "/" stays, which fullPath handles
    // apart.
    g_root = dir;
    while (g_root.size() > 1 && g_root.back() == '/') g_root.pop_back();
}

const std::string& FileUtils::getRoot() {
    return g_root;
}

std::string FileUtils::fullPath(const std::string& path) {
    if (g_root.empty() || path.empty() || path[0] == '/') return path;
    return g_root == "/" ? "/" + path : g_root + "/" + path;
}

bool FileUtils::readFile(const std::string& path, std::vector<unsigned char>& out) {
    return readInto(path, out);
}

bool FileUtils::readTextFile(const std::string& path, std::string& out) {
    return readInto(path, out);
}

bool FileUtils::writeFile(const std::string& path, const void* data, size_t size) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    bool ok = size == 0 || std::fwrite(data, 1, size, file) == size;
    // fclose flushes buffered bytes and can fail after a good fwrite; it comes first in the
    // expression so that the file is closed either way.
    ok = (std::fclose(file) == 0) && ok;
    return ok;
}

bool FileUtils::fileExists(const std::string& path) {
    struct stat st;
    return ::stat(fullPath(path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace engine
