// A small HTTP/1.0 server on 127.0.0.1 for download tests: plain sockets, one thread,
// one connection at a time, every wait bounded. Serves fixed bodies by path; other paths
// get a 404. Each reply closes its connection.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include "engine/base/MainQueue.h"

namespace tz_http_test {

// The constructor binds and starts the thread, which alone accepts and answers. m_bodies is not
// changed after that, so it needs no lock; m_stop and m_requests cross threads and are atomic.
class TinyHttpServer {
public:
    explicit TinyHttpServer(std::map<std::string, std::string> bodies)
        : m_bodies(std::move(bodies)) {
        m_listen = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        // The port stays 0 from the zeroed address, so the system picks a free one and servers can
        // run side by side.
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::bind(m_listen, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(m_listen, 8) != 0) {
            ::close(m_listen);
            m_listen = -1;
            return;
        }
        // Reads back the port the system picked, which url() needs.
        socklen_t length = sizeof address;
        ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
        // Started last, because serve() uses the listening socket at once.
        m_thread = std::thread([this] { serve(); });
    }
    ~TinyHttpServer() {
        m_stop = true;
        // Joined before m_listen is closed, as the thread still polls it. An idle server ends
        // within about 20 ms; a silent client can hold it for 2 s.
        if (m_thread.joinable()) m_thread.join();
        if (m_listen >= 0) ::close(m_listen);
    }

    bool listening() const { return m_listen >= 0; }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(m_port) + path;
    }
    // Counts 404s as well, and is raised before the reply is sent, so a client holding its reply
    // is already included.
    int requests() const { return m_requests; }

private:
    static bool readable(int fd, int ms) {
        pollfd entry{fd, POLLIN, 0};
        // A timeout (0) and a poll error (-1) both read as not readable.
        return ::poll(&entry, 1, ms) == 1;
    }

    void serve() {
        while (!m_stop) {
            // The short wait lets the loop notice m_stop without a connection arriving.
            if (!readable(m_listen, 20)) continue;
            int client = ::accept(m_listen, nullptr, nullptr);
            if (client < 0) continue;
            std::string request;
            char buffer[2048];
            // Headers may come in pieces, so reading goes on to the blank line; the 2 s limit
            // applies to each wait, not to the whole request.
            while (request.find("\r\n\r\n") == std::string::npos && readable(client, 2000)) {
                ssize_t got = ::recv(client, buffer, sizeof buffer, 0);
                if (got <= 0) break;
                request.append(buffer, static_cast<size_t>(got));
            }
            ++m_requests;
            // For "GET /a.zip HTTP/1.0" the first space is at 3, so start is 4; the next is at 10,
            // giving 6 characters, "/a.zip". Without a space, npos + 1 wraps to 0 and the whole
            // text is looked up.
            const size_t start = request.find(' ') + 1;
            const std::string path = request.substr(start, request.find(' ', start) - start);
            auto found = m_bodies.find(path);
            std::string reply;
            if (found == m_bodies.end()) {
                reply = "HTTP/1.0 404 Not Found\r\nContent-Length: 9\r\n\r\nnot found";
            } else {
                reply =
                    "HTTP/1.0 200 OK\r\nContent-Length: " + std::to_string(found->second.size()) +
                    "\r\n\r\n" + found->second;
            }
            size_t sent = 0;
            while (sent < reply.size()) {
                // send may take only part of a large body, hence the loop. MSG_NOSIGNAL turns a
                // client that hung up into an error instead of a SIGPIPE that ends the test
                // process.
                ssize_t n = ::send(client, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL);
                if (n <= 0) break;
                sent += static_cast<size_t>(n);
            }
            ::close(client);
        }
    }

    std::map<std::string, std::string> m_bodies;
    int m_listen = -1;
    uint16_t m_port = 0;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_requests{0};
    std::thread m_thread;
};

// Drains the main-thread queue until `done` holds or 10 s of wall time pass; the wait is
// for real worker threads and sockets, not for engine time.
inline bool pumpUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
        // Drained before done() is asked, since queued callbacks may be what makes it true.
        engine::MainQueue::shared().drain();
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // One last round for work queued during the final sleep.
    engine::MainQueue::shared().drain();
    return done();
}

// A TCP port on 127.0.0.1 with nothing listening (bound, then closed).
inline uint16_t closedPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
}

}  // namespace tz_http_test
