/*
 * Reads a sound file into shared memory and picks the decoder for it from its first bytes.
 * loadSoundFile() supplies the bytes and SoundDecoder::open() passes them to one of three openers.
 * MemoryReader gives such bytes a file-like read and seek.
 */
#include "engine/audio/SoundDecoder.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <system_error>
#include <filesystem>

#include "engine/audio/WavDecoder.h"
#include "engine/audio/mpg123/Mp3Decoder.h"
#include "engine/audio/vorbis/VorbisDecoder.h"
#include "engine/base/FileUtils.h"
#include "engine/base/LogOnce.h"

namespace engine {

SoundData loadSoundFile(const std::string& path) {
    std::error_code error;
    // Measured first, so an oversized file is refused before any of it is read.
    const uintmax_t size = std::filesystem::file_size(FileUtils::fullPath(path), error);
    ENGINE_FAIL_COND_V_ONCE(error, nullptr, path, "Audio: cannot read %s: %s", path.c_str(),
                            error.message().c_str());
    ENGINE_FAIL_COND_V_ONCE(size > kMaxSoundFileBytes, nullptr, path,
                            "Audio: %s is larger than %zu MiB, not read", path.c_str(),
                            kMaxSoundFileBytes >> 20);
    auto bytes = std::make_shared<std::vector<unsigned char>>();
    // The file may have grown since it was measured.
    ENGINE_FAIL_COND_V_ONCE(
        !FileUtils::readFile(path, *bytes) || bytes->size() > kMaxSoundFileBytes, nullptr, path,
        "Audio: cannot read %s", path.c_str());
    return bytes;
}

std::unique_ptr<SoundDecoder> SoundDecoder::open(SoundData data, const std::string& name) {
    // Null is what loadSoundFile() returns after logging its failure, so nothing more is logged
    // here.
    if (!data) return nullptr;
    if (looksLikeWav(*data)) return openWav(std::move(data), name);
    if (looksLikeOgg(*data)) return openVorbis(std::move(data), name);
    // MP3 is the fallback: data recognised as neither WAV nor Ogg ends up here, so openMp3() has
    // to refuse what is no sound at all.
    return openMp3(std::move(data), name);
}

size_t MemoryReader::read(void* out, size_t bytes) {
    // m_position never passes the size, as seek() refuses such moves, so the subtraction cannot
    // wrap.
    const size_t count = std::min(bytes, m_data->size() - m_position);
    if (count == 0) return 0;  // an empty file has no data pointer to copy from
    std::memcpy(out, m_data->data() + m_position, count);
    m_position += count;
    return count;
}

int64_t MemoryReader::seek(int64_t offset, int whence) {
    const auto size = static_cast<int64_t>(m_data->size());
    int64_t base = 0;
    if (whence == SEEK_CUR) base = tell();
    if (whence == SEEK_END) base = size;
    // Compared without adding offset to base, which a huge offset could overflow. With 100 bytes
    // and the position at 40, SEEK_CUR accepts -40 to 60; 60 lands on the end, where read() gives
    // 0.
    if (offset < -base || offset > size - base) return -1;
    m_position = static_cast<size_t>(base + offset);
    return tell();
}

void SoundDecoder::logBrokenData(const char* what) const {
    logOncePerFile(m_name, "Audio: %s: %s; playing what came before", m_name.c_str(), what);
}

}  // namespace engine
