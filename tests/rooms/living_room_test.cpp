// The living room played as a child plays it: each task's end, the two
// popups' tasks, the bars, the pieces that go home or stay, the level end and
// the level button during the back key's fade.
#include <algorithm>
#include <functional>
#include <vector>

#include "app/globals.h"
#include "app/kit/setting_penal.h"
#include "engine/scene/particle_emitter.h"
#include "engine/scene/progress_bar.h"
#include "engine/scene/sprite.h"
#include "rooms/house/LivingRoomCleaningViewPlay.h"
#include "tests/rooms/room_support.h"

namespace room_testing {
namespace {

using eng::Vec2;
using Room = LivingRoomCleaningViewPlay;

constexpr Vec2 kBackground{384, 512};
constexpr Vec2 kBinPoint{655, 258};
constexpr Vec2 kSoilPoint{412, 608};
constexpr Vec2 kFlowerPoint{396, 640};
constexpr Vec2 kLevelButton{53, 965};
// Where the finger stands for the probe or the tip to be on a target.
constexpr Vec2 kMopReach{70, 160};
// Added to a spot's position to get the finger's: dirt at (300, 400) is cleaned with the finger at
// (387, 466).
constexpr Vec2 kVacuumReach{87, 66};
constexpr Vec2 kTipReach{80, 80};
constexpr Vec2 kSprayReach{-30, -45};
// Has to be enough for one rub to bring a spot down to opacity 0, since rubAll() gives each spot a
// single rub and the stage moves on when the spots are clean.
constexpr int kRubMoves = 86;

// Holds the running room and one helper per task. The room starts in stage 1, and each of the
// fifteen tasks moves it on by one, up to 16. A helper works when the room stands in its task's
// stage, so tests reach a later stage through playTo().
class LivingRoom : public RoomTest {
  protected:
    void SetUp() override {
        RoomTest::SetUp();
        if (IsSkipped()) return;
        open(&Room::createScene, 4);
        room = dynamic_cast<Room*>(layer());
        ASSERT_NE(room, nullptr);
    }

    // Each task played the way a child would, from the wait for its tool to
    // the frame after its last gesture.
    void litter() {
        wait(0.1);
        waitIdle(room->binBack);
        for (eng::Sprite* piece : room->litter) {
            drag(piece->getPosition(), kBinPoint);
            // A piece on its way into the bin still counts as held and keeps the others from being
            // taken; without the pause the next drag would pick up nothing.
            wait(0.6);
        }
    }
    // Each spot gets a rub of its own, begun at the tool's centre once the tool is at rest again.
    // The span lets arrays of different lengths share this helper.
    void rubAll(eng::Sprite* tool, std::span<eng::Sprite* const> spots, Vec2 reach) {
        for (eng::Sprite* spot : spots) {
            waitIdle(tool);
            rub(centreOf(tool), spot->getPosition() + reach, kRubMoves);
        }
    }
    void mop() {
        wait(1.1);
        rubAll(room->mop, room->wetSpots, kMopReach);
    }
    void vacuum() {
        wait(0.1);
        rubAll(room->vacuum, room->wallDirt, kVacuumReach);
    }
    void things() {
        for (int i = 0; i < Room::kThings; ++i) {
            drag(room->things[i]->getPosition(), room->places[i]->getPosition());
            wait(0.6);
        }
    }
    void openTelevision() {
        wait(0.6);
        tap(room->television->getPosition());
        wait(1.1);
    }
    // Serves both screw tasks, taking the screws out in stage 6 and putting them back in stage 10;
    // which of the two happens depends on the room's stage alone.
    void turnScrews() {
        for (eng::Sprite* screw : room->screws) {
            waitIdle(room->screwdriver);
            waitIdle(screw);
            // Done in one step, so that no move on the way passes over another screw: the
            // screwdriver turns the first screw it meets and is then busy.
            drag(centreOf(room->screwdriver), screw->getPosition() + kTipReach, 1);
        }
    }
    void wiresOut() {
        wait(2.1);
        for (eng::Sprite* wire : room->wires) tap(wire->getPosition());
    }
    void wipe() {
        wait(1.1);
        rubAll(room->towel, room->tvDirt, {0, 0});
    }
    void newWires() {
        wait(0.1);
        for (int i = 0; i < Room::kWires; ++i) {
            waitIdle(room->wires[i]);
            drag(room->wires[i]->getPosition(), room->wirePlaces[i]);
            wait(0.6);
        }
    }
    void screwsIn() {
        wait(1.1);
        turnScrews();
    }
    void ants() {
        wait(2.1);
        waitIdle(room->spray);
        down(centreOf(room->spray));
        // One held gesture for the whole task: the spray passes from ant to ant without being let
        // go, and one move onto each ant is enough.
        for (eng::Sprite* ant : room->ants) move(ant->getPosition() + kSprayReach);
        up(room->spray->getPosition());
    }
    void openPot() {
        wait(0.6);
        tap(room->flowerPot->getPosition());
        wait(1.1);
    }
    void throwPlant() {
        const Vec2 plant = room->oldPlant->getPosition();
        // 150 points to the left is past the hundred at which the plant is thrown, so the drag
        // ends the task in one go.
        drag(plant, plant - Vec2{150, 0}, 3);
    }
    void soil() {
        wait(0.6);
        waitIdle(room->soilTool);
        drag(room->soilTool->getPosition(), kSoilPoint);
        wait(3.6);
    }
    void flower() {
        wait(0.1);
        waitIdle(room->newFlower);
        drag(room->newFlower->getPosition(), kFlowerPoint);
    }
    // The tasks in order, each with the stage it ends in, until the room
    // stands at `stage`.
    void playTo(int stage) {
        const std::function<void()> tasks[] = {
            [this] { litter(); },         [this] { mop(); },
            [this] { vacuum(); },         [this] { things(); },
            [this] { openTelevision(); }, [this] { turnScrews(); },
            [this] { wiresOut(); },       [this] { wipe(); },
            [this] { newWires(); },       [this] { screwsIn(); },
            [this] { ants(); },           [this] { openPot(); },
            [this] { throwPlant(); },     [this] { soil(); },
            [this] { flower(); }};
        for (const auto& task : tasks) {
            if (room->stageCounter() >= stage) return;
            task();
        }
    }

    // A fresh room for the next case of a table.
    void reopen() {
        // The old room goes first and SetUp() then builds everything anew, so sprites and
        // positions read before this call must not be used after it.
        d.reset();
        SetUp();
    }

    Room* room = nullptr;
};

TEST_F(LivingRoom, PlaysItsFifteenTasksToTheLevelEnd) {
    EXPECT_FALSE(room->panel()->UI_next_top->isVisible());
    EXPECT_EQ(room->stageCounter(), 1);

    litter();
    EXPECT_EQ(room->stageCounter(), 2);
    EXPECT_EQ(playedCount("trash_in_place.mp3"), 10);
    EXPECT_EQ(playedCount("tool_pick_up.mp3"), 10);
    ASSERT_FALSE(bursts().empty());
    EXPECT_EQ(bursts().back().file, "successStarsParticles.plist");
    EXPECT_EQ(bursts().back().position, kBackground);
    wait(1.0);
    for (eng::Sprite* piece : room->litter) EXPECT_EQ(piece->getScaleX(), 0.f);

    clearRecord();
    mop();
    // Taken before any further wait, because the tool sets off at once. The check below adds 868:
    // the screen's width of 768, twice the middle's 384, and the extra 100.
    const float mopLeftAt = room->mop->getPositionX();
    EXPECT_EQ(room->stageCounter(), 3);
    EXPECT_GE(playedCount("mopClean.mp3"), 1);
    for (eng::Sprite* spot : room->wetSpots) EXPECT_EQ(spot->getOpacity(), 0);

    clearRecord();
    vacuum();
    const float vacuumLeftAt = room->vacuum->getPositionX();
    EXPECT_EQ(room->stageCounter(), 4);
    EXPECT_GE(playedCount("air_vaccum.mp3"), 1);
    for (eng::Sprite* spot : room->wallDirt) EXPECT_EQ(spot->getOpacity(), 0);
    // The mop and the vacuum cleaner leave from where the finger left them,
    // 100 points further than they came.
    wait(1.1);
    // (They had just begun to draw back when they were measured.)
    EXPECT_NEAR(room->mop->getPositionX(), mopLeftAt + 868, 2.f);
    EXPECT_NEAR(room->vacuum->getPositionX(), vacuumLeftAt + 868, 2.f);

    clearRecord();
    things();
    EXPECT_EQ(room->stageCounter(), 5);
    EXPECT_EQ(playedCount("put_items.mp3"), 3);
    for (int i = 0; i < Room::kThings; ++i) {
        // A thing put back is swapped for the sprite at its place: the place is shown and the
        // dragged sprite hidden.
        EXPECT_TRUE(room->places[i]->isVisible());
        EXPECT_FALSE(room->things[i]->isVisible());
    }

    clearRecord();
    openTelevision();
    EXPECT_EQ(room->stageCounter(), 6);
    EXPECT_EQ(playedCount("pop_up_open.mp3"), 1);
    EXPECT_EQ(room->tvPopup->getScaleX(), 1.f);
    turnScrews();
    EXPECT_EQ(room->stageCounter(), 7);
    waitIdle(room->screws[3]);
    EXPECT_EQ(playedCount("single_screw_effect.mp3"), 4);
    // Unscrewing ends on picture 4 and screwing in on picture 1, so the texture tells which way
    // turnScrews() worked.
    for (eng::Sprite* screw : room->screws) EXPECT_EQ(screw->getTexture(), "TV_screw_4.png");

    clearRecord();
    wiresOut();
    EXPECT_EQ(room->stageCounter(), 8);
    EXPECT_EQ(playedCount("Electric zap 2.mp3"), 2);
    // The cover and its screws leave the popup downwards.
    wait(2.0);
    EXPECT_EQ(room->backCover->getTexture(), "TV_zoom_tv_fixed.png");
    EXPECT_TRUE(outOfSight(room->backCover));
    EXPECT_TRUE(outOfSight(room->screws[0]));

    clearRecord();
    wipe();
    EXPECT_EQ(room->stageCounter(), 9);
    EXPECT_GE(playedCount("DustToolClean.mp3"), 1);
    for (eng::Sprite* spot : room->tvDirt) EXPECT_EQ(spot->getOpacity(), 0);

    clearRecord();
    newWires();
    EXPECT_EQ(room->stageCounter(), 10);
    EXPECT_EQ(playedCount("Electric zap 2.mp3"), 2);
    EXPECT_EQ(playedCount("tool_back_to_place.mp3"), 0);
    for (int i = 0; i < Room::kWires; ++i) {
        EXPECT_EQ(room->wires[i]->getPosition(), room->wirePlaces[i]);
        // The same two sprites serve as burnt and new wires: a tap fades them to opacity 0, and
        // they come back opaque with the new pictures.
        EXPECT_EQ(room->wires[i]->getOpacity(), 255);
    }
    EXPECT_EQ(room->wires[0]->getTexture(), "TV_wire_1_new.png");
    EXPECT_EQ(room->wires[1]->getTexture(), "TV_wire_2_new.png");

    clearRecord();
    screwsIn();
    EXPECT_EQ(room->stageCounter(), 11);
    waitIdle(room->screws[3]);
    for (eng::Sprite* screw : room->screws) EXPECT_EQ(screw->getTexture(), "TV_screw_1.png");
    EXPECT_EQ(room->screws[0]->getPosition(), Vec2(144, 700));

    clearRecord();
    ants();
    EXPECT_EQ(room->stageCounter(), 12);
    // The popup closes after the last screw, within the waits at the start of ants(), so its sound
    // falls into this record and it is fully shut by now.
    EXPECT_EQ(playedCount("pop_up_close.mp3"), 1);
    EXPECT_EQ(room->tvPopup->getScaleX(), 0.f);
    EXPECT_EQ(room->television->getTexture(), "LivingRoom_tv_fixed.png");
    EXPECT_EQ(playedCount("1_spray.mp3"), 2);
    wait(0.6);
    EXPECT_EQ(playedCount("SqueeseSound.mp3"), 2);
    EXPECT_EQ(bursts().back().position, room->flowerPot->getPosition());

    clearRecord();
    openPot();
    EXPECT_EQ(room->stageCounter(), 13);
    EXPECT_EQ(room->flowerPopup->getScaleX(), 1.f);
    throwPlant();
    EXPECT_EQ(room->stageCounter(), 14);
    EXPECT_EQ(playedCount("pop_up_open.mp3"), 1);
    wait(0.6);
    EXPECT_EQ(room->oldPlant->getScaleX(), 0.f);
    EXPECT_EQ(bursts().back().position, room->soilPot->getPosition());

    clearRecord();
    soil();
    EXPECT_EQ(room->stageCounter(), 15);
    EXPECT_EQ(playedCount("SandDrop.mp3"), 1);
    EXPECT_FALSE(room->soilFall->isActive());

    clearRecord();
    flower();
    EXPECT_EQ(room->stageCounter(), 16);
    wait(0.6);
    EXPECT_EQ(room->newFlower->getPosition(), kFlowerPoint);

    clearRecord();
    wait(1.5);
    EXPECT_EQ(playedCount("cheer_Pindrel_Sorvak_1.mp3"), 1);
    // One more than the 4 that SetUp() gave to open(): the level's end selects the next level but
    // leaves changing the scene to the button.
    EXPECT_EQ(whichLevelSelected, 5);
    EXPECT_TRUE(room->panel()->UI_next_top->isVisible());
    EXPECT_EQ(room->flowerPot->getTexture(), "LivingRoom_pot_2.png");
    EXPECT_EQ(playedCount("pop_up_close.mp3"), 1);
    wait(2.1);
    EXPECT_EQ(room->flowerPopup->getScaleX(), 0.f);
    EXPECT_EQ(bursts().back().file, "successSparkle_fullScreen.plist");
    EXPECT_EQ(bursts().back().position, kBackground);
    EXPECT_EQ(d->sceneName(), "LivingRoomCleaningViewPlay") << "no scene change by itself";
}

TEST_F(LivingRoom, EachBarReadsTheCleanSpotsAtItsHeight) {
    struct Case {
        const char* tool;
        int stage;
        std::function<eng::Sprite*()> of;
        std::function<std::span<eng::Sprite* const>()> spots;
        Vec2 reach;
        float barY;
        // The percentage after each spot. A spot is worth a whole number, 100 / 3 = 33 or 100 / 4
        // = 25, so three clean spots read 99 and not 100; the stage ends all the same.
        std::vector<float> reads;
    };
    const Case cases[] = {
        {"mop",
         2,
         [this] { return room->mop; },
         [this] { return std::span(room->wetSpots); },
         kMopReach,
         50,
         {33, 66, 99}},
        {"vacuum cleaner",
         3,
         [this] { return room->vacuum; },
         [this] { return std::span(room->wallDirt); },
         kVacuumReach,
         100,
         {25, 50, 75, 100}},
        {"towel",
         8,
         [this] { return room->towel; },
         [this] { return std::span(room->tvDirt); },
         {0, 0},
         100,
         {33, 66, 99}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tool);
        // The cases run on in one room and so must stay in stage order. The mop's rubs already
        // bring stage 3, so the vacuum cleaner's call returns at once; the towel's plays on from 4
        // to 8.
        playTo(c.stage);
        ASSERT_EQ(room->stageCounter(), c.stage);
        wait(1.1);
        eng::Sprite* tool = c.of();
        eng::ProgressBar* b = bar(room->panel());
        ASSERT_NE(b, nullptr);
        std::vector<float> reads;
        for (eng::Sprite* spot : c.spots()) {
            waitIdle(tool);
            down(centreOf(tool));
            // Checked on the first spot alone, with the tool held still: the bar has to be in
            // place and at 0 before any rubbing.
            if (reads.empty()) {
                wait(0.8);
                EXPECT_EQ(b->getPercentage(), 0.f);
                EXPECT_EQ(b->getParent()->getPositionY(), c.barY);
            }
            move(spot->getPosition() + c.reach);
            for (int i = 0; i < kRubMoves; ++i) {
                // The x swings by one point, 0, 1, 0, 1, so that each move is a real change of
                // place while the tool stays on the spot.
                move(spot->getPosition() + c.reach + Vec2{static_cast<float>(i % 2), 0.f});
            }
            up(spot->getPosition() + c.reach);
            reads.push_back(b->getPercentage());
        }
        EXPECT_EQ(reads, c.reads);
        wait(0.8);
        EXPECT_LT(b->getParent()->getPositionY(), 0.f) << "sent away once all is clean";
    }
}

TEST_F(LivingRoom, APieceOnItsWayIntoTheBinHoldsTheOthersAndAMissedOneGoesHome) {
    wait(0.1);
    waitIdle(room->binBack);
    eng::Sprite* first = room->litter[0];
    eng::Sprite* second = room->litter[1];
    drag(first->getPosition(), kBinPoint);
    // The tag is set on release over the bin, before the piece has dropped in, so it marks the
    // piece as spent while it is still moving.
    EXPECT_EQ(first->getTag(), 100);
    // Still on its way: the held index stays until it drops in.
    clearRecord();
    down(second->getPosition());
    EXPECT_FALSE(room->isToolHeld());
    EXPECT_EQ(playedCount("tool_pick_up.mp3"), 0);
    up(second->getPosition());
    wait(0.6);
    // A piece let go away from the bin goes home with the drop sound.
    const Vec2 home = second->getPosition();
    drag(home, {300, 700});
    EXPECT_EQ(playedCount("tool_back_to_place.mp3"), 1);
    wait(0.55);
    EXPECT_EQ(second->getPosition(), home);
    EXPECT_EQ(second->getLocalZOrder(), 1);
    EXPECT_EQ(room->stageCounter(), 1);
}

TEST_F(LivingRoom, AThingPutBackStaysInItsPlace) {
    playTo(4);
    ASSERT_EQ(room->stageCounter(), 4);
    drag(room->things[0]->getPosition(), room->places[0]->getPosition());
    wait(0.6);
    clearRecord();
    // Where the thing now stands only its place is seen; nothing is taken.
    down(room->places[0]->getPosition());
    EXPECT_FALSE(room->isToolHeld());
    move({400, 400});
    up({400, 400});
    EXPECT_EQ(playedCount("tool_pick_up.mp3"), 0);
    EXPECT_EQ(room->things[0]->getPosition(), room->places[0]->getPosition());
}

TEST_F(LivingRoom, TheScrewdriverTurnsOneScrewAtATime) {
    playTo(6);
    ASSERT_EQ(room->stageCounter(), 6);
    waitIdle(room->screwdriver);
    clearRecord();
    // One stroke over two screws: the first is turned and the screwdriver
    // is busy for 2 s, so the sweep on to the second turns nothing.
    down(centreOf(room->screwdriver));
    move(room->screws[2]->getPosition() + kTipReach);
    move(room->screws[0]->getPosition() + kTipReach);
    up(room->screws[0]->getPosition() + kTipReach);
    EXPECT_EQ(room->screws[2]->getTag(), 100);
    EXPECT_NE(room->screws[0]->getTag(), 100);
    // 1.5 s falls inside the 2 s that the screwdriver is busy, so the touch below must not take
    // it. The further 0.5 s brings the time to its end, when the tool stands at home again.
    wait(1.5);
    EXPECT_GT(room->screwdriver->getNumberOfRunningActions(), 0u);
    down(centreOf(room->screwdriver));
    EXPECT_FALSE(room->isToolHeld());
    up(centreOf(room->screwdriver));
    wait(0.5);
    EXPECT_EQ(room->screwdriver->getPosition(), Vec2(611, 152));
    EXPECT_EQ(room->screws[2]->getTexture(), "TV_screw_4.png");
    EXPECT_EQ(playedCount("single_screw_effect.mp3"), 1);
}

TEST_F(LivingRoom, ABurntWireTappedAgainAfterItsFadeZapsAgain) {
    playTo(7);
    ASSERT_EQ(room->stageCounter(), 7);
    wait(2.1);
    clearRecord();
    tap(room->wires[0]->getPosition());
    wait(1.1);
    EXPECT_EQ(room->wires[0]->getOpacity(), 0);
    tap(room->wires[0]->getPosition());
    EXPECT_EQ(playedCount("Electric zap 2.mp3"), 2);
    // A wire faded to nothing still answers with its sound, yet two taps on one wire do not end
    // the task: the other wire has not been tapped.
    EXPECT_EQ(room->stageCounter(), 7);
}

TEST_F(LivingRoom, ANewWireLetGoAwayFromItsPlaceGoesHomeSilently) {
    playTo(9);
    ASSERT_EQ(room->stageCounter(), 9);
    wait(1.1);
    eng::Sprite* wire = room->wires[1];
    const Vec2 home = wire->getPosition();
    EXPECT_EQ(home, Vec2(530, 144));
    clearRecord();
    drag(home, {600, 800});
    EXPECT_EQ(playedCount("tool_pick_up.mp3"), 1);
    // The pick-up is heard but the return is not, unlike a missed piece of litter, which goes home
    // with this sound.
    EXPECT_EQ(playedCount("tool_back_to_place.mp3"), 0);
    wait(0.55);
    EXPECT_EQ(wire->getPosition(), home);
    EXPECT_EQ(room->heldIndex(), 0);
}

TEST_F(LivingRoom, AReleasedSprayStaysAndIsTakenFromThere) {
    playTo(11);
    ASSERT_EQ(room->stageCounter(), 11);
    wait(2.1);
    waitIdle(room->spray);
    clearRecord();
    drag(centreOf(room->spray), {300, 300});
    EXPECT_EQ(playedCount("tool_back_to_place.mp3"), 0);
    wait(1.0);
    // The spray has no way home: it rests exactly where the finger let go, and the next touch has
    // to find it there.
    EXPECT_EQ(room->spray->getPosition(), Vec2(300, 300));
    down({300, 300});
    EXPECT_TRUE(room->isToolHeld());
    up({300, 300});
}

TEST_F(LivingRoom, TheWitheredPlantFliesOffOnlyPastAHundredPoints) {
    struct Case {
        float dx;
        bool thrown;
    };
    const Case cases[] = {{-90, false}, {90, false}, {-101, true}, {101, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dx);
        // A thrown plant cannot be thrown again, so each row gets a fresh room, played up to stage
        // 13 once more.
        reopen();
        playTo(13);
        ASSERT_EQ(room->stageCounter(), 13);
        const Vec2 home = room->oldPlant->getPosition();
        down(home);
        move(home + Vec2{c.dx, 0});
        if (!c.thrown) {
            // Short of the limit the plant just follows the finger and the stage holds, in either
            // direction.
            EXPECT_EQ(room->oldPlant->getPosition(), (home + Vec2{c.dx, 0}));
            EXPECT_EQ(room->stageCounter(), 13);
            up(home + Vec2{c.dx, 0});
            continue;
        }
        up(home + Vec2{c.dx, 0});
        EXPECT_EQ(room->stageCounter(), 14);
        wait(0.6);
        // It flies 500 points on from where the finger took it, in the direction of the drag: -101
        // ends 601 points left of home, 101 ends 601 points right.
        EXPECT_EQ(room->oldPlant->getPositionX(), home.x + c.dx + (c.dx < 0 ? -500 : 500));
        EXPECT_EQ(room->oldPlant->getScaleX(), 0.f);
    }
}

// The back key leaves as its row of the back-key table says
// (back_key_test.cpp); the level button pressed as the room fades out opens
// no popup, which would stop the engine with the fade half done.
TEST_F(LivingRoom, TheLevelButtonDuringTheBackKeysFadeOpensNoPopup) {
    wait(1.0);
    // The counter has to start at 0, or a popup opened earlier could be mistaken for one opened by
    // the button.
    ASSERT_EQ(open_check, 0);
    backKeyDoes(BackKey::Leaves, [this] { d->tap(kLevelButton.x, kLevelButton.y); });
}

}  // namespace
}  // namespace room_testing
