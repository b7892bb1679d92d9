/*
 * Drives the audio manager with a recording player and a hand-stepped clock, and compares the
 * player calls with those each request should cause. The manager resolves a name to a path,
 * applies its on/off switches and calls the shared player; delayed effects wait in a queue until a
 * director tick starts them. Manager, player, director and path settings are process-wide, so the
 * fixture sets them before a test and clears them after it. The last two tests use the mixer and
 * SDL instead, and check samples and playing state.
 */
#include "audio/TzAudioProcssor.h"

#include <gtest/gtest.h>

#include <fstream>
#include <filesystem>
#include <string>
#include <vector>

#include "core/TzPath.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/audio/MixerAudioPlayer.h"
#include "engine/audio/file/FileSink.h"
#include "engine/audio/null/NullAudioPlayer.h"
#include "engine/scene/Director.h"
#include "tests/support/TestPaths.h"
#include "tests/unit/engine/audio/SoundFixtures.h"

namespace {

using TzEngine::TzAudioProcssor;
using Calls = std::vector<std::string>;

// A data folder with sounds under data/audio/ and one under common/Audio/, the null audio
// player and the director's manual clock stepped in 0.1 s frames, so every frame is one
// tick of the delayed-effect timer.
class TzAudioProcssorTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_dataDir = testing_support::scratchDir("audio/processor");
        for (const char* file :
             {"data/audio/bgm.ogg", "data/audio/other.ogg", "data/audio/click.wav",
              "data/audio/boom.wav", "common/Audio/bgm.ogg"}) {
            const std::filesystem::path path = m_dataDir + "/" + file;
            std::filesystem::create_directories(path.parent_path());
            // Four bytes are enough here: the null player's tests depend on whether a file exists,
            // not on decodable audio.
            std::ofstream(path) << "RIFF";
        }
        // Must name the same folder that sound() builds on, because the expected calls contain
        // full paths.
        TzEngine::TzPath::setDataPath(m_dataDir.c_str());
        TzEngine::TzPath::setUncompressPath(nullptr);
        ASSERT_TRUE(engine::AudioPlayer::useBackend("null"));
        engine::Director::shared().useManualClock(true);
        m_audio = TzAudioProcssor::getSingleton();
    }

    // The manager goes first, while the director that drives its timer and the path settings are
    // still in place.
    void TearDown() override {
        TzAudioProcssor::purgeSingleton();
        engine::Director::shared().reset();
        engine::Director::shared().useManualClock(false);
        TzEngine::TzPath::purgeSingleton();
    }

    // Hands over the calls recorded so far and empties the record, so a second call in a test sees
    // just what happened in between. A bare takeCalls() is used to discard set-up noise.
    static Calls takeCalls() { return engine::NullAudioPlayer::current()->takeCalls(); }
    static void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine::Director::shared().stepFrame(0.1);
    }
    // Plain concatenation, which has to match the manager's resolved path character for character.
    std::string sound(const char* name) const { return m_dataDir + "/data/audio/" + name; }
    // Builds the record of one started effect, for example "playEffect <dir>/data/audio/click.wav
    // loop=0 id=1".
    std::string effectCall(const char* name, bool loop, unsigned id) const {
        return "playEffect " + sound(name) + " loop=" + (loop ? "1" : "0") +
               " id=" + std::to_string(id);
    }

    std::string m_dataDir;
    // Borrowed from the singleton, so it dangles after a purge until it is fetched again.
    TzAudioProcssor* m_audio = nullptr;
};

TEST_F(TzAudioProcssorTest, StartsWithBothSwitchesOnAndLastMusicOne) {
    EXPECT_TRUE(m_audio->isBackGroundMusicEnable());
    EXPECT_TRUE(m_audio->isEffectMusicEnable());
    // "1" is the initial value of the last-music name, before any music has been asked for.
    EXPECT_EQ(m_audio->getLastBackgroundMusic(), "1");
    EXPECT_FALSE(m_audio->isDelayTimerRunning());
    EXPECT_EQ(TzAudioProcssor::getSingleton(), m_audio);
}

TEST_F(TzAudioProcssorTest, BackgroundMusicResolvesUnderDataAudio) {
    // With the second argument left out the music loops, hence loop=1 below; likewise a plain stop
    // passes release=0.
    m_audio->playBackgroundMusic("bgm.ogg");
    m_audio->playBackgroundMusic("other.ogg", false);
    m_audio->stopBackgroundMusic();
    m_audio->stopBackgroundMusic(true);
    EXPECT_EQ(takeCalls(),
              (Calls{"playBackgroundMusic " + sound("bgm.ogg") + " loop=1",
                     "playBackgroundMusic " + sound("other.ogg") + " loop=0",
                     "stopBackgroundMusic release=0", "stopBackgroundMusic release=1"}));
    // The name is kept as the caller gave it, not as a resolved path, and stopping does not clear
    // it.
    EXPECT_EQ(m_audio->getLastBackgroundMusic(), "other.ogg");
}

TEST_F(TzAudioProcssorTest, MissingOrNullMusicPlaysNothing) {
    // Null is turned away before the name is stored, whereas a name without a file is stored and
    // then fails to play.
    m_audio->playBackgroundMusic(nullptr);
    EXPECT_EQ(m_audio->getLastBackgroundMusic(), "1");
    m_audio->playBackgroundMusic("missing.ogg");
    EXPECT_EQ(m_audio->getLastBackgroundMusic(), "missing.ogg");
    // Confined to the data folder like every resource.
    m_audio->playBackgroundMusic("../../etc/passwd");
    EXPECT_TRUE(takeCalls().empty());
}

TEST_F(TzAudioProcssorTest, ForegroundBeforeAnyMusicTriesOneAndPlaysNothing) {
    // The initial name "1" matches no file in the folder, so the replay ends without reaching the
    // player.
    m_audio->playLastBackgroudMusc();
    EXPECT_TRUE(takeCalls().empty());
    EXPECT_EQ(m_audio->getLastBackgroundMusic(), "1");
}

TEST_F(TzAudioProcssorTest, BackgroundAndForegroundReplayTheLastMusicLooping) {
    // Started without looping on purpose: the replay below comes out with loop=1, which shows that
    // the loop flag is not remembered with the name.
    m_audio->playBackgroundMusic("bgm.ogg", false);
    takeCalls();
    m_audio->stopBackgroundMusic(true);  // going to the background
    m_audio->playLastBackgroudMusc();    // coming back
    EXPECT_EQ(takeCalls(), (Calls{"stopBackgroundMusic release=1",
                                  "playBackgroundMusic " + sound("bgm.ogg") + " loop=1"}));
}

TEST_F(TzAudioProcssorTest, MusicSwitchKeepsTheNameWhileOffAndResumesIt) {
    m_audio->playBackgroundMusic("bgm.ogg");
    // Switching off stops the music with release=1. Requests made while it is off still update the
    // last name but reach no player.
    m_audio->setBackGroundMusicEnable(false);
    EXPECT_FALSE(m_audio->isBackGroundMusicEnable());
    m_audio->playBackgroundMusic("other.ogg", false);
    m_audio->playLastBackgroudMusc();
    EXPECT_EQ(m_audio->getLastBackgroundMusic(), "other.ogg");
    // Switching on replays the latest name, so other.ogg starts rather than bgm.ogg, and it loops
    // although it was requested with false.
    m_audio->setBackGroundMusicEnable(true);
    EXPECT_EQ(takeCalls(), (Calls{"playBackgroundMusic " + sound("bgm.ogg") + " loop=1",
                                  "stopBackgroundMusic release=1",
                                  "playBackgroundMusic " + sound("other.ogg") + " loop=1"}));
}

TEST_F(TzAudioProcssorTest, EffectsReturnThePlayersIdOrZero) {
    EXPECT_EQ(m_audio->playEffectMusic("click.wav"), 1u);
    EXPECT_EQ(m_audio->playEffectMusic("boom.wav", true), 2u);
    // Failed requests return 0 and use up no id, which is why the next successful effect further
    // down gets 3.
    EXPECT_EQ(m_audio->playEffectMusic("missing.wav"), 0u);
    EXPECT_EQ(m_audio->playEffectMusic(nullptr), 0u);
    m_audio->stopEffect(2);
    m_audio->setEffectMusicEnable(false);
    EXPECT_FALSE(m_audio->isEffectMusicEnable());
    // With effects off the result is 0, the same as for a file that does not exist.
    EXPECT_EQ(m_audio->playEffectMusic("click.wav"), 0u);
    m_audio->setEffectMusicEnable(true);
    EXPECT_EQ(m_audio->playEffectMusic("click.wav"), 3u);
    EXPECT_EQ(takeCalls(),
              (Calls{effectCall("click.wav", false, 1), effectCall("boom.wav", true, 2),
                     "stopEffect 2", effectCall("click.wav", false, 3)}));
}

TEST_F(TzAudioProcssorTest, ExistenceLooksUnderCommonAudio) {
    // This finds the copy under common/Audio/, not the one that playBackgroundMusic would use. A
    // sound can therefore be playable and still be reported as not existing, as click.wav shows.
    EXPECT_TRUE(m_audio->isMusicExist("bgm.ogg"));
    EXPECT_FALSE(m_audio->isMusicExist("click.wav"));  // only under data/audio/
    EXPECT_FALSE(m_audio->isMusicExist("missing.ogg"));
    EXPECT_FALSE(m_audio->isMusicExist(nullptr));
}

TEST_F(TzAudioProcssorTest, VolumesAreThePlayers) {
    m_audio->setMusicVolume(0.25f);
    m_audio->setEffectVolume(0.75f);
    EXPECT_FLOAT_EQ(m_audio->getMusicVolume(), 0.25f);
    EXPECT_FLOAT_EQ(m_audio->getEffectVolume(), 0.75f);
    // Volumes above 1 are cut to 1, and the recorded call already carries the cut value.
    m_audio->setMusicVolume(3.0f);
    EXPECT_FLOAT_EQ(engine::AudioPlayer::shared().getBackgroundMusicVolume(), 1.0f);
    EXPECT_EQ(takeCalls(), (Calls{"setBackgroundMusicVolume 0.25", "setEffectsVolume 0.75",
                                  "setBackgroundMusicVolume 1"}));
}

TEST_F(TzAudioProcssorTest, DelayedEffectStartsOnTheFirstTickPastItsDelay) {
    // Two ticks make 0.2 s, short of the 0.3 s delay; the third tick starts the effect.
    m_audio->playDelayEffect("click.wav", 0.3f);
    EXPECT_TRUE(m_audio->isDelayTimerRunning());
    step(2);
    EXPECT_TRUE(takeCalls().empty());
    step();
    EXPECT_EQ(takeCalls(), (Calls{effectCall("click.wav", false, 1)}));
    // A one-shot entry leaves the queue once started, and the timer stops with the last entry, so
    // the further ticks play nothing.
    EXPECT_TRUE(m_audio->getDelayEffects().empty());
    EXPECT_FALSE(m_audio->isDelayTimerRunning());
    step(3);
    EXPECT_TRUE(takeCalls().empty());
}

TEST_F(TzAudioProcssorTest, EntriesDueTogetherStartOneTickApartInQueueOrder) {
    m_audio->playDelayEffect("click.wav", 0.1f);
    m_audio->playDelayEffect("boom.wav", 0.1f);
    // Its delay of 0 is the shortest, yet it starts last: at most one entry starts per tick, and
    // among entries that are due the earliest queued goes first.
    m_audio->playDelayEffect("bgm.ogg", 0.0f);
    step();
    EXPECT_EQ(takeCalls(), (Calls{effectCall("click.wav", false, 1)}));
    step();
    EXPECT_EQ(takeCalls(), (Calls{effectCall("boom.wav", false, 2)}));
    step();
    EXPECT_EQ(takeCalls(), (Calls{effectCall("bgm.ogg", false, 3)}));
    EXPECT_FALSE(m_audio->isDelayTimerRunning());
}

TEST_F(TzAudioProcssorTest, QueueingTheSameNameAgainKeepsOnlyTheSecond) {
    m_audio->playDelayEffect("click.wav", 0.1f);
    m_audio->playDelayEffect("boom.wav", 0.5f);
    // The repeat removes the first click.wav and appends a new entry, so boom.wav moves up to
    // index 0 and the new delay and loop flag apply.
    m_audio->playDelayEffect("click.wav", 0.2f, true);
    ASSERT_EQ(m_audio->getDelayEffects().size(), 2u);
    EXPECT_EQ(m_audio->getDelayEffects()[0].m_name, "boom.wav");
    EXPECT_TRUE(m_audio->getDelayEffects()[1].m_bLoop);
    // Cancelling a queued entry that never started stops id 0, which the player ignores.
    EXPECT_EQ(takeCalls(), (Calls{"stopEffect 0"}));
    step();
    EXPECT_TRUE(takeCalls().empty());
    // Now 0.2 s have passed. click.wav starts although boom.wav is ahead of it, because boom.wav
    // is not due until 0.5 s.
    step();
    EXPECT_EQ(takeCalls(), (Calls{effectCall("click.wav", true, 1)}));
}

TEST_F(TzAudioProcssorTest, LoopingEntryStaysUntilDeletedAndStartsOnce) {
    m_audio->playDelayEffect("boom.wav", 0.1f, true);
    // The entry is due at the first tick; the other three must not start it again.
    step(4);
    EXPECT_EQ(takeCalls(), (Calls{effectCall("boom.wav", true, 1)}));
    ASSERT_EQ(m_audio->getDelayEffects().size(), 1u);
    // The player's id is kept in the entry so that deleteDelayEffect can stop the running loop.
    EXPECT_EQ(m_audio->getDelayEffects()[0].m_soundId, 1u);
    EXPECT_TRUE(m_audio->isDelayTimerRunning());

    // An unknown name and a null name both leave the queue alone.
    m_audio->deleteDelayEffect("missing.wav");
    m_audio->deleteDelayEffect(nullptr);
    EXPECT_EQ(m_audio->getDelayEffects().size(), 1u);
    // Deleting stops the sound by its stored id, and the emptied queue stops the timer.
    m_audio->deleteDelayEffect("boom.wav");
    EXPECT_EQ(takeCalls(), (Calls{"stopEffect 1"}));
    EXPECT_TRUE(m_audio->getDelayEffects().empty());
    EXPECT_FALSE(m_audio->isDelayTimerRunning());
}

TEST_F(TzAudioProcssorTest, WithEffectsOffDueEntriesAreDroppedButLoopsWait) {
    m_audio->setEffectMusicEnable(false);
    // A one-shot that falls due while effects are off is lost; it does not wait for the switch.
    m_audio->playDelayEffect("click.wav", 0.1f);
    step();
    EXPECT_TRUE(m_audio->getDelayEffects().empty());
    EXPECT_FALSE(m_audio->isDelayTimerRunning());

    // The looping entry keeps id 0 and is tried every tick, holding back the one behind it.
    m_audio->playDelayEffect("boom.wav", 0.1f, true);
    m_audio->playDelayEffect("click.wav", 0.1f);
    step(3);
    ASSERT_EQ(m_audio->getDelayEffects().size(), 2u);
    EXPECT_EQ(m_audio->getDelayEffects()[0].m_soundId, 0u);
    EXPECT_TRUE(takeCalls().empty());

    // The waiting loop starts on the next tick, and the one-shot behind it one tick later. The
    // loop then stays queued, which leaves a size of 1.
    m_audio->setEffectMusicEnable(true);
    step();
    EXPECT_EQ(takeCalls(), (Calls{effectCall("boom.wav", true, 1)}));
    step();
    EXPECT_EQ(takeCalls(), (Calls{effectCall("click.wav", false, 2)}));
    EXPECT_EQ(m_audio->getDelayEffects().size(), 1u);
}

TEST_F(TzAudioProcssorTest, DelayedNullNameDoesNothing) {
    // A null name is refused before anything is queued, so the timer does not start either.
    m_audio->playDelayEffect(nullptr, 0.1f);
    EXPECT_TRUE(m_audio->getDelayEffects().empty());
    EXPECT_FALSE(m_audio->isDelayTimerRunning());
}

TEST_F(TzAudioProcssorTest, PurgeStopsTheTimerShutsThePlayerDownAndStartsFresh) {
    m_audio->playBackgroundMusic("bgm.ogg");
    m_audio->setBackGroundMusicEnable(false);
    m_audio->playDelayEffect("click.wav", 0.1f);
    takeCalls();
    // Counted just before the purge, so the drop of one below shows that exactly one counted
    // object was freed.
    const size_t liveBefore = engine::Ref::liveObjectCount();
    TzAudioProcssor::purgeSingleton();
    EXPECT_EQ(engine::Ref::liveObjectCount(), liveBefore - 1);
    EXPECT_EQ(takeCalls(), (Calls{"end"}));
    // This goes past the 0.1 s delay of the queued click.wav. A timer that outlived the purge
    // would start it here.
    step(2);
    EXPECT_TRUE(takeCalls().empty());

    // The old pointer is dead. The new instance has music on again, so the switch setting does not
    // survive a purge.
    m_audio = TzAudioProcssor::getSingleton();
    EXPECT_TRUE(m_audio->isBackGroundMusicEnable());
    EXPECT_EQ(m_audio->getLastBackgroundMusic(), "1");
    EXPECT_TRUE(m_audio->getDelayEffects().empty());
}

// The manager on the mixer, heard through a file sink: music, then an effect queued for
// 0.3 s that enters the output at the 0.1 s frame its timer starts it on.
TEST_F(TzAudioProcssorTest, DelayedEffectIsHeardOverTheMusicFromItsTick) {
    // One 0.1 s clock step equals 800 samples at 8000 Hz, which keeps the clock and the output in
    // line.
    constexpr int kRate = 8000, kFrame = kRate / 10;
    const std::string out = m_dataDir + "/out.wav";
    auto sink = std::make_unique<engine::FileSink>(out, engine::AudioFormat{kRate, 1});
    // The player takes ownership of the sink, so this raw pointer is the test's only way to pull
    // output from it.
    engine::FileSink* file = sink.get();
    engine::AudioPlayer::setShared(engine::MixerAudioPlayer::create("file", std::move(sink)));
    // The wave repeats every 80 samples and the file holds 800, so it loops without a seam and the
    // formula holds for any output index. The highest sum, 5000 + 790, fits in 16 bits without
    // clipping.
    const auto music = [](size_t i) { return static_cast<int16_t>(i % 80 * 10); };
    const auto effect = [](size_t i) { return static_cast<int16_t>(i < 400 ? 5000 : 0); };
    std::vector<int16_t> musicSamples(kFrame), effectSamples(400);
    for (size_t i = 0; i < musicSamples.size(); ++i) musicSamples[i] = music(i);
    for (size_t i = 0; i < effectSamples.size(); ++i) effectSamples[i] = effect(i);
    // Real samples replace the stub files written by SetUp, since the mixer has to decode them;
    // the data is WAV even under the .ogg name.
    ASSERT_TRUE(testing_support::writeWav(sound("bgm.ogg"), kRate, 1, musicSamples));
    ASSERT_TRUE(testing_support::writeWav(sound("boom.wav"), kRate, 1, effectSamples));

    m_audio->playBackgroundMusic("bgm.ogg");
    m_audio->playDelayEffect("boom.wav", 0.3f);
    int startFrame = -1;
    for (int frame = 0; frame < 8; ++frame) {
        // Step first, then pull: an effect started by this tick is heard from the beginning of the
        // block pulled right after it.
        step();
        // The one-shot leaving the queue marks the tick that started it. Frames count from 1 here,
        // and -1 means not started yet.
        if (startFrame < 0 && m_audio->getDelayEffects().empty()) startFrame = frame + 1;
        ASSERT_TRUE(file->pull(kFrame));
    }
    ASSERT_GE(startFrame, 3) << "not before its delay";
    // Playback is ended before the output file is read back.
    engine::AudioPlayer::shared().end();
    const std::vector<int16_t> got = testing_support::readSinkSamples(out);
    ASSERT_EQ(got.size(), 8u * kFrame);
    // If the effect started in frame 3, its first sample is at (3 - 1) * 800 = 1600.
    const size_t start = static_cast<size_t>(startFrame - 1) * kFrame;
    for (size_t i = 0; i < got.size(); ++i) {
        ASSERT_EQ(got[i], music(i) + (i >= start ? effect(i - start) : 0)) << "sample " << i;
    }
}

}  // namespace

// The sample game's sounds through the SDL audio backend (on SDL's dummy driver in
// headless runs): WAV data under the names the toolkit and the game ask for.
TEST(TzAudioProcssorDemoTest, DemoSoundsPlayThroughSdl) {
    // There is no fixture here, so the test sets the paths itself and has to clear them on both
    // ways out.
    TzEngine::TzPath::setDataPath(testing_support::sourcePath("examples/demo").c_str());
    TzEngine::TzPath::setUncompressPath(nullptr);
    if (!engine::AudioPlayer::useBackend("sdl")) {
        TzEngine::TzPath::purgeSingleton();
        GTEST_SKIP() << "no SDL audio device";
    }
    TzAudioProcssor* audio = TzAudioProcssor::getSingleton();
    for (const char* name : {"btn.mp3", "death.mp3", "openWindow.mp3", "bgm.wav"}) {
        EXPECT_NE(audio->playEffectMusic(name), 0u) << name;
    }
    audio->playBackgroundMusic("bgm.wav");
    EXPECT_TRUE(engine::AudioPlayer::shared().isBackgroundMusicPlaying());
    // Purging the manager must also silence the shared player, which the next check asks directly.
    TzAudioProcssor::purgeSingleton();
    EXPECT_FALSE(engine::AudioPlayer::shared().isBackgroundMusicPlaying());
    // Goes back to the null backend so that later tests in the same process do not run on SDL.
    engine::AudioPlayer::useBackend("null");
    TzEngine::TzPath::purgeSingleton();
}
