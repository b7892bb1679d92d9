#include "engine/base/FileUtils.h"

#include <sys/stat.h>

#include <cstdio>

namespace engine {

namespace {
template <typename Buffer>
bool readInto(const std::string& path, Buffer& out) {
    out.clear();
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    char chunk[64 * 1024];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, file)) > 0) out.insert(out.end(), chunk, chunk + n);
    bool ok = !std::ferror(file);
    std::fclose(file);
    if (!ok) out.clear();
    return ok;
}
}  // namespace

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
    ok = (std::fclose(file) == 0) && ok;
    return ok;
}

bool FileUtils::fileExists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace engine
