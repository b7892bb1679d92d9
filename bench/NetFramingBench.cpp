// Framing and routing throughput over loopback: a server thread sends kPackets frames of
// 100 bytes (message id, error code, 92 bytes of body) as fast as the socket takes them.
//
//   raw framer: one thread reads 64 KiB at a time, cuts the frames and routes each by its
//               message id to a counter (the floor);
//   message center: the connection thread and the main-thread hand-off to a delegate that
//               counts (framing, hand-off and delivery);
//   dispatcher: the same into the message dispatcher, for a message id it has no entry for
//               (its per-packet work short of parsing the body).
// Each figure is packets a second from the first byte sent to the last packet delivered.
#include <atomic>
#include <cstdio>
#include <thread>

#include "bench/support/NetLoopback.h"
#include "bench/support/Rows.h"
#include "bench/support/Timing.h"
#include "core/TzDataTransStream.h"
#include "core/TzDataTransThread.h"
#include "core/TzMessageCenter.h"
#include "engine/base/Ref.h"
#include "net/BusinessMsg.h"

namespace {

using bench::Bytes;

constexpr int kPackets = 2'000'000;
constexpr size_t kFrameLength = 100;
constexpr int kRoutedIds = 8;

// Sends the packets in 1 MiB writes; ids cycle through 1..kRoutedIds.
void blast(int client) {
    constexpr int kPerChunk = (1 << 20) / (4 + kFrameLength);
    Bytes chunk;
    for (int i = 0; i < kPerChunk; ++i) {
        Bytes frame = bench::serverFrame(1 + i % kRoutedIds, std::string(kFrameLength - 8, 'x'));
        chunk.insert(chunk.end(), frame.begin(), frame.end());
    }
    for (int sent = 0; sent < kPackets; sent += kPerChunk) {
        const int count = std::min(kPerChunk, kPackets - sent);
        if (!bench::sendAll(client, chunk.data(), static_cast<size_t>(count) * (4 + kFrameLength)))
            return;
    }
}

double rawFramer() {
    bench::Listener listener;
    std::thread server([&] {
        int client = listener.accept();
        blast(client);
        ::close(client);
    });
    int fd = bench::connectRaw(listener.port());
    const double start = bench::now();
    long routed[kRoutedIds + 1] = {};
    int packets = 0;
    Bytes buffer(64 * 1024);
    Bytes pending;  // an unfinished frame
    while (packets < kPackets) {
        ssize_t got = ::recv(fd, buffer.data(), buffer.size(), 0);
        if (got <= 0) break;
        pending.insert(pending.end(), buffer.data(), buffer.data() + got);
        size_t pos = 0;
        while (pending.size() - pos >= 4) {
            const uint32_t length = TzEngine::PacketCodec::readBigEndian32(&pending[pos]);
            if (pending.size() - pos - 4 < length) break;
            const uint32_t id = TzEngine::PacketCodec::readBigEndian32(&pending[pos + 4]);
            ++routed[id <= kRoutedIds ? id : 0];
            ++packets;
            pos += 4 + length;
        }
        pending.erase(pending.begin(), pending.begin() + static_cast<long>(pos));
    }
    const double elapsed = bench::now() - start;
    ::close(fd);
    server.join();
    return packets == kPackets ? kPackets / elapsed : 0;
}

class CountingDelegate : public TzEngine::TzMessageCenterDelegate {
public:
    using TzEngine::TzMessageCenterDelegate::onReceveMsg;
    void onReceveMsg(TzEngine::TzDataTransStream* stream) override {
        int length = 0;
        stream->getRemainderText(&length);
        if (length == static_cast<int>(kFrameLength)) ++packets;
    }
    int packets = 0;
};

// Runs the connection into whatever delegate the message center has; `delivered` counts.
template <typename Delivered>
double throughput(Delivered delivered) {
    bench::Listener listener;
    bench::WakingMainLoop mainLoop;
    TzEngine::TzDataTransThread* connection = TzEngine::TzDataTransThread::getSingleton();
    connection->setParams("127.0.0.1", listener.port());
    connection->run();
    int client = listener.accept();
    const double start = bench::now();
    std::thread server([client] { blast(client); });
    mainLoop.runUntil([&] { return delivered() >= kPackets || !connection->isRunning(); });
    const double elapsed = bench::now() - start;
    server.join();
    TzEngine::TzDataTransThread::purgeSingleton();
    ::close(client);
    return delivered() >= kPackets ? kPackets / elapsed : 0;
}

double messageCenter() {
    CountingDelegate delegate;
    TzEngine::TzMessageCenter::getSingleton()->setDelegate(&delegate);
    const double rate = throughput([&] { return delegate.packets; });
    TzEngine::TzMessageCenter::getSingleton()->setDelegate(nullptr);
    return rate;
}

// Counts what the dispatcher takes in, read by read.
double dispatcher() {
    TzEngine::BusinessMsg::getSingleton();
    int packets = 0;
    class Counter : public TzEngine::TzMessageCenterDelegate {
    public:
        explicit Counter(int& packets) : m_packets(packets) {}
        void onReceivePackets(TzEngine::TzPacketBatch& packets) override {
            const size_t before = packets.handedOn();
            TzEngine::BusinessMsg::getSingleton()->onReceivePackets(packets);
            m_packets += static_cast<int>(packets.handedOn() - before);
        }

    private:
        int& m_packets;
    } counter(packets);
    TzEngine::TzMessageCenter::getSingleton()->setDelegate(&counter);
    const double rate = throughput([&] { return packets; });
    TzEngine::BusinessMsg::purgeSingleton();
    engine::AutoreleasePool::shared().drain();
    return rate;
}

}  // namespace

int main() {
    const double raw = rawFramer();
    const double center = messageCenter();
    const double routed = dispatcher();
    bench::printRow("framing, 100-byte packets, to a delegate", center / 1e6, raw / 1e6, "M/s");
    bench::printRow("framing and routing, 100-byte packets, dispatcher", routed / 1e6, raw / 1e6,
                    "M/s");
    return 0;
}
