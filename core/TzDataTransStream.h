// One received packet as bytes with a read position. Reference counted: the connection
// creates it, the message center hands it on, and whoever takes it over releases it.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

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
    // stream nobody else holds (retainCount() == 1): TzPacketBatch hands the packets of one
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

// The packets of one socket read, handed on together. next() gives them in order, each as a
// stream over its bytes where they lie (inside one owner, each followed by a NUL). A stream
// is the batch's: valid until the next call to next() unless the receiver retains it. The
// batch gives nothing more once `epoch` has moved on from the value it was made under (the
// connection that read the packets was stopped or replaced). Main thread only.
class TzPacketBatch {
public:
    struct Packet {
        const char* data;
        int length;
    };

    TzPacketBatch(std::shared_ptr<const void> owner, const std::vector<Packet>& packets,
                  const std::atomic<uint64_t>& epoch, uint64_t wantedEpoch)
        : m_owner(std::move(owner)),
          m_packets(packets),
          m_epoch(epoch),
          m_wantedEpoch(wantedEpoch) {}
    ~TzPacketBatch();
    TzPacketBatch(const TzPacketBatch&) = delete;
    TzPacketBatch& operator=(const TzPacketBatch&) = delete;

    // The next packet, or null when all were handed on or the epoch moved on.
    TzDataTransStream* next();
    // How many packets the read brought, and how many next() has handed on.
    size_t size() const { return m_packets.size(); }
    size_t handedOn() const { return m_next; }

private:
    std::shared_ptr<const void> m_owner;
    const std::vector<Packet>& m_packets;
    const std::atomic<uint64_t>& m_epoch;
    const uint64_t m_wantedEpoch;
    size_t m_next = 0;
    TzDataTransStream* m_stream = nullptr;  // the one reference the batch holds
};

}  // namespace TzEngine
