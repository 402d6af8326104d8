// The classroom played as a child plays it: each task's end (the tool that
// goes out, the one that comes in, the stage, the bar), the working moves
// the dirt takes, the soap and the foam, the litter and the globe pieces,
// the broken globe's one tap, the chair leg's way back, the vacuum's hand,
// the crack's pictures, and the level end with its next button.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "app/globals.h"
#include "engine/runtime/director.h"
#include "engine/scene/particle_emitter.h"
#include "engine/scene/progress_bar.h"
#include "engine/scene/sprite.h"
#include "rooms/school/SchoolCleaning.h"
#include "tests/app/app_support.h"
#include "tests/rooms/room_support.h"

namespace room_testing {
namespace {

using eng::Vec2;
using Room = SchoolCleaning;

constexpr Vec2 kMainTable{384, 512};
constexpr Vec2 kBinFront{697, 515};
constexpr Vec2 kBoardDirt{384, 837};
constexpr Vec2 kWallCrack{169, 839};
constexpr Vec2 kNextButton{687, 965};
constexpr Vec2 kAway{400, 800};
// Where the sponge and the towel are held so that each reaches every foam
// spot of one group on the tables and chairs.
constexpr Vec2 kFoamGroups[] = {{117, 358}, {123, 250}, {399, 350}, {399, 250},
                                {659, 350}, {659, 250}, {260, 300}, {530, 300}};
// The last group holds the one spot at (530, 300) alone.
constexpr int kLoneSpot = 39;
// The nozzle sucks 50 points below and left of the finger.
constexpr Vec2 kNozzleReach{50, 50};
constexpr Vec2 kBarShown{26, 742};
constexpr Vec2 kBarParked{-274, 742};
constexpr double kFrame = 1.0 / 60;
constexpr int kMovesPerFrame = 8;
constexpr double kQuickFrame = 0.05;
// Moves from 255 down to 10, one per move.
constexpr int kWipes = 245;
// A soaped spot loses 5 a move down to 55 and goes on the next: 41 moves,
// and one to spare.
constexpr int kFoamMoves = 42;

// The ten tasks in the order the classroom offers them.
enum class Task { Table, Litter, Soap, Foam, Chair, Board, Globe, WallDust, Floor, Crack, End };

class SchoolCleaningTest : public RoomTest {
  protected:
    void SetUp() override {
        RoomTest::SetUp();
        if (IsSkipped()) return;
        open(&Room::createScene, 6, &WhichLevel);
        room = runningRoom<Room>(*d);
        ASSERT_NE(room, nullptr);
    }

  public:
    // --- gestures beside the fixture's down, move, up, tap and drag ----------------
    void touch(const eng::Node* node) { tap(centreOf(node)); }
    void grab(const eng::Node* tool) { down(centreOf(tool)); }
    // Back and forth by a point over `p`, carried on from the last rub; a
    // quick finger's moves, a few to a frame.
    void rubOn(Vec2 p, int moves) {
        for (int i = 0; i < moves; ++i) {
            d->move(p.x + static_cast<float>(rubs_++ % 2), p.y);
            if (i % kMovesPerFrame == kMovesPerFrame - 1 || i == moves - 1) d->frames(1);
        }
    }

    // --- time ------------------------------------------------------------------------
    // Frames until `done` holds, at most `limit` seconds; true when it did.
    bool waitFor(const std::function<bool()>& done, double limit = 10) {
        const double end = d->time() + limit;
        while (!done()) {
            if (d->time() > end) return false;
            d->frames(1);
        }
        return true;
    }
    // Until the classroom waits at `stage`, takes touches again and the tool
    // the child reaches for stands still (the first towel slides in with
    // touches open).
    void ready(int stage, const eng::Node* tool = nullptr) {
        EXPECT_TRUE(waitFor([&] {
            return room->stageCounter() == stage && !room->touchLocked() &&
                   (!tool || tool->getNumberOfRunningActions() == 0);
        })) << "never ready at stage "
            << stage << " (stage " << room->stageCounter() << ")";
    }

    // --- the tasks, each from its waiting stage to the child's last gesture ----------
    // Picks the tool and rubs it over dirt that fades a move at a time.
    void wipe(int waits, eng::Sprite* tool, Vec2 dirt) {
        ready(waits, tool);
        grab(tool);
        rubOn(dirt, kWipes);
        up(dirt);
    }
    void wipeTable() { wipe(Room::kTowelForTable, room->towel, kMainTable); }
    // Each waiting piece onto the bin, the highest-numbered first, so a piece
    // lying over another goes before the one beneath.
    void litter() {
        for (int k = Room::kLitter - 1; k >= 0; --k) {
            if (room->litterPieces[k]->getOpacity() != Room::kWaiting) continue;
            ready(Room::kLitterWaits);
            drag(centreOf(room->litterPieces[k]), kBinFront);
        }
    }
    void soap() {
        ready(Room::kSpongeWaits, room->sponge);
        grab(room->sponge);
        for (Vec2 group : kFoamGroups) rubOn(group, Room::kContactsToSoap + 1);
        up(kFoamGroups[7]);
    }
    void foam() {
        ready(Room::kTowelForFoam, room->towel);
        grab(room->towel);
        for (Vec2 group : kFoamGroups) rubOn(group, kFoamMoves);
        up(kFoamGroups[7]);
    }
    void openChair() {
        ready(Room::kBrokenChairWaits);
        touch(room->brokenChair);
    }
    void fitLeg() {
        ready(Room::kChairLegWaits, room->chairLeg);
        drag(centreOf(room->chairLeg), centreOf(room->legShadow));
    }
    // The second cut first: the needle on its way to the first passes over
    // the second.
    void stitchCuts() {
        for (int k : {1, 0}) {
            ready(Room::kNeedleWaits, room->needle);
            drag(centreOf(room->needle), centreOf(room->stitchMarks[k]));
        }
    }
    void chair() {
        openChair();
        fitLeg();
        stitchCuts();
    }
    void board() { wipe(Room::kDusterWaits, room->dusterThumb, kBoardDirt); }
    void openGlobe() {
        ready(Room::kGlobeWaits);
        touch(room->brokenGlobe);
        ready(Room::kGlobeWaits);
    }
    void globe() {
        if (room->brokenGlobe->getOpacity() == Room::kWaiting) openGlobe();
        for (int k = Room::kGlobePieces - 1; k >= 0; --k) {
            if (room->globeThumbs[k]->getOpacity() != Room::kWaiting) continue;
            ready(Room::kGlobeWaits);
            drag(centreOf(room->globeThumbs[k]), centreOf(room->globeTargets[k]));
        }
    }
    void wallDust() {
        ready(Room::kDustCleanerWaits, room->dustCleaner);
        grab(room->dustCleaner);
        for (eng::Sprite* dust : room->wallDusts) rubOn(dust->getPosition(), kWipes);
        up(room->wallDusts[2]->getPosition());
    }
    void vacuumOver(const eng::Sprite* dirt) { move(dirt->getPosition() + kNozzleReach); }
    void floor() {
        ready(Room::kNozzleWaits, room->nozzle);
        grab(room->nozzle);
        for (eng::Sprite* dirt : room->floorDirt) vacuumOver(dirt);
        up(room->floorDirt[5]->getPosition() + kNozzleReach);
    }
    void crack() { wipe(Room::kPaintWaits, room->wallPaint, kWallCrack); }

    // A task a test played by hand.
    void played(Task task) { played_ = std::max(played_, static_cast<int>(task) + 1); }
    void play(Task task) {
        switch (task) {
            case Task::Table:
                return wipeTable();
            case Task::Litter:
                return litter();
            case Task::Soap:
                return soap();
            case Task::Foam:
                return foam();
            case Task::Chair:
                return chair();
            case Task::Board:
                return board();
            case Task::Globe:
                return globe();
            case Task::WallDust:
                return wallDust();
            case Task::Floor:
                return floor();
            case Task::Crack:
                return crack();
            case Task::End:
                return;
        }
    }
    // Plays every task before `task` that is not played yet, on frames of
    // 0.05 s: the same steps in a third of the frames, which matters once the
    // soap's bubbles are up. The task under test runs on the game's own
    // frames again.
    void playUpTo(Task task) {
        const QuickFrames quick(kQuickFrame);
        for (; played_ < static_cast<int>(task) && !HasFailure(); ++played_) {
            play(static_cast<Task>(played_));
        }
    }

    // --- what the child sees and hears -----------------------------------------------
    float bar() const { return room->progressFill->getPercentage(); }
    Vec2 barFrame() const { return room->progressFrame->getPosition(); }
    int plays(const std::string& file) const {
        const auto files = d->effectFiles();
        return static_cast<int>(std::count(files.begin(), files.end(), file));
    }
    int appreciations() const { return playsStartingWith(*d, "vac_snd_"); }
    int burstsAt(const std::string& file, Vec2 p) const {
        const auto all = burstsOf(*d, file);
        return static_cast<int>(std::count_if(
            all.begin(), all.end(), [&](const auto* b) { return b->getPosition() == p; }));
    }
    // Whether the hint hand stands shown with its path or tap running.
    bool handShown() const {
        return room->hand->isVisible() && room->hand->getNumberOfRunningActions() > 0;
    }

    Room* room = nullptr;

  private:
    int played_ = 0;
    int rubs_ = 0;
};

// --- each task's end ------------------------------------------------------------

struct TaskEnd {
    const char* name;
    Task task;
    int stageAfter;
    // The bar stands at 100 on the last move.
    bool fillsBar;
    int appreciations;
    // The tool that leaves and where it comes to rest; null when none does.
    eng::Sprite* Room::*out;
    Vec2 outAt;
    // The tool that comes for the next task; null when the next task
    // starts with a tap.
    eng::Sprite* Room::*in;
    Vec2 inAt;
    // Whether the bar stands shown for the next task.
    bool barShownAfter;
    // "exit_sfx.mp3" and "panel_come.mp3" during the task and its hand-over.
    int outs;
    int comes;
};

// clang-format off
const TaskEnd kTaskEnds[] = {
    {"main table", Task::Table,    Room::kLitterWaits,      true,  1, &Room::towel,       {1699, 513}, &Room::binClosed,   {697, 515}, false, 1, 1},
    {"litter",     Task::Litter,   Room::kSpongeWaits,      false, 9, &Room::binClosed,   {1697, 515}, &Room::sponge,      {697, 515}, true,  1, 1},
    {"soap",       Task::Soap,     Room::kTowelForFoam,     true,  1, &Room::sponge,      {1697, 515}, &Room::towel,       {699, 513}, true,  1, 1},
    {"foam",       Task::Foam,     Room::kBrokenChairWaits, true,  1, &Room::towel,       {1699, 513}, nullptr,            {},         false, 1, 0},
    // The leg and the needle come; nothing sends the leg out, it shrinks away
    // with the popup.
    {"chair",      Task::Chair,    Room::kDusterWaits,      false, 3, &Room::needle,      {1551, 228}, nullptr,            {},         true,  1, 2},
    {"board",      Task::Board,    Room::kGlobeWaits,       true,  1, nullptr,            {},          nullptr,            {},         false, 0, 0},
    // The pieces come with the popup.
    {"globe",      Task::Globe,    Room::kDustCleanerWaits, false, 7, &Room::globePanel,  {384, -427}, &Room::dustCleaner, {656, 503}, true,  1, 2},
    {"wall dust",  Task::WallDust, Room::kNozzleWaits,      true,  3, &Room::dustCleaner, {1656, 503}, &Room::nozzle,      {656, 503}, false, 1, 1},
    {"floor",      Task::Floor,    Room::kPaintWaits,       false, 0, &Room::nozzle,      {1656, 503}, &Room::wallPaint,   {633, 472}, true,  1, 1},
    {"wall crack", Task::Crack,    Room::kFinished,         true,  1, &Room::wallPaint,   {1656, 503}, nullptr,            {},         false, 1, 0},
};
// clang-format on

TEST_F(SchoolCleaningTest, EveryTaskEndsWithItsToolOutTheNextInAndOnePraisePerItem) {
    for (const TaskEnd& c : kTaskEnds) {
        SCOPED_TRACE(c.name);
        playUpTo(c.task);
        ASSERT_FALSE(HasFailure());
        d->clearEvents();
        play(c.task);
        played(c.task);

        EXPECT_EQ(room->stageCounter(), c.stageAfter) << "the stage moves on at the last gesture";
        EXPECT_EQ(room->taskCounter(), 0);
        if (c.fillsBar) {
            EXPECT_EQ(bar(), 100.f);
        }
        EXPECT_TRUE(room->touchLocked()) << "nothing answers while the tools change";

        const bool settled = waitFor([&] {
            return (!c.out || (room->*c.out)->getPosition() == c.outAt) &&
                   (!c.in || (room->*c.in)->getPosition() == c.inAt) &&
                   (c.stageAfter == Room::kFinished || !room->touchLocked());
        });
        EXPECT_TRUE(settled);
        const Vec2 barAt = c.barShownAfter ? kBarShown : kBarParked;
        waitFor([&] { return barFrame() == barAt && bar() == 0.f; }, 1.0);
        EXPECT_EQ(room->stageCounter(), c.stageAfter);
        EXPECT_EQ(plays("exit_sfx.mp3"), c.outs);
        EXPECT_EQ(plays("panel_come.mp3"), c.comes);
        EXPECT_EQ(appreciations(), c.appreciations);
        EXPECT_EQ(barFrame(), barAt);
        EXPECT_EQ(bar(), 0.f) << "the next task starts on an empty bar";
    }
    EXPECT_EQ(room->brokenChair->getTexture(), "Chair-Fixed.png");
    EXPECT_EQ(room->brokenGlobe->getTexture(), "globe_fixed.png");
    EXPECT_EQ(d->sceneName(), "SchoolCleaning") << "the classroom waits for the next button";
}

// --- the dirt that takes 245 moves -------------------------------------------------

struct Wipe {
    const char* name;
    Task task;
    int waits;
    eng::Sprite* Room::*tool;
    eng::Sprite* Room::*dirt;
    Vec2 at;
    int stageAfter;
    const char* burst;
};

const Wipe kWipesOf[] = {
    {"main table", Task::Table, Room::kTowelForTable, &Room::towel, &Room::mainTableOverlay,
     kMainTable, Room::kLitterWaits, "bag_particles.plist"},
    {"board", Task::Board, Room::kDusterWaits, &Room::dusterThumb, &Room::boardDirt, kBoardDirt,
     Room::kGlobeWaits, "bag_particles.plist"},
};

TEST_F(SchoolCleaningTest, TheMainTableAndTheBoardTake245MovesAndFillTheBarAtTheLast) {
    for (const Wipe& c : kWipesOf) {
        SCOPED_TRACE(c.name);
        playUpTo(c.task);
        ready(c.waits, room->*c.tool);
        eng::Sprite* dirt = room->*c.dirt;
        grab(room->*c.tool);
        rubOn(c.at, kWipes - 1);
        EXPECT_EQ(dirt->getOpacity(), 11);
        EXPECT_EQ(room->stageCounter(), c.waits + 1);
        EXPECT_NEAR(bar(), 98.f, 0.5f) << "0.4 a move";
        EXPECT_EQ(burstsAt(c.burst, dirt->getPosition()), 0);
        rubOn(c.at, 1);
        EXPECT_EQ(dirt->getOpacity(), 0);
        EXPECT_EQ(bar(), 100.f);
        EXPECT_EQ(room->stageCounter(), c.stageAfter);
        EXPECT_EQ(burstsAt(c.burst, dirt->getPosition()), 1);
        up(c.at);
        played(c.task);
    }
}

// --- soap and foam --------------------------------------------------------------------

TEST_F(SchoolCleaningTest, TheSpongeEndsOnlyWhenEverySpotHadFortyContacts) {
    playUpTo(Task::Soap);
    ready(Room::kSpongeWaits, room->sponge);
    grab(room->sponge);
    for (int g = 0; g < 7; ++g) rubOn(kFoamGroups[g], Room::kContactsToSoap + 1);
    rubOn(kFoamGroups[7], Room::kContactsToSoap - 1);
    EXPECT_EQ(room->stageCounter(), Room::kSoaping) << "one spot short";
    for (int i = 0; i < Room::kFoamSpots; ++i) {
        SCOPED_TRACE("spot " + std::to_string(i + 1));
        const bool lone = i == kLoneSpot;
        EXPECT_EQ(room->contacts(i), lone ? 39 : 40) << "no spot counts past 40";
        EXPECT_EQ(room->foam[i]->getOpacity(), lone ? Room::kInHand : Room::kWaiting);
        EXPECT_EQ(room->foam[i]->getScaleX() == 0.f, lone);
        EXPECT_EQ(burstsAt("Flying_Bubbles.plist", room->foam[i]->getPosition()), lone ? 0 : 1);
    }
    EXPECT_NEAR(bar(), 40 * 2.43f, 1e-3f) << "2.43 a spot: 99.63 once all 41 are soaped";
    EXPECT_TRUE(room->tableDirt[0]->isVisible());

    // A second stroke gives the last spot its fortieth contact.
    up(kFoamGroups[7]);
    ready(Room::kSpongeWaits, room->sponge);
    grab(room->sponge);
    rubOn(kFoamGroups[7], 1);
    EXPECT_EQ(room->contacts(kLoneSpot), 40);
    EXPECT_EQ(room->stageCounter(), Room::kTowelForFoam);
    EXPECT_EQ(bar(), 100.f);
    EXPECT_EQ(burstsAt("Flying_Bubbles.plist", room->foam[kLoneSpot]->getPosition()), 1);
    for (const eng::Sprite* dirt : room->tableDirt) EXPECT_FALSE(dirt->isVisible());
    for (const eng::Sprite* dirt : room->chairDirt) EXPECT_FALSE(dirt->isVisible());
}

TEST_F(SchoolCleaningTest, TheFoamEndsAtThirtyFiveWipedSpotsAndEachBubblesOnceOnItsWay) {
    playUpTo(Task::Foam);
    ready(Room::kTowelForFoam, room->towel);
    const eng::Sprite* first = room->foam[0];
    const int soapBubbles = burstsAt("Flying_Bubbles.plist", first->getPosition());
    grab(room->towel);
    // The first spot, move by move: one bubble as its opacity enters 100 to
    // 120, none on the later moves inside the band or below.
    std::vector<int> bubblesAt;
    while (first->getRotation() == 0.f && room->stageCounter() == Room::kWipingFoam) {
        rubOn(kFoamGroups[0], 1);
        const int o = first->getOpacity();
        const int bubbles = burstsAt("Flying_Bubbles.plist", first->getPosition()) - soapBubbles;
        EXPECT_EQ(bubbles, o > 120 ? 0 : 1) << "opacity " << o;
        if (o >= 100 && o <= 120) bubblesAt.push_back(o);
    }
    EXPECT_EQ(bubblesAt, (std::vector<int>{120, 115, 110, 105, 100}));
    EXPECT_EQ(first->getOpacity(), 0);
    EXPECT_EQ(first->getTag(), 1);

    auto wiped = [&] {
        return std::count_if(room->foam.begin(), room->foam.end(),
                             [](const eng::Sprite* s) { return s->getRotation() == 1.f; });
    };
    long before = 0;
    for (int g = 1; g < 8 && room->stageCounter() == Room::kWipingFoam; ++g) {
        for (int m = 0; m < kFoamMoves && room->stageCounter() == Room::kWipingFoam; ++m) {
            before = wiped();
            rubOn(kFoamGroups[g], 1);
        }
    }
    EXPECT_EQ(room->stageCounter(), Room::kBrokenChairWaits);
    EXPECT_LT(before, Room::kFoamWiped) << "still wiping at 34";
    EXPECT_GE(wiped(), Room::kFoamWiped);
    EXPECT_LT(wiped(), Room::kFoamSpots) << "the task does not wait for every spot";
    EXPECT_EQ(bar(), 100.f);
    for (const eng::Sprite* spot : room->foam) {
        EXPECT_EQ(spot->getOpacity(), 0) << "the spots left vanish with the last wiped";
        const int bubbles = burstsAt("Flying_Bubbles.plist", spot->getPosition()) - 1;
        EXPECT_LE(bubbles, 1);
        EXPECT_EQ(bubbles, spot->getTag());
        if (spot->getRotation() == 1.f) {
            EXPECT_EQ(bubbles, 1);
        }
    }
    up(kFoamGroups[7]);
}

// --- the litter ------------------------------------------------------------------------

TEST_F(SchoolCleaningTest, LitterGoesInTheMomentItTouchesTheBinAndTheRestOfTheDragMovesNothing) {
    playUpTo(Task::Litter);
    ready(Room::kLitterWaits);
    d->clearEvents();
    eng::Sprite* piece = room->litterPieces[0];
    down(centreOf(piece));
    move({400, 600});
    EXPECT_EQ(piece->getPosition(), Vec2(400, 600)) << "held, it follows the finger";
    EXPECT_EQ(piece->getOpacity(), Room::kInHand);
    move(kBinFront);
    // In, with the finger still down.
    EXPECT_EQ(piece->getOpacity(), Room::kDone);
    EXPECT_EQ(room->taskCounter(), 1);
    EXPECT_EQ(plays("item_dust.mp3"), 1);
    EXPECT_TRUE(room->binOpen->isVisible());
    EXPECT_TRUE(room->binFront->isVisible());
    EXPECT_FALSE(room->binClosed->isVisible());
    EXPECT_LT(piece->getLocalZOrder(), room->binFront->getLocalZOrder())
        << "it falls behind the front";
    EXPECT_EQ(burstsOf(*d, "clean.plist").size(), 1u);

    for (Vec2 p : {Vec2{300, 300}, Vec2{100, 700}}) {
        move(p);
        EXPECT_NE(piece->getPosition(), p);
    }
    d->wait(0.6);
    EXPECT_FALSE(piece->isVisible()) << "it dropped into the bin";
    EXPECT_EQ(piece->getScaleX(), 0.f);
    EXPECT_NEAR(piece->getPositionX(), 669, 0.01f);
    EXPECT_NEAR(piece->getPositionY(), 481, 0.01f);
    up({100, 700});
    EXPECT_EQ(plays("return_tool.mp3"), 0) << "nothing to bring back";
    d->wait(0.4);
    EXPECT_TRUE(room->binClosed->isVisible());
    EXPECT_FALSE(room->binOpen->isVisible());
    ready(Room::kLitterWaits);
    EXPECT_EQ(appreciations(), 1);
    EXPECT_EQ(piece->getOpacity(), Room::kDone);
}

TEST_F(SchoolCleaningTest, LitterReleasedAwayFliesBackWaitsAndPulsesThreeSecondsLater) {
    playUpTo(Task::Litter);
    ready(Room::kLitterWaits);
    d->clearEvents();
    eng::Sprite* piece = room->litterPieces[4];
    const Vec2 home = piece->getPosition();
    drag(centreOf(piece), kAway);
    const double released = d->time();
    EXPECT_EQ(plays("return_tool.mp3"), 1);
    EXPECT_EQ(room->stageCounter(), Room::kLitterWaits);
    EXPECT_EQ(piece->getOpacity(), Room::kWaiting);
    EXPECT_EQ(piece->getLocalZOrder(), 0);
    EXPECT_TRUE(waitFor([&] { return piece->getPosition() == home; }, 0.6));

    app_testing::waitUntil(*d, released + 2.9);
    EXPECT_EQ(plays("magical_stars.mp3"), 0);
    for (const eng::Node* sparkle : room->sparkles) EXPECT_FALSE(sparkle->isVisible());
    EXPECT_EQ(piece->getNumberOfRunningActions(), 0u);

    EXPECT_TRUE(waitFor([&] { return plays("magical_stars.mp3") > 0; }, 0.2));
    const auto stars = app_testing::effectTimes(*d, "magical_stars.mp3");
    ASSERT_EQ(stars.size(), 1u);
    EXPECT_NEAR(stars[0], released + 3.0, 2 * kFrame);
    d->wait(0.5);
    for (int k = 0; k < Room::kLitter; ++k) {
        SCOPED_TRACE("piece " + std::to_string(k + 1));
        EXPECT_TRUE(room->sparkles[k]->isVisible());
        EXPECT_GT(room->litterPieces[k]->getNumberOfRunningActions(), 0u);
        EXPECT_NEAR(room->litterPieces[k]->getScaleX(), 0.9f, 0.02f) << "pulsing down to 0.9";
    }

    // Taking a piece ends the hint.
    down(centreOf(piece));
    EXPECT_EQ(room->stageCounter(), Room::kDraggingLitter);
    for (int k = 0; k < Room::kLitter; ++k) {
        EXPECT_FALSE(room->sparkles[k]->isVisible());
        EXPECT_EQ(room->litterPieces[k]->getScaleX(), 1.f);
    }
    up(centreOf(piece));
}

// --- two waiting items under one finger ----------------------------------------------

struct Overlap {
    const char* name;
    Task task;
    std::span<eng::Sprite* const> (*items)(Room&);
    // Item numbers from 1; the higher one is laid over the lower.
    int lower;
    int higher;
    int held;
};

const Overlap kOverlaps[] = {
    {"litter", Task::Litter, [](Room& r) { return std::span<eng::Sprite* const>(r.litterPieces); },
     2, 3, Room::kDraggingLitter},
    {"globe thumbnails", Task::Globe,
     [](Room& r) { return std::span<eng::Sprite* const>(r.globeThumbs); }, 4, 5,
     Room::kDraggingGlobePiece},
};

TEST_F(SchoolCleaningTest, ATouchOverTwoWaitingItemsTakesOnlyTheHighestNumbered) {
    for (const Overlap& c : kOverlaps) {
        SCOPED_TRACE(c.name);
        playUpTo(c.task);
        if (c.task == Task::Globe) openGlobe();
        ready(c.held - 1);
        const auto items = c.items(*room);
        eng::Sprite* lower = items[static_cast<std::size_t>(c.lower - 1)];
        eng::Sprite* higher = items[static_cast<std::size_t>(c.higher - 1)];
        const Vec2 lowerAt = lower->getPosition();
        // No two lie over each other on the layout; one is laid over the
        // other here, a little off, so one point lies in both.
        higher->setPosition(lowerAt + Vec2{10, 10});
        const Vec2 both = lowerAt + Vec2{5, 5};
        ASSERT_TRUE(lower->getBoundingBox().containsPoint(both));
        ASSERT_TRUE(higher->getBoundingBox().containsPoint(both));

        down(both);
        ASSERT_EQ(room->stageCounter(), c.held);
        EXPECT_EQ(higher->getOpacity(), Room::kInHand);
        EXPECT_EQ(lower->getOpacity(), Room::kWaiting);
        move(kAway);
        EXPECT_EQ(lower->getPosition(), lowerAt) << "the one beneath stays";
        EXPECT_TRUE(lower->isVisible());
        ASSERT_NE(room->heldTool(), nullptr);
        EXPECT_EQ(room->heldTool()->getPosition(), kAway);
        up(kAway);
    }
}

// --- the globe ---------------------------------------------------------------------------

TEST_F(SchoolCleaningTest, TheBrokenGlobeAnswersOneTapThenTouchesPickThumbnails) {
    playUpTo(Task::Globe);
    ready(Room::kGlobeWaits);
    d->clearEvents();
    touch(room->brokenGlobe);
    EXPECT_EQ(room->brokenGlobe->getOpacity(), 254);
    EXPECT_EQ(plays("popup_open.mp3"), 1);
    EXPECT_EQ(room->stageCounter(), Room::kGlobeWaits);
    ready(Room::kGlobeWaits);
    EXPECT_EQ(room->globePopup->getScaleX(), 1.f);
    EXPECT_EQ(room->globePanel->getPosition(), Vec2(384, 73));
    for (const eng::Sprite* thumb : room->globeThumbs) {
        EXPECT_LT(thumb->getPositionY(), 100) << "the pieces stand on the panel";
    }

    for (int i = 0; i < 2; ++i) {
        touch(room->brokenGlobe);
        d->wait(1.0);
    }
    EXPECT_EQ(plays("popup_open.mp3"), 1);
    EXPECT_EQ(plays("panel_come.mp3"), 1) << "the pieces came once";
    EXPECT_EQ(room->brokenGlobe->getOpacity(), 254);
    EXPECT_FALSE(room->touchLocked());

    eng::Sprite* thumb = room->globeThumbs[0];
    down(centreOf(thumb));
    EXPECT_EQ(room->stageCounter(), Room::kDraggingGlobePiece);
    EXPECT_EQ(thumb->getOpacity(), Room::kInHand);
    EXPECT_FALSE(thumb->isVisible());
    EXPECT_TRUE(room->globePieces[0]->isVisible());
    move(centreOf(room->globeTargets[0]));
    EXPECT_EQ(thumb->getOpacity(), Room::kDone);
    EXPECT_TRUE(room->globeTargets[0]->isVisible());
    up(centreOf(room->globeTargets[0]));
}

// --- the chair leg ---------------------------------------------------------------------

TEST_F(SchoolCleaningTest, AChairLegReleasedAwayFromItsShadowReturnsAndTheShadowStays) {
    playUpTo(Task::Chair);
    openChair();
    ready(Room::kChairLegWaits, room->chairLeg);
    const Vec2 tray = room->chairLeg->getPosition();
    EXPECT_EQ(tray, Vec2(338, 208));
    d->clearEvents();
    drag(centreOf(room->chairLeg), {150, 150});
    const double released = d->time();
    EXPECT_EQ(room->stageCounter(), Room::kChairLegWaits);
    EXPECT_EQ(plays("return_tool.mp3"), 1);
    EXPECT_TRUE(room->legShadow->isVisible());
    app_testing::waitUntil(*d, released + 0.4);
    EXPECT_FALSE(handShown());
    EXPECT_TRUE(waitFor([&] { return handShown(); }, 0.2)) << "the hand shows the way again";
    EXPECT_TRUE(waitFor([&] { return room->chairLeg->getPosition() == tray; }, 0.2));
    EXPECT_TRUE(room->legShadow->isVisible());
    EXPECT_EQ(appreciations(), 0);

    fitLeg();
    EXPECT_EQ(room->stageCounter(), Room::kNeedleWaits);
    EXPECT_EQ(room->chairLeg->getPosition(), Vec2(422, 381));
}

// --- the vacuum ------------------------------------------------------------------------

TEST_F(SchoolCleaningTest, TheVacuumBringsTheHandBackOnEveryReleaseAndEarnsNoPraiseNorBar) {
    playUpTo(Task::Floor);
    ready(Room::kNozzleWaits, room->nozzle);
    d->clearEvents();
    // Released with no dirt gone, then after each of three more patches.
    for (int k : {-1, 0, 1, 3}) {
        SCOPED_TRACE(k < 0 ? std::string("nothing vacuumed")
                           : "patch " + std::to_string(k + 1) + " vacuumed");
        ready(Room::kNozzleWaits, room->nozzle);
        grab(room->nozzle);
        if (k >= 0) vacuumOver(room->floorDirt[static_cast<std::size_t>(k)]);
        EXPECT_EQ(room->stageCounter(), Room::kVacuuming);
        EXPECT_EQ(room->taskCounter(), 0);
        up(kAway);
        const double released = d->time();
        EXPECT_EQ(barFrame(), kBarParked);
        EXPECT_EQ(bar(), 0.f);
        app_testing::waitUntil(*d, released + 0.4);
        EXPECT_FALSE(room->hand->isVisible());
        EXPECT_TRUE(waitFor([&] { return handShown(); }, 0.2));
    }
    EXPECT_GE(room->floorDirtCounter(), 3);
    EXPECT_EQ(room->floorDirt[0]->getOpacity(), Room::kDone);
    EXPECT_EQ(room->floorDirt[0]->getScaleX(), 0.f);
    EXPECT_EQ(room->floorDirt[4]->getOpacity(), Room::kWaiting);

    ready(Room::kNozzleWaits, room->nozzle);
    grab(room->nozzle);
    for (eng::Sprite* dirt : room->floorDirt) vacuumOver(dirt);
    EXPECT_EQ(room->stageCounter(), Room::kPaintWaits);
    EXPECT_EQ(room->floorDirtCounter(), 0);
    up(kAway);
    EXPECT_TRUE(waitFor([&] { return room->wallPaint->getPosition() == Vec2(633, 472); }));
    d->wait(1.0);
    EXPECT_EQ(appreciations(), 0);
    EXPECT_EQ(plays("dryer_new.mp3"), 5) << "one loop per pick";
    EXPECT_EQ(barFrame(), kBarShown) << "brought by the paint";
    EXPECT_EQ(bar(), 0.f);
}

// --- the wall crack and the level end ---------------------------------------------

struct CrackBand {
    int from;
    int to;
    const char* picture;
};

// Down from 254: a picture changes only where a band starts and stays
// through the gaps after it.
const CrackBand kCrackBands[] = {
    {254, 200, "wall_crack_00.png"}, {199, 151, "wall_crack_01.png"},
    {150, 120, "wall_crack_01.png"}, {119, 81, "wall_crack_02.png"},
    {80, 50, "wall_crack_02.png"},   {49, 21, "wall_crack_03.png"},
    {20, 11, "wall_crack_03.png"},
};

TEST_F(SchoolCleaningTest, TheCrackChangesItsPictureByBandsAndASecondAfterItTheNextButtonLeadsOn) {
    playUpTo(Task::Crack);
    ready(Room::kPaintWaits, room->wallPaint);
    grab(room->wallPaint);
    int moves = 0;
    for (const CrackBand& band : kCrackBands) {
        for (int o = band.from; o >= band.to; --o) {
            rubOn(kWallCrack, 1);
            ++moves;
            ASSERT_EQ(room->wallCrack->getOpacity(), o);
            EXPECT_EQ(room->wallCrack->getTexture(), band.picture) << "opacity " << o;
        }
    }
    EXPECT_EQ(moves, kWipes - 1);
    EXPECT_NEAR(bar(), 98.f, 0.5f);
    EXPECT_EQ(burstsAt("attrection_star.plist", room->wallCrack->getPosition()), 0);
    rubOn(kWallCrack, 1);
    EXPECT_EQ(room->wallCrack->getOpacity(), 0);
    EXPECT_EQ(room->wallCrack->getTexture(), "wall_crack_03.png");
    EXPECT_EQ(bar(), 100.f);
    EXPECT_EQ(room->stageCounter(), Room::kFinished);
    EXPECT_EQ(burstsAt("attrection_star.plist", room->wallCrack->getPosition()), 1);
    const double painted = d->time();
    up(kWallCrack);

    // The level end: a second on, the celebration and the next button, which
    // answers only once it shows.
    d->clearEvents();

    app_testing::waitUntil(*d, painted + 0.5);
    EXPECT_FALSE(room->nextButton->isVisible());
    tap(kNextButton);
    EXPECT_EQ(d->sceneName(), "SchoolCleaning") << "the hidden next button does not answer";
    EXPECT_EQ(WhichLevel, 6);
    EXPECT_EQ(plays("Claping.mp3"), 0);

    EXPECT_TRUE(waitFor([&] { return room->nextButton->isVisible(); }, 0.6));
    EXPECT_GT(room->nextButton->getNumberOfRunningActions(), 0u);
    for (const char* sound : {"Claping.mp3", "cheer.mp3"}) {
        const auto times = app_testing::effectTimes(*d, sound);
        ASSERT_EQ(times.size(), 1u) << sound;
        EXPECT_NEAR(times[0], painted + 1.0, 2 * kFrame) << sound;
    }
    struct Celebration {
        const char* file;
        Vec2 at;
        float duration;
    };
    for (const Celebration& c : {Celebration{"okicon.plist", {392, 512}, 5.f},
                                 Celebration{"effect_juqing01_star01.plist", {512, 512}, -1.f},
                                 Celebration{"effect_juqing03_star01.plist", {377, 427}, 5.f}}) {
        SCOPED_TRACE(c.file);
        const auto all = burstsOf(*d, c.file);
        const auto it = std::find_if(all.begin(), all.end(),
                                     [&](const auto* b) { return b->getPosition() == c.at; });
        ASSERT_NE(it, all.end());
        EXPECT_EQ((*it)->getLocalZOrder(), 10);
        EXPECT_EQ((*it)->getDuration(), c.duration);
    }
    d->wait(0.5);
    EXPECT_NEAR(room->nextButton->getScaleX(), 0.9f, 0.01f) << "pulsing";
    EXPECT_EQ(d->sceneName(), "SchoolCleaning") << "no scene change by itself";

    const std::size_t mark = d->events().size();
    tap(kNextButton);
    EXPECT_EQ(WhichLevel, 7);
    EXPECT_EQ(whichLevelSelected, 7);
    const auto changes = sceneChangesFrom(*d, mark);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].name, "Loading_AD");
    EXPECT_EQ(changes[0].fade, 0.f);
    EXPECT_EQ(d->sceneName(), "Loading_AD");
}

}  // namespace
}  // namespace room_testing
