// Frame codec of the server connection, free of sockets and threads.
//
// Both directions use one framing: a 4-byte big-endian length L, then L bytes.
//   outgoing: L = 4 + text length; message id (4 bytes, big-endian), then the text.
//   incoming: message id (4), error code (4), body; the decoder hands on the L bytes
//             whole and leaves their reading to the message dispatcher.
// An incoming length above the decoder's limit (kMaxFrameLength unless given) is a
// protocol error: the decoder fails before allocating anything for that frame.
//
// Header-only: the connection thread of the core services and the message writer of the
// network layer both use it, and the reference server uses it without linking the client.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/base/Config.h"

namespace TzEngine {

class PacketCodec {
public:
    static constexpr size_t kHeaderSize = 4;
    // Largest incoming frame body, in bytes.
    static constexpr uint32_t kMaxFrameLength = ENGINE_MAX_PACKET_BYTES;

    // Writes the outgoing packet for msgId and `length` bytes of text into out: the length
    // field, the message id and the text, 8 + length bytes in all. Bytes of out past the
    // packet are left as they are. Returns the packet size, or 0 (nothing written) for a
    // null out, a negative length, null text with a positive length, or a packet that does
    // not fit in capacity.
    static size_t encode(int32_t msgId, const char* text, int length, uint8_t* out,
                         size_t capacity);

    static void writeBigEndian32(uint32_t value, uint8_t* out);
    static uint32_t readBigEndian32(const uint8_t* in);
};

// Incremental decoder of incoming frames: feed it the bytes as reads deliver them, split
// anywhere; it hands on each complete frame body in order.
class PacketDecoder {
public:
    explicit PacketDecoder(uint32_t maxFrameLength = PacketCodec::kMaxFrameLength);

    // Decodes `size` bytes, calling onFrame(const uint8_t* body, size_t size) for every frame
    // they complete, with its L bytes (a zero-length frame gives size 0). A frame that lies
    // whole inside `data` is handed on where it lies; one begun in an earlier feed comes from
    // the decoder's own buffer, valid only during the call. Once feed has returned, the
    // decoder holds a copy of every byte it still needs: the caller may overwrite `data`.
    // Returns false on a protocol error (a length above the limit): the frames completed
    // before it have been handed on, the rest of the input is dropped, and the decoder stays
    // failed (every later feed returns false at once) until reset(). A null data with size 0
    // is an empty feed. A template, not a std::function: it is called for every packet.
    template <typename OnFrame>
    bool feed(const uint8_t* data, size_t size, OnFrame&& onFrame);

    bool hasFailed() const { return m_failed; }
    // Bytes of an unfinished frame held (its header included).
    size_t pendingBytes() const {
        return m_inBody ? PacketCodec::kHeaderSize + m_body.size() : m_headerFill;
    }
    // Forgets any unfinished frame and a failure; the next byte starts a header.
    void reset();

private:
    uint32_t m_maxFrameLength;
    uint8_t m_header[PacketCodec::kHeaderSize] = {};
    size_t m_headerFill = 0;
    bool m_inBody = false;
    uint32_t m_bodyLength = 0;
    std::vector<uint8_t> m_body;  // the unfinished body, filled as its bytes arrive
    bool m_failed = false;
};

inline void PacketCodec::writeBigEndian32(uint32_t value, uint8_t* out) {
    out[0] = static_cast<uint8_t>(value >> 24);
    out[1] = static_cast<uint8_t>(value >> 16);
    out[2] = static_cast<uint8_t>(value >> 8);
    out[3] = static_cast<uint8_t>(value);
}

inline uint32_t PacketCodec::readBigEndian32(const uint8_t* in) {
    return (uint32_t(in[0]) << 24) | (uint32_t(in[1]) << 16) | (uint32_t(in[2]) << 8) |
           uint32_t(in[3]);
}

inline size_t PacketCodec::encode(int32_t msgId, const char* text, int length, uint8_t* out,
                                  size_t capacity) {
    if (!out || length < 0 || (!text && length > 0)) return 0;
    const size_t total = 2 * kHeaderSize + static_cast<size_t>(length);
    if (total > capacity || total - kHeaderSize > UINT32_MAX) return 0;
    writeBigEndian32(static_cast<uint32_t>(total - kHeaderSize), out);
    writeBigEndian32(static_cast<uint32_t>(msgId), out + kHeaderSize);
    if (length > 0) std::memcpy(out + 2 * kHeaderSize, text, static_cast<size_t>(length));
    return total;
}

inline PacketDecoder::PacketDecoder(uint32_t maxFrameLength) : m_maxFrameLength(maxFrameLength) {}

inline void PacketDecoder::reset() {
    m_headerFill = 0;
    m_inBody = false;
    m_bodyLength = 0;
    m_body.clear();
    m_body.shrink_to_fit();
    m_failed = false;
}

template <typename OnFrame>
bool PacketDecoder::feed(const uint8_t* data, size_t size, OnFrame&& onFrame) {
    if (m_failed) return false;
    if (!data) size = 0;
    size_t pos = 0;
    while (pos < size || (m_inBody && m_bodyLength == 0)) {
        if (!m_inBody) {
            size_t take = std::min(PacketCodec::kHeaderSize - m_headerFill, size - pos);
            std::memcpy(m_header + m_headerFill, data + pos, take);
            m_headerFill += take;
            pos += take;
            if (m_headerFill < PacketCodec::kHeaderSize) break;
            m_headerFill = 0;
            m_bodyLength = PacketCodec::readBigEndian32(m_header);
            if (m_bodyLength > m_maxFrameLength) {
                m_failed = true;
                return false;
            }
            m_inBody = true;
            continue;
        }
        const size_t have = m_body.size();
        const size_t need = m_bodyLength - have;
        // A frame that lies whole inside this read goes out without a copy.
        if (have == 0 && size - pos >= need) {
            m_inBody = false;
            onFrame(data + pos, need);
            pos += need;
            continue;
        }
        // The length is checked against the limit: room for the whole body at once.
        if (have == 0) m_body.reserve(m_bodyLength);
        size_t take = std::min(need, size - pos);
        m_body.insert(m_body.end(), data + pos, data + pos + take);
        pos += take;
        if (m_body.size() < m_bodyLength) break;
        m_inBody = false;
        std::vector<uint8_t> body;
        body.swap(m_body);
        onFrame(body.data(), body.size());
    }
    return true;
}

}  // namespace TzEngine
