// The mixer through the file sink: what it writes is compared sample for sample with the
// sum the sounds and volumes make.
#include "engine/audio/Mixer.h"

#include <gtest/gtest.h>
#include <vorbis/vorbisenc.h>

#include <atomic>
#include <cmath>
#include <functional>
#include <thread>

#include "engine/audio/MixerAudioPlayer.h"
#include "engine/audio/file/FileSink.h"
#include "engine/base/LogOnce.h"
#include "engine/base/MainQueue.h"
#include "tests/support/CapturedLog.h"
#include "tests/support/TestPaths.h"
#include "tests/unit/engine/audio/SoundFixtures.h"

namespace engine {
namespace {

using testing_support::CapturedLog;
using Samples = std::vector<int16_t>;

Samples generate(size_t count, const std::function<int(size_t)>& sample) {
    Samples samples(count);
    // The cast narrows silently, so the sample function has to stay within the int16_t range.
    for (size_t i = 0; i < count; ++i) samples[i] = static_cast<int16_t>(sample(i));
    return samples;
}

// The music: a 400-frame saw; the effect: a 300-frame ramp.
int music(size_t i) {
    // Ranges from -2500 to 2400. Taking i modulo the track length lets a test pass the output
    // index straight in for looping music: music(430) is 30 steps into a saw tooth of 50, or (30 -
    // 25) * 100 = 500.
    return (static_cast<int>(i % 400 % 50) - 25) * 100;
}
int effect(size_t i) {
    // Runs from 3000 to 5990 and is zero past the end, so a test can add it for any later output
    // index. The jump from silence to 3000 makes a missing first sample visible. Added to the
    // music it peaks below 8400, far from clipping.
    return i < 300 ? 3000 + 10 * static_cast<int>(i) : 0;
}

// An Ogg Vorbis file of `samples` (mono floats) encoded here with libvorbisenc.
std::vector<unsigned char> encodeOgg(int rate, const std::vector<float>& samples) {
    std::vector<unsigned char> out;
    vorbis_info info;
    vorbis_info_init(&info);
    // An empty result means the encoder refused the settings.
    if (vorbis_encode_init_vbr(&info, 1, rate, 0.6f) != 0) return out;
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 1);
    ogg_packet header, commentHeader, codeHeader;
    // Vorbis needs these three packets at the head of the stream, in this order, before any sound.
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentHeader);
    ogg_stream_packetin(&stream, &codeHeader);
    ogg_page page;
    // The page points into memory owned by the stream, so it is copied out before the next call on
    // that stream.
    auto emit = [&out, &page] {
        out.insert(out.end(), page.header, page.header + page.header_len);
        out.insert(out.end(), page.body, page.body + page.body_len);
    };
    while (ogg_stream_flush(&stream, &page)) emit();
    // The headers were flushed above, so the sound starts on a page of its own. The loop feeds up
    // to 1024 samples a turn: 11025 samples go in as ten full turns, one of 785 and a last one of
    // 0.
    for (size_t at = 0;;) {
        const size_t count = std::min<size_t>(1024, samples.size() - at);
        if (count > 0) {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(count));
            std::copy_n(&samples[at], count, buffer[0]);
            at += count;
        }
        // A count of 0 tells the encoder that the input has ended. That turn must still drain the
        // blocks below, which is why the loop is left at its bottom and not here.
        vorbis_analysis_wrote(&dsp, static_cast<int>(count));
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page)) emit();
            }
        }
        if (count == 0) break;
    }
    while (ogg_stream_flush(&stream, &page)) emit();
    // Cleared in reverse order of set-up, since the block was made from the dsp state and that
    // from info.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

// `frames` MPEG-1 layer III frames of silence: 44.1 kHz mono at 64 kbit/s, 208 bytes each,
// every side-info and main-data bit zero.
std::vector<unsigned char> silentMp3(int frames) {
    std::vector<unsigned char> out;
    for (int f = 0; f < frames; ++f) {
        // 144 * 64000 / 44100 cuts down to the 208 bytes of a frame: these four and the 204 zeros
        // appended after them.
        const unsigned char header[] = {0xFF, 0xFB, 0x50, 0xC0};
        out.insert(out.end(), header, header + 4);
        out.resize(out.size() + 204, 0);
    }
    return out;
}

// A player mixing into a file sink of the given format.
class MixerTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = testing_support::scratchDir("MixerTest");
        // The tests share one scratch directory and reuse file names, while the record of files
        // already logged is not part of the fixture. Clearing it lets a test see the line for its
        // own file.
        forgetLoggedFiles();
        open({8000, 1});
    }

    void open(AudioFormat format) {
        // The old player goes first, and its sink with it, because the new sink writes to the same
        // out.wav.
        m_player.reset();
        auto sink = std::make_unique<FileSink>(m_dir + "/out.wav", format);
        // The player takes over the sink, so the pointer is fetched before the move. It holds
        // until the next open().
        m_sink = sink.get();
        m_player = MixerAudioPlayer::create("file", std::move(sink));
        ASSERT_NE(m_player, nullptr);
    }

    std::string sound(const std::string& name, int rate, int channels, const Samples& samples) {
        const std::string path = m_dir + "/" + name;
        // EXPECT and not ASSERT, as a fatal assertion cannot be used in a function that returns a
        // value.
        EXPECT_TRUE(testing_support::writeWav(path, rate, channels, samples));
        return path;
    }
    std::string file(const std::string& name, const std::vector<unsigned char>& bytes) {
        const std::string path = m_dir + "/" + name;
        EXPECT_TRUE(FileUtils::writeFile(path, bytes.data(), bytes.size()));
        return path;
    }

    // The test thread drives the mixing itself, so a sound started between two pulls begins at an
    // exact output frame. A failed assertion leaves only this helper, not the test that called it.
    void pull(size_t frames) { ASSERT_TRUE(m_sink->pull(frames)); }
    // Everything pulled so far; the sink is closed (the next play opens it afresh).
    Samples output() {
        // Ending closes the file before it is read back. The sink object stays, so its path can
        // still be asked for.
        m_player->end();
        return testing_support::readSinkSamples(m_sink->path());
    }

    static void expectSamples(const Samples& got, const std::function<double(size_t)>& expected,
                              double tolerance = 0) {
        // Walks over the samples that were got and does not check how many there are; a test that
        // cares about the length asserts it apart. The first mismatch ends the walk.
        for (size_t i = 0; i < got.size(); ++i) {
            ASSERT_NEAR(got[i], expected(i), tolerance) << "sample " << i;
        }
    }

    std::string m_dir;
    // Borrowed: m_player owns the sink.
    FileSink* m_sink = nullptr;
    std::unique_ptr<MixerAudioPlayer> m_player;
};

TEST_F(MixerTest, AnEffectOverLoopingMusic) {
    const std::string musicPath = sound("music.wav", 8000, 1, generate(400, music));
    const std::string effectPath = sound("effect.wav", 8000, 1, generate(300, effect));
    ASSERT_TRUE(m_player->playBackgroundMusic(musicPath, true));
    // Puts the start of the effect at output frame 100. It ends at 400, where the music also wraps
    // for the first time.
    pull(100);
    const unsigned id = m_player->playEffect(effectPath, false);
    EXPECT_NE(id, 0u);
    pull(1100);
    EXPECT_TRUE(m_player->isBackgroundMusicPlaying());
    m_player->stopEffect(id);  // already finished: nothing happens
    EXPECT_EQ(m_player->mixer()->playingEffects(), 0);
    const Samples out = output();
    ASSERT_EQ(out.size(), 1200u);
    // At frame 100 the sum is music(100) + effect(0), or -2500 + 3000 = 500.
    expectSamples(out, [](size_t i) { return music(i) + (i >= 100 ? effect(i - 100) : 0); });
}

TEST_F(MixerTest, VolumesScaleMusicAndEffectsApart) {
    const std::string musicPath = sound("music.wav", 8000, 1, generate(400, music));
    const std::string effectPath = sound("effect.wav", 8000, 1, generate(300, effect));
    m_player->setBackgroundMusicVolume(0.5f);  // kept from before the play
    m_player->setEffectsVolume(0.25f);
    ASSERT_TRUE(m_player->playBackgroundMusic(musicPath, true));
    m_player->playEffect(effectPath, true);
    // Frame 10 shows both factors: 0.5 * -1500 + 0.25 * 3100 = 25. The tolerance of 1 below is for
    // products that are not whole, such as 0.25 * 3050 = 762.5.
    pull(200);
    // The new volumes apply from frame 200 on, without restarting the track: the expected music
    // goes on at index i.
    m_player->setBackgroundMusicVolume(1.0f);
    m_player->setEffectsVolume(0.0f);
    pull(200);
    expectSamples(
        output(),
        [](size_t i) { return i < 200 ? 0.5 * music(i) + 0.25 * effect(i % 300) : music(i); }, 1);
}

TEST_F(MixerTest, PauseHoldsSoundsWhereTheyWere) {
    const std::string musicPath = sound("music.wav", 8000, 1, generate(400, music));
    const std::string effectPath = sound("effect.wav", 8000, 1, generate(300, effect));
    ASSERT_TRUE(m_player->playBackgroundMusic(musicPath, true));
    m_player->playEffect(effectPath, false);
    pull(100);
    m_player->pauseAll();
    EXPECT_TRUE(m_player->isBackgroundMusicPlaying()) << "paused music counts as playing";
    EXPECT_FALSE(m_player->isOutputRunning()) << "with everything paused the output rests";
    // The refused pull writes nothing, so in the output frame 100 follows frame 99 with no gap.
    EXPECT_FALSE(m_sink->pull(50));
    m_player->resumeAll();
    EXPECT_TRUE(m_player->isOutputRunning());
    pull(50);
    m_player->pauseBackgroundMusic();  // the effect goes on alone
    pull(50);
    m_player->resumeBackgroundMusic();
    pull(50);
    // The music stood still for frames 150 to 199, so from 200 on it lags by 50: frame 200 holds
    // music(150) + effect(200), or -2500 + 5000 = 2500. The 250 frames end before the effect does.
    expectSamples(output(), [](size_t i) {
        if (i < 150) return music(i) + effect(i);
        if (i < 200) return effect(i);
        return music(i - 50) + effect(i);
    });
}

// A second of output with nothing to play suspends the sink (noticed on the main thread);
// the next sound starts it again and is heard from its first sample.
TEST_F(MixerTest, TheOutputRestsWhileIdleAndTheNextSoundStartsItWhole) {
    const std::string effectPath = sound("effect.wav", 8000, 1, generate(300, effect));
    const std::string musicPath = sound("music.wav", 8000, 1, generate(400, music));
    // The mixer only queues its idle report; the sink is suspended when the queue is drained.
    // Calling this by hand lets the test choose what happens between the two.
    const auto drain = [] { MainQueue::shared().drain(); };
    ASSERT_TRUE(m_player->isOutputRunning()) << "open, with nothing played yet";
    // At 8000 Hz a second is 8000 frames, so this is half of the idle time and the next pull
    // completes it.
    pull(4000);
    drain();
    EXPECT_TRUE(m_player->isOutputRunning()) << "half a second of silence";
    pull(4000);
    drain();
    EXPECT_FALSE(m_player->isOutputRunning());
    EXPECT_TRUE(m_sink->suspended());
    EXPECT_FALSE(m_sink->pull(100)) << "a suspended output plays nothing";

    ASSERT_NE(m_player->playEffect(effectPath, false), 0u);
    EXPECT_TRUE(m_player->isOutputRunning());
    pull(300 + 6000);  // the effect, then less than a second of silence
    drain();
    EXPECT_TRUE(m_player->isOutputRunning());
    // Silent for 6000 + 4000 frames by now, so an idle report is waiting in the queue when the
    // music starts.
    pull(4000);
    // Idle again, but a sound starts before the main thread hears of it: the output runs on.
    ASSERT_TRUE(m_player->playBackgroundMusic(musicPath, false));
    drain();
    EXPECT_TRUE(m_player->isOutputRunning());
    pull(400);
    m_player->stopBackgroundMusic(false);
    // Idle once more; a sound comes and goes before it is mixed: the idle second counts
    // from then, and the output still rests after it.
    pull(8000);
    const unsigned id = m_player->playEffect(effectPath, false);
    // The report handled here finds an effect started, so the output keeps running even though
    // nothing of that effect has been mixed.
    drain();
    m_player->stopEffect(id);
    pull(8000);
    drain();
    EXPECT_FALSE(m_player->isOutputRunning());
    // The refused pull adds no frames. The effect therefore starts at 8000, and the music at 8000
    // + 300 + 6000 + 4000 = 18300.
    expectSamples(output(), [](size_t i) {
        if (i < 8000) return 0;
        if (i < 8300) return effect(i - 8000);
        if (i < 18300) return 0;
        return i < 18700 ? music(i - 18300) : 0;
    });
}

TEST_F(MixerTest, MusicPlayedOnceEndsAndLoudSumsClip) {
    const std::string musicPath = sound("music.wav", 8000, 1, generate(400, music));
    const std::string loud =
        sound("loud.wav", 8000, 1, generate(100, [](size_t i) { return i < 50 ? 30000 : -30000; }));
    ASSERT_TRUE(m_player->playBackgroundMusic(musicPath, false));
    // The 400 frames of the track and 50 of silence, which put the loud effects at frame 450.
    pull(450);
    EXPECT_FALSE(m_player->isBackgroundMusicPlaying());
    m_player->playEffect(loud, false);
    m_player->playEffect(loud, false);
    pull(100);
    // Two loud effects add up to 60000 and then -60000; the sum has to stop at the int16_t limits
    // and not wrap around.
    expectSamples(output(), [](size_t i) {
        if (i < 400) return music(i);
        if (i < 450) return 0;
        return i < 500 ? 32767 : -32768;
    });
}

TEST_F(MixerTest, StopAndUnloadSilenceTheirEffects) {
    const std::string effectPath = sound("effect.wav", 8000, 1, generate(300, effect));
    const unsigned first = m_player->playEffect(effectPath, true);
    const unsigned second = m_player->playEffect(effectPath, true);
    EXPECT_NE(first, second);
    pull(10);
    m_player->stopEffect(first);
    pull(10);
    m_player->unloadEffect(effectPath);  // stops the second one too
    pull(10);
    EXPECT_TRUE(m_player->preloadEffect(effectPath));
    // Compared by order, not just for being different: the count of ids goes on across the unload.
    EXPECT_GT(m_player->playEffect(effectPath, false), second) << "ids are never reused";
    m_player->stopAllEffects();
    pull(10);
    // Ten frames each of both effects, the second alone, and silence after the unload. The last
    // ten are silent too, since the effect started last is stopped before it is pulled.
    expectSamples(output(), [](size_t i) {
        if (i < 10) return 2 * effect(i);
        return i < 20 ? effect(i) : 0;
    });
}

// Sources in other formats are converted to the output's: channels mapped, the rate
// interpolated linearly between neighbouring frames.
TEST_F(MixerTest, SourcesAreConvertedToTheOutputFormat) {
    struct Case {
        const char* name;
        int rate, channels;
        Samples source;
        AudioFormat output;
        Samples expected;
    };
    // At 4 kHz each output frame moves half a source frame: frame 1 lies between 0 and 100 and
    // gives 50, and frame 7, at 3.5, has no right neighbour and holds 400. At 16 kHz the step is
    // two frames, which picks 0, 20 and 40. Stereo becomes mono by averaging: (1000 + 3000) / 2 =
    // 2000.
    const Case cases[] = {
        {"4 kHz doubled",
         4000,
         1,
         {0, 100, 200, 400},
         {8000, 1},
         {0, 50, 100, 150, 200, 300, 400, 400}},
        {"16 kHz halved", 16000, 1, {0, 10, 20, 30, 40, 50}, {8000, 1}, {0, 20, 40}},
        {"stereo to mono", 8000, 2, {1000, 3000, -200, 200}, {8000, 1}, {2000, 0}},
        {"mono to stereo", 8000, 1, {1000, -1000}, {8000, 2}, {1000, 1000, -1000, -1000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(c.output);
        m_player->playEffect(sound("source.wav", c.rate, c.channels, c.source), false);
        // Samples are interleaved, so the size is divided by the channels to get frames. The two
        // extra frames must be silent: mono to stereo pulls 4 / 2 + 2 = 4 frames, or 8 samples.
        pull(c.expected.size() / c.output.channels + 2);
        Samples expected = c.expected;
        expected.resize(expected.size() + 2 * c.output.channels, 0);  // then silence
        EXPECT_EQ(output(), expected);
    }
}

TEST_F(MixerTest, MusicLongerThanItsBufferStreamsWhole) {
    // Ten seconds: many times the music's buffer, decoded ahead as it plays.
    const auto longMusic = [](size_t i) { return static_cast<int>(i % 1000) * 20 - 10000; };
    ASSERT_TRUE(m_player->playBackgroundMusic(
        sound("long.wav", 8000, 1, generate(80000, longMusic)), false));
    // Stops 100 frames short of the end, where the music must still count as playing; the next
    // pull runs 100 frames past it.
    pull(79900);
    EXPECT_TRUE(m_player->isBackgroundMusicPlaying());
    pull(200);
    EXPECT_FALSE(m_player->isBackgroundMusicPlaying());
    expectSamples(output(), [&](size_t i) { return i < 80000 ? longMusic(i) : 0; });
}

TEST_F(MixerTest, OggVorbisAndMp3Decode) {
    const int rate = 22050;
    std::vector<float> tone(rate / 2);
    for (size_t i = 0; i < tone.size(); ++i) tone[i] = 0.5f * std::sin(2 * M_PI * 440.0 * i / rate);
    // The output takes the rate of the tone, so no conversion blurs the comparison.
    open({rate, 1});
    const std::string ogg = file("tone.ogg", encodeOgg(rate, tone));
    ASSERT_NE(m_player->playEffect(ogg, false), 0u);
    pull(tone.size());
    const Samples out = output();
    ASSERT_EQ(out.size(), tone.size());
    double error = 0;
    // Vorbis is lossy, so the root mean square error is bounded instead of comparing samples.
    // Silence would score about 0.35 against this tone, far above the limit.
    for (size_t i = 0; i < out.size(); ++i) error += std::pow(out[i] / 32768.0 - tone[i], 2);
    EXPECT_LT(std::sqrt(error / out.size()), 0.02) << "the decoded tone is the encoded one";

    const std::string mp3 = file("silence.mp3", silentMp3(20));
    // The decoder is used directly here, without a player or sink, to see its own format and frame
    // count.
    std::unique_ptr<SoundDecoder> decoder = SoundDecoder::open(loadSoundFile(mp3), mp3);
    ASSERT_NE(decoder, nullptr);
    EXPECT_EQ(decoder->format(), (AudioFormat{44100, 1}));
    std::vector<float> samples(20 * 1152);
    const size_t frames = decoder->read(samples.data(), samples.size());
    // A layer III frame holds 1152 samples; up to two of the twenty may be missing from what the
    // decoder gives out.
    EXPECT_GE(frames, 18u * 1152);
    for (size_t i = 0; i < frames; ++i) ASSERT_EQ(samples[i], 0.0f) << i;
    EXPECT_TRUE(decoder->rewind());
    // A rewound decoder has to give the same number of frames again, as looping needs.
    EXPECT_EQ(decoder->read(samples.data(), samples.size()), frames);
}

// Broken and hostile files: refused or played as far as they go, one log line each however
// often they are asked for, never a crash or an allocation of what they declare.
TEST_F(MixerTest, HostileFilesAreRefusedWithOneLine) {
    const Samples ten = generate(10, [](size_t i) { return static_cast<int>(i) * 100; });
    // Builds a valid file of ten samples and lets the patch damage a single field, so each case
    // fails or plays for one reason.
    auto wav = [&ten](auto&& patch) {
        std::vector<unsigned char> bytes = testing_support::wavBytes(8000, 1, ten);
        patch(bytes);
        return bytes;
    };
    // Little-endian, lowest byte first, as WAV stores its numbers.
    auto put32 = [](std::vector<unsigned char>& bytes, size_t at, uint32_t value) {
        for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<unsigned char>(value >> (8 * i));
    };
    // Noise takes many pages, so the cuts below fall in the sound, past the headers.
    std::vector<float> noise(40000);
    // A fixed seed gives the same noise on each run. The upper 24 bits divided by 2^25 and shifted
    // down give values from -0.25 to just under 0.25.
    uint32_t seed = 1;
    for (float& sample : noise)
        sample = ((seed = seed * 1664525 + 1013904223) >> 8) / 33554432.0f - 0.25f;
    const std::vector<unsigned char> ogg = encodeOgg(22050, noise);
    // Also keeps the cuts and the 64 changed bytes below inside the file.
    ASSERT_GT(ogg.size(), 1000u);
    std::vector<unsigned char> garbled = ogg;
    // Nine tenths in, so most of the sound comes before the damage. XOR with a non-zero value
    // changes each byte it touches.
    for (size_t i = garbled.size() * 9 / 10; i < garbled.size() * 9 / 10 + 64; ++i)
        garbled[i] ^= 0x5A;
    const std::vector<unsigned char> mp3 = silentMp3(3);
    std::vector<unsigned char> garbage(4096);
    // The operators bind as ((i * 7919) >> 3) | mask. Each fifth byte is 0xFF, the byte an MP3
    // frame sync starts with, so a search for frames meets many false starts.
    for (size_t i = 0; i < garbage.size(); ++i)
        garbage[i] = static_cast<unsigned char>(i * 7919 >> 3 | (i % 5 == 0 ? 0xFF : 0));

    struct Case {
        const char* name;
        std::vector<unsigned char> bytes;
        bool plays;  // what is there before the fault still plays
    };
    // The offsets follow the header that wavBytes writes: 8 is the WAVE tag, 16 the size of the
    // format chunk, 20 the format, 22 the channels (0x03E8 is 1000), 32 the block size and 40 the
    // data size. The cut mp3 keeps its first frame of 208 bytes and 92 bytes of the second.
    const Case cases[] = {
        {"empty", {}, false},
        {"huge data size", wav([&](auto& b) { put32(b, 40, 0x7FFFFFF0); }), true},
        {"huge format chunk", wav([&](auto& b) { put32(b, 16, 0xFFFFFFF0); }), false},
        {"no channels", wav([](auto& b) { b[22] = 0; }), false},
        {"a thousand channels", wav([](auto& b) {
             b[22] = 0xE8;
             b[23] = 0x03;
         }),
         false},
        {"compressed", wav([](auto& b) { b[20] = 2; }), false},
        {"block size off", wav([](auto& b) { b[32] = 7; }), false},
        {"riff without wave", wav([](auto& b) { b[8] = 'X'; }), false},
        {"ogg cut in its headers", {ogg.begin(), ogg.begin() + 100}, false},
        {"ogg cut in its sound", {ogg.begin(), ogg.begin() + ogg.size() * 2 / 3}, true},
        {"ogg garbled", garbled, true},
        {"garbage", garbage, false},
        {"mp3 cut in its second frame", {mp3.begin(), mp3.begin() + 300}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = file(std::string(c.name) + ".snd", c.bytes);
        CapturedLog log;
        EXPECT_EQ(m_player->playEffect(path, false) != 0, c.plays) << log.text();
        EXPECT_EQ(m_player->playBackgroundMusic(path, true), c.plays);
        m_player->playEffect(path, false);
        // Mixing brings out faults that show up only while decoding. The main queue is not drained
        // in this test, so the sink is not suspended in the silent cases and the pull goes
        // through.
        pull(5000);
        // A file that plays may log its fault or not, but never twice; a refused one must have
        // logged exactly once.
        EXPECT_LE(log.count(path), 1) << log.text();
        if (!c.plays) {
            EXPECT_EQ(log.count(path), 1) << log.text();
        }
        m_player->stopBackgroundMusic(true);
        m_player->unloadEffect(path);
    }
}

// The sink's thread renders while the main thread starts, stops and unloads sounds.
TEST_F(MixerTest, RenderingWhileTheMainThreadChangesSounds) {
    open({8000, 2});
    const std::string effectPath = sound("effect.wav", 8000, 1, generate(300, effect));
    const std::string musicPath = sound("music.wav", 11025, 2, generate(800, music));
    Mixer& mixer = *m_player->mixer();
    std::atomic<bool> stop{false};
    // This thread takes the place of the sink's own and calls the mixer directly; the file sink is
    // not pulled. No fatal assertion may come between here and the join, since returning with a
    // joinable std::thread ends the process.
    std::thread sink([&] {
        int16_t out[2 * 128];
        while (!stop) {
            mixer.decodeAhead();
            mixer.render(out, 128);
        }
    });
    // The steps 2, 3, 7, 11, 13, 17 and 19 share no factor, so the calls keep meeting in new
    // combinations. The first turn, i = 0, makes each of them once.
    for (int i = 0; i < 300; ++i) {
        const unsigned id = m_player->playEffect(effectPath, i % 2 == 0);
        if (i % 3 == 0) m_player->stopEffect(id);
        if (i % 7 == 0) m_player->playBackgroundMusic(musicPath, i % 2 == 0);
        if (i % 11 == 0) m_player->unloadEffect(effectPath);
        if (i % 13 == 0) m_player->stopBackgroundMusic(i % 2 == 0);
        if (i % 17 == 0) m_player->pauseAll();
        if (i % 19 == 0) m_player->resumeAll();
        m_player->setEffectsVolume(i / 300.0f);
    }
    stop = true;
    // Joined before the voices are counted and before the fixture destroys the mixer that the
    // thread uses.
    sink.join();
    // What was mixed depends on thread timing, so only this limit can be checked at the end.
    EXPECT_LE(mixer.playingEffects(), Mixer::kMaxEffectVoices);
}

}  // namespace
}  // namespace engine
