// A one-client TCP server on 127.0.0.1 for connection tests, on plain blocking sockets with
// poll() bounding every wait. Used from the test thread only.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace tz_net_test {

class LoopbackServer {
public:
    static constexpr int kTimeoutMs = 5000;

    // Listens on an ephemeral port.
    LoopbackServer() {
        m_listen = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;
        if (::bind(m_listen, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(m_listen, 4) != 0) {
            closeFd(m_listen);
            return;
        }
        socklen_t length = sizeof address;
        ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
    }
    ~LoopbackServer() {
        closeClient();
        closeFd(m_listen);
    }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    bool listening() const { return m_listen >= 0; }
    uint16_t port() const { return m_port; }

    // Accepts the next client (replacing the current one) within timeoutMs.
    bool accept(int timeoutMs = kTimeoutMs) {
        if (!waitReadable(m_listen, timeoutMs)) return false;
        closeClient();
        m_client = ::accept(m_listen, nullptr, nullptr);
        return m_client >= 0;
    }
    // A client is waiting to be accepted, right now.
    bool hasPendingClient() { return waitReadable(m_listen, 0); }

    // Reads exactly n bytes from the client; false on a timeout or when it closes first.
    bool read(size_t n, std::vector<uint8_t>& out) {
        out.clear();
        while (out.size() < n) {
            if (!waitReadable(m_client, kTimeoutMs)) return false;
            uint8_t buffer[4096];
            size_t want = std::min(sizeof buffer, n - out.size());
            ssize_t got = ::recv(m_client, buffer, want, 0);
            if (got <= 0) return false;
            out.insert(out.end(), buffer, buffer + got);
        }
        return true;
    }
    // The client closed its end (a read gives end of file) within the timeout.
    bool waitClientClosed() {
        uint8_t byte;
        while (waitReadable(m_client, kTimeoutMs)) {
            ssize_t got = ::recv(m_client, &byte, 1, 0);
            if (got <= 0) return true;
        }
        return false;
    }

    bool write(const std::vector<uint8_t>& bytes) {
        size_t sent = 0;
        while (sent < bytes.size()) {
            ssize_t n = ::send(m_client, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return false;
            sent += static_cast<size_t>(n);
        }
        return true;
    }
    void closeClient() { closeFd(m_client); }

    // A 4-byte big-endian length, then the body.
    static std::vector<uint8_t> frame(const std::vector<uint8_t>& body) {
        std::vector<uint8_t> out(4 + body.size());
        std::vector<uint8_t> length = lengthField(static_cast<uint32_t>(body.size()));
        std::copy(length.begin(), length.end(), out.begin());
        std::copy(body.begin(), body.end(), out.begin() + 4);
        return out;
    }
    static std::vector<uint8_t> lengthField(uint32_t length) {
        return {uint8_t(length >> 24), uint8_t(length >> 16), uint8_t(length >> 8),
                uint8_t(length)};
    }

private:
    static bool waitReadable(int fd, int timeoutMs) {
        if (fd < 0) return false;
        pollfd entry{fd, POLLIN, 0};
        return ::poll(&entry, 1, timeoutMs) == 1;
    }
    static void closeFd(int& fd) {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }

    int m_listen = -1;
    int m_client = -1;
    uint16_t m_port = 0;
};

}  // namespace tz_net_test
