// One received packet as bytes with a read position. Reference counted: the connection
// creates it, the message center hands it on, and whoever takes it over releases it.
#pragma once

#include <vector>

#include "engine/base/Ref.h"

namespace TzEngine {

class TzDataTransStream : public engine::Ref {
public:
    // Auto-released copy of the bytes.
    static TzDataTransStream* create(const void* data, int length);

    // Copies up to n bytes from the read position into buffer and moves past them.
    // Returns how many were copied (0 at the end or for a null buffer).
    int read(void* buffer, int n);
    // The unread bytes (NUL-terminated for convenience; the NUL is not counted) and their
    // count. The text stays valid as long as the stream.
    const char* getRemainderText(int* length) const;
    int length() const { return static_cast<int>(m_bytes.size()) - 1; }

private:
    TzDataTransStream() = default;
    std::vector<char> m_bytes;  // the packet plus a NUL
    int m_position = 0;
};

}  // namespace TzEngine
