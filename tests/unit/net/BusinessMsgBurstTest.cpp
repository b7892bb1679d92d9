// A burst of large packets through the whole receive path (connection thread, main-thread
// queue, message center, dispatcher, reader, native handler) while the main thread is slow:
// every packet arrives, in order, and the process's peak memory stays bounded.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/TzDataTransThread.h"
#include "core/TzMessageCenter.h"
#include "core/TzPath.h"
#include "engine/base/MainQueue.h"
#include "engine/scene/Director.h"
#include "net/BusinessMsg.h"
#include "net/DataReader.h"
#include "core/PacketCodec.h"
#include "tests/support/LoopbackServer.h"
#include "tests/unit/core/TempFolder.h"

// Sanitizers keep memory of their own (shadow, quarantine of freed blocks).
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define TZ_TEST_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define TZ_TEST_SANITIZED 1
#endif
#endif

namespace {

using Bytes = std::vector<uint8_t>;
using TzEngine::BusinessMsg;
using TzEngine::DataReader;

constexpr int32_t kBurstId = 2001;
constexpr int kFrames = 200;
constexpr size_t kFrameLength = TzEngine::PacketCodec::kMaxFrameLength;  // 1 MiB

// Kilobytes of a "VmHWM:" / "VmRSS:" line of /proc/self/status, or -1.
long statusKb(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(field) + ":";
    while (std::getline(status, line)) {
        if (line.compare(0, prefix.size(), prefix) == 0)
            return std::stol(line.substr(prefix.size()));
    }
    return -1;
}

// Starts peak-memory accounting afresh (VmHWM = VmRSS); false where the kernel does not let us.
bool resetPeakMemory() {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    clear.flush();
    return clear.good();
}

// Frame `seq` of the burst: length 1 MiB, id, error code 0, {"seq":N,"pad":"xx...x"}.
void fillFrame(Bytes& frame, int seq) {
    frame.assign(4 + kFrameLength, 'x');
    TzEngine::PacketCodec::writeBigEndian32(kFrameLength, frame.data());
    TzEngine::PacketCodec::writeBigEndian32(kBurstId, frame.data() + 4);
    TzEngine::PacketCodec::writeBigEndian32(0, frame.data() + 8);
    char head[32];
    const int headLength = std::snprintf(head, sizeof head, "{\"seq\":%6d,\"pad\":\"", seq);
    std::copy(head, head + headLength, frame.begin() + 12);
    frame[frame.size() - 2] = '"';
    frame[frame.size() - 1] = '}';
}

class SlowHandler : public engine::Ref {
public:
    void onPacket(DataReader* reader) {
        const int seq = reader->getGroupInt("", "seq");
        if (seq != received) outOfOrder = true;
        const char* pad = reader->getGroupString("", "pad");
        if (!pad || std::char_traits<char>::length(pad) != kPadLength) incomplete = true;
        ++received;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    static constexpr size_t kPadLength = kFrameLength - 8 - 23;  // the id, error code, head, "}
    int received = 0;
    bool outOfOrder = false;
    bool incomplete = false;
};

// A fresh dispatcher over a data folder whose message map names the burst packet: one left
// by an earlier test (the game scene makes one) would hold another map.
class BusinessMsgBurstTest : public ::testing::Test {
protected:
    void SetUp() override {
        data.write("data/remote.txt", "burst.packet:2001\n");
        TzEngine::TzPath::setDataPath(data.path().c_str());
        BusinessMsg::purgeSingleton();
        engine::Director::shared().reset();
        engine::Director::shared().useManualClock(true);
    }
    void TearDown() override {
        BusinessMsg::purgeSingleton();
        TzEngine::TzDataTransThread::purgeSingleton();
        TzEngine::TzDataTransThread::setWakeUp({});
        engine::MainQueue::shared().drain();
        TzEngine::TzMessageCenter::purgeSingleton();
        engine::Director::shared().reset();
        engine::Director::shared().useManualClock(false);
        TzEngine::TzPath::purgeSingleton();
        engine::AutoreleasePool::shared().drain();
    }

    TempFolder data;
};

TEST_F(BusinessMsgBurstTest, SlowMainThreadGetsEveryPacketInOrderWithinBoundedMemory) {
    std::mutex mutex;
    std::condition_variable posted;
    bool wake = false;
    TzEngine::TzDataTransThread::setWakeUp([&] {
        std::lock_guard<std::mutex> lock(mutex);
        wake = true;
        posted.notify_all();
    });

    SlowHandler handler;
    BusinessMsg* dispatcher = BusinessMsg::getSingleton();
    dispatcher->registStrCommand("burst.packet", &handler,
                                 datareader_selector(SlowHandler::onPacket));
    tz_net_test::LoopbackServer server;
    ASSERT_TRUE(server.listening());
    dispatcher->connect("127.0.0.1", server.port());
    ASSERT_TRUE(server.accept());

    const bool peakReset = resetPeakMemory();
    const long before = statusKb(peakReset ? "VmRSS" : "VmHWM");
    std::thread sender([&] {
        Bytes frame;
        for (int seq = 0; seq < kFrames; ++seq) {
            fillFrame(frame, seq);
            if (!server.write(frame)) return;
        }
    });
    // Frames until everything came or the connection is gone; a bound only against a hang.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    while (handler.received < kFrames && std::chrono::steady_clock::now() < giveUp) {
        {
            std::unique_lock<std::mutex> lock(mutex);
            posted.wait_for(lock, std::chrono::milliseconds(50), [&] { return wake; });
            wake = false;
        }
        engine::Director::shared().stepFrame(0.016);
        if (!TzEngine::TzDataTransThread::getSingleton()->isRunning()) break;
    }
    const long peak = statusKb("VmHWM");
    dispatcher->disConnect();  // a sender still blocked in a write gets an error
    sender.join();

    EXPECT_EQ(handler.received, kFrames);
    EXPECT_FALSE(handler.outOfOrder);
    EXPECT_FALSE(handler.incomplete);
    const long riseMb = (peak - before) / 1024;
    std::printf("peak memory rose by %ld MiB over the burst of %d MiB\n", riseMb, kFrames);
#ifndef TZ_TEST_SANITIZED
    // What waits for the main thread, the frame being read and the one being handled.
    const long boundMb = long(TzEngine::TzDataTransThread::kMaxWaitingBytes >> 20) + 16;
    EXPECT_LE(riseMb, boundMb);
#endif
}

}  // namespace
