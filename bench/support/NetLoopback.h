// What the network benchmarks share: blocking loopback sockets with TCP_NODELAY, the frame
// layout of the server connection, and a main loop that sleeps until work arrives.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/MainQueue.h"
#include "engine/scene/Director.h"
#include "core/PacketCodec.h"

namespace bench {

using Bytes = std::vector<uint8_t>;

inline void noDelay(int fd) {
    int on = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
}

inline bool sendAll(int fd, const uint8_t* data, size_t size) {
    while (size > 0) {
        ssize_t sent = ::send(fd, data, size, MSG_NOSIGNAL);
        if (sent <= 0) return false;
        data += sent;
        size -= static_cast<size_t>(sent);
    }
    return true;
}

inline bool recvAll(int fd, uint8_t* data, size_t size) {
    while (size > 0) {
        ssize_t got = ::recv(fd, data, size, 0);
        if (got <= 0) return false;
        data += got;
        size -= static_cast<size_t>(got);
    }
    return true;
}

// Reads one frame (length field, then its bytes) into body.
inline bool recvFrame(int fd, Bytes& body) {
    uint8_t head[4];
    if (!recvAll(fd, head, 4)) return false;
    body.resize(TzEngine::PacketCodec::readBigEndian32(head));
    return recvAll(fd, body.data(), body.size());
}

// A frame as the server sends it: length, message id, error code 0, body.
inline Bytes serverFrame(int32_t msgId, const std::string& body) {
    Bytes frame(12);
    TzEngine::PacketCodec::writeBigEndian32(static_cast<uint32_t>(8 + body.size()), frame.data());
    TzEngine::PacketCodec::writeBigEndian32(static_cast<uint32_t>(msgId), frame.data() + 4);
    frame.insert(frame.end(), body.begin(), body.end());
    return frame;
}

// A listening socket on 127.0.0.1 (ephemeral port) that accepts one client at a time.
class Listener {
public:
    Listener() {
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(m_fd, 4);
        socklen_t length = sizeof address;
        ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
    }
    ~Listener() { ::close(m_fd); }
    uint16_t port() const { return m_port; }
    // The next client, with TCP_NODELAY set; -1 on failure.
    int accept() {
        int client = ::accept(m_fd, nullptr, nullptr);
        if (client >= 0) noDelay(client);
        return client;
    }

private:
    int m_fd = -1;
    uint16_t m_port = 0;
};

// A raw client socket connected to 127.0.0.1:port with TCP_NODELAY; -1 on failure.
inline int connectRaw(uint16_t port) {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    noDelay(fd);
    return fd;
}

// The main thread of a host that sleeps between frames until work arrives
// (MainQueue::waitForTasks: a post, or a packet it reads itself), then runs one frame
// (which drains the main-thread queue).
class WakingMainLoop {
public:
    // Runs frames until done() holds (checked after each frame).
    template <typename Done>
    void runUntil(Done done) {
        while (!done()) {
            engine::MainQueue::shared().waitForTasks(100);
            engine::Director::shared().stepFrame(0);
        }
    }
};

// Percentile p (0..1) of samples (sorted in place).
inline double percentile(std::vector<double>& samples, double p) {
    if (samples.empty()) return 0;
    std::sort(samples.begin(), samples.end());
    size_t index = std::min(samples.size() - 1, static_cast<size_t>(p * samples.size()));
    return samples[index];
}

}  // namespace bench
