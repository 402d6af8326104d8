// The two players as a child hears them: ids, pauses that hold, and which
// sounds wake again.
#include "engine/sound/audio.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/scene/layer.h"
#include "tests/engine/support.h"

namespace {

using eng::EffectPlayer;
using eng::MusicPlayer;
using testing_support::RecordingSoundBackend;
using Calls = std::vector<std::string>;

class AudioTest : public ::testing::Test {
  protected:
    void SetUp() override {
        auto assets = std::make_unique<eng::MemoryAssetSource>();
        // An MP3 frame's sync bits: enough to count as sound data.
        for (const char* f : {"loop.mp3", "pop.mp3", "mainbg.mp3"}) {
            assets->addBytes(f, {0xFF, 0xFB, 0x90, 0x00});
        }
        st_.driver = testing_support::launch(
            [this] { return testing_support::sceneWithLayer(&st_.layer); }, std::move(assets));
        testing_support::setSceneBuilder(nullptr);
        st_.d().frames(1);
        // The backend itself passes to the engine. The test keeps the shared part, through which
        // it reads the calls and marks sounds as finished.
        eng::setSoundBackend(std::make_unique<RecordingSoundBackend>(backend_));
    }
    EffectPlayer& fx() { return EffectPlayer::instance(); }
    Calls& calls() { return backend_->calls; }

    testing_support::Stage st_;
    std::shared_ptr<RecordingSoundBackend::Shared> backend_ =
        std::make_shared<RecordingSoundBackend::Shared>();
};

// Sounds end in three ways along the way: stopped by id, played out, and stopped all together
// after the 26th. None of them may free an id for use again, so each insertion into the set must
// be new.
TEST_F(AudioTest, IdsAreNeverZeroAndNeverReused) {
    std::set<unsigned> seen;
    for (int i = 0; i < 50; ++i) {
        const unsigned id = fx().playEffect(i % 2 ? "loop.mp3" : "pop.mp3", i % 2 == 1);
        EXPECT_NE(id, 0u);
        EXPECT_TRUE(seen.insert(id).second) << "id " << id << " came twice";
        if (i % 3 == 0) fx().stopEffect(id);
        if (i % 5 == 0) backend_->finished.push_back(id);
        if (i == 25) fx().stopAllEffects();
    }
}

// The wait gives the frames a chance to start the sound again by mistake. A paused sound doesn't
// count as playing, and the second resume must not reach the backend, so just three calls are
// listed.
TEST_F(AudioTest, APauseRightAfterPlayHoldsUntilResumed) {
    const unsigned id = fx().playEffect("loop.mp3", true);
    fx().pauseEffect(id);
    st_.d().wait(2.0);
    EXPECT_TRUE(fx().isPaused(id));
    EXPECT_FALSE(fx().isPlaying(id));
    fx().resumeEffect(id);
    fx().resumeEffect(id);  // already playing: nothing more
    EXPECT_TRUE(fx().isPlaying(id));
    const std::string n = std::to_string(id);
    EXPECT_EQ(calls(), (Calls{"start " + n, "pause " + n, "resume " + n}));
}

TEST_F(AudioTest, ResumeAllWakesOnlyWhatPauseAllPaused) {
    const unsigned tool = fx().playEffect("loop.mp3", true);
    const unsigned music = fx().playEffect("loop.mp3", true);
    fx().pauseEffect(tool);  // the tool loop waits for the next move
    fx().pauseAllEffects();  // the popup opens
    EXPECT_TRUE(fx().isPaused(tool));
    EXPECT_TRUE(fx().isPaused(music));
    fx().resumeAllEffects();  // yes or no
    EXPECT_TRUE(fx().isPaused(tool));
    EXPECT_TRUE(fx().isPlaying(music));
    // Nothing is left from the pause-all, so a second resume must not wake the tool loop either.
    fx().resumeAllEffects();
    EXPECT_TRUE(fx().isPaused(tool));
    // A pause by id after pause-all makes it the game's own pause again.
    fx().pauseAllEffects();
    // The sound is already silent, so this changes only whose pause it is. From then on it takes a
    // resume by id to wake it.
    fx().pauseEffect(music);
    fx().resumeAllEffects();
    EXPECT_TRUE(fx().isPaused(music));
}

TEST_F(AudioTest, CallsWithZeroAnUnknownOrAFinishedIdDoNothing) {
    // This loop runs throughout as a witness: a call with a wrong id must not spill over onto a
    // sound that is really playing.
    const unsigned loop = fx().playEffect("loop.mp3", true);
    const unsigned pop = fx().playEffect("pop.mp3");
    backend_->finished.push_back(pop);  // it played to its end
    // Counted after both starts, so a later rise could only come from a call that should have done
    // nothing.
    const std::size_t before = calls().size();
    fx().stopEffect(pop);
    EXPECT_EQ(calls().size(), before);
    struct Op {
        const char* name;
        std::function<void(unsigned)> call;
    } ops[] = {
        {"stop", [this](unsigned id) { fx().stopEffect(id); }},
        {"pause", [this](unsigned id) { fx().pauseEffect(id); }},
        {"resume", [this](unsigned id) { fx().resumeEffect(id); }},
    };
    for (const Op& op : ops) {
        for (unsigned id : {0u, 4242u, pop}) {
            SCOPED_TRACE(::testing::Message() << op.name << " " << id);
            op.call(id);
            EXPECT_EQ(calls().size(), before);
            EXPECT_TRUE(fx().isPlaying(loop));
            EXPECT_FALSE(fx().isPlaying(id));
        }
    }
}

// The effect player's background music calls leave the music player's track playing and send
// nothing to the backend. The list therefore holds only the music's start and the effect's start
// and stop.
TEST_F(AudioTest, StopAllLeavesTheMusicAndTheMusicChannelIsEmpty) {
    MusicPlayer::instance().play2d("mainbg.mp3", true, 0.5f);
    const unsigned a = fx().playEffect("loop.mp3", true);
    fx().pauseBackgroundMusic();  // the effect player's own channel: nothing there
    EXPECT_TRUE(MusicPlayer::instance().isPlaying());
    fx().stopAllEffects();
    fx().resumeBackgroundMusic();
    EXPECT_FALSE(fx().isPlaying(a));
    EXPECT_TRUE(MusicPlayer::instance().isPlaying());
    EXPECT_EQ(calls(), (Calls{"music mainbg.mp3", "start " + std::to_string(a),
                              "stop " + std::to_string(a)}));
}

// Pausing or resuming twice passes one call on. After end there is nothing to resume, so that call
// leaves no trace, and only a new play2d brings the music back.
TEST_F(AudioTest, MusicPausesResumesAndPlaysAgainAfterEnd) {
    MusicPlayer& m = MusicPlayer::instance();
    m.play2d("mainbg.mp3", true, 0.5f);
    m.pauseAll();
    m.pauseAll();
    EXPECT_FALSE(m.isPlaying());
    m.resumeAll();
    m.resumeAll();
    EXPECT_TRUE(m.isPlaying());
    m.end();
    EXPECT_FALSE(m.isPlaying());
    m.resumeAll();
    EXPECT_FALSE(m.isPlaying());
    m.play2d("mainbg.mp3", true, 0.5f);
    EXPECT_TRUE(m.isPlaying());
    EXPECT_EQ(calls(), (Calls{"music mainbg.mp3", "music pause", "music resume", "music stop",
                              "music mainbg.mp3"}));
}

TEST_F(AudioTest, ALoopOutlivesItsScene) {
    const unsigned id = fx().playEffect("loop.mp3", true);
    eng::Director::instance().replaceScene(testing_support::sceneWithLayer(nullptr, "Next"));
    // The new scene has to be in place before the loop is checked, or the test would prove nothing
    // about outliving the old one.
    st_.d().frames(2);
    EXPECT_EQ(st_.d().sceneName(), "Next");
    EXPECT_TRUE(fx().isPlaying(id));
    fx().stopEffect(id);
    EXPECT_FALSE(fx().isPlaying(id));
}

// The driver notes what the game asked for, not what was heard: pausing id 0 does nothing but is
// still listed. That call has no file, hence the two spaces in "pause  0", and music is listed
// with id 0.
TEST_F(AudioTest, TheDriverRecordsEveryCallTheGameMade) {
    const unsigned id = fx().playEffect("pop.mp3");
    fx().pauseEffect(0);
    MusicPlayer::instance().play2d("mainbg.mp3", true, 0.5f);
    std::vector<std::string> seen;
    for (const eng::SoundCall& c : st_.d().sounds()) {
        seen.push_back(c.op + " " + c.file + " " + std::to_string(c.id));
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"play pop.mp3 " + std::to_string(id), "pause  0",
                                              "play mainbg.mp3 0"}));
    // Only effects are counted here, so the music's file must be absent.
    EXPECT_EQ(st_.d().effectFiles(), std::vector<std::string>{"pop.mp3"});
}

}  // namespace
