// One received packet as bytes with a read position. Reference counted: the connection
// creates it, the message center hands it on, and whoever takes it over releases it.
#pragma once

#include <memory>

#include "engine/base/Ref.h"

namespace TzEngine {

class TzDataTransStream : public engine::Ref {
public:
    // Auto-released copy of the bytes.
    static TzDataTransStream* create(const void* data, int length);
    // A stream over `length` bytes at `data` that stay where they are: they lie inside
    // `owner`, which the stream keeps alive, and are followed by a NUL. The caller owns the
    // one reference (it is not auto-released).
    static TzDataTransStream* createShared(std::shared_ptr<const void> owner, const char* data,
                                           int length);
    // Points the stream at other bytes of the same owner, read from their start. Only for a
    // stream nobody else holds (retainCount() == 1): the connection hands the packets of one
    // read on through one stream while no receiver keeps it.
    void moveTo(const char* data, int length);

    // Copies up to n bytes from the read position into buffer and moves past them.
    // Returns how many were copied (0 at the end or for a null buffer).
    int read(void* buffer, int n);
    // The unread bytes (NUL-terminated for convenience; the NUL is not counted) and their
    // count. The text stays valid as long as the stream.
    const char* getRemainderText(int* length) const;
    int length() const { return m_length; }

private:
    TzDataTransStream(std::shared_ptr<const void> owner, const char* data, int length)
        : m_owner(std::move(owner)), m_data(data), m_length(length) {}
    std::shared_ptr<const void> m_owner;
    const char* m_data;  // the packet, then a NUL
    int m_length = 0;
    int m_position = 0;
};

}  // namespace TzEngine
