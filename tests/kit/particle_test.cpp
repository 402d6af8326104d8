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
    double at;  // seconds since the test began
};

class ParticleTest : public KitTest {
  protected:
    // Runs to `seconds`, noting each burst when it appears on the layer.
    void runNoting(double seconds) {
        while (elapsed() + 1e-9 < seconds) {
            d->frames(1);
            const auto& kids = room->particle->getChildren();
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
        runNoting(elapsed() + 0.2);
    }
    EXPECT_EQ(bursts.size(), 2u);
    EXPECT_TRUE(played(*d).empty());
}

TEST_F(ParticleTest, ABurstEmitsForHalfASecondAndStaysOnTheLayer) {
    room->particle->showParticle({300, 300}, true, 0.f);
    runNoting(0.3);
    ASSERT_EQ(bursts.size(), 1u);
    auto* p = static_cast<eng::ParticleEmitter*>(room->particle->getChildren()[0]);
    EXPECT_FLOAT_EQ(p->getDuration(), 0.5f);
    EXPECT_EQ(p->getLocalZOrder(), 0);
    EXPECT_GT(p->particleCount(), 0u);
    runNoting(5.0);
    EXPECT_EQ(room->particle->getChildren().size(), 1u);
    EXPECT_EQ(p->particleCount(), 0u);
}

TEST_F(ParticleTest, EachSoundIsItsOwnDraw) {
    std::set<std::string> seen;
    for (int i = 0; i < 60; ++i) {
        room->particle->eventCompleteParticle();
    }
    for (const std::string& f : played(*d)) seen.insert(f);
    // Six of each pattern, all reached.
    EXPECT_EQ(seen.size(), 12u);
}

}  // namespace
}  // namespace kit_testing
