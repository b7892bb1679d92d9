/*
 * Reads bytes through a moving position, over a private copy or in place inside a shared buffer,
 * while a batch lends its packets out in order through one stream it reuses until a receiver
 * retains it.
 */
#include "core/TzDataTransStream.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace TzEngine {

TzDataTransStream* TzDataTransStream::create(const void* data, int length) {
    length = data ? std::max(length, 0) : 0;
    // The extra zero byte ends the text with a NUL, even at length 0.
    auto copy = std::make_shared<std::vector<char>>(static_cast<size_t>(length) + 1, '\0');
    if (length > 0) std::memcpy(copy->data(), data, static_cast<size_t>(length));
    auto* stream = createShared(copy, copy->data(), length);
    stream->autorelease();
    return stream;
}

TzDataTransStream* TzDataTransStream::createShared(std::shared_ptr<const void> owner,
                                                   const char* data, int length) {
    return new TzDataTransStream(std::move(owner), data, std::max(length, 0));
}

void TzDataTransStream::moveTo(const char* data, int length) {
    m_data = data;
    m_length = std::max(length, 0);
    m_position = 0;
}

int TzDataTransStream::read(void* buffer, int n) {
    if (!buffer || n <= 0) return 0;
    // With length 10 and position 8, asking for 5 copies 2, and the next call copies 0.
    int count = std::min(n, m_length - m_position);
    std::memcpy(buffer, m_data + m_position, static_cast<size_t>(count));
    m_position += count;
    return count;
}

const char* TzDataTransStream::getRemainderText(int* length) const {
    if (length) *length = m_length - m_position;
    return m_data + m_position;
}

TzPacketBatch::~TzPacketBatch() {
    if (m_stream) m_stream->release();
}

TzDataTransStream* TzPacketBatch::next() {
    // The epoch is checked on each call because handling the previous packet may have stopped the
    // connection.
    if (m_next == m_packets.size() || m_epoch.load() != m_wantedEpoch) return nullptr;
    const Packet& packet = m_packets[m_next++];
    // One stream serves packet after packet until a receiver keeps it.
    if (m_stream && m_stream->retainCount() == 1) {
        m_stream->moveTo(packet.data, packet.length);
    } else {
        // The receiver's retained stream keeps its own bytes and position; only the batch's
        // reference goes.
        if (m_stream) m_stream->release();
        m_stream = TzDataTransStream::createShared(m_owner, packet.data, packet.length);
    }
    return m_stream;
}

}  // namespace TzEngine
