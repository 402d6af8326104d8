// The kitchen played as a child plays it: the fire, the trash, the wall, the
// three dishes in the sink popup, the burner popup's bowl and burner, the
// plates on the rack and the level end; the popups' touch spaces. (The back
// key is its row of the back-key table, back_key_test.cpp.)
#include <algorithm>

#include "app/globals.h"
#include "app/kit/setting_penal.h"
#include "engine/scene/particle_emitter.h"
#include "engine/scene/progress_bar.h"
#include "engine/scene/sprite.h"
#include "rooms/house/KitchenCleaningViewPlay.h"
#include "tests/rooms/room_support.h"

namespace room_testing {
namespace {

using eng::Vec2;
using Room = KitchenCleaningViewPlay;

constexpr Vec2 kBackground{384, 512};
constexpr Vec2 kBinMouth{85, 522};
// Where the finger holds the extinguisher so that its probe sits on the fire.
constexpr Vec2 kOverFire{233 + 70, 481 - 55};
constexpr Vec2 kMoveOnBand{384, 233};
constexpr Vec2 kRackGlass{318, 775};

class Kitchen : public RoomTest {
  protected:
    void SetUp() override {
        RoomTest::SetUp();
        if (IsSkipped()) return;
        open(&Room::createScene, 2);
        room = dynamic_cast<Room*>(layer());
        ASSERT_NE(room, nullptr);
    }

    // Each task played the way a child would, from the wait for its tool to
    // the frame after its last gesture.
    void fire(int moves = 256) {
        wait(1.0);
        waitIdle(room->extinguisher);
        rub(centreOf(room->extinguisher), kOverFire, moves - 1);
    }
    void trash() {
        waitIdle(room->binBack);
        for (eng::Sprite* item : room->trash) {
            drag(item->getPosition(), kBinMouth);
            wait(0.6);
        }
        waitIdle(room->trash.back());
    }
    void wall() {
        wait(1.0);
        for (eng::Sprite* dirt : room->wallDirts) {
            waitIdle(room->towel);
            rub(centreOf(room->towel), dirt->getPosition(), 85);
        }
    }
    void openSink() {
        wait(0.1);
        tap(room->dirtyDish->getPosition());
        waitIdle(room->sinkPopup);
    }
    // The topmost unwashed dish into the sink, foamed and rinsed, up to the
    // stack stage.
    void washDish(int dish) {
        waitIdle(room->sinkPopup);
        drag(room->dishes[dish]->getPosition(), kBackground);
        waitIdle(room->sponge);
        down(centreOf(room->sponge));
        for (eng::Sprite* foam : room->foams) {
            for (int k = 0; k < 86; ++k)
                move(foam->getPosition() + Vec2{static_cast<float>(k % 2), 0});
        }
        up(kBackground);
        waitIdle(room->sponge);
        tap(room->tapHandle->getPosition());
        wait(3.6);
        tap(room->tapHandle->getPosition());
        waitIdle(room->dishes[dish]);
    }
    void stackDish(int dish) {
        drag(room->dishes[dish]->getPosition(), Room::dishStackPoint(dish));
        waitIdle(room->dishes[dish]);
    }
    void dishes() {
        openSink();
        for (int dish = 2; dish >= 0; --dish) {
            washDish(dish);
            stackDish(dish);
            wait(1.1);
        }
    }
    void bowl() {
        wait(0.5);
        tap(kMoveOnBand);
        waitIdle(room->burnerPopup);
        drag(room->vinegar->getPosition(), room->bowl->getPosition());
        waitIdle(room->vinegar);
        waitIdle(room->soda);
        drag(room->soda->getPosition(), room->bowl->getPosition());
        waitIdle(room->soda);
        waitIdle(room->cloth);
        drag(room->cloth->getPosition(), room->bowlWater->getPosition());
        waitIdle(room->cloth);
    }
    void burner() {
        for (eng::Sprite* dirt : room->burnerDirts) {
            waitIdle(room->cloth);
            rub(centreOf(room->cloth), dirt->getPosition(), 85);
        }
    }
    void plates() {
        wait(0.5);
        waitIdle(room->burnerPopup);
        for (int i = 0; i < Room::kPlates; ++i) {
            drag(room->plates[i]->getPosition(), room->rackPlates[i]->getPosition());
        }
    }

    float barPercent() { return bar(room->panel())->getPercentage(); }
    float barY() { return bar(room->panel())->getParent()->getPositionY(); }

    Room* room = nullptr;
};

TEST_F(Kitchen, PlaysEveryTaskToTheLevelEnd) {
    EXPECT_FALSE(room->panel()->UI_next_top->isVisible());
    EXPECT_EQ(room->stageCounter(), 1);
    wait(1.0);
    EXPECT_EQ(playedCount("fire place.mp3"), 1);

    fire();
    EXPECT_EQ(room->stageCounter(), 2);
    EXPECT_EQ(room->fire->getOpacity(), 0);
    EXPECT_EQ(playedCount("tool_pick_up.mp3"), 1);
    EXPECT_GE(playedCount("fireextinguishertwice.mp3"), 1);
    EXPECT_EQ(playedCount("tool_back_to_place.mp3"), 0) << "no drop sound in the kitchen";
    ASSERT_FALSE(bursts().empty());
    EXPECT_EQ(bursts().back().file, "successStarsParticles.plist");
    EXPECT_EQ(bursts().back().position, kBackground);
    // The extinguisher and the cooker leave, the bin comes in from the left.
    waitIdle(room->binBack);
    EXPECT_GT(room->extinguisher->getPositionX(), 768.f);
    EXPECT_LT(room->cookerBack->getPositionX(), 0.f);
    EXPECT_EQ(room->binBack->getPosition(), Vec2(55, 462));

    clearRecord();
    trash();
    EXPECT_EQ(room->stageCounter(), 3);
    EXPECT_EQ(playedCount("trash_in_place.mp3"), 10);
    for (eng::Sprite* item : room->trash) EXPECT_EQ(item->getScaleX(), 0.f);
    EXPECT_EQ(bursts().back().position, kBackground);

    clearRecord();
    wall();
    EXPECT_EQ(room->stageCounter(), 4);
    EXPECT_GE(playedCount("DustToolClean.mp3"), 1);
    for (eng::Sprite* dirt : room->wallDirts) EXPECT_EQ(dirt->getOpacity(), 0);
    EXPECT_EQ(barPercent(), 100.f);

    clearRecord();
    openSink();
    EXPECT_EQ(room->stageCounter(), 5);
    EXPECT_EQ(playedCount("pop_up_open.mp3"), 1);
    EXPECT_EQ(room->sinkPopup->getScaleX(), 1.f);

    for (int dish = 2; dish >= 0; --dish) {
        SCOPED_TRACE(dish);
        clearRecord();
        washDish(dish);
        EXPECT_EQ(room->stageCounter(), 8);
        EXPECT_EQ(playedCount("tapButton.mp3"), 2);
        EXPECT_EQ(playedCount("Tap_water.mp3"), 1);
        EXPECT_GE(playedCount("Cleaning Sponge.mp3"), 1);
        EXPECT_EQ(room->dishDirts[dish]->getOpacity(), 0);
        for (eng::Sprite* foam : room->foams) EXPECT_EQ(foam->getOpacity(), 0);
        EXPECT_EQ(room->water->getOpacity(), 0);
        stackDish(dish);
        EXPECT_EQ(room->dishes[dish]->getPosition(), Room::dishStackPoint(dish));
        EXPECT_EQ(room->dishes[dish]->getTag(), 100);
        EXPECT_EQ(room->stageCounter(), dish > 0 ? 5 : 9);
        wait(1.1);
    }
    EXPECT_EQ(room->dirtyDish->getTexture(), "Kitchen_Dish-clean.png");
    EXPECT_EQ(playedCount("pop_up_close.mp3"), 1);
    wait(0.5);
    EXPECT_EQ(room->sinkPopup->getScaleX(), 0.f);
    bowl();
    EXPECT_EQ(playedCount("pop_up_open.mp3"), 1);
    EXPECT_EQ(room->stageCounter(), 13);
    EXPECT_EQ(playedCount("LiquidDrop.mp3"), 2);
    EXPECT_EQ(playedCount("Salt shaker.mp3"), 2);
    EXPECT_EQ(room->bowlVinegar->getOpacity(), 255);
    EXPECT_EQ(room->vinegar->getScaleX(), 0.f);
    EXPECT_EQ(room->soda->getScaleX(), 0.f);
    EXPECT_EQ(room->cloth->getTexture(), "Kitchen_wet-cloth.png");

    clearRecord();
    burner();
    EXPECT_EQ(room->stageCounter(), 14);
    for (eng::Sprite* dirt : room->burnerDirts) EXPECT_EQ(dirt->getOpacity(), 0);
    wait(2.1);
    EXPECT_EQ(playedCount("pop_up_close.mp3"), 1);
    EXPECT_EQ(room->burnerPopup->getScaleX(), 0.f);
    for (eng::Sprite* dirt : room->roomBurnerDirts) EXPECT_FALSE(dirt->isVisible());

    clearRecord();
    plates();
    EXPECT_EQ(room->stageCounter(), 15);
    EXPECT_EQ(playedCount("PlatesDrop.mp3"), 8);
    for (eng::Sprite* onRack : room->rackPlates) EXPECT_TRUE(onRack->isVisible());
    EXPECT_EQ(playedCount("cheer_Pindrel_Sorvak_1.mp3"), 1);
    EXPECT_EQ(whichLevelSelected, 3);
    EXPECT_TRUE(room->panel()->UI_next_top->isVisible());
    wait(1.1);
    EXPECT_EQ(bursts().back().file, "successSparkle_fullScreen.plist");
    EXPECT_EQ(bursts().back().position, kBackground);
    EXPECT_EQ(d->sceneName(), "KitchenCleaningViewPlay") << "no scene change by itself";
}

TEST_F(Kitchen, TheFireGoesOutOnTheMoveAfterItsLastFlicker) {
    // Held on the fire for 255 moves: the fire is out of strength, yet the
    // stage waits for one more move.
    wait(1.0);
    waitIdle(room->extinguisher);
    down(centreOf(room->extinguisher));
    EXPECT_TRUE(room->foamJet->isActive());
    std::vector<float> barAt;
    for (int i = 1; i <= 255; ++i) {
        move(kOverFire + Vec2{static_cast<float>(i % 2), 0});
        if (i == 51 || i == 255) barAt.push_back(barPercent());
    }
    EXPECT_EQ(room->fire->getOpacity(), 0);
    EXPECT_EQ(barAt, (std::vector<float>{20.f, 100.f}));
    EXPECT_EQ(room->stageCounter(), 1);
    EXPECT_TRUE(room->isToolHeld());

    const std::size_t mark = d->events().size();
    move(kOverFire);
    EXPECT_EQ(room->stageCounter(), 2);
    EXPECT_FALSE(room->isToolHeld());
    EXPECT_FALSE(room->foamJet->isActive());
    const auto& events = d->events();
    EXPECT_TRUE(std::any_of(events.begin() + static_cast<long>(mark), events.end(),
                            [](const headless::Event& e) {
                                return e.type == headless::Event::Type::Effect &&
                                       e.sound.op == "stopAll";
                            }))
        << "the fire's crackle stops";
    up(kOverFire);
    wait(0.8);
    EXPECT_LT(barY(), 0.f) << "the bar leaves";
}

TEST_F(Kitchen, AReleaseSendsTheToolHomeSilentlyAndStopsTheFoam) {
    wait(1.0);
    waitIdle(room->extinguisher);
    const Vec2 home = room->extinguisher->getPosition();
    clearRecord();
    drag(centreOf(room->extinguisher), {600, 900});
    EXPECT_FALSE(room->foamJet->isActive());
    EXPECT_EQ(playedCount("tool_pick_up.mp3"), 1);
    EXPECT_EQ(playedCount("tool_back_to_place.mp3"), 0);
    wait(0.55);
    EXPECT_EQ(room->extinguisher->getPosition(), home);
    EXPECT_EQ(room->stageCounter(), 1);
}

TEST_F(Kitchen, EachWashedDishSendsTheKitchenBackToTheSink) {
    fire();
    trash();
    wall();
    openSink();
    // Let go away from the sink: the dish goes home, z and index back.
    eng::Sprite* top = room->dishes[2];
    const Vec2 dirtyStack = top->getPosition();
    drag(dirtyStack, {100, 800});
    wait(0.55);
    EXPECT_EQ(top->getPosition(), dirtyStack);
    EXPECT_EQ(top->getLocalZOrder(), 1);
    EXPECT_EQ(room->heldIndex(), 0);

    washDish(2);
    // Missing the stack point in stage 8 sends the dish back to the sink,
    // where it is taken again.
    drag(top->getPosition(), {200, 800});
    wait(0.55);
    EXPECT_EQ(top->getPosition(), kBackground);
    EXPECT_EQ(room->stageCounter(), 8);
    EXPECT_EQ(room->washingDish(), 3);

    clearRecord();
    stackDish(2);
    EXPECT_EQ(room->stageCounter(), 5);
    EXPECT_EQ(room->heldIndex(), 0);
    // The sponge is called back only with the next dish.
    wait(1.1);
    EXPECT_GT(room->sponge->getPositionX(), 768.f);
    EXPECT_EQ(playedCount("pop_up_open.mp3"), 0) << "the sink stays open";
    // The next dish down the dirty stack is the one to take.
    down(room->dishes[1]->getPosition());
    EXPECT_EQ(room->heldIndex(), 2);
    EXPECT_EQ(room->dishes[1]->getLocalZOrder(), 2);
    up(room->dishes[1]->getPosition());
}

TEST_F(Kitchen, APopupTakesNoTouchUntilItHasGrown) {
    fire();
    trash();
    wall();
    wait(0.1);
    // The dishes do not answer while the sink popup is still at 0 or growing.
    tap(room->dirtyDish->getPosition());
    ASSERT_LT(room->sinkPopup->getScaleX(), 1.f);
    down(room->dishes[2]->getPosition());
    EXPECT_EQ(room->heldIndex(), 0);
    up(room->dishes[2]->getPosition());

    waitIdle(room->sinkPopup);
    for (int dish = 2; dish >= 0; --dish) {
        washDish(dish);
        stackDish(dish);
        wait(1.1);
    }
    wait(0.5);
    // The burner popup still at scale 0: a touch on its bottle is nothing,
    // however the point is worked out in its space.
    d->down(kMoveOnBand.x, kMoveOnBand.y);
    d->up(kMoveOnBand.x, kMoveOnBand.y);
    d->frames(1);
    ASSERT_EQ(room->stageCounter(), 10);
    ASSERT_EQ(room->burnerPopup->getScaleX(), 0.f);
    clearRecord();
    const Vec2 bottle = room->vinegar->getPosition();
    for (Vec2 p : {bottle, Vec2{0, 0}, Vec2{767, 1023}}) {
        d->down(p.x, p.y);
        d->frames(1);
        EXPECT_FALSE(room->isToolHeld()) << p.x << "," << p.y;
        d->up(p.x, p.y);
        d->frames(1);
    }
    EXPECT_EQ(playedCount("tool_pick_up.mp3"), 0);
    waitIdle(room->burnerPopup);
    down(bottle);
    EXPECT_TRUE(room->isToolHeld());
    up(bottle);
}

TEST_F(Kitchen, ThePlatesGoToTheRackWithArrowsForEachKind) {
    fire();
    trash();
    wall();
    dishes();
    bowl();
    burner();
    wait(0.5);
    waitIdle(room->burnerPopup);
    // Held, plate 1 is shown the glass rack; on the rack it is parked away.
    down(room->plates[0]->getPosition());
    ASSERT_EQ(room->heldIndex(), 1);
    EXPECT_EQ(room->plates[0]->getLocalZOrder(), 11);
    move(kRackGlass + Vec2{0, -200});
    move(room->rackPlates[0]->getPosition());
    EXPECT_FALSE(room->isToolHeld());
    EXPECT_TRUE(room->rackPlates[0]->isVisible());
    EXPECT_EQ(room->plates[0]->getPosition(), Vec2(12345678848.f, 12345678848.f));
    up(room->rackPlates[0]->getPosition());
    EXPECT_EQ(room->stageCounter(), 14);
    // A plate let go short of the rack comes home.
    const Vec2 home = room->plates[4]->getPosition();
    drag(home, {150, 900});
    wait(0.55);
    EXPECT_EQ(room->plates[4]->getPosition(), home);
    EXPECT_EQ(room->plates[4]->getLocalZOrder(), 1);
    EXPECT_FALSE(room->rackPlates[4]->isVisible());
}

}  // namespace
}  // namespace room_testing
