// The library played as a child plays it: litter, books, cobwebs, floor
// stains, the torn book mended in its popup, the door and its hinges, the
// map puzzle and the level end; the spine roll, the pen, the puzzle's tray
// and the back key with the book popup open.
#include <algorithm>
#include <set>

#include "app/globals.h"
#include "app/kit/Hint.h"
#include "app/kit/setting_penal.h"
#include "engine/scene/line_canvas.h"
#include "engine/scene/progress_bar.h"
#include "engine/scene/sprite.h"
#include "rooms/school/LibraryCleaningViewPlay.h"
#include "tests/app/app_support.h"
#include "tests/rooms/room_support.h"

namespace room_testing {
namespace {

using eng::Vec2;
using Room = LibraryCleaningViewPlay;

// Taps here also land on the book's cover once its popup is open, and several of the bursts that
// mark a finished stage are expected at this point.
constexpr Vec2 kBackground{384, 512};
constexpr Vec2 kBinMouth{670, 200};
constexpr Vec2 kDoneButton{692, 834};
// Where the finger holds each tool so that its probe lies on a target.
constexpr Vec2 kWebGrip{0, -50};
// Added to the target's position to get the finger's: a stain at (300, 200) is rubbed with the
// finger at (320, 360).
constexpr Vec2 kMopGrip{20, 160};
// The spine bar's left end and width, raw.
constexpr float kSpineLeft = 77.5f;
// For a roll at x the bar reads (x - 77.5) * 100 / 613, so x = 384 gives 306.5 * 100 / 613 = 50.
// The spine's right end lies at 690.5.
constexpr float kSpineWidth = 613.f;

Vec2 middle(const eng::Rect2& r) {
    return {r.minX() + r.size.width / 2, r.minY() + r.size.height / 2};
}

// Holds the running room and a helper for each step of the play. The helpers check nothing
// themselves and rely on the room standing in the stage they play, so a test calls them in game
// order, from litter() to puzzle().
class Library : public RoomTest {
  protected:
    void SetUp() override {
        RoomTest::SetUp();
        // A skip in the base SetUp() ends just that function, so it has to be looked for here
        // before a scene is opened.
        if (IsSkipped()) return;
        open(&Room::createScene, 10);
        room = dynamic_cast<Room*>(layer());
        ASSERT_NE(room, nullptr);
    }

    void litter() {
        waitIdle(room->binBack);
        for (eng::Sprite* item : room->litter) {
            drag(item->getPosition(), kBinMouth);
            wait(0.6);
        }
        waitIdle(room->litter.back());
    }
    void books() {
        wait(1.0);
        for (int i = 0; i < Room::kBooks; ++i) {
            drag(room->floorBooks[i]->getPosition(), room->shelfBooks[i]->getPosition());
            wait(0.6);
        }
    }
    // Each target rubbed clean in turn, the tool taken again once home.
    template <std::size_t N>
    void rubEach(eng::Sprite* tool, const std::array<eng::Sprite*, N>& targets, Vec2 grip) {
        for (eng::Sprite* target : targets) {
            waitIdle(tool);
            // The start point is read after the wait: a tool still travelling would have moved on
            // from the spot where the finger goes down.
            rub(centreOf(tool), target->getPosition() + grip, 85);
        }
    }
    void cobwebs() {
        wait(0.1);
        rubEach(room->webCleaner, room->cobwebs, kWebGrip);
    }
    void stains() {
        wait(1.1);
        rubEach(room->mop, room->stains, kMopGrip);
    }
    // Ends with the popup at full size, because the cover ignores taps while the popup grows; a
    // cover() called sooner would lose its taps.
    void openBook() {
        wait(0.1);
        waitIdle(room->mop);
        tap(room->tornBook->getPosition());
        waitIdle(room->bookPopup);
    }
    // Two taps for two steps: the first swaps the closed book's picture and hides the torn piece
    // with the stage still at 6, the second opens the book and starts stage 7.
    void cover() {
        tap(kBackground);
        tap(kBackground);
    }
    void spine() {
        waitIdle(room->roll);
        // Ending at x = 680 gives (680 - 77.5) * 100 / 613 = 98.3 percent, past the 95 at which
        // the bar snaps to 100 and the stage ends.
        drag(room->roll->getPosition(), {680, 512}, 10);
    }
    void edges() {
        for (int e = 1; e <= Room::kEdges; ++e) {
            // A tap made while the book still moves is ignored, and as the edges answer in number
            // order, one lost tap would stall those after it.
            waitIdle(room->openBook);
            tap(middle(Room::edgeRect(e)));
        }
        waitIdle(room->openBook);
        tap(kBackground);
    }
    void decorate() {
        wait(2.0);
        // The thumbnails count from 0 and the sticker pictures from 1, so index 2 ends in
        // Library_Sticker_3.png. The choice comes before the drag because without a sticker there
        // is no pen and nothing is drawn.
        tap(room->stickerThumbs[2]->getPosition());
        wait(0.6);
        drag({320, 620}, {490, 680}, 5);
        tap(kDoneButton);
    }
    void door() {
        wait(1.1);
        tap(room->door->getPosition());
    }
    void hinges() {
        waitIdle(room->screwdriver);
        for (int h : {1, 0}) {
            waitIdle(room->screwdriver);
            drag(centreOf(room->screwdriver), room->hinges[h]->getPosition(), 6);
        }
    }
    void openMap() {
        wait(4.2);
        tap(room->brokenMap->getPosition());
        waitIdle(room->mapPopup);
    }
    // The thumbnail to place next: one in the tray, grown and at rest.
    eng::Sprite* offered() const {
        // The lowest index that fits wins. Tag 100 marks a thumbnail already placed; scale 1 with
        // no running action means that it has finished growing and is not on its way back to the
        // tray.
        for (int i = 0; i < Room::kPieces; ++i) {
            eng::Sprite* thumb = room->mapThumbs[i];
            if (thumb->getTag() != 100 && thumb->getScaleX() == 1.f &&
                thumb->getNumberOfRunningActions() == 0) {
                return thumb;
            }
        }
        // Null ends the loop in puzzle(). It is also the answer while the thumbnails are still
        // growing, which is why place() waits before the next look.
        return nullptr;
    }
    // Looser than offered(): a thumbnail that is still growing or moving counts too, so a fifth
    // one would be noticed before it came to rest.
    int offeredCount() const {
        return static_cast<int>(
            std::count_if(room->mapThumbs.begin(), room->mapThumbs.end(), [](eng::Sprite* t) {
                return t->getTag() != 100 && t->isVisible() && t->getScaleX() > 0.f;
            }));
    }
    void place(eng::Sprite* thumb) {
        // The index leads through offerOrder() to a piece number from 1 to 16: if offerOrder()[2]
        // is 7, the third thumbnail goes to pieceAt(7). The thumbnail must come from mapThumbs, or
        // the index would run past the end of the order.
        const int index =
            static_cast<int>(std::find(room->mapThumbs.begin(), room->mapThumbs.end(), thumb) -
                             room->mapThumbs.begin());
        drag(thumb->getPosition(), Room::pieceAt(room->offerOrder()[index]));
        wait(0.6);
    }
    void puzzle() {
        // The first thumbnails need this time to grow; without it offered() could return null at
        // once and the loop would place nothing.
        wait(1.1);
        while (eng::Sprite* thumb = offered()) place(thumb);
    }
    void upToTheBook() {
        wait(1.0);
        litter();
        books();
        cobwebs();
        stains();
    }

    float barPercent() { return bar(room->panel())->getPercentage(); }
    // The parent node is what slides in and out with the bar, so its y is read; below 0 the bar
    // has gone under the lower screen edge.
    float barY() { return bar(room->panel())->getParent()->getPositionY(); }

    // Not owned. It points at the layer of the scene now shown and is stale once another scene
    // replaces that one, so a test that shows a new scene must set it again.
    Room* room = nullptr;
};

TEST_F(Library, PlaysEveryTaskToItsCelebrationWithNoNextLevel) {
    // The next button is hidden, then moved away from the screen.
    EXPECT_FALSE(room->panel()->UI_next_top->isVisible());
    EXPECT_EQ(room->panel()->UI_next_top->getPosition(), Vec2(1000, 1000));
    EXPECT_EQ(room->stageCounter(), 1);
    wait(1.0);
    litter();
    EXPECT_EQ(room->stageCounter(), 2);
    EXPECT_EQ(playedCount("trash_in_place.mp3"), 10);
    EXPECT_EQ(playedCount("tool_pick_up.mp3"), 10);
    for (eng::Sprite* item : room->litter) EXPECT_EQ(item->getScaleX(), 0.f);
    ASSERT_FALSE(bursts().empty());
    EXPECT_EQ(bursts().back().file, "successStarsParticles.plist");
    EXPECT_EQ(bursts().back().position, kBackground);
    // The bin leaves the way it came.
    wait(1.0);
    waitIdle(room->binBack);
    EXPECT_GT(room->binBack->getPositionX(), 768.f);

    clearRecord();
    const std::size_t burstsBefore = bursts().size();
    books();
    EXPECT_EQ(room->stageCounter(), 3);
    EXPECT_EQ(playedCount("put_items.mp3"), 3);
    for (int i = 0; i < Room::kBooks; ++i) {
        EXPECT_TRUE(room->shelfBooks[i]->isVisible()) << i;
        EXPECT_EQ(room->floorBooks[i]->getPosition(), Vec2(5000, 50000)) << i;
    }
    EXPECT_EQ(bursts().size(), burstsBefore + 1);

    clearRecord();
    cobwebs();
    EXPECT_EQ(room->stageCounter(), 4);
    for (eng::Sprite* web : room->cobwebs) EXPECT_EQ(web->getOpacity(), 0);
    EXPECT_GE(playedCount("DustToolClean.mp3"), 1);
    EXPECT_EQ(barPercent(), 100.f);
    EXPECT_EQ(bursts().back().position, kBackground);
    wait(1.0);
    EXPECT_LT(barY(), 0.f) << "the bar leaves";

    clearRecord();
    stains();
    EXPECT_EQ(room->stageCounter(), 5);
    for (eng::Sprite* stain : room->stains) EXPECT_EQ(stain->getOpacity(), 0);
    EXPECT_GE(playedCount("mopClean.mp3"), 1);
    EXPECT_EQ(barPercent(), 100.f);

    clearRecord();
    openBook();
    EXPECT_EQ(room->stageCounter(), 6);
    EXPECT_EQ(playedCount("pop_up_open.mp3"), 1);
    EXPECT_EQ(room->bookPopup->getScaleX(), 1.f);
    EXPECT_GT(room->mop->getPositionX(), 768.f);

    // The two taps of cover() are made one by one here, so that the state between them can be
    // checked.
    tap(kBackground);
    EXPECT_EQ(room->closedBook->getTexture(), "Library_Red-Book.png");
    EXPECT_FALSE(room->tornPiece->isVisible());
    EXPECT_EQ(room->stageCounter(), 6);
    tap(kBackground);
    EXPECT_EQ(room->stageCounter(), 7);
    EXPECT_FALSE(room->closedBook->isVisible());
    EXPECT_TRUE(room->openBook->isVisible());
    EXPECT_EQ(playedCount("paper_open.mp3"), 1);
    EXPECT_EQ(playedCount("Book Open.mp3"), 1);

    // The roll comes to the spine's left end and glues it on the way right.
    waitIdle(room->roll);
    EXPECT_EQ(room->roll->getPosition(), Vec2(kSpineLeft, 512));
    spine();
    EXPECT_EQ(room->stageCounter(), 8);
    EXPECT_EQ(room->spineBar->getPercentage(), 100.f);
    EXPECT_FALSE(room->isToolHeld());
    waitIdle(room->roll);
    EXPECT_EQ(room->roll->getScaleX(), 0.f);

    clearRecord();
    edges();
    EXPECT_EQ(room->stageCounter(), 10);
    // The counter names the edge due next, so it ends one past the last. Tap 4 turns the page and
    // plays Book Open.mp3 instead of paper_open.mp3, so there is one paper sound fewer than taps
    // on the rectangles.
    EXPECT_EQ(room->edgeCounter(), 8);
    EXPECT_EQ(playedCount("paper_open.mp3"), 6);
    EXPECT_EQ(playedCount("Book Open.mp3"), 2) << "the page turns, then the book closes";
    EXPECT_FALSE(room->spineBar->isVisible());
    EXPECT_FALSE(room->openBook->isVisible());
    EXPECT_TRUE(room->closedBook->isVisible());
    EXPECT_EQ(room->closedBook->getTexture(), "Covered-book.png");

    decorate();
    EXPECT_EQ(room->stageCounter(), 11);
    EXPECT_EQ(room->sticker->getTexture(), "Library_Sticker_3.png");
    EXPECT_TRUE(room->sticker->isVisible());
    EXPECT_GT(room->drawing->segmentCount(), 0u);
    EXPECT_FALSE(room->tornBook->isVisible());
    wait(1.1);
    EXPECT_EQ(room->bookPopup->getScaleX(), 0.f);

    clearRecord();
    door();
    EXPECT_EQ(room->stageCounter(), 12);
    EXPECT_EQ(playedCount("DoorOpen.mp3"), 1);
    for (eng::Sprite* hinge : room->hinges) EXPECT_TRUE(hinge->isVisible());

    clearRecord();
    waitIdle(room->screwdriver);
    const Vec2 toolHome = room->screwdriver->getPosition();
    EXPECT_EQ(toolHome, Vec2(610, 254));
    hinges();
    EXPECT_EQ(room->stageCounter(), 13);
    EXPECT_TRUE(reaches(room->screwdriver, toolHome));
    EXPECT_EQ(playedCount("single_screw_effect.mp3"), 2);
    for (eng::Sprite* screw : room->screws) EXPECT_EQ(screw->getOpacity(), 255);
    wait(0.1);
    // The record was cleared after door(), so this sound belongs to the end of the hinges and is
    // not the opening counted above.
    EXPECT_EQ(playedCount("DoorOpen.mp3"), 1) << "the mended door swings";
    EXPECT_EQ(bursts().back().position, kBackground);
    for (eng::Sprite* hinge : room->hinges) EXPECT_FALSE(hinge->isVisible());
    openMap();
    EXPECT_EQ(room->stageCounter(), 14);
    EXPECT_EQ(playedCount("pop_up_open.mp3"), 1);

    clearRecord();
    puzzle();
    EXPECT_EQ(room->stageCounter(), 15);
    EXPECT_EQ(playedCount("put_items.mp3"), 16);
    for (eng::Sprite* piece : room->pieces) EXPECT_TRUE(piece->isVisible());

    // The popup closes, and the level ends with its celebration alone.
    wait(2.1);
    EXPECT_EQ(playedCount("pop_up_close.mp3"), 1);
    EXPECT_EQ(room->mapPopup->getScaleX(), 0.f);
    EXPECT_FALSE(room->brokenMap->isVisible());
    wait(1.0);
    EXPECT_EQ(bursts().back().file, "successSparkle_fullScreen.plist");
    EXPECT_EQ(bursts().back().position, kBackground);
    EXPECT_EQ(playedCount("cheer_Pindrel_Sorvak_1.mp3"), 0);
    // The same number that SetUp() gave to open(): finishing this room selects no further level,
    // whereas the living room goes from 4 to 5.
    EXPECT_EQ(whichLevelSelected, 10);
    EXPECT_TRUE(outOfSight(room->panel()->UI_next_top));
    EXPECT_EQ(d->sceneName(), "LibraryCleaningViewPlay");

    // Nothing answers any more.
    clearRecord();
    tap(room->door->getPosition());
    drag({200, 200}, {600, 600});
    EXPECT_EQ(room->stageCounter(), 15);
    EXPECT_TRUE(played().empty());
}

TEST_F(Library, AToolLetGoAwayFromItsTargetGoesHomeWithTheDropSound) {
    upToTheBook();
    ASSERT_EQ(room->stageCounter(), 5);
    // Back to an earlier room state: the roll in its own stage.
    openBook();
    cover();
    waitIdle(room->roll);
    const Vec2 home = room->roll->getPosition();
    clearRecord();
    drag(home, {300, 512}, 3);
    // Read after the finger has let go: (300 - 77.5) * 100 / 613 = 36.3. The spine stays glued as
    // far as the roll came, though the roll itself goes home.
    EXPECT_NEAR(room->spineBar->getPercentage(), (300 - kSpineLeft) * 100 / kSpineWidth, 0.01);
    EXPECT_EQ(playedCount("tool_back_to_place.mp3"), 1);
    wait(0.55);
    EXPECT_EQ(room->roll->getPosition(), home);
    EXPECT_EQ(room->stageCounter(), 7);
}

TEST_F(Library, ALitterPieceLetGoShortOfTheBinComesHome) {
    wait(1.0);
    waitIdle(room->binBack);
    eng::Sprite* piece = room->litter[0];
    const Vec2 home = piece->getPosition();
    drag(home, {300, 700});
    EXPECT_EQ(playedCount("tool_back_to_place.mp3"), 1);
    wait(0.55);
    EXPECT_EQ(piece->getPosition(), home);
    EXPECT_EQ(piece->getLocalZOrder(), 1);
    EXPECT_EQ(room->heldIndex(), 0);
    EXPECT_EQ(room->stageCounter(), 1);
}

TEST_F(Library, TheSpineBarFollowsTheRawXAndSnapsPastNinetyFive) {
    upToTheBook();
    openBook();
    cover();
    waitIdle(room->roll);
    struct Case {
        float x;
        float percent;
        int stage;
    };
    // Off the spine's ends the roll and the bar stay as they are.
    const Case cases[] = {
        {kSpineLeft, 0.f, 7},
        {384.f, 50.f, 7},
        {50.f, 50.f, 7},
        {700.f, 50.f, 7},
        {kSpineLeft + 582.f, 94.94f, 7},
        {kSpineLeft + 590.f, 100.f, 8},
    };
    clearRecord();
    down(room->roll->getPosition());
    ASSERT_TRUE(room->isToolHeld());
    // The rows are moves of one touch and build on each other, so their order matters: 50 and 700
    // lie off the spine and keep the 50 percent left by 384. 582 points along, the bar reads 94.94
    // and stays there; 590 would be 96.2 and snaps to 100.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        const float rollBefore = room->roll->getPositionX();
        move({c.x, 512});
        EXPECT_NEAR(room->spineBar->getPercentage(), c.percent, 0.01);
        EXPECT_EQ(room->stageCounter(), c.stage);
        if (c.x < kSpineLeft || c.x > kSpineLeft + kSpineWidth) {
            EXPECT_EQ(room->roll->getPositionX(), rollBefore);
        } else if (c.stage == 7) {
            EXPECT_EQ(room->roll->getPositionX(), c.x);
        }
    }
    up({kSpineLeft + 590.f, 512});
    EXPECT_EQ(playedCount("tool_back_to_place.mp3"), 0) << "a glued spine keeps its roll";
}

TEST_F(Library, TheBookTakesNoTouchUntilItsPopupHasGrown) {
    upToTheBook();
    wait(0.1);
    waitIdle(room->mop);
    clearRecord();
    // Where the cover will stand, nothing answers while the popup is shut
    // or still growing.
    tap(kBackground);
    EXPECT_EQ(room->stageCounter(), 5);
    tap(room->tornBook->getPosition());
    ASSERT_EQ(room->stageCounter(), 6);
    // A guard for the test itself: had the popup already grown, the next tap would be answered and
    // would say nothing about the growing phase.
    ASSERT_LT(room->bookPopup->getScaleX(), 1.f);
    tap(kBackground);
    EXPECT_EQ(room->closedBook->getTexture(), "Covered-book.png");
    EXPECT_EQ(playedCount("paper_open.mp3"), 0);
    waitIdle(room->bookPopup);
    tap(kBackground);
    EXPECT_EQ(room->closedBook->getTexture(), "Library_Red-Book.png");
}

TEST_F(Library, TornEdgesAnswerInTheirOrderOnceTheBookRests) {
    upToTheBook();
    openBook();
    cover();
    spine();
    waitIdle(room->openBook);
    struct Case {
        const char* what;
        int rect;
        double waitAfter;
        int counter;    // the edge to tap next after the touch
        int shown;      // the mended edge on view, 0 for none
        bool pageOpen;  // the page to turn lies open
    };
    const Case cases[] = {
        {"a later edge first", 2, 0.0, 1, 0, false},
        {"the first edge", 1, 0.0, 2, 1, false},
        {"the next one before the book rests", 2, 0.6, 2, 1, false},
        {"the next one", 2, 0.6, 3, 2, false},
        {"the third, which opens the page", 3, 0.6, 4, 3, true},
        {"past the page", 5, 0.0, 4, 3, true},
        {"the page turned", 4, 0.6, 5, 3, false},
        {"the first of the back", 5, 0.6, 6, 5, false},
    };
    // The rows share one book. The 0.0 after the first edge makes the next tap arrive while the
    // book still moves; that tap is lost, the counter stays at 2, and the same rectangle answers
    // 0.6 s later.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tap(middle(Room::edgeRect(c.rect)));
        wait(c.waitAfter);
        EXPECT_EQ(room->edgeCounter(), c.counter);
        for (int e = 1; e <= Room::kEdges; ++e) {
            // Edges are numbered from 1, the arrays from 0. At most one mended edge is on view: a
            // later one replaces it, while the page turn at 4 leaves edge 3 showing.
            EXPECT_EQ(room->backEdges[e - 1]->isVisible(), e == c.shown) << e;
            EXPECT_EQ(room->topEdges[e - 1]->isVisible(), e == c.shown) << e;
        }
        EXPECT_EQ(room->pageLeft->isVisible(), c.pageOpen);
        EXPECT_EQ(room->pageRight->isVisible(), c.pageOpen);
    }
    EXPECT_EQ(room->stageCounter(), 9);
    EXPECT_FALSE(room->spineBar->isVisible());
}

TEST_F(Library, ThePointersShowWhereEachStageStarts) {
    // The pointers on the screen, where they stand.
    auto pointers = [this] {
        std::vector<Vec2> shown;
        for (eng::Node* n : room->hintLayer()->getChildren()) {
            if (!outOfSight(n)) shown.push_back(n->getPosition());
        }
        return shown;
    };
    auto pressesOn = [&pointers](Vec2 p) {
        const auto shown = pointers();
        return shown.size() == 1 && shown[0] == p;
    };
    // The first entrance at 1 s, its pointers 1.5 s later.
    wait(2.6);
    EXPECT_EQ(pointers().size(), 10u) << "an arrow over each piece of litter";
    down(room->litter[0]->getPosition());
    wait(0.05);
    EXPECT_EQ(pointers().size(), 1u) << "held: the bin's arrow alone";
    // Let go where it was taken, the piece counts as missed: the ten arrows return, and litter()
    // below still finds the full set.
    up(room->litter[0]->getPosition());
    wait(0.6);
    EXPECT_EQ(pointers().size(), 10u);

    litter();
    books();
    cobwebs();
    stains();
    wait(1.1);
    EXPECT_TRUE(pressesOn(room->tornBook->getPosition()));
    openBook();
    cover();
    spine();
    struct Check {
        int edge;
        Vec2 at;
    };
    for (const Check& c : {Check{1, {221, 699}}, Check{2, {220, 317}}, Check{3, {97, 508.5f}},
                           Check{4, {521, 508.5f}}, Check{5, {548, 698.5f}}}) {
        SCOPED_TRACE(c.edge);
        waitIdle(room->openBook);
        wait(0.1);
        EXPECT_TRUE(pressesOn(c.at));
        tap(middle(Room::edgeRect(c.edge)));
    }
}

TEST_F(Library, ThePenDrawsOnlyInsideTheCoverArea) {
    upToTheBook();
    openBook();
    cover();
    spine();
    edges();
    ASSERT_EQ(room->stageCounter(), 10);
    wait(2.0);
    // No sticker chosen yet: no pen, no drawing.
    drag({320, 620}, {400, 650});
    EXPECT_EQ(room->drawing->segmentCount(), 0u);
    tap(room->stickerThumbs[0]->getPosition());
    wait(0.6);
    EXPECT_EQ(room->pen->getScaleX(), 1.f);

    struct Case {
        const char* what;
        Vec2 from, to;
        // Touch-down and move are judged apart, each by its own point: from (200, 650) to (400,
        // 650) the touch-down adds nothing and the move adds 1; from (400, 650) to (600, 650) it
        // is the other way round.
        std::size_t segments;  // down, one move
    };
    const Case cases[] = {
        {"inside", {320, 620}, {400, 650}, 2},
        {"outside", {100, 400}, {200, 300}, 0},
        {"from outside in", {200, 650}, {400, 650}, 1},
        {"from inside out", {400, 650}, {600, 650}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::size_t before = room->drawing->segmentCount();
        down(c.from);
        move(c.to);
        // The pen keeps its distance from the finger outside the area as well: a move to (200,
        // 300) puts it at (290.5, 378.5), though nothing is drawn there.
        EXPECT_EQ(room->pen->getPosition(), (c.to + Vec2{90.5f, 78.5f}));
        up(c.to);
        EXPECT_EQ(room->drawing->segmentCount() - before, c.segments);
    }
    EXPECT_EQ(room->stageCounter(), 10);
}

TEST_F(Library, ThePuzzleOffersFourAtATimeInAnOrderThatChangesBetweenPlays) {
    std::set<std::array<int, 16>> orders;
    for (std::uint32_t seed : {1u, 2u, 3u}) {
        // Set before the scene is made, because the order is read as soon as the scene is shown.
        d->reseed(seed);
        app_testing::showScene(*d, &Room::createScene);
        auto* fresh = dynamic_cast<Room*>(layer());
        ASSERT_NE(fresh, nullptr);
        std::array<int, 16> order = fresh->offerOrder();
        orders.insert(order);
        std::sort(order.begin(), order.end());
        // Sorted, the order must read 1 to 16, so each piece is offered exactly once. The set was
        // given the unsorted order first, as sorting would make the plays look alike.
        for (int i = 0; i < 16; ++i) EXPECT_EQ(order[i], i + 1);
    }
    EXPECT_GT(orders.size(), 1u);

    // Played with the last one: never more than four in the tray, each new
    // one where the last placed one stood.
    room = dynamic_cast<Room*>(layer());
    upToTheBook();
    openBook();
    cover();
    spine();
    edges();
    decorate();
    door();
    hinges();
    openMap();
    wait(1.1);
    EXPECT_EQ(offeredCount(), 4);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(room->mapThumbs[i]->getPosition(), Room::traySlot(i));
    // A thumbnail over another piece's place stays with the finger.
    eng::Sprite* first = room->mapThumbs[0];
    // The next piece number, wrapping round: 5 gives 6 and 16 gives 1, so it can never be the
    // thumbnail's own piece.
    const int wrong = room->offerOrder()[0] % 16 + 1;
    down(first->getPosition());
    move(Room::pieceAt(wrong));
    EXPECT_TRUE(room->isToolHeld());
    up(Room::pieceAt(wrong));
    wait(0.6);
    EXPECT_EQ(first->getPosition(), Room::traySlot(0));

    for (int placed = 0; placed < 16; ++placed) {
        eng::Sprite* thumb = offered();
        ASSERT_NE(thumb, nullptr) << placed;
        const Vec2 slot = thumb->getPosition();
        place(thumb);
        EXPECT_LE(offeredCount(), 4);
        // A new thumbnail follows the first twelve placings: at placed = 11 the last one, index
        // 15, takes the freed slot, and from 12 on the tray just empties.
        if (placed + 4 < 16) {
            EXPECT_EQ(room->mapThumbs[placed + 4]->getPosition(), slot);
            EXPECT_EQ(offeredCount(), 4);
        }
    }
    EXPECT_EQ(room->stageCounter(), 15);
}

// With the book popup open the back key leaves as it does anywhere in the
// library (its row of the back-key table, back_key_test.cpp).
TEST_F(Library, TheBackKeyLeavesInAFadeWithTheBookPopupOpen) {
    upToTheBook();
    openBook();
    backKeyDoes(BackKey::Leaves);
}

}  // namespace
}  // namespace room_testing
