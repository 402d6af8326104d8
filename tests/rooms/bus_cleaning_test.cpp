// The bus, played as a child plays it: outside (soap, rinse, cracks, tyres,
// the wiper and its screws, the headlight's cables), the inside behind the
// bus front (litter, the seat, its cuts, the puddles) and the repaint. Where
// two targets of one task are met in one move, the task still ends and the
// next one comes; one touch takes one piece of litter and starts one cable.
// The next button answers at every stage.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "app/globals.h"
#include "engine/scene/particle_emitter.h"
#include "engine/scene/progress_bar.h"
#include "engine/scene/sprite.h"
#include "engine/sound/audio.h"
#include "rooms/school/BusCleaning.h"
#include "tests/app/app_support.h"
#include "tests/rooms/room_support.h"

namespace room_testing {
namespace {

using eng::Vec2;

constexpr Vec2 kSpongeTray{657, 75};
constexpr Vec2 kShowerTray{691, 75};
constexpr Vec2 kAirMachineTray{737, 54};
constexpr Vec2 kScrewdriverTray{637, 87};
constexpr Vec2 kDustCleanerTray{640, 109};
constexpr Vec2 kNeedleTray{646, 83};
constexpr Vec2 kWaterCleanerTray{698, 220};
constexpr Vec2 kBinFront{657, 120};
constexpr Vec2 kNextButton{687, 965};
// Where each tool's working tip stands from the finger.
constexpr Vec2 kToolTip{-70, -60};
constexpr Vec2 kShowerSpray{-30, 50};
constexpr Vec2 kWaterCleanerTip{-70, -130};

class Bus : public RoomTest {
  protected:
    void SetUp() override {
        RoomTest::SetUp();
        if (IsSkipped()) return;
        open(&BusCleaning::createScene, 7, &WhichLevel);
        bus = runningRoom<BusCleaning>(*d);
        ASSERT_TRUE(bus);
        at(1.2);
    }

    // --- gestures (the fixture's down, move, up, tap and drag, a frame each) ---
    // The finger that puts a tool's tip on a point.
    static Vec2 fingerFor(Vec2 target, Vec2 tip) { return {target.x - tip.x, target.y - tip.y}; }
    // Takes the tool, puts its tip on each point in one move each, lets go.
    void workWith(Vec2 tray, std::initializer_list<Vec2> fingers) {
        down(tray);
        Vec2 last = tray;
        for (Vec2 f : fingers) {
            move(f);
            last = f;
        }
        up(last);
    }

  public:
    // --- the tasks, in a child's terms ------------------------------------------
    // The sponge over every spot until each has had its 50 contacts.
    // The sponge held over every spot in turn for its 50 contacts; the
    // moves over one spot go in one frame, as a quick hand's would.
    void soap() {
        down(kSpongeTray);
        for (eng::Sprite* spot : bus->foam) {
            if (bus->stageCounter() != BusCleaning::kSoaping) break;
            if (bus->contacts(indexOf(spot)) >= 50) continue;
            const Vec2 at = centreOf(spot);
            for (int i = 0; i < 51; ++i) d->move(at.x + static_cast<float>(i % 2), at.y);
            d->frames(1);
        }
        up(kSpongeTray);
        d->wait(2.7);
    }
    void rinse() {
        down(kShowerTray);
        for (eng::Sprite* spot : bus->foam) {
            if (bus->stageCounter() != BusCleaning::kRinsing) break;
            if (spot->getRotation() == 0.f) move(fingerFor(centreOf(spot), kShowerSpray));
        }
        up(kShowerTray);
        d->wait(3.2);
    }
    void cracks() {
        for (const eng::Sprite* crack : bus->cracks) {
            workWith(kShowerTray, {fingerFor(centreOf(crack), kToolTip)});
            d->wait(3.1);
        }
        d->wait(2.6);
    }
    void tyres() {
        workWith(kAirMachineTray, {{610, 250}});
        d->wait(2.7);
        workWith(kAirMachineTray, {{681, 470}});
        d->wait(3.7);
    }
    void wiper() {
        tap(centreOf(bus->brokenWiper));
        d->wait(0.7);
        drag(centreOf(bus->wiperPiece), {412, 506});
        d->wait(2.7);
    }
    void screws() {
        for (const eng::Sprite* screw : bus->screws) {
            workWith(kScrewdriverTray, {fingerFor(centreOf(screw), kToolTip)});
            d->wait(3.1);
        }
        d->wait(1.6);
    }
    void cables() {
        tap(centreOf(bus->headlight));
        d->wait(0.7);
        for (int pair = 0; pair < 3; ++pair) {
            drag(centreOf(bus->cableEnds[2 * pair]), centreOf(bus->cableEnds[2 * pair + 1]));
            d->wait(0.5);
        }
        d->wait(0.6);
    }
    void outside() {
        soap();
        rinse();
        cracks();
        tyres();
        wiper();
        screws();
        cables();
        ASSERT_EQ(bus->stageCounter(), BusCleaning::kBusFrontWaits);
    }
    void openInside() {
        tap({384, 700});
        d->wait(2.2);
    }
    void litter() {
        for (const eng::Sprite* piece : bus->litterPieces) {
            drag(centreOf(piece), kBinFront);
            d->wait(1.1);
        }
        d->wait(2.6);
    }
    // The seat's dust left just short of clean, then one move takes it.
    void seat() {
        bus->seatDirt->setOpacity(11);
        workWith(kDustCleanerTray, {centreOf(bus->seatDirt)});
        d->wait(3.2);
    }
    void cuts() {
        for (const eng::Sprite* cut : bus->cuts) {
            workWith(kNeedleTray, {fingerFor(centreOf(cut), kToolTip)});
            d->wait(2.1);
        }
        d->wait(2.4);
    }
    void puddles() {
        for (eng::Sprite* puddle : bus->puddles) puddle->setOpacity(11);
        std::vector<Vec2> fingers;
        down(kWaterCleanerTray);
        for (const eng::Sprite* puddle : bus->puddles) {
            move(fingerFor(centreOf(puddle), kWaterCleanerTip));
        }
        up(kWaterCleanerTray);
        d->wait(3.7);
    }
    void inside() {
        openInside();
        litter();
        seat();
        cuts();
        puddles();
        ASSERT_EQ(bus->stageCounter(), BusCleaning::kColourWaits);
    }

  protected:
    // Plays the tasks on quick frames: what comes before the one a test
    // looks at.
    template <class... Tasks>
    void quickly(Tasks... tasks) {
        const QuickFrames quick;
        for (void (Bus::*task)() : {tasks...}) {
            if (HasFailure()) return;
            (this->*task)();
        }
    }

    int indexOf(const eng::Sprite* spot) const {
        return static_cast<int>(std::find(bus->foam.begin(), bus->foam.end(), spot) -
                                bus->foam.begin());
    }
    int played(const std::string& file) const {
        const auto files = d->effectFiles();
        return static_cast<int>(std::count(files.begin(), files.end(), file));
    }
    float bar() const { return bus->progressFill->getPercentage(); }

    BusCleaning* bus = nullptr;
};

TEST_F(Bus, TheSpongeEndsAtOneHundredAndTwentySpotsAndTheShowerWashesThemAll) {
    down(kSpongeTray);
    int shown = 0;
    for (eng::Sprite* spot : bus->foam) {
        const Vec2 at = centreOf(spot);
        for (int i = 0; i < 51 && bus->contacts(indexOf(spot)) < 50; ++i) {
            move({at.x + static_cast<float>(i % 2), at.y});
        }
        if (bus->stageCounter() != BusCleaning::kSoaping) break;
    }
    EXPECT_EQ(bus->stageCounter(), BusCleaning::kShowerWaits);
    EXPECT_FLOAT_EQ(bar(), 100.f);
    d->wait(0.6);
    for (int i = 0; i < BusCleaning::kFoamSpots; ++i) {
        SCOPED_TRACE(i);
        const eng::Sprite* spot = bus->foam[static_cast<std::size_t>(i)];
        // Every spot stands at 255 for the shower, seen or not; contacts
        // beyond 50 were never counted.
        EXPECT_EQ(spot->getOpacity(), 255);
        EXPECT_LE(bus->contacts(i), 50);
        if (bus->contacts(i) == 50) {
            ++shown;
            EXPECT_GE(spot->getScale(), 1.8f);
        } else {
            EXPECT_EQ(spot->getScale(), 0.f) << "never reached, never seen";
        }
    }
    EXPECT_GE(shown, BusCleaning::kSpotsToFinish);
    up(kSpongeTray);
    d->wait(2.7);

    // The shower's spray washes a spot at its first touch; 120 end it.
    d->clearEvents();
    rinse();
    EXPECT_EQ(bus->stageCounter(), BusCleaning::kTubeWaits);
    for (const eng::Sprite* spot : bus->foam) {
        EXPECT_EQ(spot->getOpacity(), 0);
        EXPECT_EQ(spot->getRotation(), 1.f);
    }
    EXPECT_EQ(bus->dirt->getOpacity(), 0);
    EXPECT_EQ(played("Change_Sound.mp3"), 1);
    EXPECT_EQ(burstsOf(*d, "full_screen.plist").size(), 1u);
    const auto sounds = d->sounds();
    EXPECT_TRUE(std::any_of(sounds.begin(), sounds.end(),
                            [](const eng::SoundCall& c) { return c.op == "stopAll"; }));
}

TEST_F(Bus, TheShowerBarStopsAtNinetySevenPointTwo) {
    quickly(&Bus::soap);
    down(kShowerTray);
    float before = 0;
    for (eng::Sprite* spot : bus->foam) {
        if (bus->stageCounter() != BusCleaning::kRinsing) break;
        before = bar();
        if (spot->getRotation() == 0.f) move(fingerFor(centreOf(spot), kShowerSpray));
    }
    EXPECT_EQ(bus->stageCounter(), BusCleaning::kTubeWaits);
    EXPECT_NEAR(bar(), 97.2f, 0.9f);
    EXPECT_LT(before, bar());
}

// Two targets of one task met in one move: the task still ends, the next
// tool comes and the remaining tasks can be played, where the first
// target's delayed step back to the waiting stage used to strand them.
TEST_F(Bus, TwoCracksFilledInOneMoveLeadOnToTheTyres) {
    quickly(&Bus::soap, &Bus::rinse);
    workWith(kShowerTray, {fingerFor(centreOf(bus->cracks[0]), kToolTip)});
    d->wait(3.1);
    workWith(kShowerTray, {fingerFor(centreOf(bus->cracks[1]), kToolTip)});
    d->wait(3.1);
    // Cracks 3 and 4 both under the tube's tip.
    const Vec2 between = {(centreOf(bus->cracks[2]).x + centreOf(bus->cracks[3]).x) / 2,
                          (centreOf(bus->cracks[2]).y + centreOf(bus->cracks[3]).y) / 2};
    workWith(kShowerTray, {fingerFor(between, kToolTip)});
    EXPECT_EQ(bus->cracks[2]->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(bus->cracks[3]->getNumberOfRunningActions(), 1u);
    d->wait(5.7);
    EXPECT_EQ(bus->stageCounter(), BusCleaning::kAirMachineWaits);
    tyres();
    EXPECT_EQ(bus->stageCounter(), BusCleaning::kBrokenWiperWaits);
}

TEST_F(Bus, BothTyresPumpedInOneMoveLeadOnToTheWiper) {
    quickly(&Bus::soap, &Bus::rinse, &Bus::cracks);
    // Low enough to meet both tyres at once.
    workWith(kAirMachineTray, {{610, 330}});
    EXPECT_EQ(bus->frontTyreTarget->getOpacity(), 250);
    EXPECT_EQ(bus->backTyre->getOpacity(), 250);
    d->wait(3.7);
    EXPECT_EQ(bus->stageCounter(), BusCleaning::kBrokenWiperWaits);
    EXPECT_FALSE(bus->touchLocked());
    wiper();
    EXPECT_EQ(bus->stageCounter(), BusCleaning::kScrewdriverWaits);
}

TEST_F(Bus, TheAirMachineNeverGoesLeftOfTheBusSide) {
    quickly(&Bus::soap, &Bus::rinse, &Bus::cracks);
    down(kAirMachineTray);
    // Above the tyres, so that none is pumped on the way.
    for (Vec2 p : {Vec2{100, 700}, Vec2{400, 800}, Vec2{604, 900}}) {
        move(p);
        EXPECT_FLOAT_EQ(bus->airMachine->getPositionX(), 606.f) << p.x;
        EXPECT_FLOAT_EQ(bus->airMachine->getPositionY(), p.y);
    }
    move({700, 900});
    EXPECT_FLOAT_EQ(bus->airMachine->getPositionX(), 700.f);
    up({700, 900});
    EXPECT_EQ(bus->stageCounter(), BusCleaning::kAirMachineWaits);
}

TEST_F(Bus, BothScrewsFittedInOneMoveLeadOnToTheHeadlight) {
    quickly(&Bus::soap, &Bus::rinse, &Bus::cracks, &Bus::tyres, &Bus::wiper);
    // The two screws brought under the screwdriver's tip together.
    const Vec2 tip = centreOf(bus->screws[0]);
    bus->screws[1]->setPosition(bus->screws[0]->getPosition() + Vec2{10, 0});
    workWith(kScrewdriverTray, {fingerFor(tip, kToolTip)});
    EXPECT_EQ(bus->screws[0]->getOpacity(), 254);
    EXPECT_EQ(bus->screws[1]->getOpacity(), 254);
    d->wait(4.7);
    EXPECT_EQ(bus->stageCounter(), BusCleaning::kBrokenHeadlightWaits);
    EXPECT_EQ(bus->brokenWiper->getTexture(), "whiper_1SL7.png");
    cables();
    EXPECT_EQ(bus->stageCounter(), BusCleaning::kBusFrontWaits);
}

TEST_F(Bus, OneTouchStartsOneCableAndLettingGoParksTheSpark) {
    quickly(&Bus::soap, &Bus::rinse, &Bus::cracks, &Bus::tyres, &Bus::wiper, &Bus::screws);
    tap(centreOf(bus->headlight));
    d->wait(0.7);
    // The first end of pair 2 laid over the first end of pair 1.
    bus->cableEnds[2]->setPosition(bus->cableEnds[0]->getPosition());
    down(centreOf(bus->cableEnds[0]));
    EXPECT_EQ(bus->cableEnds[0]->getOpacity(), 254);
    EXPECT_EQ(bus->cableEnds[2]->getOpacity(), 255) << "only the first end in order starts";
    const unsigned loop = bus->electricLoop();
    move({400, 300});
    EXPECT_TRUE(eng::EffectPlayer::instance().isPlaying(loop));
    d->clearEvents();
    up({400, 300});
    EXPECT_EQ(bus->stageCounter(), BusCleaning::kCableEndWaits);
    EXPECT_EQ(bus->cableEnds[0]->getOpacity(), 255);
    EXPECT_FALSE(bus->spark->isVisible());
    EXPECT_EQ(bus->spark->getPosition(), Vec2(2000, 2000));
    EXPECT_EQ(bus->cableProbe->getPosition(), Vec2(2000, 2000));
    EXPECT_FALSE(eng::EffectPlayer::instance().isPlaying(loop));
    EXPECT_EQ(played("return_tool.mp3"), 0) << "nothing carried, nothing returned";
    // No spark loop left behind to play again on a later resume of all.
    eng::EffectPlayer::instance().pauseAllEffects();
    eng::EffectPlayer::instance().resumeAllEffects();
    EXPECT_FALSE(eng::EffectPlayer::instance().isPlaying(loop));

    // A cable drawn from its second end joins as well.
    d->wait(0.5);
    drag(centreOf(bus->cableEnds[1]), centreOf(bus->cableEnds[0]));
    EXPECT_EQ(bus->cableEnds[0]->getOpacity(), 253);
    EXPECT_EQ(bus->cableEnds[1]->getOpacity(), 253);
    EXPECT_EQ(bus->cutParts[0]->getTexture(), "Bus_Final_Part_1SL7.png");
    d->wait(0.5);
    EXPECT_EQ(bus->stageCounter(), BusCleaning::kCableEndWaits) << "the popup waits for all three";
}

TEST_F(Bus, OneTouchOverTwoPiecesOfLitterTakesTheHighestNumberedOnly) {
    quickly(&Bus::outside, &Bus::openInside);
    bus->litterPieces[3]->setPosition(bus->litterPieces[7]->getPosition());
    down(centreOf(bus->litterPieces[7]));
    EXPECT_EQ(bus->litterPieces[7]->getOpacity(), 254);
    EXPECT_EQ(bus->litterPieces[3]->getOpacity(), 255);
    move(kBinFront);
    up(kBinFront);
    d->wait(1.1);
    // Every piece can still be binned, and the tenth ends the task.
    for (const eng::Sprite* piece : bus->litterPieces) {
        if (piece->getOpacity() != 255) continue;
        drag(centreOf(piece), kBinFront);
        d->wait(1.1);
    }
    for (const eng::Sprite* piece : bus->litterPieces) EXPECT_EQ(piece->getOpacity(), 253);
    EXPECT_EQ(bus->stageCounter(), BusCleaning::kDustCleanerWaits);
    d->wait(2.6);
    down(kDustCleanerTray);
    EXPECT_EQ(bus->stageCounter(), BusCleaning::kDustingSeat);
}

TEST_F(Bus, TwoSeatCutsStitchedInOneMoveLeadOnToThePuddles) {
    quickly(&Bus::outside, &Bus::openInside, &Bus::litter, &Bus::seat);
    for (int i = 0; i < 4; ++i) {
        workWith(kNeedleTray, {fingerFor(centreOf(bus->cuts[i]), kToolTip)});
        d->wait(2.1);
    }
    bus->cuts[5]->setPosition(bus->cuts[4]->getPosition() + Vec2{10, 0});
    workWith(kNeedleTray, {fingerFor(centreOf(bus->cuts[4]), kToolTip)});
    EXPECT_EQ(bus->cuts[4]->getOpacity(), 253);
    EXPECT_EQ(bus->cuts[5]->getOpacity(), 253);
    d->wait(4.5);
    EXPECT_EQ(bus->stageCounter(), BusCleaning::kWaterCleanerWaits);
    puddles();
    EXPECT_EQ(bus->stageCounter(), BusCleaning::kColourWaits);
}

TEST_F(Bus, TheInsideEndsWithTheCleanBusAndTheColoursRepaintItAsOftenAsWanted) {
    quickly(&Bus::outside, &Bus::inside);
    EXPECT_TRUE(bus->busBody->isVisible());
    for (const eng::Node* n :
         {static_cast<const eng::Node*>(bus->busFront), static_cast<const eng::Node*>(bus->busBack),
          static_cast<const eng::Node*>(bus->headlight),
          static_cast<const eng::Node*>(bus->backTyre)}) {
        EXPECT_FALSE(n->isVisible());
    }
    EXPECT_FLOAT_EQ(bus->inside->getScale(), 0.f);
    for (const eng::Sprite* thumb : bus->colourThumbs) {
        EXPECT_NEAR(thumb->getPositionY(), 60.f, 0.5f);
    }
    for (int colour : {3, 1, 5, 3}) {
        SCOPED_TRACE(colour);
        d->clearEvents();
        tap(centreOf(bus->colourThumbs[colour - 1]));
        EXPECT_EQ(bus->stageCounter(), BusCleaning::kPainting);
        EXPECT_EQ(bus->chosenColour(), colour);
        EXPECT_EQ(played("starTouch.mp3"), 1);
        d->wait(0.75);
        EXPECT_EQ(bus->busBody->getTexture(), "bus" + std::to_string(colour) + "SL7.png");
        EXPECT_EQ(played("ParticleSound2.mp3"), 1);
        EXPECT_FALSE(burstsOf(*d, "Full.plist").empty());
        d->wait(0.1);
        EXPECT_EQ(bus->stageCounter(), BusCleaning::kColourWaits);
        EXPECT_FALSE(bus->touchLocked());
    }
}

TEST_F(Bus, TheNextButtonLeavesFromAnyStageWithItsLoopPlayingOn) {
    for (const bool later : {false, true}) {
        SCOPED_TRACE(later ? "waiting for the wiper" : "soaping");
        unsigned loop = 0;
        if (later) {
            quickly(&Bus::soap, &Bus::rinse, &Bus::cracks, &Bus::tyres);
            ASSERT_EQ(bus->stageCounter(), BusCleaning::kBrokenWiperWaits);
        } else {
            down(kSpongeTray);
            move({110, 330});
            loop = bus->loopEffect();
            ASSERT_TRUE(eng::EffectPlayer::instance().isPlaying(loop));
        }
        d->clearEvents();
        // A second finger on the next button, while the first works.
        d->down(kNextButton.x, kNextButton.y, 1);
        d->frames(2);
        const auto changes = sceneChangesFrom(*d, 0);
        ASSERT_EQ(changes.size(), 1u);
        EXPECT_EQ(changes[0].name, "Loading_AD");
        EXPECT_EQ(changes[0].fade, 0.f);
        EXPECT_EQ(whichLevelSelected, 8);
        EXPECT_EQ(WhichLevel, 7);
        if (!later) {
            EXPECT_TRUE(eng::EffectPlayer::instance().isPlaying(loop));
            d.reset();
            SetUp();
        }
    }
}

}  // namespace
}  // namespace room_testing
