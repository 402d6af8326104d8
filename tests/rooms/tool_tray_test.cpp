// The tool-tray frame as the classroom and the bus stand on it, shown on a
// small tray place of two tools and a two-spot task that ends either one
// spot at a time (a bridge, then back to the waiting stage) or both in one
// move: tools sliding in and out with the bar, the pick and release forms,
// the loop sound, the lock against the clock, a cancelled touch, the level,
// next and more-games buttons, the exit popup and the back key. Then the
// classroom's own case of the race: both stitch marks met in one move.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "app/Exit_PopUp_Ad_View.h"
#include "app/design.h"
#include "app/globals.h"
#include "app/scene_of.h"
#include "engine/motion/basic_actions.h"
#include "engine/runtime/director.h"
#include "engine/scene/progress_bar.h"
#include "engine/scene/sprite.h"
#include "engine/sound/audio.h"
#include "rooms/school/SchoolCleaning.h"
#include "rooms/tooltray/ToolTray.h"
#include "tests/app/app_support.h"
#include "tests/rooms/room_support.h"

namespace room_testing {
namespace {

using eng::Vec2;
using tooltray::Kind;

constexpr Vec2 kBrushTray{600, 500};
constexpr Vec2 kClothTray{600, 300};
constexpr Vec2 kSpotAt[] = {{200, 300}, {300, 300}};
// The brush over both spots at once, and over the first alone.
constexpr Vec2 kOverBoth{250, 300};
constexpr Vec2 kOverFirst{200, 300};
constexpr Vec2 kAway{400, 700};
constexpr Vec2 kLevelButton{53, 965};
constexpr Vec2 kNextButton{687, 965};
constexpr Vec2 kMoreGames{153, 965};
constexpr double kFrame = 1.0 / 60;
constexpr float kRestoreSeconds = 2.5f;
constexpr float kUnlockSeconds = 2.6f;

// A tray place of two tools: the brush rubs two spots, each done at its
// first touch; one done alone bridges for 2.5 s (the lock held 2.6 s), both
// in one move end the task and bring the cloth.
class TrayStandIn : public ToolTray {
  public:
    enum Stage : int { kBrushWaits, kScrubbing, kScrubRunning, kClothWaits, kWiping, kAllDone };

    static tooltray::Frame frame;
    static eng::Scene* createScene() { return sceneOf<TrayStandIn>(); }
    static TrayStandIn* create() { return eng::makeNode<TrayStandIn>(); }
    bool init() override {
        if (!beginSetUp(frame)) return false;
        brush = add("Spondge.png", tooltray::at(tooltray::beside(kBrushTray)));
        cloth = add("cleaning_towel.png", tooltray::at(tooltray::beside(kClothTray)));
        for (int i = 0; i < 2; ++i) spots[i] = add("foam.png", tooltray::at(kSpotAt[i]));
        return endSetUp();
    }

    eng::Sprite* brush = nullptr;
    eng::Sprite* cloth = nullptr;
    std::array<eng::Sprite*, 2> spots{};

  protected:
    std::span<const tooltray::Tool> tools() const override { return kTools; }
    std::span<const tooltray::Stage> stages() const override;
    std::vector<eng::Node*> toolNodes(int n) override {
        if (n == 1) return {brush};
        if (n == 2) return {cloth};
        return {};
    }

  private:
    eng::Sprite* add(const char* file, Vec2 at) {
        eng::Sprite* s = eng::Sprite::create(file);
        s->setPosition(at);
        addChild(s);
        return s;
    }
    void scrub(Vec2) {
        for (eng::Sprite* spot : spots) {
            if (!meet(brush, spot) || spot->getOpacity() != 255) continue;
            resumeLoop();
            ++taskCount();
            spot->setOpacity(253);
            if (taskCount() > 1) {
                endTask(kClothWaits, {.toolOut = 1,
                                      .outAfter = 0.5f,
                                      .toolCome = 2,
                                      .comeAfter = 0.5f,
                                      .returnSeconds = 0.3f});
            } else {
                brush->runAction(eng::MoveTo::create(0.3f, pickUpPosition()));
                letGo();
                goTo(kScrubRunning);
                backToAfter(kBrushWaits, kRestoreSeconds);
                lock().releaseAfter(kUnlockSeconds);
            }
        }
    }
    void wipe(Vec2) {}

    static constexpr tooltray::Tool kTools[] = {
        {.number = 1,
         .tray = {kBrushTray},
         .away = tooltray::beside(kBrushTray),
         .hintStart = {600, 500},
         .hintEnd = {250, 300},
         .barOnCome = true,
         .barOnOut = true},
        {.number = 2,
         .tray = {kClothTray},
         .away = tooltray::beside(kClothTray),
         .hintStart = {600, 300},
         .hintEnd = {250, 300}},
    };
    static const tooltray::Stage kStages[];
};

tooltray::Frame TrayStandIn::frame{};

const tooltray::Stage TrayStandIn::kStages[] = {
    {.number = kBrushWaits,
     .kind = Kind::WaitsForTool,
     .picks = tooltray::sprite(&TrayStandIn::brush),
     .loop = "towel_clean.mp3"},
    {.number = kScrubbing,
     .kind = Kind::Works,
     .moved = tooltray::step(&TrayStandIn::scrub),
     .release = {.hintStart = {600, 500}, .hintEnd = {250, 300}}},
    {.number = kScrubRunning, .kind = Kind::Bridge},
    {.number = kClothWaits,
     .kind = Kind::WaitsForTool,
     .picks = tooltray::sprite(&TrayStandIn::cloth),
     .loop = "towel_use.mp3"},
    {.number = kWiping,
     .kind = Kind::Works,
     .moved = tooltray::step(&TrayStandIn::wipe),
     .release = {.hintStart = {600, 300}, .hintEnd = {250, 300}}},
    {.number = kAllDone, .kind = Kind::Bridge},
};

std::span<const tooltray::Stage> TrayStandIn::stages() const {
    return kStages;
}

constexpr tooltray::Frame kClassroomLike{.name = "TrayStandIn",
                                         .background = "BG_6.png",
                                         .nextShownFromStart = false,
                                         .nextZ = 0,
                                         .nextWhichLevel = 7,
                                         .nextLevelSelected = 7,
                                         .colliderScale = 0.7f};
constexpr tooltray::Frame kBusLike{.name = "TrayStandIn",
                                   .background = "BG_7.png",
                                   .nextShownFromStart = true,
                                   .nextZ = 100,
                                   .nextWhichLevel = 0,
                                   .nextLevelSelected = 8,
                                   .colliderScale = 1.f};

bool near(Vec2 a, Vec2 b) {
    return std::abs(a.x - b.x) < 0.5f && std::abs(a.y - b.y) < 0.5f;
}

class ToolTrayFrame : public RoomTest {
  protected:
    void open(const tooltray::Frame& frame = kClassroomLike) {
        TrayStandIn::frame = frame;
        RoomTest::open(&TrayStandIn::createScene, 6, &WhichLevel);
        tray = runningRoom<TrayStandIn>(*d);
        ASSERT_TRUE(tray);
    }
    // Waits until the brush has come and the lock is off, then takes it.
    void takeBrush() {
        at(1.2);
        d->down(kBrushTray.x, kBrushTray.y);
        d->frames(1);
    }
    // Each loop-sound call as "op file-or-id".
    std::vector<std::string> loopCalls(unsigned id) const {
        std::vector<std::string> out;
        for (const eng::SoundCall& c : d->sounds()) {
            if (c.id == id && c.player == eng::SoundCall::Player::Effect) out.push_back(c.op);
        }
        return out;
    }
    bool handShown() const { return tray->hand->isVisible(); }

    TrayStandIn* tray = nullptr;
};

TEST_F(ToolTrayFrame, ToolsSlideInFromBesideTheTrayAndOutWithTheirBar) {
    open();
    const Vec2 shownBar = {26 * design::factorX(), 742 * design::factorY()};
    EXPECT_TRUE(outOfSight(tray->brush));
    EXPECT_TRUE(near(tray->progressFrame->getPosition(), shownBar - Vec2{300, 0}));
    EXPECT_EQ(d->effectFiles(), std::vector<std::string>{"panel_come.mp3"});
    at(1.0 + kFrame);
    EXPECT_TRUE(near(tray->brush->getPosition(), tooltray::at(kBrushTray)));
    EXPECT_TRUE(near(tray->progressFrame->getPosition(), shownBar));
    // The hand runs its path from the hint start.
    EXPECT_TRUE(handShown());
    EXPECT_TRUE(tray->hand->getNumberOfRunningActions() > 0);
    // The cloth waits beside the screen, the next button hidden.
    EXPECT_TRUE(outOfSight(tray->cloth));
    EXPECT_FALSE(tray->nextButton->isVisible());

    tray->progressFill->setPercentage(40);
    takeBrush();
    d->clearEvents();
    move(kOverBoth);
    const double done = d->time();
    EXPECT_EQ(tray->stageCounter(), TrayStandIn::kClothWaits);
    EXPECT_FLOAT_EQ(tray->progressFill->getPercentage(), 100.f) << "full at the task's end";
    // The cheer at 0.1 s; out at 0.5 s, its bar 0.1 s later; the cloth
    // comes at 1 s.
    app_testing::waitUntil(*d, done + 0.55);
    ASSERT_EQ(d->effectFiles().size(), 2u);
    EXPECT_EQ(d->effectFiles()[0].rfind("vac_snd_", 0), 0u);
    EXPECT_EQ(d->effectFiles()[1], "exit_sfx.mp3");
    d->clearEvents();
    app_testing::waitUntil(*d, done + 1.15);
    EXPECT_TRUE(near(tray->progressFrame->getPosition(), shownBar - Vec2{300, 0}));
    EXPECT_TRUE(near(tray->brush->getPosition(), tooltray::at(kBrushTray) + Vec2{1000, 0}));
    EXPECT_FLOAT_EQ(tray->progressFill->getPercentage(), 0.f) << "emptied once away";
    EXPECT_EQ(d->effectFiles(), std::vector<std::string>{"panel_come.mp3"});
    app_testing::waitUntil(*d, done + 2.05);
    EXPECT_TRUE(near(tray->cloth->getPosition(), tooltray::at(kClothTray)));
}

TEST_F(ToolTrayFrame, APickStartsTheLoopPausedAndOnlyWorkingMovesPlayIt) {
    open();
    at(1.2);
    d->clearEvents();
    takeBrush();
    EXPECT_EQ(tray->stageCounter(), TrayStandIn::kScrubbing);
    EXPECT_TRUE(tray->touchLocked());
    EXPECT_FALSE(handShown());
    const unsigned loop = tray->loopEffect();
    ASSERT_NE(loop, 0u);
    EXPECT_EQ(d->effectFiles(), (std::vector<std::string>{"button_touch.mp3", "towel_clean.mp3"}));
    EXPECT_TRUE(eng::EffectPlayer::instance().isPaused(loop));
    // The brush follows the finger; off the spots the loop stays paused.
    move(kAway);
    EXPECT_TRUE(near(tray->brush->getPosition(), tooltray::at(kAway)));
    EXPECT_TRUE(eng::EffectPlayer::instance().isPaused(loop));
    move(kOverFirst);
    EXPECT_EQ(loopCalls(loop), (std::vector<std::string>{"play", "pause", "resume"}));
}

TEST_F(ToolTrayFrame, AReleaseSendsTheToolBackAndTheHandOnlyWhileNothingIsDone) {
    struct Case {
        const char* name;
        bool oneSpotDone;
    };
    for (const Case c : {Case{"nothing done", false}, Case{"a spot done", true}}) {
        SCOPED_TRACE(c.name);
        open();
        if (c.oneSpotDone) {
            takeBrush();
            move(kOverFirst);
            up(kOverFirst);
            at(1.2 + kUnlockSeconds + 0.1);
            ASSERT_EQ(tray->stageCounter(), TrayStandIn::kBrushWaits);
        }
        takeBrush();
        move(kAway);
        d->clearEvents();
        const unsigned loop = tray->loopEffect();
        up(kAway);
        EXPECT_EQ(tray->stageCounter(), TrayStandIn::kBrushWaits);
        EXPECT_EQ(d->effectFiles(), std::vector<std::string>{"return_tool.mp3"});
        EXPECT_EQ(loopCalls(loop), std::vector<std::string>{"stop"});
        EXPECT_FALSE(handShown());
        // The lock holds 0.6 s: a touch on the brush as it lands takes
        // nothing.
        d->wait(0.52);
        EXPECT_TRUE(near(tray->brush->getPosition(), tooltray::at(kBrushTray)));
        EXPECT_EQ(handShown(), !c.oneSpotDone);
        d->tap(kBrushTray.x, kBrushTray.y);
        EXPECT_EQ(tray->stageCounter(), TrayStandIn::kBrushWaits);
        d->wait(0.05);
        d->down(kBrushTray.x, kBrushTray.y);
        d->frames(1);
        EXPECT_EQ(tray->stageCounter(), TrayStandIn::kScrubbing);
        d.reset();
    }
}

TEST_F(ToolTrayFrame, ACancelledTouchLeavesTheToolInHandUntilTheNextTouchEnds) {
    open();
    takeBrush();
    move(kAway);
    d->cancel(kAway.x, kAway.y);
    d->wait(1.0);
    EXPECT_EQ(tray->stageCounter(), TrayStandIn::kScrubbing);
    EXPECT_TRUE(near(tray->brush->getPosition(), tooltray::at(kAway)));
    // The next touch finds the lock set; it carries the brush and lets go.
    d->down(100, 800);
    d->frames(1);
    move({120, 820});
    EXPECT_TRUE(near(tray->brush->getPosition(), tooltray::at({120, 820})));
    up({120, 820});
    EXPECT_EQ(tray->stageCounter(), TrayStandIn::kBrushWaits);
    d->wait(0.6);
    EXPECT_TRUE(near(tray->brush->getPosition(), tooltray::at(kBrushTray)));
}

TEST_F(ToolTrayFrame, ABridgeGoesBackAtItsTimeButTheLockHoldsUntilItsOwn) {
    open();
    takeBrush();
    move(kOverFirst);
    const double done = d->time();
    EXPECT_EQ(tray->stageCounter(), TrayStandIn::kScrubRunning);
    up(kOverFirst);
    EXPECT_EQ(tray->stageCounter(), TrayStandIn::kScrubRunning) << "no tool in hand";
    app_testing::waitUntil(*d, done + kRestoreSeconds - kFrame);
    EXPECT_EQ(tray->stageCounter(), TrayStandIn::kScrubRunning);
    app_testing::waitUntil(*d, done + kRestoreSeconds + 2 * kFrame);
    EXPECT_EQ(tray->stageCounter(), TrayStandIn::kBrushWaits);
    // Back to waiting, still locked until 2.6 s.
    EXPECT_TRUE(tray->touchLocked());
    d->tap(kBrushTray.x, kBrushTray.y);
    EXPECT_EQ(tray->stageCounter(), TrayStandIn::kBrushWaits);
    app_testing::waitUntil(*d, done + kUnlockSeconds + kFrame);
    EXPECT_FALSE(tray->touchLocked());
    d->down(kBrushTray.x, kBrushTray.y);
    d->frames(1);
    EXPECT_EQ(tray->stageCounter(), TrayStandIn::kScrubbing);
}

TEST_F(ToolTrayFrame, TwoItemsMetInOneMoveEndTheTaskForGood) {
    for (const bool oneByOne : {false, true}) {
        SCOPED_TRACE(oneByOne ? "one spot after the other" : "both in one move");
        open();
        takeBrush();
        if (oneByOne) {
            move(kOverFirst);
            up(kOverFirst);
            at(1.2 + kUnlockSeconds + 0.1);
            takeBrush();
        }
        move(kOverBoth);
        const double done = d->time();
        EXPECT_EQ(tray->stageCounter(), TrayStandIn::kClothWaits);
        up(kOverBoth);
        // The first spot's step back to waiting never comes.
        app_testing::waitUntil(*d, done + kUnlockSeconds + 0.5);
        EXPECT_EQ(tray->stageCounter(), TrayStandIn::kClothWaits);
        EXPECT_TRUE(near(tray->cloth->getPosition(), tooltray::at(kClothTray)));
        d->down(kClothTray.x, kClothTray.y);
        d->frames(1);
        EXPECT_EQ(tray->stageCounter(), TrayStandIn::kWiping);
        d.reset();
    }
}

TEST_F(ToolTrayFrame, TheLevelButtonOpensThePopupEvenWithAToolInHandAndThePopupTakesEveryTouch) {
    open();
    takeBrush();
    // A second finger on the level button: the popup, and nothing picked.
    d->clearEvents();
    d->down(kLevelButton.x, kLevelButton.y, 1);
    d->frames(1);
    EXPECT_EQ(d->effectFiles(), std::vector<std::string>{"button_touch.mp3"});
    EXPECT_EQ(open_check, 1);
    EXPECT_TRUE(eng::Director::instance().isPaused());
    EXPECT_EQ(tray->stageCounter(), TrayStandIn::kScrubbing);
    d->up(kLevelButton.x, kLevelButton.y, 1);
    d->frames(1);
    eng::Node* no = d->findOneByImage("exit_popup_no_button.png");
    ASSERT_TRUE(no);
    app_testing::tapNode(*d, no);
    EXPECT_EQ(open_check, 0);
    up(kBrushTray);
    d->wait(1.0);

    // Opened while the brush waits and the lock is off: a touch on the
    // brush under the popup takes nothing, and after "no" it does.
    d->tap(kLevelButton.x, kLevelButton.y);
    ASSERT_EQ(open_check, 1);
    d->tap(kBrushTray.x, kBrushTray.y);
    EXPECT_EQ(tray->stageCounter(), TrayStandIn::kBrushWaits);
    // The first popup's nodes stay parked; the new one's "no" is the last.
    no = d->findByImage("exit_popup_no_button.png").back();
    app_testing::tapNode(*d, no);
    d->down(kBrushTray.x, kBrushTray.y);
    d->frames(1);
    EXPECT_EQ(tray->stageCounter(), TrayStandIn::kScrubbing);
}

TEST_F(ToolTrayFrame, AFailedPopupLeavesThePlaceRunning) {
    open();
    takeBrush();
    const unsigned loop = tray->loopEffect();
    move(kOverFirst);
    tray->exitPopUp = []() -> Exit_PopUp_Ad_View* { return nullptr; };
    d->tap(kLevelButton.x, kLevelButton.y);
    EXPECT_EQ(open_check, 0);
    EXPECT_FALSE(eng::Director::instance().isPaused());
    EXPECT_TRUE(eng::EffectPlayer::instance().isPlaying(loop) ||
                eng::EffectPlayer::instance().isPaused(loop));
    // The bridge goes on to its end.
    d->wait(kUnlockSeconds + 0.1);
    EXPECT_EQ(tray->stageCounter(), TrayStandIn::kBrushWaits);
}

TEST_F(ToolTrayFrame, TheNextButtonAnswersOnlyWhileShownAndWritesItsLevels) {
    struct Case {
        const char* name;
        const tooltray::Frame* frame;
        bool shownAtOnce;
        int whichLevel;
        int levelSelected;
    };
    const Case cases[] = {{"hidden until the end", &kClassroomLike, false, 7, 7},
                          {"shown from the start", &kBusLike, true, 6, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(*c.frame);
        EXPECT_EQ(tray->nextButton->getLocalZOrder(), c.frame->nextZ);
        takeBrush();
        const unsigned loop = tray->loopEffect();
        move(kOverFirst);
        up(kOverFirst);
        d->clearEvents();
        if (!c.shownAtOnce) {
            d->tap(kNextButton.x, kNextButton.y);
            d->wait(0.5);
            EXPECT_TRUE(sceneChangesFrom(*d, 0).empty());
            tray->nextButton->setVisible(true);
        }
        d->tap(kNextButton.x, kNextButton.y);
        const auto changes = sceneChangesFrom(*d, 0);
        ASSERT_EQ(changes.size(), 1u);
        EXPECT_EQ(changes[0].name, "Loading_AD");
        EXPECT_EQ(changes[0].fade, 0.f);
        EXPECT_EQ(WhichLevel, c.whichLevel);
        EXPECT_EQ(whichLevelSelected, c.levelSelected);
        // The place is left as it was; its loop goes on with the next scene.
        EXPECT_TRUE(eng::EffectPlayer::instance().isPlaying(loop) ||
                    eng::EffectPlayer::instance().isPaused(loop));
        d.reset();
    }
}

TEST_F(ToolTrayFrame, TheBackKeyAndTheMoreGamesButtonDoNothing) {
    open();
    takeBrush();
    up(kBrushTray);
    d->wait(1.0);
    d->clearEvents();
    d->backKey();
    d->frames(1);
    d->tap(kMoreGames.x, kMoreGames.y);
    d->wait(1.0);
    EXPECT_TRUE(d->effectFiles().empty());
    EXPECT_TRUE(sceneChangesFrom(*d, 0).empty());
    for (const std::string& method : d->hostMethods()) EXPECT_EQ(method, "bannerHeight");
    EXPECT_EQ(d->sceneName(), "TrayStandIn");
    EXPECT_EQ(tray->stageCounter(), TrayStandIn::kBrushWaits);
}

TEST_F(ToolTrayFrame, APlaceIsStuckWithAToolInHandOrItsWaitingToolOutOfSight) {
    open();
    at(1.2);
    EXPECT_EQ(tray->whyStuck(), "");
    // A cancelled touch leaves the brush in hand until a touch ends.
    takeBrush();
    d->cancel(kBrushTray.x, kBrushTray.y);
    d->frames(1);
    EXPECT_EQ(tray->whyStuck(), "a tool stays in hand");
    d->tap(100, 800);
    d->wait(1.0);
    EXPECT_EQ(tray->whyStuck(), "");
    // The brush its stage waits for, left beside the screen.
    tray->brush->setPosition(tooltray::at(tooltray::beside(kBrushTray)));
    EXPECT_NE(tray->whyStuck().find("Spondge.png, which is out of sight"), std::string::npos)
        << tray->whyStuck();
}

// --- the classroom's own race ------------------------------------------------------

class ClassroomStitches : public RoomTest {
  protected:
    // The chair popup open, the leg fitted, the needle in the tray: the
    // earlier tasks' targets are set just short of done, then finished by
    // a child's gestures.
    void openAtTheNeedle() {
        open(&SchoolCleaning::createScene, 6, &WhichLevel);
        room = runningRoom<SchoolCleaning>(*d);
        ASSERT_TRUE(room);
        at(1.2);
        room->mainTableOverlay->setOpacity(11);
        drag({699, 513}, {384, 512});
        d->wait(3.0);
        for (eng::Sprite* piece : room->litterPieces) {
            drag(centreOf(piece), {697, 515});
            d->wait(1.1);
        }
        d->wait(2.7);
        // Every spot soaped: 40 contacts over each group of spots.
        d->down(697, 515);
        d->frames(1);
        for (eng::Sprite* spot : room->foam) {
            for (int i = 0; i < 41 && room->contacts(indexOf(spot)) < 40; ++i) {
                const Vec2 at = spot->getPosition();
                d->move(at.x + static_cast<float>(i % 2), at.y);
                d->frames(1);
            }
        }
        d->up(697, 515);
        d->frames(1);
        d->wait(2.7);
        for (eng::Sprite* spot : room->foam) spot->setOpacity(55);
        d->down(699, 513);
        d->frames(1);
        for (eng::Sprite* spot : room->foam) {
            d->move(spot->getPosition().x, spot->getPosition().y);
            d->frames(1);
        }
        d->up(699, 513);
        d->frames(1);
        d->wait(1.5);
        d->tap(327, 188);
        d->wait(1.7);
        drag({338, 208}, {422, 376});
        d->wait(1.2);
        ASSERT_EQ(room->stageCounter(), SchoolCleaning::kNeedleWaits);
    }
    int indexOf(const eng::Sprite* spot) const {
        return static_cast<int>(std::find(room->foam.begin(), room->foam.end(), spot) -
                                room->foam.begin());
    }

    SchoolCleaning* room = nullptr;
};

TEST_F(ClassroomStitches, BothMarksMetInOneMoveStillLeadOnToTheBoard) {
    openAtTheNeedle();
    // The needle over both cuts at once.
    d->down(551, 228);
    d->frames(1);
    d->move(350, 680);
    d->frames(1);
    const double stitched = d->time();
    for (const eng::Sprite* mark : room->stitchMarks) EXPECT_EQ(mark->getOpacity(), 253);
    EXPECT_EQ(room->stageCounter(), SchoolCleaning::kDusterWaits);
    d->up(350, 680);
    d->frames(1);
    // Past the first mark's 2 s step back to the needle and its 2.6 s
    // unlock, the board task is still next; the needle goes out at 3 s.
    app_testing::waitUntil(*d, stitched + 2.7);
    EXPECT_EQ(room->stageCounter(), SchoolCleaning::kDusterWaits);
    EXPECT_TRUE(room->touchLocked());
    app_testing::waitUntil(*d, stitched + 4.7);
    EXPECT_TRUE(outOfSight(room->needle));
    EXPECT_EQ(room->brokenChair->getTexture(), "Chair-Fixed.png");
    EXPECT_FALSE(room->touchLocked());
    d->down(527, 722);
    d->frames(1);
    EXPECT_EQ(room->stageCounter(), SchoolCleaning::kWipingBoard);
    EXPECT_TRUE(room->duster->isVisible());
}

}  // namespace
}  // namespace room_testing
