// The bedroom played as a child plays it: each stage's end, the pointers,
// the tools' slides, drops and returns, the colour balls, the needle, the
// cream and the level end.
#include <algorithm>
#include <cmath>

#include "app/globals.h"
#include "app/kit/setting_penal.h"
#include "engine/scene/progress_bar.h"
#include "engine/scene/sprite.h"
#include "rooms/house/BedRoomCleaningViewPlay.h"
#include "tests/rooms/room_support.h"

namespace room_testing {
namespace {

using eng::Vec2;
using Room = BedRoomCleaningViewPlay;

// Each piece of trash is let go here. The cancel test also sends its second finger here, because a
// held item that followed it would count as delivered.
constexpr Vec2 kBinMouth{686, 403};

float distance(Vec2 a, Vec2 b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}
constexpr Vec2 kBackground{384, 512};

// The helpers below play one stage each and pick up where the one before left off, so a test has
// to call them in room order: trash, toys, balls, sew, mirror, lamp, mop, dust. None of them
// checks the stage counter; that is left to the tests.
class Bedroom : public RoomTest {
  protected:
    void SetUp() override {
        RoomTest::SetUp();
        // A skip in the base SetUp returns only from that function, so it is asked for here before
        // a scene is opened.
        if (IsSkipped()) return;
        open(&Room::createScene, 1);
        room = dynamic_cast<Room*>(layer());
        ASSERT_NE(room, nullptr);
    }

    // Each stage played the way a child would, from its first touch to the
    // frame after its last gesture.
    void trash() {
        wait(1.0);
        waitIdle(room->binBack);
        for (eng::Sprite* item : room->trash) {
            drag(item->getPosition(), kBinMouth);
            // Lets one drop play out before the next item is touched, since a single item is held
            // at a time.
            wait(0.6);
        }
    }
    void toys() {
        wait(1.0);
        waitIdle(room->binBack);
        for (int i = 0; i < Room::kToys; ++i) {
            // Toys and places are paired by index: floor toy i belongs on shelf toy i.
            drag(room->floorToys[i]->getPosition(), room->shelfToys[i]->getPosition());
            wait(0.3);
        }
    }
    void openBalls() {
        wait(1.1);
        tap(room->ballToy->getPosition());
        // Long enough for the popup to finish growing. At 0.5 s the thumbnails do not answer yet,
        // as TheThumbnailsAnswerOnlyOnceThePopupHasGrown checks.
        wait(1.1);
    }
    void fillSlot(int row, int slot) {
        // The row chooses the colour, so the thumbnail and the slot must share it: row 0, slot 3
        // drags thumbnail 0 onto slots[0][3].
        drag(room->thumbnails[row]->getPosition(), room->slots[row][slot]->getPosition());
        wait(0.6);
    }
    void balls() {
        openBalls();
        for (int row = 0; row < Room::kColours; ++row) {
            // Slots 0 to 2 of a row are left alone. The rest go in rising order, because filling
            // one brings the next to full size.
            for (int slot = 3; slot < Room::kSlots; ++slot) fillSlot(row, slot);
        }
    }
    void sew() {
        wait(1.0);
        for (eng::Sprite* cut : room->cuts) {
            // After a drop the needle runs along the cut and comes home by itself; it can be taken
            // again only when that has ended.
            waitIdle(room->needle);
            // The finger is let go 150 to the right of the cut and 150 above it, the offset at
            // which the needle counts as over the cut.
            drag(centreOf(room->needle), cut->getPosition() + Vec2{150, 150});
        }
    }
    void mirror() {
        wait(1.0);
        // sew() returns while the needle may still be running along the last cut, so its run is
        // waited out before the cream is looked for.
        waitIdle(room->needle);
        waitIdle(room->cream);
        drag(centreOf(room->cream), room->mirrorCream->getPosition());
        wait(3.1);
    }
    void lamp() {
        waitIdle(room->cream);
        drag(centreOf(room->cream), room->creamDrop->getPosition());
        wait(3.1);
        // The tap counts only once the cream has mended the lamp, hence the wait before it.
        // Without the cream the stage would stay at 6.
        tap(room->lamp->getPosition());
    }
    void mop() {
        wait(1.0);
        for (eng::Sprite* puddle : room->puddles) {
            waitIdle(room->mop);
            // The finger stands 20 right of the puddle and 160 above it to put the mop on it. The
            // rub is long enough to bring the puddle's opacity to 0.
            rub(centreOf(room->mop), puddle->getPosition() + Vec2{20, 160}, 86);
        }
    }
    void dust() {
        wait(1.0);
        for (eng::Sprite* spot : room->dusts) {
            waitIdle(room->dustCleaner);
            // Here the finger is below the spot, 110 down and 50 to the right, as the cleaner is
            // held from underneath.
            rub(centreOf(room->dustCleaner), spot->getPosition() + Vec2{50, -110}, 86);
        }
    }

    Room* room = nullptr;
};

TEST_F(Bedroom, PlaysItsNineStagesToTheLevelEnd) {
    EXPECT_FALSE(room->panel()->UI_next_top->isVisible());
    EXPECT_EQ(room->stageCounter(), 1);

    trash();
    EXPECT_EQ(room->stageCounter(), 2);
    // Ten pickups and ten deliveries for the same ten items show that no drag missed and had to be
    // repeated.
    EXPECT_EQ(playedCount("trash_in_place.mp3"), 10);
    EXPECT_EQ(playedCount("tool_pick_up.mp3"), 10);
    // Stops the test here if there is no burst, since back() on an empty list is undefined.
    ASSERT_FALSE(bursts().empty());
    EXPECT_EQ(bursts().back().file, "successStarsParticles.plist");
    EXPECT_EQ(bursts().back().position, kBackground);

    clearRecord();
    toys();
    for (eng::Sprite* item : room->trash) EXPECT_EQ(item->getScaleX(), 0.f);
    EXPECT_EQ(room->stageCounter(), 3);
    EXPECT_EQ(playedCount("put_items.mp3"), 8);
    EXPECT_EQ(bursts().back().position, Vec2(70, 647));
    for (eng::Sprite* toy : room->shelfToys) EXPECT_TRUE(toy->isVisible());

    clearRecord();
    balls();
    EXPECT_EQ(room->stageCounter(), 4);
    EXPECT_EQ(playedCount("pop_up_open.mp3"), 1);
    // Five rows with slots 3 to 8 filled in each: 5 x 6 = 30 pops, one for each ball.
    EXPECT_EQ(playedCount("pop_13.mp3"), 30);
    EXPECT_EQ(room->ballToy->getTexture(), "color_ball_toy_2.png");
    EXPECT_EQ(room->slots[4][8]->getTexture(), "red_ball_use.png");

    clearRecord();
    sew();
    // The ball popup closes after the stage counter has moved on, so its sound falls in the record
    // of the sewing stage.
    EXPECT_EQ(playedCount("pop_up_close.mp3"), 1);
    EXPECT_EQ(room->ballPopup->getScaleX(), 0.f);
    EXPECT_EQ(room->stageCounter(), 5);
    EXPECT_EQ(playedCount("NeedleSew.mp3"), 4);
    // The counter moves on at the last drop, before the last stitch is sure to have finished
    // appearing; the opacities are read after its action ends.
    waitIdle(room->stitches[3]);
    for (eng::Sprite* stitch : room->stitches) EXPECT_EQ(stitch->getOpacity(), 255);

    clearRecord();
    mirror();
    EXPECT_EQ(room->stageCounter(), 6);
    EXPECT_EQ(room->brokenMirror->getTexture(), "BedRoom_mirror_fixed.png");
    waitIdle(room->mirrorCream);
    EXPECT_EQ(room->mirrorCream->getOpacity(), 0);
    EXPECT_EQ(bursts().back().position, room->brokenMirror->getPosition());

    clearRecord();
    lamp();
    EXPECT_EQ(room->stageCounter(), 7);
    EXPECT_EQ(playedCount("CreamApply.mp3"), 1);
    EXPECT_EQ(room->lamp->getTexture(), "lamp_fixed.png");
    EXPECT_EQ(room->lampCrack->getScaleX(), 0.f);
    EXPECT_EQ(bursts().back().position, room->lamp->getPosition());

    clearRecord();
    mop();
    EXPECT_EQ(room->stageCounter(), 8);
    EXPECT_GE(playedCount("mopClean.mp3"), 1);
    for (eng::Sprite* puddle : room->puddles) EXPECT_EQ(puddle->getOpacity(), 0);

    clearRecord();
    dust();
    // The cleaner's exit is a stage of its own that only waits.
    EXPECT_EQ(room->stageCounter(), 10);
    EXPECT_GE(playedCount("DustToolClean.mp3"), 1);

    clearRecord();
    wait(2.2);
    EXPECT_EQ(room->stageCounter(), 10);
    EXPECT_EQ(playedCount("cheer_Pindrel_Sorvak_1.mp3"), 1);
    // The room was opened as level 1, and reaching the end moves the selection to the next.
    EXPECT_EQ(whichLevelSelected, 2);
    EXPECT_TRUE(room->panel()->UI_next_top->isVisible());
    wait(0.2);
    EXPECT_EQ(bursts().back().file, "successSparkle_fullScreen.plist");
    EXPECT_EQ(bursts().back().position, kBackground);
    EXPECT_EQ(d->sceneName(), "BedRoomCleaningViewPlay") << "no scene change by itself";
}

TEST_F(Bedroom, TheBarFollowsTheCleanPuddlesAndDustsThenLeaves) {
    trash();
    toys();
    balls();
    sew();
    mirror();
    lamp();
    wait(1.0);
    // The same bar serves the mop and the dust stage, so this pointer is kept for both. It starts
    // afresh in between: the first clean dust reads 25.
    eng::ProgressBar* b = bar(room->panel());
    ASSERT_NE(b, nullptr);
    std::vector<float> mopBar;
    for (eng::Sprite* puddle : room->puddles) {
        waitIdle(room->mop);
        rub(centreOf(room->mop), puddle->getPosition() + Vec2{20, 160}, 86);
        mopBar.push_back(b->getPercentage());
    }
    // Three puddles add 33 each, so the mop stage ends at 99 and not at 100. Four dusts add 25
    // each and do reach 100. Whole numbers this small are exact as floats, so they can be compared
    // for equality.
    EXPECT_EQ(mopBar, (std::vector<float>{33, 66, 99}));
    wait(1.0);
    std::vector<float> dustBar;
    for (eng::Sprite* spot : room->dusts) {
        waitIdle(room->dustCleaner);
        rub(centreOf(room->dustCleaner), spot->getPosition() + Vec2{50, -110}, 86);
        dustBar.push_back(b->getPercentage());
    }
    EXPECT_EQ(dustBar, (std::vector<float>{25, 50, 75, 100}));
    wait(0.8);
    // Sent below the screen once the wall is clean.
    EXPECT_LT(b->getParent()->getPositionY(), 0.f);
}

TEST_F(Bedroom, AToolStillSlidingInCannotBeTakenAndAMissedDropGoesHome) {
    trash();
    toys();
    balls();
    // The needle starts its slide 1 s after the stage begins and takes 1 s.
    wait(1.6);
    // Makes sure the needle is really caught in mid-slide, 0.6 s into it; were it at rest, the
    // refused touch below would prove nothing.
    ASSERT_GT(room->needle->getNumberOfRunningActions(), 0u);
    clearRecord();
    const Vec2 home{464, 480};
    drag(centreOf(room->needle), {100, 900});
    EXPECT_FALSE(room->isToolHeld());
    EXPECT_EQ(playedCount("tool_pick_up.mp3"), 0);
    wait(1.0);
    EXPECT_EQ(room->needle->getPosition(), home);

    // Picked, dragged away from every cut and let go: home in 0.5 s with the
    // drop sound, pointers back 0.5 s later.
    clearRecord();
    drag(centreOf(room->needle), {100, 900});
    EXPECT_EQ(playedCount("tool_pick_up.mp3"), 1);
    EXPECT_EQ(playedCount("tool_back_to_place.mp3"), 1);
    // Read right after the release, this shows that the needle travels home and does not jump
    // there.
    EXPECT_NE(room->needle->getPosition(), home);
    wait(0.55);
    EXPECT_EQ(room->needle->getPosition(), home);
    EXPECT_EQ(room->stageCounter(), 4);
}

TEST_F(Bedroom, ACancelledTouchActsAsAnEndedOneAndASecondFingerIsNotRead) {
    wait(1.0);
    eng::Sprite* item = room->trash[0];
    // Copied before the drag, because the item's own position changes with the finger.
    const Vec2 home = item->getPosition();
    down(home);
    ASSERT_TRUE(room->isToolHeld());
    move({300, 300});
    // A second finger neither moves nor drops the held item.
    down({500, 500}, 1);
    move(kBinMouth, 1);
    up(kBinMouth, 1);
    EXPECT_EQ(item->getPosition(), Vec2(300, 300));
    EXPECT_TRUE(room->isToolHeld());
    clearRecord();
    d->cancel(300, 300, 0);
    wait(0.6);
    EXPECT_FALSE(room->isToolHeld());
    EXPECT_EQ(playedCount("tool_back_to_place.mp3"), 1);
    EXPECT_EQ(item->getPosition(), home);
    // Besides its place, the item gets back its resting draw order and the held index returns to
    // 0, so nothing stays marked as held.
    EXPECT_EQ(item->getLocalZOrder(), 1);
    EXPECT_EQ(room->heldIndex(), 0);
}

TEST_F(Bedroom, AFilledSlotEndsTheDragUntilTheFingerLifts) {
    trash();
    toys();
    openBalls();
    // The popup open, the toy touched again does not reopen it.
    clearRecord();
    tap(room->ballToy->getPosition());
    EXPECT_EQ(playedCount("pop_up_open.mp3"), 0);

    const Vec2 thumb = room->thumbnails[0]->getPosition();
    down(thumb);
    // The held index counts from 1, with 0 for nothing held: thumbnail 0 reads as 1.
    ASSERT_EQ(room->heldIndex(), 1);
    // The slot fills during the move, with the finger still down, and that alone ends the hold.
    move(room->slots[0][3]->getPosition());
    EXPECT_EQ(room->slots[0][3]->getTag(), 100);
    EXPECT_EQ(room->slots[0][4]->getScaleX(), 1.f);
    EXPECT_EQ(room->heldIndex(), 0);
    // The finger goes on over the next slot and over another row: nothing
    // more is filled, nothing is looked up for "no colour".
    move(room->slots[0][4]->getPosition());
    move(room->slots[1][3]->getPosition());
    EXPECT_NE(room->slots[0][4]->getTag(), 100);
    EXPECT_NE(room->slots[1][3]->getTag(), 100);
    EXPECT_EQ(playedCount("pop_13.mp3"), 1);
    up(room->slots[1][3]->getPosition());
    wait(0.6);
    // Once the finger has lifted, the dragged ball is parked far outside the 768 by 1024 screen.
    EXPECT_EQ(room->draggedBall->getPosition(), Vec2(1000, 10000));
    EXPECT_EQ(room->stageCounter(), 3);
}

TEST_F(Bedroom, TheThumbnailsAnswerOnlyOnceThePopupHasGrown) {
    trash();
    toys();
    wait(1.1);
    tap(room->ballToy->getPosition());
    wait(0.5);  // still growing
    down(room->thumbnails[2]->getPosition());
    EXPECT_EQ(room->heldIndex(), 0);
    // The refused touch is lifted first, so that the next press at the same spot is a new touch.
    up(room->thumbnails[2]->getPosition());
    wait(0.6);
    down(room->thumbnails[2]->getPosition());
    EXPECT_EQ(room->heldIndex(), 3);
    EXPECT_EQ(room->draggedBall->getTexture(), "green_ball_thumb.png");
}

TEST_F(Bedroom, TheNeedleRunsAlongEachCutsLongAxis) {
    trash();
    toys();
    balls();
    wait(1.0);
    for (int i = 0; i < Room::kCuts; ++i) {
        eng::Sprite* cut = room->cuts[i];
        const eng::Rect2 box = cut->getBoundingBox();
        // The run is level, from the middle of the box's left side to the middle of its right
        // side. A cut at y 400 whose box spans x 100 to 300 would give (100, 400) and (300, 400).
        EXPECT_EQ(room->needleStart(i), Vec2(box.minX(), cut->getPositionY())) << i;
        EXPECT_EQ(room->needleEnd(i), Vec2(box.maxX(), cut->getPositionY())) << i;
        ASSERT_TRUE(waitIdle(room->needle));
        // Straight down onto the cut, so no other cut is crossed on the way.
        const Vec2 over = cut->getPosition() + Vec2{150, 150};
        down(centreOf(room->needle));
        move(over + Vec2{0, 200});
        move(over);
        up(over);
        EXPECT_EQ(cut->getTag(), 100) << i;
        // Sampled once a frame, the run passes within a frame's step of both
        // ends of the cut, then comes home.
        float nearStart = 1e9f, nearEnd = 1e9f, nearHome = 1e9f;
        int stitch = 0;
        // 170 frames at 60 a second are about 2.8 s, enough for the run along the cut and the way
        // home.
        for (int frame = 0; frame < 170; ++frame) {
            wait(1.0 / 60);
            const Vec2 at = room->needle->getPosition();
            nearStart = std::min(nearStart, distance(at, room->needleStart(i)));
            nearEnd = std::min(nearEnd, distance(at, room->needleEnd(i)));
            nearHome = std::min(nearHome, distance(at, {464, 480}));
            // The highest opacity seen is kept, compared as int whatever type the getter returns.
            stitch = std::max<int>(stitch, room->stitches[i]->getOpacity());
        }
        EXPECT_LT(nearStart, 6.f) << i;
        EXPECT_LT(nearEnd, 6.f) << i;
        EXPECT_LT(nearHome, 6.f) << i;
        EXPECT_EQ(stitch, 255) << i;
    }
    EXPECT_EQ(room->stageCounter(), 5);
}

TEST_F(Bedroom, TheLampNeedsTheCreamFirstThenATap) {
    trash();
    toys();
    balls();
    sew();
    mirror();
    ASSERT_EQ(room->stageCounter(), 6);
    waitIdle(room->cream);
    tap(room->lamp->getPosition());
    EXPECT_EQ(room->stageCounter(), 6) << "a tap before the cream does nothing";
    drag(centreOf(room->cream), room->creamDrop->getPosition());
    wait(3.1);
    // Tag 100 marks the lamp as mended, while the counter waits for the tap: the two are separate
    // conditions for ending the stage.
    EXPECT_EQ(room->lamp->getTag(), 100);
    EXPECT_EQ(room->stageCounter(), 6) << "mended, not yet switched on";
    // The cream cannot be taken again once the lamp is mended.
    down(centreOf(room->cream));
    EXPECT_FALSE(room->isToolHeld());
    up(centreOf(room->cream));
    tap(room->lamp->getPosition());
    EXPECT_EQ(room->stageCounter(), 7);
}

}  // namespace
}  // namespace room_testing
