/*
 * Tests the audio player interface against two backends. The null backend is selected as the
 * shared player, takes a scripted session, and its list of recorded calls is compared with the
 * expected text. The mixer player is built directly over an SDL sink for each fixture test and
 * plays a half-second tone written to a scratch directory; those tests look at return values,
 * state and logs, not at samples. The idle test also has to drain the main queue, since that is
 * where an idle output gets closed.
 */
#include "engine/audio/AudioPlayer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/null/NullAudioPlayer.h"
#include "engine/audio/MixerAudioPlayer.h"
#include "engine/audio/sdl/SDLAudioSink.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/MainQueue.h"
#include "tests/support/CapturedLog.h"
#include "tests/support/TestPaths.h"
#include "tests/unit/engine/audio/SoundFixtures.h"

namespace engine {
namespace {

// A mono 16-bit PCM wav of a 440 Hz tone.
bool writeToneWav(const std::string& path, double seconds) {
    const int rate = 22050;
    // The count is cut to a whole number: 0.5 seconds at 22050 gives 11025 samples.
    std::vector<int16_t> samples(static_cast<size_t>(rate * seconds));
    for (size_t i = 0; i < samples.size(); ++i) {
        // The product is already a double when i comes in, so i / rate is no integer division. The
        // peak of 8000 fits int16_t.
        samples[i] = static_cast<int16_t>(std::sin(2 * M_PI * 440.0 * i / rate) * 8000.0);
    }
    return testing_support::writeWav(path, rate, 1, samples);
}

using testing_support::CapturedLog;

TEST(NullAudioPlayerTest, RecordsASessionInOrder) {
    ASSERT_TRUE(AudioPlayer::useBackend("null"));
    // The call list is read through this pointer after end() below, so ending a session must not
    // destroy the player.
    NullAudioPlayer* player = NullAudioPlayer::current();
    ASSERT_NE(player, nullptr);
    AudioPlayer& audio = AudioPlayer::shared();
    EXPECT_STREQ(audio.backendName(), "null");

    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    EXPECT_TRUE(audio.playBackgroundMusic("data/audio/a.mp3", true));
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    const unsigned first = audio.playEffect("data/audio/click.wav", false);
    const unsigned second = audio.playEffect("data/audio/rain.ogg", true);
    EXPECT_EQ(first, 1u);
    EXPECT_EQ(second, 2u);
    audio.stopEffect(first);
    audio.setBackgroundMusicVolume(0.25f);
    // Volumes are clamped to 0..1 on the way in: 3.0 is kept as 1 and -1.0 as 0.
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

    // Setters are recorded with the clamped value, hence 1 and 0 for the 3.0 and -1.0 passed in.
    // The queries made in between leave no entry.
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
    // takeCalls hands over the list and empties it, which the next line checks.
    EXPECT_EQ(player->takeCalls(), expected);
    EXPECT_TRUE(player->calls().empty());
}

TEST(NullAudioPlayerTest, BackendSelection) {
    ASSERT_TRUE(AudioPlayer::useBackend("null"));
    AudioPlayer* before = &AudioPlayer::shared();
    CapturedLog log;
    EXPECT_FALSE(AudioPlayer::useBackend("openal"));
    EXPECT_TRUE(log.contains("unknown audio backend 'openal'"));
    // A refused name leaves the shared player in place, the same object as before.
    EXPECT_EQ(&AudioPlayer::shared(), before);
    EXPECT_EQ(AudioPlayer::create("openal"), nullptr);

    auto replacement = std::make_unique<NullAudioPlayer>();
    // Taken before the move, which leaves replacement empty.
    NullAudioPlayer* fresh = replacement.get();
    AudioPlayer::setShared(std::move(replacement));
    EXPECT_EQ(NullAudioPlayer::current(), fresh);
}

class SDLAudioPlayerTest : public ::testing::Test {
protected:
    // A fatal failure in here makes gtest skip the test body, so the tests can use m_player
    // without checking it for null.
    void SetUp() override {
        m_dir = testing_support::scratchDir("SDLAudioPlayerTest");
        m_wav = m_dir + "/tone.wav";
        ASSERT_TRUE(writeToneWav(m_wav, 0.5));
        m_player = MixerAudioPlayer::create("sdl", std::make_unique<sdl::SDLAudioSink>());
        ASSERT_NE(m_player, nullptr) << "no audio device, not even the dummy driver";
    }

    std::string m_dir;
    std::string m_wav;
    std::unique_ptr<MixerAudioPlayer> m_player;
};

TEST_F(SDLAudioPlayerTest, PlaysAndStopsAGeneratedWav) {
    // The driver name is compared only when the environment sets one; otherwise SDL chooses and
    // the name is not known beforehand.
    if (const char* driver = std::getenv("SDL_AUDIODRIVER")) {
        EXPECT_EQ(m_player->sink().describe(), driver);
    }
    EXPECT_FALSE(m_player->isBackgroundMusicPlaying());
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
    // Looping keeps both effects from ending by themselves, so the stops below act on sounds still
    // playing.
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

    // Many effects at once.
    std::vector<unsigned> ids;
    // Looping again, so no request can count on an earlier effect having run out; each must still
    // return a non-zero id.
    for (int i = 0; i < 40; ++i) ids.push_back(m_player->playEffect(m_wav, true));
    for (unsigned id : ids) EXPECT_NE(id, 0u);
    m_player->stopAllEffects();
    EXPECT_TRUE(m_player->preloadEffect(m_wav));
}

TEST_F(SDLAudioPlayerTest, MissingOrBrokenFilesFailWithALog) {
    const std::string broken = m_dir + "/broken.wav";
    // Eight bytes that start with the RIFF tag but hold no WAVE form: the file can be read and
    // fails at parsing.
    ASSERT_TRUE(FileUtils::writeFile(broken, "RIFFjunk", 8));
    const std::pair<std::string, const char*> cases[] = {
        {m_dir + "/absent.mp3", "Audio: cannot read "}, {broken, "is not a sound file"}};
    for (const auto& [path, why] : cases) {
        // A new capture for each case, so the line count starts at zero and covers the four
        // requests made below.
        CapturedLog log;
        EXPECT_FALSE(m_player->playBackgroundMusic(path, true)) << path;
        EXPECT_FALSE(m_player->isBackgroundMusicPlaying());
        EXPECT_EQ(m_player->playEffect(path, false), 0u) << path;
        EXPECT_FALSE(m_player->preloadEffect(path));
        EXPECT_FALSE(m_player->playEffect(path, false));
        // One line names the file, however often it is asked for.
        EXPECT_EQ(log.count(path), 1) << log.text();
        EXPECT_TRUE(log.contains(why)) << log.text();
    }
}

TEST_F(SDLAudioPlayerTest, EndReleasesTheDeviceAndTheNextPlayReopensIt) {
    m_player->setBackgroundMusicVolume(2.0f);
    EXPECT_FLOAT_EQ(m_player->getBackgroundMusicVolume(), 1.0f);
    // This volume must survive end() and the reopening; it is read back in the last line of the
    // test.
    m_player->setBackgroundMusicVolume(0.3f);
    ASSERT_TRUE(m_player->playBackgroundMusic(m_wav, true));
    EXPECT_NE(m_player->playEffect(m_wav, true), 0u);
    m_player->end();
    EXPECT_TRUE(m_player->sink().describe().empty());
    EXPECT_FALSE(m_player->isBackgroundMusicPlaying());
    m_player->stopEffect(1);  // closed: nothing to do
    m_player->end();

    ASSERT_TRUE(m_player->playBackgroundMusic(m_wav, true));
    EXPECT_FALSE(m_player->sink().describe().empty());
    EXPECT_TRUE(m_player->isBackgroundMusicPlaying());
    EXPECT_FLOAT_EQ(m_player->getBackgroundMusicVolume(), 0.3f);
}

// The threads of this process (SDL's device has one of its own).
int threadCount() {
    std::ifstream status("/proc/self/status");
    std::string line;
    // The text after the eight characters of "Threads:" starts with white space, which stoi skips.
    // Without /proc the result is -1 on both calls, and the idle test then fails because it
    // expects one thread less.
    while (std::getline(status, line))
        if (line.rfind("Threads:", 0) == 0) return std::stoi(line.substr(8));
    return -1;
}

// Runs the main queue (where the mixer reports an idle output) until `done`, for at most
// five seconds of the device's real time.
bool drainUntil(const std::function<bool()>& done) {
    // 500 steps of 10 ms make the five seconds. The condition is tested before each sleep, so one
    // that already holds costs no time, and once more on return, so the last drain still counts.
    // It may run twice after coming true and must therefore have no side effects.
    for (int i = 0; i < 500 && !done(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        MainQueue::shared().drain();
    }
    return done();
}

// An idle device is closed, its thread gone; a sound opens it again and is mixed; going to
// the background (everything paused) closes it at once, coming back opens it.
TEST_F(SDLAudioPlayerTest, TheDeviceClosesWhileIdleAndOpensForTheNextSound) {
    // Counted while the device is still open, so its thread is included; closing must bring the
    // number down by exactly one.
    const int running = threadCount();
    ASSERT_TRUE(drainUntil([&] { return !m_player->isOutputRunning(); }));
    EXPECT_EQ(threadCount(), running - 1);
    // The mixer lives on while the device is closed, so this reference and its frame counter stay
    // usable through the closing and reopening below.
    Mixer& mixer = *m_player->mixer();
    const uint64_t rendered = mixer.renderedFrames();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(mixer.renderedFrames(), rendered) << "nothing pulls from a closed device";

    ASSERT_NE(m_player->playEffect(m_wav, false), 0u);
    EXPECT_TRUE(m_player->isOutputRunning());
    EXPECT_TRUE(drainUntil([&] { return mixer.renderedFrames() > rendered; }));

    // Looping music is sure to be unfinished at the resume, which gives the player a reason to
    // open the device again.
    ASSERT_TRUE(m_player->playBackgroundMusic(m_wav, true));
    m_player->pauseAll();
    EXPECT_FALSE(m_player->isOutputRunning());
    m_player->resumeAll();
    EXPECT_TRUE(m_player->isOutputRunning());
    // Only growth after this snapshot shows that the reopened device pulls; the frames mixed
    // before the pause are already in the count.
    const uint64_t resumed = mixer.renderedFrames();
    EXPECT_TRUE(drainUntil([&] { return mixer.renderedFrames() > resumed; }));
}

}  // namespace
}  // namespace engine
