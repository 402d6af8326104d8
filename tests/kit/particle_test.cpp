// The celebration layer: which burst plays where and when, and its sounds.
#include <regex>
#include <set>

#include "app/globals.h"
#include "engine/scene/particle_emitter.h"
#include "tests/kit/kit_support.h"

namespace kit_testing {
namespace {

using eng::Vec2;

struct Burst {
    std::string file;
    Vec2 position;
    // Read after the frame in which the burst appeared, so it can be a frame late; the 0.05
    // tolerances below cover that.
    double at;  // seconds since the test began
};

class ParticleTest : public KitTest {
  protected:
    // Runs to `seconds`, noting each burst when it appears on the layer.
    void runNoting(double seconds) {
        while (elapsed() + 1e-9 < seconds) {
            d->frames(1);
            const auto& kids = room->particle->getChildren();
            // Bursts already noted are skipped by count, which works because the layer keeps
            // finished bursts and new ones come last. Were a child removed, a later one would go
            // unnoticed.
            for (std::size_t i = bursts.size(); i < kids.size(); ++i) {
                auto* p = dynamic_cast<eng::ParticleEmitter*>(kids[i]);
                ASSERT_NE(p, nullptr);
                bursts.push_back({p->getFile(), p->getPosition(), elapsed()});
            }
        }
    }
    std::vector<Burst> bursts;
};

const std::regex kBurstSound("CompleteParticle_[1-6]\\.mp3");
const std::regex kPraise("appreciation_[1-6]\\.mp3");

TEST_F(ParticleTest, TwoEventRequestsInOneFrameGiveOneBurstAtTheSecondPoint) {
    room->particle->showParticle({100, 200}, false, 0.5f);
    // One event burst can wait at a time: the second request replaces the point and the first
    // never shows.
    room->particle->showParticle({600, 700}, false, 0.5f);
    runNoting(2.0);

    ASSERT_EQ(bursts.size(), 1u);
    EXPECT_EQ(bursts[0].file, "successStarsParticles.plist");
    EXPECT_EQ(bursts[0].position, Vec2(600, 700));
    EXPECT_NEAR(bursts[0].at, 0.5, 0.05);

    // Two sounds, started together: the burst, then the praise.
    const auto files = played(*d);
    ASSERT_EQ(files.size(), 2u);
    EXPECT_TRUE(std::regex_match(files[0], kBurstSound)) << files[0];
    EXPECT_TRUE(std::regex_match(files[1], kPraise)) << files[1];
    EXPECT_EQ(d->events()[0].frame, d->events()[1].frame);
}

TEST_F(ParticleTest, ALevelRequestOvertakesAWaitingEventBurstAndLendsItItsPoint) {
    room->particle->showParticle({100, 200}, false, 0.5f);
    // The two kinds wait separately but share one point. The level request overwrites (100, 200)
    // with (384, 512), and the event burst, still due at 0.5 seconds, then appears there as well.
    room->particle->showParticle({384, 512}, true, 0.f);
    runNoting(2.0);

    ASSERT_EQ(bursts.size(), 2u);
    EXPECT_EQ(bursts[0].file, "successSparkle_fullScreen.plist");
    EXPECT_EQ(bursts[0].position, Vec2(384, 512));
    EXPECT_LT(bursts[0].at, 0.1);
    EXPECT_EQ(bursts[1].file, "successStarsParticles.plist");
    EXPECT_EQ(bursts[1].position, Vec2(384, 512));
    EXPECT_NEAR(bursts[1].at, 0.5, 0.05);

    // One sound for the level, two for the event.
    const auto files = played(*d);
    ASSERT_EQ(files.size(), 3u);
    EXPECT_TRUE(std::regex_match(files[0], kBurstSound));
    EXPECT_TRUE(std::regex_match(files[1], kBurstSound));
    EXPECT_TRUE(std::regex_match(files[2], kPraise));
}

TEST_F(ParticleTest, AskingAgainWhileABurstWaitsRetimesIt) {
    room->particle->showParticle({100, 100}, false, 1.f);
    runNoting(0.5);
    // Asked at 0.5 with a delay of 1, the burst moves from 1.0 to 1.5 seconds.
    room->particle->showParticle({200, 200}, false, 1.f);
    runNoting(3.0);
    ASSERT_EQ(bursts.size(), 1u);
    EXPECT_NEAR(bursts[0].at, 1.5, 0.05);
    EXPECT_EQ(bursts[0].position, Vec2(200, 200));
}

TEST_F(ParticleTest, WithoutSoundPlayBurstsShowAndStaySilent) {
    soundPlay = false;
    for (bool level : {true, false}) {
        room->particle->showParticle({300, 300}, level, 0.f);
        // runNoting takes a mark on the test's clock, not a length, so the current time is added.
        runNoting(elapsed() + 0.2);
    }
    EXPECT_EQ(bursts.size(), 2u);
    EXPECT_TRUE(played(*d).empty());
}

TEST_F(ParticleTest, ABurstEmitsForHalfASecondAndStaysOnTheLayer) {
    room->particle->showParticle({300, 300}, true, 0.f);
    runNoting(0.3);
    ASSERT_EQ(bursts.size(), 1u);
    // This pointer is read again after the long run below, which works because the layer keeps the
    // finished burst as a child.
    auto* p = static_cast<eng::ParticleEmitter*>(room->particle->getChildren()[0]);
    EXPECT_FLOAT_EQ(p->getDuration(), 0.5f);
    EXPECT_EQ(p->getLocalZOrder(), 0);
    EXPECT_GT(p->particleCount(), 0u);
    // With the in-memory plist, emission ends after 0.5 seconds and each particle lives 1 second,
    // so the last is gone about 1.5 seconds after the start.
    runNoting(5.0);
    EXPECT_EQ(room->particle->getChildren().size(), 1u);
    EXPECT_EQ(p->particleCount(), 0u);
}

TEST_F(ParticleTest, EachSoundIsItsOwnDraw) {
    const std::regex number(".*_([1-6])\\.mp3");
    auto numberOf = [&](const std::string& f) {
        std::smatch m;
        EXPECT_TRUE(std::regex_match(f, m, number)) << f;
        // A failed match leaves m empty and the expectation does not stop the test, so 0 is
        // returned rather than reading a missing group.
        return m.size() > 1 ? std::stoi(m[1]) : 0;
    };
    // Called directly, so no delay applies: each call plays a burst sound and then a praise, which
    // puts burst sounds at even places and praises at odd ones among the 120.
    for (int i = 0; i < 60; ++i) room->particle->eventCompleteParticle();
    const auto files = played(*d);
    ASSERT_EQ(files.size(), 120u);

    std::set<std::string> seen(files.begin(), files.end());
    EXPECT_EQ(seen.size(), 12u);  // six of each pattern, all reached
    int differentInOneBurst = 0;
    int sameAsBurstBefore = 0;
    for (std::size_t b = 0; b < 60; ++b) {
        EXPECT_TRUE(std::regex_match(files[2 * b], kBurstSound)) << files[2 * b];
        EXPECT_TRUE(std::regex_match(files[2 * b + 1], kPraise)) << files[2 * b + 1];
        differentInOneBurst += numberOf(files[2 * b]) != numberOf(files[2 * b + 1]);
        if (b > 0) sameAsBurstBefore += files[2 * b] == files[2 * b - 2];
    }
    // The praise is not the burst sound's number again, and a burst may
    // repeat the one before it.
    EXPECT_GT(differentInOneBurst, 0);
    EXPECT_GT(sameAsBurstBefore, 0);
}

TEST_F(ParticleTest, ASilentBurstDrawsNoNumbers) {
    // With the sounds off nothing is drawn from the shared random engine, so
    // the next sounding burst plays what it would have played without it.
    d->reseed(11);
    room->particle->eventCompleteParticle();
    const auto expected = played(*d);
    ASSERT_EQ(expected.size(), 2u);

    d->clearEvents();
    d->reseed(11);
    soundPlay = false;
    // If either silent call drew a number, the sounding burst after it would start further along
    // the seeded sequence and could differ from the baseline.
    room->particle->levelCompleteParticle();
    room->particle->eventCompleteParticle();
    soundPlay = true;
    room->particle->eventCompleteParticle();
    EXPECT_EQ(played(*d), expected);
}

TEST_F(ParticleTest, ASeedPicksTheSameCelebrationSoundsOnEveryStandardLibrary) {
    d->reseed(42);
    for (int i = 0; i < 3; ++i) room->particle->eventCompleteParticle();
    // Pins six draws in order, burst before praise, so an extra draw or a swapped order shifts the
    // list. std::uniform_int_distribution may give different values on different standard
    // libraries, so draws made through it might not keep these names everywhere.
    EXPECT_EQ(played(*d),
              (std::vector<std::string>{"CompleteParticle_1.mp3", "appreciation_6.mp3",
                                        "CompleteParticle_5.mp3", "appreciation_5.mp3",
                                        "CompleteParticle_1.mp3", "appreciation_6.mp3"}));
}

TEST_F(ParticleTest, ATouchOnTheLayerDoesNothing) {
    const int before = room->touchesBegan;
    for (Vec2 p : {Vec2{384, 512}, Vec2{150, 300}, Vec2{600, 700}}) {
        d->down(p.x, p.y);
        d->frames(1);
        d->move(p.x + 40, p.y - 40);
        d->frames(1);
        d->up(p.x + 40, p.y - 40);
        d->frames(1);
    }
    // Two seconds give a delayed burst time to appear.
    runNoting(2.0);
    EXPECT_TRUE(bursts.empty());
    EXPECT_TRUE(room->particle->getChildren().empty());
    EXPECT_TRUE(played(*d).empty());
    // The layer claims nothing: every touch still reaches the room beneath.
    EXPECT_EQ(room->touchesBegan, before + 3);
}

}  // namespace
}  // namespace kit_testing
