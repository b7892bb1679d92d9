#include "TzDataTransStream.h"

#include <algorithm>
#include <cstring>

namespace TzEngine {

TzDataTransStream* TzDataTransStream::create(const void* data, int length) {
    auto* stream = new TzDataTransStream();
    length = std::max(length, 0);
    const char* bytes = static_cast<const char*>(data);
    if (bytes) stream->m_bytes.assign(bytes, bytes + length);
    stream->m_bytes.push_back('\0');
    stream->autorelease();
    return stream;
}

int TzDataTransStream::read(void* buffer, int n) {
    if (!buffer || n <= 0) return 0;
    int count = std::min(n, length() - m_position);
    std::memcpy(buffer, m_bytes.data() + m_position, count);
    m_position += count;
    return count;
}

const char* TzDataTransStream::getRemainderText(int* length) const {
    if (length) *length = this->length() - m_position;
    return m_bytes.data() + m_position;
}

}  // namespace TzEngine
