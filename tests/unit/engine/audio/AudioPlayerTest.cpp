/*
 * Checks the audio player interface against two backends. The null backend is reached through the
 * shared AudioPlayer and keeps a text record of the calls it gets, which the tests compare line by
 * line. The SDL backend is created directly and plays a tone that writeToneWav generates, so its
 * tests need an audio device or SDL's dummy driver but no sound files. Those tests follow playing
 * state, effect ids, failed loads and the closing and reopening of the device.
 */
#include "engine/audio/AudioPlayer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/null/NullAudioPlayer.h"
#include "engine/audio/sdl/SDLAudioPlayer.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "tests/support/CapturedLog.h"
#include "tests/support/TestPaths.h"

namespace engine {
namespace {

// A mono 16-bit PCM wav of a sine tone.
bool writeToneWav(const std::string& path, double seconds) {
    const uint32_t rate = 22050;
    const uint32_t samples = static_cast<uint32_t>(rate * seconds);
    std::vector<unsigned char> bytes;
    // Appends the low bytes of value, lowest first as RIFF requires: 22050 (0x5622) in 4 bytes
    // becomes 22 56 00 00.
    auto put = [&bytes](uint32_t value, int size) {
        for (int i = 0; i < size; ++i) bytes.push_back((value >> (8 * i)) & 0xFF);
    };
    // Copies exactly four characters and no terminator, so each tag must be four long, hence the
    // space in "fmt ".
    auto text = [&bytes](const char* s) { bytes.insert(bytes.end(), s, s + 4); };
    text("RIFF");
    // The RIFF size leaves out the first 8 bytes of the file. Half a second is 11025 samples, so
    // it is 36 + 22050 = 22086 in a file of 22094 bytes.
    put(36 + samples * 2, 4);
    text("WAVE");
    text("fmt ");
    put(16, 4);
    put(1, 2);  // PCM
    put(1, 2);  // mono
    put(rate, 4);
    put(rate * 2, 4);
    put(2, 2);
    put(16, 2);
    text("data");
    put(samples * 2, 4);
    for (uint32_t i = 0; i < samples; ++i) {
        const double v = std::sin(2 * M_PI * 440.0 * i / rate) * 8000.0;
        // A negative double must pass through int16_t first, as converting it straight to an
        // unsigned type is undefined. A sample of -1 becomes 0xFFFF, written as FF FF.
        put(static_cast<uint16_t>(static_cast<int16_t>(v)), 2);
    }
    return FileUtils::writeFile(path, bytes.data(), bytes.size());
}

using testing_support::CapturedLog;

TEST(NullAudioPlayerTest, RecordsASessionInOrder) {
    ASSERT_TRUE(AudioPlayer::useBackend("null"));
    NullAudioPlayer* player = NullAudioPlayer::current();
    ASSERT_NE(player, nullptr);
    AudioPlayer& audio = AudioPlayer::shared();
    EXPECT_STREQ(audio.backendName(), "null");

    // Queries such as this one leave no line in the record; the expected list below holds only
    // calls that act.
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    EXPECT_TRUE(audio.playBackgroundMusic("data/audio/a.mp3", true));
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    const unsigned first = audio.playEffect("data/audio/click.wav", false);
    const unsigned second = audio.playEffect("data/audio/rain.ogg", true);
    EXPECT_EQ(first, 1u);
    EXPECT_EQ(second, 2u);
    audio.stopEffect(first);
    audio.setBackgroundMusicVolume(0.25f);
    // Volumes are clamped to 0..1 before they are recorded, so 3.0 appears as 1 and the later -1.0
    // as 0.
    audio.setEffectsVolume(3.0f);
    EXPECT_FLOAT_EQ(audio.getBackgroundMusicVolume(), 0.25f);
    EXPECT_FLOAT_EQ(audio.getEffectsVolume(), 1.0f);
    audio.setEffectsVolume(-1.0f);
    EXPECT_FLOAT_EQ(audio.getEffectsVolume(), 0.0f);
    audio.pauseAll();
    audio.resumeAll();
    audio.stopBackgroundMusic(true);
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    audio.end();

    const std::vector<std::string> expected = {
        "playBackgroundMusic data/audio/a.mp3 loop=1",
        "playEffect data/audio/click.wav loop=0 id=1",
        "playEffect data/audio/rain.ogg loop=1 id=2",
        "stopEffect 1",
        "setBackgroundMusicVolume 0.25",
        "setEffectsVolume 1",
        "setEffectsVolume 0",
        "pauseAll",
        "resumeAll",
        "stopBackgroundMusic release=1",
        "end",
    };
    // takeCalls hands over the record and empties it, which the next check confirms.
    EXPECT_EQ(player->takeCalls(), expected);
    EXPECT_TRUE(player->calls().empty());
}

// An unknown name must fail with a log line and leave the current shared player in place, so
// callers never lose a working backend to a bad setting.
TEST(NullAudioPlayerTest, BackendSelection) {
    ASSERT_TRUE(AudioPlayer::useBackend("null"));
    AudioPlayer* before = &AudioPlayer::shared();
    CapturedLog log;
    EXPECT_FALSE(AudioPlayer::useBackend("openal"));
    EXPECT_TRUE(log.contains("unknown audio backend 'openal'"));
    EXPECT_EQ(&AudioPlayer::shared(), before);
    EXPECT_EQ(AudioPlayer::create("openal"), nullptr);

    auto replacement = std::make_unique<NullAudioPlayer>();
    // The raw pointer is taken before the move, because setShared receives the ownership and
    // replacement is empty afterwards.
    NullAudioPlayer* fresh = replacement.get();
    AudioPlayer::setShared(std::move(replacement));
    EXPECT_EQ(NullAudioPlayer::current(), fresh);
}

// Each test gets its own player and a newly written half-second tone, independent of the shared
// player used above.
class SDLAudioPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = testing_support::scratchDir("SDLAudioPlayerTest");
        m_wav = m_dir + "/tone.wav";
        ASSERT_TRUE(writeToneWav(m_wav, 0.5));
        m_player = sdl::SDLAudioPlayer::create();
        ASSERT_NE(m_player, nullptr) << "no audio device, not even the dummy driver";
    }

    std::string m_dir;
    std::string m_wav;
    std::unique_ptr<sdl::SDLAudioPlayer> m_player;
};

TEST_F(SDLAudioPlayerTest, PlaysAndStopsAGeneratedWav) {
    // The driver name is checked only when the environment fixes one; otherwise the choice is
    // SDL's.
    if (const char* driver = std::getenv("SDL_AUDIODRIVER")) {
        EXPECT_EQ(m_player->driverName(), driver);
    }
    EXPECT_FALSE(m_player->isBackgroundMusicPlaying());
    // Looping keeps the short tone from running out before the checks below.
    ASSERT_TRUE(m_player->playBackgroundMusic(m_wav, true));
    EXPECT_TRUE(m_player->isBackgroundMusicPlaying());
    m_player->pauseAll();
    EXPECT_TRUE(m_player->isBackgroundMusicPlaying()) << "paused music still counts as playing";
    m_player->resumeAll();
    m_player->stopBackgroundMusic(false);
    EXPECT_FALSE(m_player->isBackgroundMusicPlaying());

    // The kept track plays again; a released one is loaded again.
    ASSERT_TRUE(m_player->playBackgroundMusic(m_wav, true));
    EXPECT_TRUE(m_player->isBackgroundMusicPlaying());
    m_player->stopBackgroundMusic(true);
    EXPECT_FALSE(m_player->isBackgroundMusicPlaying());
    ASSERT_TRUE(m_player->playBackgroundMusic(m_wav, false));
    EXPECT_TRUE(m_player->isBackgroundMusicPlaying());
    m_player->stopBackgroundMusic(true);
}

TEST_F(SDLAudioPlayerTest, EffectsGetDistinctIdsAndStopByIdOrUnload) {
    // Both effects loop, so they cannot end by themselves before they are stopped or unloaded.
    const unsigned a = m_player->playEffect(m_wav, true);
    const unsigned b = m_player->playEffect(m_wav, true);
    EXPECT_NE(a, 0u);
    EXPECT_NE(b, 0u);
    EXPECT_NE(a, b);
    m_player->stopEffect(a);
    m_player->stopEffect(a);     // already stopped
    m_player->stopEffect(9999);  // never returned
    m_player->setEffectsVolume(0.5f);
    EXPECT_FLOAT_EQ(m_player->getEffectsVolume(), 0.5f);
    m_player->unloadEffect(m_wav);  // stops b, which still mixes the chunk

    // More effects at once than the first channel count: the mixer grows.
    std::vector<unsigned> ids;
    for (int i = 0; i < 40; ++i) ids.push_back(m_player->playEffect(m_wav, true));
    for (unsigned id : ids) EXPECT_NE(id, 0u);
    m_player->stopAllEffects();
    EXPECT_TRUE(m_player->preloadEffect(m_wav));
}

TEST_F(SDLAudioPlayerTest, MissingOrBrokenFilesFailWithALog) {
    const std::string broken = m_dir + "/broken.wav";
    ASSERT_TRUE(FileUtils::writeFile(broken, "RIFFjunk", 8));
    for (const std::string& path : {m_dir + "/absent.mp3", broken}) {
        // A new capture for each path, so lines about the first file do not count for the second.
        CapturedLog log;
        EXPECT_FALSE(m_player->playBackgroundMusic(path, true)) << path;
        EXPECT_FALSE(m_player->isBackgroundMusicPlaying());
        EXPECT_EQ(m_player->playEffect(path, false), 0u) << path;
        EXPECT_FALSE(m_player->preloadEffect(path));
        EXPECT_FALSE(m_player->playEffect(path, false));
        // One line names the file, however often it is asked for.
        EXPECT_EQ(log.count(path), 1) << log.text();
        // The music request comes first, so the single line for the path is the one about music;
        // the three later requests fail without adding another.
        EXPECT_TRUE(log.contains("cannot load music " + path)) << log.text();
    }
}

TEST_F(SDLAudioPlayerTest, EndReleasesTheDeviceAndTheNextPlayReopensIt) {
    m_player->setBackgroundMusicVolume(2.0f);
    EXPECT_FLOAT_EQ(m_player->getBackgroundMusicVolume(), 1.0f);
    // This value must outlive end(): the reopened player is checked against it at the bottom.
    m_player->setBackgroundMusicVolume(0.3f);
    ASSERT_TRUE(m_player->playBackgroundMusic(m_wav, true));
    EXPECT_NE(m_player->playEffect(m_wav, true), 0u);
    m_player->end();
    // An empty driver name marks the closed device; it is filled again once the next play has
    // reopened it.
    EXPECT_TRUE(m_player->driverName().empty());
    EXPECT_FALSE(m_player->isBackgroundMusicPlaying());
    m_player->stopEffect(1);  // closed: nothing to do
    m_player->end();

    ASSERT_TRUE(m_player->playBackgroundMusic(m_wav, true));
    EXPECT_FALSE(m_player->driverName().empty());
    EXPECT_TRUE(m_player->isBackgroundMusicPlaying());
    EXPECT_FLOAT_EQ(m_player->getBackgroundMusicVolume(), 0.3f);
}

}  // namespace
}  // namespace engine
