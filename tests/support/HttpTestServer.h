// An HTTP server on 127.0.0.1 for download tests, on cpp-httplib. It serves fixed bodies by
// path (other paths get a 404) and the ways a real server goes wrong, each a path prefix in
// front of a served path:
//   /redirect/N/path   N redirects in a row, then path
//   /redirect-to?url=U one redirect to U (any scheme)
//   /stall/path        the headers and the first byte of path's body, then nothing until
//                      the server stops
//   /cut/path          the full length announced, half the body sent, the connection closed
//   /slow/path         the body in 20 pieces over about 1.5 s
//   /large/N           N bytes of 'x' (made while sent, not held)
// With a certificate and key (PEM files) it speaks HTTPS instead.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>

#include "engine/base/MainQueue.h"

namespace tz_http_test {

class HttpTestServer {
public:
    explicit HttpTestServer(std::map<std::string, std::string> bodies, const std::string& cert = {},
                            const std::string& key = {})
        : m_bodies(std::move(bodies)), m_https(!cert.empty()) {
        if (m_https)
            m_server = std::make_unique<httplib::SSLServer>(cert.c_str(), key.c_str());
        else
            m_server = std::make_unique<httplib::Server>();
        route();
        const int port = m_server->is_valid() ? m_server->bind_to_any_port("127.0.0.1") : -1;
        if (port <= 0) return;
        m_port = static_cast<uint16_t>(port);
        m_thread = std::thread([this] { m_server->listen_after_bind(); });
        // stop() does nothing before the accept loop runs, so the loop must be running first.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!m_server->is_running() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~HttpTestServer() {
        m_stopping = true;
        m_server->stop();
        if (m_thread.joinable()) m_thread.join();
    }

    bool listening() const { return m_port != 0; }
    std::string url(const std::string& path) const {
        return std::string(m_https ? "https" : "http") + "://127.0.0.1:" + std::to_string(m_port) +
               path;
    }
    int requests() const { return m_requests; }

private:
    using Request = httplib::Request;
    using Response = httplib::Response;

    const std::string* body(const std::string& path) const {
        auto found = m_bodies.find(path);
        return found == m_bodies.end() ? nullptr : &found->second;
    }

    // Sends `text` in `pieces` parts, `pause` apart; a server stopping ends it.
    void provide(Response& res, const std::string& text, size_t sendBytes, size_t pieces,
                 std::chrono::milliseconds pause, bool holdAfter) {
        auto shared = std::make_shared<std::string>(text);
        res.set_content_provider(
            shared->size(), "application/octet-stream",
            [this, shared, sendBytes, pieces, pause, holdAfter](size_t offset, size_t,
                                                                httplib::DataSink& sink) {
                if (offset >= sendBytes) {
                    while (holdAfter && !m_stopping)
                        std::this_thread::sleep_for(std::chrono::milliseconds(5));
                    return false;  // closes the connection before the announced end
                }
                const size_t piece = (sendBytes + pieces - 1) / pieces;
                const size_t n = std::min(piece, sendBytes - offset);
                if (offset > 0) std::this_thread::sleep_for(pause);
                return !m_stopping && sink.write(shared->data() + offset, n);
            });
    }

    void route() {
        m_server->set_pre_routing_handler([this](const Request&, Response&) {
            ++m_requests;
            return httplib::Server::HandlerResponse::Unhandled;
        });
        m_server->Get(R"(/redirect/(\d+)(/.*))", [this](const Request& req, Response& res) {
            const int left = std::stoi(req.matches[1]);
            const std::string rest = req.matches[2];
            res.set_redirect(left > 1 ? "/redirect/" + std::to_string(left - 1) + rest : rest);
        });
        m_server->Get("/redirect-to", [](const Request& req, Response& res) {
            res.set_redirect(req.get_param_value("url"));
        });
        m_server->Get(R"(/(stall|cut|slow)(/.*))", [this](const Request& req, Response& res) {
            const std::string* text = body(req.matches[2]);
            if (!text) return notFound(res);
            const std::string kind = req.matches[1];
            if (kind == "stall")
                provide(res, *text, std::min<size_t>(1, text->size()), 1, {}, true);
            else if (kind == "cut")
                provide(res, *text, text->size() / 2, 1, {}, false);
            else
                provide(res, *text, text->size(), 20, std::chrono::milliseconds(75), false);
        });
        m_server->Get(R"(/large/(\d+))", [](const Request& req, Response& res) {
            const size_t size = std::stoull(req.matches[1]);
            res.set_content_provider(size, "application/octet-stream",
                                     [](size_t offset, size_t length, httplib::DataSink& sink) {
                                         const std::string chunk(std::min<size_t>(length, 65536),
                                                                 'x');
                                         (void)offset;
                                         return sink.write(chunk.data(), chunk.size());
                                     });
        });
        m_server->Get(R"(/.*)", [this](const Request& req, Response& res) {
            const std::string* text = body(req.path);
            if (!text) return notFound(res);
            res.set_content(*text, "application/octet-stream");
        });
    }

    static void notFound(Response& res) {
        res.status = 404;
        res.set_content("not found", "text/plain");
    }

    std::map<std::string, std::string> m_bodies;
    bool m_https;
    std::unique_ptr<httplib::Server> m_server;
    uint16_t m_port = 0;
    std::atomic<bool> m_stopping{false};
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

// A TCP socket bound to an ephemeral port of 127.0.0.1, and that address.
inline int boundLoopbackSocket(sockaddr_in& address) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    return fd;
}

// A TCP port on 127.0.0.1 with nothing listening (bound, then closed).
inline uint16_t closedPort() {
    sockaddr_in address;
    ::close(boundLoopbackSocket(address));
    return ntohs(address.sin_port);
}

// A port on 127.0.0.1 that never completes a connection: it listens with a backlog of one
// that its own first connection fills, so the kernel drops every later handshake.
class UnansweredPort {
public:
    UnansweredPort() {
        sockaddr_in address;
        m_listen = boundLoopbackSocket(address);
        ::listen(m_listen, 0);
        m_port = ntohs(address.sin_port);
        m_filler = ::socket(AF_INET, SOCK_STREAM, 0);
        ::connect(m_filler, reinterpret_cast<sockaddr*>(&address), sizeof address);
    }
    ~UnansweredPort() {
        ::close(m_filler);
        ::close(m_listen);
    }
    uint16_t port() const { return m_port; }

private:
    int m_listen = -1, m_filler = -1;
    uint16_t m_port = 0;
};

}  // namespace tz_http_test
