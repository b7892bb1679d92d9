/*
 * Pins the wire format of packets and the rules for cutting a byte stream back into frames.
 * Encoding is checked against literal bytes, while decoding gets streams built by frame() and fed
 * in pieces of many sizes. One decoder keeps a partial frame between feed() calls and hands
 * finished bodies to a callback, so a test can look at pendingBytes() midway. A length above the
 * decoder's limit puts it into a failed state that lasts until reset().
 */
#include "core/PacketCodec.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;
using TzEngine::PacketCodec;
using TzEngine::PacketDecoder;

// The length field counts the body without its own four bytes, so an empty body becomes four zero
// bytes.
Bytes frame(const Bytes& body) {
    Bytes out(4 + body.size());
    PacketCodec::writeBigEndian32(static_cast<uint32_t>(body.size()), out.data());
    std::copy(body.begin(), body.end(), out.begin() + 4);
    return out;
}

// Feeds `wire` in chunks of `chunk` bytes; collects the frames.
std::vector<Bytes> decodeInChunks(PacketDecoder& decoder, const Bytes& wire, size_t chunk,
                                  bool* ok = nullptr) {
    std::vector<Bytes> frames;
    bool allOk = true;
    for (size_t pos = 0; pos < wire.size(); pos += chunk) {
        size_t n = std::min(chunk, wire.size() - pos);
        // feed() stands left of && so that it still runs after an earlier chunk has failed;
        // swapped, the rest of the wire would be skipped.
        allOk = decoder.feed(wire.data() + pos, n, [&](const uint8_t* body, size_t size) {
            frames.emplace_back(body, body + size);
        }) && allOk;
    }
    if (ok) *ok = allOk;
    return frames;
}

TEST(PacketCodecTest, EncodesLengthIdAndTextBigEndian) {
    uint8_t out[32];
    std::fill(std::begin(out), std::end(out), 0xEE);
    // Four id bytes and four text bytes give a length field of 8 and a packet of 12. The NUL
    // inside the text counts like other bytes because the size is passed in.
    ASSERT_EQ(PacketCodec::encode(0x01020304, "ab\0c", 4, out, sizeof out), 12u);
    const Bytes expected = {0, 0, 0, 8, 1, 2, 3, 4, 'a', 'b', 0, 'c', 0xEE};
    EXPECT_EQ(Bytes(out, out + 13), expected) << "the byte after the packet is untouched";

    // Null text is accepted together with size 0; with size 3, further down, it is refused.
    ASSERT_EQ(PacketCodec::encode(-1, nullptr, 0, out, 8), 8u);
    EXPECT_EQ(Bytes(out, out + 8), (Bytes{0, 0, 0, 4, 0xFF, 0xFF, 0xFF, 0xFF}));

    // Three text bytes need 4 + 4 + 3 = 11 bytes of room.
    EXPECT_EQ(PacketCodec::encode(1, "abc", 3, out, 10), 0u) << "does not fit";
    EXPECT_EQ(PacketCodec::encode(1, "abc", 3, out, 11), 11u) << "fits exactly";
    EXPECT_EQ(PacketCodec::encode(1, "abc", -1, out, sizeof out), 0u);
    EXPECT_EQ(PacketCodec::encode(1, nullptr, 3, out, sizeof out), 0u);
    EXPECT_EQ(PacketCodec::encode(1, "abc", 3, nullptr, 100), 0u);
    // The refused calls left the buffer alone: it still holds the length 4 + 3 from the packet
    // that fitted exactly.
    EXPECT_EQ(PacketCodec::readBigEndian32(out), 7u);
}

TEST(PacketCodecTest, FramesSplitAnywhereDecodeTheSame) {
    Bytes body300(300);
    for (size_t i = 0; i < body300.size(); ++i) body300[i] = static_cast<uint8_t>(i);
    // Empty bodies must come out as frames too, also at the very end, where the header alone
    // completes them. The length 300 needs two bytes of the length field.
    const std::vector<Bytes> bodies = {{1, 2, 3, 4, 5}, {}, body300, {0}, {}};
    Bytes wire;
    for (const Bytes& body : bodies) {
        Bytes f = frame(body);
        wire.insert(wire.end(), f.begin(), f.end());
    }
    for (size_t chunk :
         {size_t(1), size_t(2), size_t(3), size_t(4), size_t(7), size_t(64), wire.size()}) {
        PacketDecoder decoder;
        bool ok = false;
        EXPECT_EQ(decodeInChunks(decoder, wire, chunk, &ok), bodies) << "chunk " << chunk;
        EXPECT_TRUE(ok);
        EXPECT_EQ(decoder.pendingBytes(), 0u) << "chunk " << chunk;
    }
}

TEST(PacketCodecTest, KeepsAnUnfinishedFrameUntilItsLastByte) {
    PacketDecoder decoder;
    Bytes wire = frame({9, 8, 7});
    int frames = 0;
    auto count = [&](const uint8_t*, size_t) { ++frames; };
    EXPECT_TRUE(decoder.feed(wire.data(), 2, count));
    // Header bytes count as pending, even before the length is known.
    EXPECT_EQ(decoder.pendingBytes(), 2u);
    EXPECT_TRUE(decoder.feed(wire.data() + 2, 4, count));
    EXPECT_EQ(decoder.pendingBytes(), 6u);
    EXPECT_EQ(frames, 0);
    EXPECT_TRUE(decoder.feed(nullptr, 0, count));
    EXPECT_TRUE(decoder.feed(wire.data() + 6, 1, count));
    EXPECT_EQ(frames, 1);
    EXPECT_EQ(decoder.pendingBytes(), 0u);
}

TEST(PacketCodecTest, LengthAtTheCapPassesAndAboveItFailsBeforeAllocating) {
    {
        PacketDecoder decoder;
        Bytes atCap(PacketCodec::kMaxFrameLength, 0x33);
        Bytes wire = frame(atCap);
        size_t size = 0;
        EXPECT_TRUE(
            decoder.feed(wire.data(), wire.size(), [&](const uint8_t*, size_t n) { size = n; }));
        EXPECT_EQ(size, PacketCodec::kMaxFrameLength);
    }
    // Small limits keep the table cheap; the rule is the same.
    struct Case {
        uint32_t limit;
        uint32_t length;
        bool ok;
    };
    for (const Case& c : {Case{16, 16, true}, Case{16, 17, false}, Case{1, 1, true},
                          Case{1, 2, false}, Case{16, 0xFFFFFFFF, false}}) {
        PacketDecoder decoder(c.limit);
        Bytes wire = frame({'a'});  // one good frame first
        Bytes header(4);
        PacketCodec::writeBigEndian32(c.length, header.data());
        wire.insert(wire.end(), header.begin(), header.end());
        // The filler stops at 64 bytes, so the case that announces 0xFFFFFFFF needs no huge
        // buffer. Lengths below 64 get their full body, which completes the frame where the limit
        // allows it.
        wire.insert(wire.end(), c.length < 64 ? c.length : 64, 'x');
        std::vector<Bytes> frames;
        bool ok = decoder.feed(wire.data(), wire.size(),
                               [&](const uint8_t* b, size_t n) { frames.emplace_back(b, b + n); });
        EXPECT_EQ(ok, c.ok) << c.limit << "/" << c.length;
        EXPECT_EQ(decoder.hasFailed(), !c.ok);
        ASSERT_GE(frames.size(), 1u);
        EXPECT_EQ(frames[0], Bytes{'a'}) << "frames before the bad length are handed on";
        if (!c.ok) {
            EXPECT_EQ(frames.size(), 1u);
            EXPECT_EQ(decoder.pendingBytes(), 0u) << "nothing is held for the bad frame";
        }
    }
}

TEST(PacketCodecTest, AFailedDecoderStaysFailedUntilReset) {
    PacketDecoder decoder(8);
    Bytes bad = {0, 0, 0, 9};
    int frames = 0;
    auto count = [&](const uint8_t*, size_t) { ++frames; };
    // The bad length arrives split, as a read may deliver it.
    EXPECT_TRUE(decoder.feed(bad.data(), 3, count));
    EXPECT_FALSE(decoder.feed(bad.data() + 3, 1, count));
    Bytes good = frame({1});
    // Even a well-formed frame is refused now, since the place where the next frame starts is
    // lost.
    EXPECT_FALSE(decoder.feed(good.data(), good.size(), count));
    EXPECT_EQ(frames, 0);
    decoder.reset();
    EXPECT_TRUE(decoder.feed(good.data(), good.size(), count));
    EXPECT_EQ(frames, 1);
}

}  // namespace
