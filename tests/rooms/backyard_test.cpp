// The backyard played as a child plays it: the leaves raked, carried and
// poured, the cobwebs, the bench, the fountain and its design, the pot on the
// wheel with its shape and pattern, the bush, and a level end with no next
// level.
#include <cmath>
#include <string>
#include <vector>

#include "app/globals.h"
#include "app/kit/Hint.h"
#include "app/kit/setting_penal.h"
#include "engine/scene/particle_emitter.h"
#include "engine/scene/progress_bar.h"
#include "engine/scene/sprite.h"
#include "rooms/house/BackyardCleaningViewPlay.h"
#include "tests/rooms/room_support.h"

namespace room_testing {
namespace {

using eng::Vec2;
using Room = BackyardCleaningViewPlay;

constexpr Vec2 kBackground{384, 512};
// A leaf at (300, 400) is raked with the finger at (300, 580).
constexpr Vec2 kRakeReach{0, 180};  // from a point to the finger whose rake probe is on it
constexpr Vec2 kWebReach{40, -70};
// In the order of the room's planks. Each serves both as the point where the finger lets go and as
// the exact place where the plank must then rest.
constexpr Vec2 kPlankTarget[] = {{384, 729}, {382, 636}};
constexpr Vec2 kPopupFountain{397, 533};
constexpr Vec2 kPotPlace{662, 272};
constexpr Vec2 kWheelSandDrop{351, 688};
constexpr Vec2 kWheelWaterDrop{280, 666};
// These drops are where the finger lets go, not where the pouring shows: sand let go at (618, 500)
// falls from (637, 476), and water let go at (549, 485) from (589, 449).
constexpr Vec2 kPotSandDrop{618, 500};
constexpr Vec2 kSeedDrop{573, 483};
constexpr Vec2 kPotWaterDrop{549, 485};
constexpr const char* kCheer = "cheer_Pindrel_Sorvak_1.mp3";

// The child's picks in the two choice stages, in the order made.
enum class Pick { Shapes, Patterns, Thumb1, Thumb2, Thumb3, Thumb4, Thumb5 };

// Opens the room for each test and offers one method per gesture or stage. The stage methods read
// tool positions from the room as they go, so they must be called in the level's order, and they
// check nothing themselves: a test looks at stageCounter afterwards.
class Backyard : public RoomTest {
  protected:
    void SetUp() override {
        RoomTest::SetUp();
        // A skip in the base SetUp returns only from that function, so without this line the room
        // would be opened in a test already marked skipped.
        if (IsSkipped()) return;
        start();
    }

    // Called by SetUp, and again by the pot test to begin each case in a fresh room.
    void start() {
        // The previous run goes before the next one opens, so that the two never exist side by
        // side.
        d.reset();
        open(&Room::createScene, 5);
        room = dynamic_cast<Room*>(layer());
        // Returns from start only. When that happens within SetUp, gtest does not run the test
        // body, which is why the tests use room without a check.
        ASSERT_NE(room, nullptr);
        // Written after opening, so that the level-end check for 5 compares with a value known
        // from here.
        whichLevelSelected = 5;
    }

    // Counts from 0 while the designs count from 1: design 3 is thumb(2).
    Vec2 thumb(int i) const {
        return room->fountainThumbs[static_cast<std::size_t>(i)]->getPosition();
    }

    // Each stage played the way a child would, from its first touch to the
    // frame after its last gesture.
    void rakeLeaves() {
        wait(1.0);
        // The stroke starts from the rake's position, which is worth reading only once the rake
        // has stopped moving.
        waitIdle(room->collector);
        down(room->collector->getPosition());
        // One unbroken stroke. A leaf not yet raked is still in its place when its turn comes, so
        // reading its position inside the loop is right.
        for (eng::Sprite* leaf : room->leaves) move(leaf->getPosition() + kRakeReach);
        // The last leaf now lies on the probe, so this is the point the finger is already at, and
        // it lifts without moving.
        up(room->leaves.back()->getPosition() + kRakeReach);
    }
    void leavesOntoDustpan() {
        wait(0.1);
        waitIdle(room->dustpan);
        // The reach is added so that the probe ends on the dustpan, and not the middle of the
        // rake.
        drag(room->collector->getPosition(), room->dustpan->getPosition() + kRakeReach);
    }
    void leavesIntoBin() {
        wait(2.0);
        waitIdle(room->binBack);
        waitIdle(room->dustpan);
        drag(room->dustpan->getPosition(), {150, 600});
    }
    void cobwebs() {
        wait(2.0);
        for (eng::Sprite* web : room->cobwebs) {
            // The cleaner has to be at rest before each web, because the next rub starts wherever
            // it is then.
            waitIdle(room->webCleaner);
            rub(room->webCleaner->getPosition(), web->getPosition() + kWebReach, 86);
        }
    }
    void openBench() {
        wait(1.0);
        tap(room->bench->getPosition());
        // Long enough for the popup to reach full size, so that the planks can be taken straight
        // after.
        wait(1.1);
    }
    void planks() {
        for (int k = 0; k < Room::kPlanks; ++k) {
            drag(room->planks[k]->getPosition(), kPlankTarget[k]);
            // Lets the plank settle on its target before the next is touched; the tests read its
            // final position right after this method.
            wait(0.6);
        }
    }
    void screws() {
        waitIdle(room->screwdriver);
        for (eng::Sprite* screw : room->screws) {
            waitIdle(room->screwdriver);
            // The finger stops 80 to the right of the screw and 80 above it, since the tool is
            // held away from its tip.
            drag(room->screwdriver->getPosition(), screw->getPosition() + Vec2{80, 80}, 1);
        }
    }
    void openFountain() {
        // Covers the closing of the bench popup, which must be out of the way before the fountain
        // behind it is tapped.
        wait(2.0);
        tap(room->fountain->getPosition());
        wait(0.1);
    }
    void cement() {
        waitIdle(room->cementTool);
        for (eng::Sprite* patch : room->patches) {
            // After each crack the trowel goes home by itself; the next drag has to begin from
            // there.
            waitIdle(room->cementTool);
            drag(room->cementTool->getPosition(), patch->getPosition(), 1);
        }
    }
    // Designs are numbered from 1 and tapped in the order given, so the last one stands. The done
    // button is pressed at the end.
    void chooseDesign(const std::vector<int>& designs) {
        wait(2.0);
        waitIdle(room->fountainThumbs[0]);
        for (int i : designs) tap(thumb(i - 1));
        tap(room->fountainDone->getPosition());
    }
    // Covers two stages, the counter going from 11 to 13: the tap on the pot's place brings up the
    // wheel, and the sand is then dragged onto it.
    void sandOnWheel() {
        tap(kPotPlace);
        wait(0.1);
        waitIdle(room->popupSandTool);
        drag(room->popupSandTool->getPosition(), kWheelSandDrop, 1);
    }
    void waterOnWheel() {
        wait(2.5);
        waitIdle(room->popupCan);
        drag(room->popupCan->getPosition(), kWheelWaterDrop, 1);
    }
    void turnWheel() {
        wait(2.5);
        tap(room->wheel->getPosition());
        // Outlasts the turning of the wheel, after which the pot choices are up and the counter
        // stands at 15.
        wait(8.1);
    }
    void choosePot(const std::vector<Pick>& picks) {
        waitIdle(room->shapesTab);
        for (Pick pick : picks) {
            if (pick == Pick::Shapes) {
                tap(room->shapesTab->getPosition());
            } else if (pick == Pick::Patterns) {
                tap(room->patternsTab->getPosition());
            } else {
                // Relies on the order of Pick: the two tabs are 0 and 1, so Thumb1, which is 2,
                // gives index 0 and Thumb5, which is 6, gives index 4.
                tap(room->potteryThumbs[static_cast<std::size_t>(pick) - 2]->getPosition());
            }
        }
        // The button grows in after the tabs.
        wait(0.5);
        tap(room->potteryDone->getPosition());
    }
    void sandInPot() {
        wait(0.1);
        waitIdle(room->sandTool);
        drag(room->sandTool->getPosition(), kPotSandDrop, 1);
    }
    void seed() {
        wait(2.5);
        waitIdle(room->seedBag);
        drag(room->seedBag->getPosition(), kSeedDrop, 1);
    }
    // Ends as the finger lifts, with the water still to come. The level-end test takes its time
    // from that moment.
    void waterPot() {
        wait(2.5);
        waitIdle(room->wateringCan);
        drag(room->wateringCan->getPosition(), kPotWaterDrop, 1);
    }

    // Leaves the room at stage 6, with the bench popup open and the planks not yet moved.
    void playToTheBench() {
        rakeLeaves();
        leavesOntoDustpan();
        leavesIntoBin();
        cobwebs();
        openBench();
    }
    // Leaves the room at stage 9, with the fountain popup open and every crack still to be filled.
    void playToTheCement() {
        playToTheBench();
        planks();
        screws();
        openFountain();
    }
    // Leaves the room at stage 10, where a design is to be chosen.
    void playToTheFountain() {
        playToTheCement();
        cement();
    }
    // Leaves the room at stage 15, with the shape and pattern choices waiting. The pause after the
    // design lets the fountain popup close before the pot's place is tapped.
    void playToThePottery(const std::vector<int>& designs) {
        playToTheFountain();
        chooseDesign(designs);
        wait(1.0);
        sandOnWheel();
        waterOnWheel();
        turnWheel();
    }

    Room* room = nullptr;
};

// Walks all stages in one run, since each needs the one before. The record is cleared between most
// stages so that a sound count speaks of that stage alone.
TEST_F(Backyard, PlaysItsNineteenStagesToTheLevelEnd) {
    // Far outside the screen, which is how the next button is kept from the child. The same point
    // is checked again at the level end.
    EXPECT_EQ(room->panel()->UI_next_top->getPosition(), Vec2(10000, 10000));
    EXPECT_EQ(room->stageCounter(), 1);

    rakeLeaves();
    EXPECT_EQ(room->stageCounter(), 2);
    // At least one, not an exact number: rustles are limited in time, so how many there are
    // depends on how long the stroke takes.
    EXPECT_GE(playedCount("LeafRusstle.mp3"), 1);
    for (eng::Sprite* leaf : room->leaves)
        EXPECT_EQ(leaf->getPosition(), room->probe->getPosition());
    ASSERT_FALSE(bursts().empty());
    EXPECT_EQ(bursts().back().position, kBackground);

    clearRecord();
    leavesOntoDustpan();
    EXPECT_EQ(room->stageCounter(), 3);
    EXPECT_EQ(playedCount("LeafRusstle.mp3"), 1);
    wait(0.6);
    for (eng::Sprite* leaf : room->leaves) {
        EXPECT_EQ(leaf->getPosition(), room->dustpan->getPosition() + Vec2(-10, -20));
    }

    clearRecord();
    leavesIntoBin();
    EXPECT_EQ(room->stageCounter(), 4);
    // The finger let go at (150, 600), so the dustpan makes the rest of the way to the bin on its
    // own.
    EXPECT_TRUE(reaches(room->dustpan, {211, 679}));
    waitIdle(room->leaves.back());
    // One sound for the whole load, not one for each leaf.
    EXPECT_EQ(playedCount("trash_in_place.mp3"), 1);
    for (eng::Sprite* leaf : room->leaves) {
        EXPECT_EQ(leaf->getScaleX(), 0.f);
        EXPECT_EQ(leaf->getLocalZOrder(), 6) << "between the bin's back and front";
    }

    clearRecord();
    cobwebs();
    EXPECT_EQ(room->stageCounter(), 5);
    EXPECT_GE(playedCount("DustToolClean.mp3"), 1);
    for (eng::Sprite* web : room->cobwebs) EXPECT_EQ(web->getOpacity(), 0);
    // The bar is full already here, at stage 5 of 19, so it cannot be read as progress through the
    // whole level.
    EXPECT_EQ(bar(room->panel())->getPercentage(), 100.f);

    clearRecord();
    openBench();
    EXPECT_EQ(room->stageCounter(), 6);
    EXPECT_EQ(playedCount("pop_up_open.mp3"), 1);
    EXPECT_EQ(room->benchPopup->getScaleX(), 1.f);
    planks();
    EXPECT_EQ(room->stageCounter(), 7);
    EXPECT_EQ(playedCount("Planksound.mp3"), 2);
    for (int k = 0; k < Room::kPlanks; ++k) {
        EXPECT_EQ(room->planks[k]->getPosition(), kPlankTarget[k]);
    }

    clearRecord();
    screws();
    EXPECT_EQ(room->stageCounter(), 8);
    // The counter moves on as the last screw is touched, but its picture and opacity are final
    // only when its actions have ended.
    waitIdle(room->screws.back());
    EXPECT_EQ(playedCount("single_screw_effect.mp3"), 4);
    for (eng::Sprite* screw : room->screws) {
        EXPECT_EQ(screw->getTexture(), "Bench_screw1.png");
        EXPECT_EQ(screw->getOpacity(), 255);
    }

    clearRecord();
    openFountain();
    EXPECT_EQ(room->stageCounter(), 9);
    EXPECT_EQ(room->bench->getTexture(), "BackYard_Bench_2.png");
    EXPECT_EQ(room->benchPopup->getScaleX(), 0.f);
    EXPECT_EQ(playedCount("pop_up_close.mp3"), 1);
    cement();
    EXPECT_EQ(room->stageCounter(), 10);
    waitIdle(room->patches.back());
    EXPECT_EQ(playedCount("cementApply.mp3"), 4);
    for (eng::Sprite* patch : room->patches) EXPECT_EQ(patch->getOpacity(), 255);

    clearRecord();
    chooseDesign({3});
    EXPECT_EQ(room->stageCounter(), 11);
    wait(1.1);
    EXPECT_EQ(room->fountainPopup->getScaleX(), 0.f);
    EXPECT_EQ(room->fountain->getTexture(), "Backyard_Fountaion_3.png");
    EXPECT_TRUE(room->fountainWater->isVisible());
    for (eng::Sprite* crack : room->fountainCracks) EXPECT_FALSE(crack->isVisible());
    // The patches were fully opaque a moment ago; with the new fountain in place they vanish along
    // with the cracks.
    for (eng::Sprite* patch : room->patches) EXPECT_EQ(patch->getOpacity(), 0);

    clearRecord();
    sandOnWheel();
    EXPECT_EQ(room->stageCounter(), 13);
    wait(0.6);
    EXPECT_TRUE(room->mud->isActive());
    EXPECT_EQ(playedCount("SandDrop.mp3"), 1);
    // With the 0.6 s above this makes 2.6 s after the drop, by which time the pouring has stopped.
    wait(2.0);
    EXPECT_FALSE(room->mud->isActive());
    EXPECT_EQ(room->wheelSand->getOpacity(), 255);

    waterOnWheel();
    EXPECT_EQ(room->stageCounter(), 14);
    wait(0.6);
    EXPECT_TRUE(room->shower->isActive());
    EXPECT_EQ(playedCount("Tap_water.mp3"), 1);
    EXPECT_EQ(room->popupCan->getRotation(), 45.f) << "it stays turned";

    turnWheel();
    EXPECT_EQ(room->stageCounter(), 15);
    EXPECT_EQ(playedCount("WheelSound.mp3"), 1);
    EXPECT_EQ(room->clay->getTexture(), "Pottery_sand3.png");
    // The clay gives way to the pot, which is now shown at full size for its shape to be chosen.
    EXPECT_FALSE(room->clay->isVisible());
    EXPECT_EQ(room->popupPot->getScaleX(), 1.f);
    EXPECT_EQ(room->wheel->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(bursts().back().position, room->wheel->getPosition());

    // No tab is tapped first: the thumbnails show shapes to begin with, so this picks shape 2.
    choosePot({Pick::Thumb2});
    EXPECT_EQ(room->stageCounter(), 16);
    sandInPot();
    EXPECT_EQ(room->stageCounter(), 17);
    wait(0.6);
    EXPECT_TRUE(room->mud->isActive());
    // The same emitter that poured onto the wheel, now moved to the pot.
    EXPECT_EQ(room->mud->getPosition(), Vec2(637, 476));

    seed();
    EXPECT_EQ(room->stageCounter(), 18);
    wait(1.1);
    EXPECT_EQ(room->seed->getPosition(), room->pot->getPosition());
    EXPECT_EQ(playedCount("put_items.mp3"), 1);

    clearRecord();
    waterPot();
    // Taken as the finger lifts, before any wait, because the closing sparkle is timed from here.
    const double watered = now();
    EXPECT_EQ(room->stageCounter(), 19);
    EXPECT_EQ(playedCount(kCheer), 1) << "the cheer comes as the pot is watered";
    wait(0.6);
    EXPECT_EQ(room->shower->getPosition(), Vec2(589, 449));
    wait(2.0);
    EXPECT_TRUE(waitIdle(room->bush));
    EXPECT_EQ(room->bush->getTexture(), "Pottery_bush_4.png");
    EXPECT_TRUE(room->bush->isVisible());
    // The waits add up to at least 0.6 + 2.0 + 3.1 = 5.7 s, just past the sparkle due at 5.5 s.
    wait(3.1);
    ASSERT_FALSE(bursts().empty());
    EXPECT_EQ(bursts().back().file, "successSparkle_fullScreen.plist");
    EXPECT_EQ(bursts().back().position, kBackground);
    // The last stage comes 2.5 s after the watering, its sparkle 3 s later.
    EXPECT_NEAR(bursts().back().at, watered + 5.5, 0.05);
    EXPECT_EQ(playedCount(kCheer), 1) << "no second cheer at the level end";

    EXPECT_EQ(whichLevelSelected, 5) << "no next level written";
    EXPECT_EQ(room->panel()->UI_next_top->getPosition(), Vec2(10000, 10000));
    EXPECT_EQ(d->sceneName(), "BackyardCleaningViewPlay");

    // Nothing further answers.
    clearRecord();
    drag({384, 512}, {200, 200});
    // Earlier in the level this very tap brought up the wheel.
    tap(kPotPlace);
    wait(1.0);
    EXPECT_EQ(room->stageCounter(), 19);
    EXPECT_TRUE(played().empty());
}

// The rake differs from the other tools: let go in the middle of its work it does not go home, and
// the stage can be finished in several strokes.
TEST_F(Backyard, TheRakeAndItsLeavesStayWhereTheyAreLetGo) {
    wait(1.0);
    waitIdle(room->collector);
    const Vec2 home = room->collector->getPosition();
    // Three leaves in one stroke, then the finger lifts.
    down(home);
    for (int i = 0; i < 3; ++i) move(room->leaves[i]->getPosition() + kRakeReach);
    // Read after the moves, when the third leaf lies on the probe, so this is where the finger
    // already is.
    const Vec2 letGo = room->leaves[2]->getPosition() + kRakeReach;
    up(letGo);
    EXPECT_EQ(playedCount("LeafRusstle.mp3"), 1) << "one rustle a half second";
    EXPECT_EQ(playedCount("tool_back_to_place.mp3"), 0);
    // Time enough for the rake to go home if it were going to; it must not have moved.
    wait(0.6);
    EXPECT_EQ(room->collector->getPosition(), letGo);
    for (int i = 0; i < 3; ++i) {
        // The tag tells raked leaves, 100, from untouched ones, 0, as the fourth leaf shows
        // further down.
        EXPECT_EQ(room->leaves[i]->getTag(), 100);
        EXPECT_EQ(room->leaves[i]->getPosition(), letGo - kRakeReach);
    }

    // Taken again, the leaves come back under the probe, and a leaf raked
    // twice counts once.
    down(letGo);
    move({600, 900});
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(room->leaves[i]->getPosition(), room->probe->getPosition());
    }
    EXPECT_EQ(room->leaves[3]->getTag(), 0);
    up(room->collector->getPosition());
    // Three leaves raked twice are still three, so the stage waits for the others.
    EXPECT_EQ(room->stageCounter(), 1);
}

TEST_F(Backyard, NoPointerShowsWhileTheRakeIsCarriedToTheDustpan) {
    rakeLeaves();
    wait(1.1);
    // Counts the hint layer's children that can be seen, whatever kind of pointer they are.
    auto pointers = [this] {
        int shown = 0;
        for (eng::Node* child : room->hintLayer()->getChildren()) {
            if (!outOfSight(child)) ++shown;
        }
        return shown;
    };
    EXPECT_GT(pointers(), 0) << "the hand slides from the rake to the dustpan";
    down(room->collector->getPosition());
    // A small move is enough to count as carrying, yet stays well short of the dustpan, so the
    // stage does not end.
    move(room->collector->getPosition() + Vec2{0, 10});
    EXPECT_EQ(pointers(), 0);
    up(room->collector->getPosition());
}

TEST_F(Backyard, WherePlanksOverlapTheSecondIsTakenWithTwoPickSounds) {
    playToTheBench();
    clearRecord();
    down({392, 275});  // inside both planks' boxes
    EXPECT_EQ(playedCount("tool_pick_up.mp3"), 2);
    // The held index counts from 1 here: 2 stands for planks[1], the one that follows the finger
    // in the next lines.
    EXPECT_EQ(room->heldIndex(), 2);
    move({300, 400});
    EXPECT_EQ(room->planks[1]->getPosition(), Vec2(300, 400));
    // The first plank answered with a sound too but was not taken, and so has not left its place.
    EXPECT_EQ(room->planks[0]->getPosition(), Vec2(395, 322));
    up({300, 400});
    wait(0.6);
    // Let go away from its target, the plank returns to where it started and the stage stays open.
    EXPECT_EQ(room->planks[1]->getPosition(), Vec2(390, 228));
}

// The engine's rule for a position written while an action runs: moves add
// their own change since their last step to whatever was written, so a
// plank caught on its way home drifts on from under the finger by what was
// left of the way, and comes back under it with the next move.
TEST_F(Backyard, APlankCaughtOnItsWayHomeDriftsByTheRestOfTheWay) {
    playToTheBench();
    eng::Sprite* plank = room->planks[0];
    const Vec2 home = plank->getPosition();
    drag(home, {400, 500});  // let go short of its place
    wait(0.2);
    const Vec2 caught = plank->getPosition();
    // Together with the next check this makes sure the plank is still under way; had it arrived,
    // the rest of the test would prove nothing.
    ASSERT_NE(caught, home);
    ASSERT_GT(plank->getNumberOfRunningActions(), 0u);
    down(caught);
    // Read again after the touch, because what counts is the way left from here and not from the
    // point read before it.
    const Vec2 before = plank->getPosition();
    const Vec2 finger{300, 450};
    move(finger);
    EXPECT_TRUE(waitIdle(plank));
    // With home at (395, 322) and the plank caught at (397.5, 411), the way left is (-2.5, -89),
    // so under a finger at (300, 450) it comes to rest at (297.5, 361).
    const Vec2 rest = finger + (home - before);
    // A small tolerance, as the drift is a sum of many float steps. The move further down writes
    // the position outright and is compared exactly.
    EXPECT_NEAR(plank->getPosition().x, rest.x, 0.01f);
    EXPECT_NEAR(plank->getPosition().y, rest.y, 0.01f);
    move({310, 460});
    EXPECT_EQ(plank->getPosition(), Vec2(310, 460));
    // Let go again, it goes to its own place, not where it was caught.
    up({310, 460});
    wait(0.6);
    EXPECT_EQ(plank->getPosition(), home);
}

TEST_F(Backyard, OneTrowelStrokeAtATimeWhereTwoCracksMeet) {
    playToTheCement();
    waitIdle(room->cementTool);
    const Vec2 home = room->cementTool->getPosition();
    clearRecord();
    drag(home, {370, 650}, 1);  // the trowel over cracks 1 and 2 at once
    // Opacity 1 is the first trace of the patch coming in, enough to show that this crack was
    // taken; it grows to 255 later.
    EXPECT_EQ(room->patches[0]->getOpacity(), 1);
    EXPECT_EQ(room->patches[1]->getOpacity(), 0) << "still to be done";
    EXPECT_TRUE(waitIdle(room->cementTool));
    EXPECT_EQ(room->cementTool->getPosition(), home);
    EXPECT_EQ(playedCount("cementApply.mp3"), 1);
    // One crack filled is not the stage done, so the counter stays at 9.
    EXPECT_EQ(room->stageCounter(), 9);
}

TEST_F(Backyard, TheLastFountainDesignChosenStandsInTheGarden) {
    playToTheFountain();
    clearRecord();
    // Remembered so that a burst from an earlier stage cannot pass for the one the choice sets
    // off.
    const std::size_t burstsBefore = bursts().size();
    // Changes of mind and a second tap on the same design: the last tap decides, and repeating 4
    // leaves it at 4.
    chooseDesign({2, 5, 4, 4});
    EXPECT_EQ(room->fountainDesign, 4);
    EXPECT_EQ(room->popupFountain->getTexture(), "Fountain_Pop_fountain4.png");
    ASSERT_GT(bursts().size(), burstsBefore);
    EXPECT_EQ(bursts().back().position, kPopupFountain);
    wait(0.1);
    EXPECT_EQ(room->fountain->getTexture(), "Backyard_Fountaion_4.png");
}

TEST_F(Backyard, TheFountainDoneButtonCannotBePressedBeforeItShows) {
    playToTheFountain();
    wait(2.0);  // the stage's entrance; the button grows in a second later
    // The button's place, given as numbers. Nothing may happen yet, while the same tap 1.1 s later
    // moves the stage on.
    tap({655, 884});
    EXPECT_EQ(room->stageCounter(), 10);
    wait(1.1);
    tap({655, 884});
    EXPECT_EQ(room->stageCounter(), 11);
}

// One run of picks with what must come of it. Shape 1 stands when none is picked, and pattern 0
// means no pattern, with an empty texture name.
struct PotCase {
    const char* name;
    std::vector<Pick> picks;
    int shape;
    int pattern;
    const char* popupPattern;  // "" for none
};

TEST_F(Backyard, TheChosenShapeAndPatternAreOnTheFinishedPot) {
    // In the last case Thumb2 gives shape 2, Thumb4 under the pattern tab gives pattern 4, and
    // Thumb3 back under the shape tab gives shape 3. The pattern survives the change of shape, but
    // its picture must be the one made for shape 3.
    const PotCase cases[] = {
        {"no choice", {}, 1, 0, ""},
        {"shapes only", {Pick::Thumb3, Pick::Thumb5}, 5, 0, ""},
        {"a pattern first", {Pick::Patterns, Pick::Thumb2}, 1, 2, "pottery1_pattern2.png"},
        {"shape, pattern, shape again",
         {Pick::Thumb2, Pick::Patterns, Pick::Thumb4, Pick::Shapes, Pick::Thumb3},
         3,
         4,
         "pottery3_pattern4.png"},
    };
    for (const PotCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The choice comes only once in a level, so each case plays the whole way there in a new
        // room.
        start();
        playToThePottery({1});
        // Stops the test if the way to the pottery went wrong, since the checks below would then
        // only blur the cause.
        ASSERT_EQ(room->stageCounter(), 15);
        choosePot(c.picks);
        EXPECT_EQ(room->stageCounter(), 16);
        EXPECT_EQ(room->potShape, c.shape);
        EXPECT_EQ(room->potPattern, c.pattern);
        EXPECT_EQ(room->popupPattern->getTexture(), c.popupPattern);
        const std::string shape = std::to_string(c.shape);
        EXPECT_EQ(room->popupPot->getTexture(), "pottery" + shape + ".png");
        wait(1.1);
        EXPECT_TRUE(room->pot->isVisible());
        EXPECT_EQ(room->pot->getTexture(), "pottery" + shape + ".png");
        EXPECT_EQ(room->potRim->getTexture(), "pottery" + shape + "_up.png");
        // The pot in the garden must carry the same pattern picture as the one in the popup,
        // including none at all.
        EXPECT_EQ(room->potPatternNode->getTexture(), c.popupPattern);
        EXPECT_EQ(room->pot->getScaleX(), 0.6f);
    }
}

TEST_F(Backyard, ThePatternTabShowsPatternThumbnailsAndTheShapeTabShapes) {
    playToThePottery({1});
    waitIdle(room->shapesTab);
    tap(room->patternsTab->getPosition());
    EXPECT_TRUE(room->patternTab);
    // The same five thumbnails serve both tabs and only change their pictures; index 4 is the
    // fifth, so its file name carries a 5.
    EXPECT_EQ(room->potteryThumbs[4]->getTexture(), "pattern5_thumb.png");
    tap(room->shapesTab->getPosition());
    EXPECT_FALSE(room->patternTab);
    EXPECT_EQ(room->potteryThumbs[4]->getTexture(), "pottery5_thumb.png");
}

}  // namespace
}  // namespace room_testing
