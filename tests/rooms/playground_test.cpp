// The playground played as a child plays it: the trash into the bins, the
// ball pumped, the racket strung, the board mended, the court mopped and
// painted, the seat foamed and rinsed, and the level end; the busy pauses,
// the paced rub sounds and the back key that silences the room and stays.
#include <algorithm>
#include <functional>

#include "app/globals.h"
#include "app/kit/Hint.h"
#include "app/kit/Particle.h"
#include "app/kit/setting_penal.h"
#include "engine/scene/line_canvas.h"
#include "engine/scene/progress_bar.h"
#include "engine/scene/sprite.h"
#include "rooms/school/PlaygroundCleaningViewPlay.h"
#include "tests/rooms/room_support.h"

namespace room_testing {
namespace {

using eng::Vec2;
using Room = PlaygroundCleaningViewPlay;

// Doubles as a release point away from the targets and as the place where the closing burst is
// expected.
constexpr Vec2 kBackground{384, 512};
constexpr Vec2 kBinsAt{631, 132};
// Where the finger holds a trash so that the trash meets the bins' mouth.
constexpr Vec2 kOverMouth{611, 125};
constexpr Vec2 kTrashDropAt{593, 79};
constexpr Vec2 kPumpHandle{605, 651};
constexpr Vec2 kGlueHome{612, 320};
// The finger above the floor and the line, with the mop and the brush held
// below and beside it.
constexpr Vec2 kMopOverFloor{384, 383};
constexpr Vec2 kBrushOverLine{414, 389};
constexpr Vec2 kShowerGrip{622, 239};
// What is held sits at the finger plus this offset, so a test puts the finger at the target minus
// it. For a hole at (600, 400) the finger stops at (600, 350). The sponge is aimed with the same
// offset.
constexpr Vec2 kScrewOffset{0, 50};
// The water lands left of and above the finger. To wet a spot at (500, 300) the finger goes to
// (610, 220).
constexpr Vec2 kWaterOffset{-110, 80};
constexpr const char* kPick = "tool_pick_up.mp3";
constexpr const char* kDrop = "tool_back_to_place.mp3";

// The helpers each play one step of the room and then wait for the sprite that step sets moving,
// because the room ignores touches on things that are still arriving. The steps only work in the
// room's own order: trash, ball, racket, board, mop, brush, sponge, shower, which are stages 1 to
// 8 with the racket as 3 and the board as 4. toBoard() and toMop() chain them so that a test can
// start late in the level.
class Playground : public RoomTest {
  protected:
    void SetUp() override {
        RoomTest::SetUp();
        // A skip in the base SetUp only returns from that function, so without this check the room
        // would still be opened for a skipped test.
        if (IsSkipped()) return;
        open(&Room::createScene, 9);
        room = dynamic_cast<Room*>(layer());
        // A fatal failure here keeps the test body from running, so the tests may use room without
        // checking it for null.
        ASSERT_NE(room, nullptr);
    }

    // Arrow i (1..15) bobs up to 20 points over the point it shows.
    bool arrowOver(int index, Vec2 p) const {
        // Child 1 of the hint layer is the hand and the arrows follow it, which is why one is
        // added: arrow 1 is child 2 and arrow 15 is child 16. Arrows 1 to 10 belong to the trash,
        // and 15 serves the later objects in turn.
        const eng::Node* a =
            room->hintLayer()->getChildren().at(static_cast<std::size_t>(index) + 1);
        const Vec2 at = a->getPosition();
        // The bob is vertical, so x must match exactly. The 0.01 on y only absorbs rounding at the
        // ends of the 20 points.
        return at.x == p.x && at.y >= p.y - 0.01f && at.y <= p.y + 20.01f;
    }

    // The hand's fingertip.
    Vec2 handAt() const { return room->hintLayer()->getChildren().at(1)->getPosition(); }
    // The popup shrinks away and the arrow moves on to the next object.
    void closesThenPointsAt(const eng::Node* popup, const eng::Node* next) {
        // The scale is read after the popup has come to rest, as it is zero only at the end of the
        // shrinking. The short wait after it gives the arrow time to be placed.
        waitIdle(popup);
        wait(0.05);
        EXPECT_EQ(popup->getScale(), 0.f);
        EXPECT_TRUE(arrowOver(15, next->getPosition()));
    }
    void dropTrash(int i) {
        drag(room->trash[i]->getPosition(), kOverMouth);
        // Longer than the half second in which a new touch takes nothing, so calls can follow each
        // other directly.
        wait(0.6);
    }
    void trash() {
        // The bins must have slid in before the first drop. After the last one the stage is 2 and
        // the ball can be tapped.
        waitIdle(room->bins[0]);
        for (int i = 0; i < Room::kTrash; ++i) dropTrash(i);
        wait(0.2);
    }
    void pumpOnce() {
        tap(kPumpHandle);
        // A tap made while the ball is still filling is not counted, so waiting here is what makes
        // three calls equal three pumps.
        waitIdle(room->airFill);
    }
    void ball() {
        tap(room->ball->getPosition());
        // The same wait serves twice: here for the popup to open, and after the last pump for it
        // to close by itself.
        waitIdle(room->ballPopup);
        for (int i = 0; i < Room::kPumps; ++i) pumpOnce();
        waitIdle(room->ballPopup);
    }
    void drawLine(int line) {
        const Vec2 from = room->holes[2 * line]->getPosition();
        const Vec2 to = room->holes[2 * line + 1]->getPosition();
        drag(from, to, 6);
    }
    void racket() {
        tap(room->racket->getPosition());
        waitIdle(room->racketPopup);
        for (int line = 0; line < Room::kLines; ++line) drawLine(line);
        waitIdle(room->racketPopup);
    }
    void setPiece(int k) {
        // Both waits are needed: the piece must have grown at its start point before its position
        // is read, and the background's pause must be over or the touch takes nothing. glue(),
        // setScrew(), drive(), floor() and foam() begin the same way.
        waitIdle(room->pieces[k]);
        waitIdle(room->background());
        drag(room->pieces[k]->getPosition(), room->shadows[k]->getPosition());
        waitIdle(room->shadows[k]);
    }
    void glue() {
        waitIdle(room->glueTool);
        waitIdle(room->background());
        drag(room->glueTool->getPosition(), room->glueBar->getPosition());
        waitIdle(room->glueTool);
    }
    void setScrew(int i) {
        waitIdle(room->screws[i]);
        waitIdle(room->background());
        // The screw is held above the finger, so the finger stops 50 points below the hole. Glue
        // and screwdriver are dragged with the finger right on the target.
        drag(room->screws[i]->getPosition(), room->screwHoles[i]->getPosition() - kScrewOffset);
        waitIdle(room->screwHoles[i]);
    }
    // Returns as soon as the finger is lifted. The caller waits for the screwdriver to come back
    // before driving the next screw.
    void drive(int i) {
        waitIdle(room->screwdriver);
        waitIdle(room->background());
        drag(room->screwdriver->getPosition(), room->screwHoles[i]->getPosition());
    }
    void openBoard() {
        tap(room->ring->getPosition());
        waitIdle(room->boardPopup);
    }
    // The board popup open, its pieces, glue and screws set.
    void toScrewdriver() {
        openBoard();
        // The board step reads 2 once all pieces lie on their shadows, 3 after the glue and 4
        // after both screws, and each tool appears only when its step is reached.
        for (int k = 0; k < Room::kPieces; ++k) setPiece(k);
        glue();
        setScrew(0);
        setScrew(1);
    }
    void board() {
        toScrewdriver();
        drive(0);
        waitIdle(room->screwdriver);
        drive(1);
        waitIdle(room->screwdriver);
        // The sticker thumbs come in after the second screw, so the first of them must be at rest
        // before sticker() can tap one.
        waitIdle(room->thumbs[0]);
    }
    // Counts from 1 like the texture names: sticker(2) taps thumbs[1] and puts PCView_B_Use2.png
    // on the board.
    void sticker(int l) {
        tap(room->thumbs[l - 1]->getPosition());
        wait(1.1);
    }
    // Needs a sticker chosen first. Without one the tap does nothing and the stage stays 4.
    void done() {
        tap(room->doneButton->getPosition());
        waitIdle(room->boardPopup);
    }
    void floor(int stage) {
        // Tools are stored from stage 5 on: mop 0, brush 1, sponge 2, shower 3.
        eng::Sprite* tool = room->tools[stage - 5];
        waitIdle(tool);
        waitIdle(room->background());
        rub(centreOf(tool), stage == 5 ? kMopOverFloor : kBrushOverLine, 254);
    }
    // Sponge or shower over the next open foam spot until the stage ends.
    void foam(int stage) {
        eng::Sprite* tool = room->tools[stage - 5];
        waitIdle(tool);
        waitIdle(room->background());
        down(stage == 7 ? centreOf(tool) : kShowerGrip);
        // The guard ends the loop after 200 moves if a spot never changes, so a broken room gives
        // a failed check instead of a hanging test.
        for (int guard = 0; guard < 200 && room->stageCounter() == stage; ++guard) {
            // Searched afresh on every turn, because one move may change more than the spot aimed
            // at.
            const auto open =
                std::find_if(room->foams.begin(), room->foams.end(), [stage](const eng::Sprite* f) {
                    // To the sponge a spot is open while it is still invisible; to the shower it
                    // is open until its tag becomes 2.
                    return stage == 7 ? f->getOpacity() == 0 : f->getTag() != 2;
                });
            if (open == room->foams.end()) break;
            const Vec2 spot = (*open)->getPosition();
            move(stage == 7 ? spot - kScrewOffset : spot - kWaterOffset);
        }
        up(kBackground);
    }
    // Ends at stage 4, with the ring ready to be tapped.
    void toBoard() {
        trash();
        ball();
        racket();
    }
    // Ends at stage 5, with the mop on its way in. Sticker 2 stands for any choice; done() just
    // needs one.
    void toMop() {
        toBoard();
        board();
        sticker(2);
        done();
    }

    // Set by SetUp and never deleted here.
    Room* room = nullptr;
};

TEST_F(Playground, TheBinsSlideInAndEveryTrashShowsItsArrow) {
    EXPECT_EQ(room->getName(), "PlaygroundCleaningViewPlay");
    EXPECT_EQ(room->stageCounter(), 1);
    EXPECT_FALSE(room->panel()->UI_next_top->isVisible());
    EXPECT_EQ(room->particleLayer()->getLocalZOrder(), 99);
    EXPECT_EQ(room->hintLayer()->getLocalZOrder(), 99);
    EXPECT_TRUE(outOfSight(room->bins[0]));
    // The limit of 1.6 seconds only bounds the wait; the next check pins the arrival to 1.5.
    ASSERT_TRUE(reaches(room->bins[0], kBinsAt, 1.6));
    EXPECT_NEAR(now(), 1.5, 0.05);
    wait(0.05);
    for (int i = 0; i < Room::kTrash; ++i) {
        EXPECT_TRUE(arrowOver(i + 1, room->trash[i]->getPosition())) << i;
    }
}

TEST_F(Playground, TrashDropsIntoTheBinsAndTheTenthSendsThemAway) {
    waitIdle(room->bins[0]);
    // Cleared after the bins arrive, so the counts below cover this one drag and its drop.
    clearRecord();
    drag(room->trash[0]->getPosition(), kOverMouth);
    EXPECT_EQ(room->trashInBin(), 1);
    // An opacity of 250 instead of 255 is the mark that an object has been used. The ball and the
    // screw holes carry it too.
    EXPECT_EQ(room->trash[0]->getOpacity(), 250);
    EXPECT_EQ(playedCount(kPick), 1);
    wait(0.6);
    EXPECT_EQ(playedCount("trash_in_place.mp3"), 1);
    // The bins have their own sound, and the usual put-back sound must not play on top of it.
    EXPECT_EQ(playedCount(kDrop), 0);
    ASSERT_FALSE(bursts().empty());
    EXPECT_EQ(bursts().back().position, kTrashDropAt);
    EXPECT_EQ(room->trash[0]->getScale(), 0.f);
    EXPECT_NE(room->bins[0]->getRotation(), 0.f) << "the bins rock";
    wait(0.4);
    EXPECT_EQ(room->bins[0]->getRotation(), 0.f);

    // Starts at 1 because piece 0 already lies in the bin. The count then reaches 10 and the stage
    // moves on.
    for (int i = 1; i < Room::kTrash; ++i) dropTrash(i);
    EXPECT_EQ(room->stageCounter(), 2);
    EXPECT_EQ(playedCount("trash_in_place.mp3"), 10);
    waitIdle(room->bins[1]);
    EXPECT_TRUE(outOfSight(room->bins[1]));
    EXPECT_TRUE(arrowOver(15, room->ball->getPosition())) << "the ball's arrow";
}

TEST_F(Playground, TrashLetGoAwayFromTheBinsGoesBackAndNothingIsTakenForHalfASecond) {
    waitIdle(room->bins[0]);
    // Read before the drag, since the position moves with the finger.
    const Vec2 home = room->trash[4]->getPosition();
    drag(home, kBackground);
    EXPECT_FALSE(room->isToolHeld());
    ASSERT_TRUE(reaches(room->trash[4], home, 0.35));
    wait(0.05);
    EXPECT_TRUE(arrowOver(5, home)) << "its arrow returns";
    EXPECT_EQ(playedCount(kDrop), 0);
    // Still inside the half second the background waits.
    down(home);
    // At most 0.35 + 0.05 = 0.4 seconds have passed since the release, so the touch falls inside
    // the half second and must take nothing.
    EXPECT_FALSE(room->isToolHeld());
    up(home);
    wait(0.5);
    down(home);
    EXPECT_TRUE(room->isToolHeld());
}

TEST_F(Playground, TrashAlreadyInTheBinCannotBeTakenOutAndCountedAgain) {
    waitIdle(room->bins[0]);
    drag(room->trash[0]->getPosition(), kOverMouth);
    // Caught on its way down into the bin.
    wait(0.1);
    drag(room->trash[0]->getPosition(), kOverMouth);
    // One drop counts once, even if the piece is touched while it is still shrinking into the bin.
    EXPECT_EQ(room->trashInBin(), 1);
    EXPECT_FALSE(room->isToolHeld());
}

TEST_F(Playground, TheBallFillsWithThreePumpsAtLeastTwoSecondsApart) {
    trash();
    tap(kPumpHandle);
    EXPECT_EQ(room->pumps(), 0) << "the pump waits for the ball";
    tap(room->ball->getPosition());
    EXPECT_EQ(room->ball->getOpacity(), 250);
    waitIdle(room->ballPopup);
    wait(0.05);
    EXPECT_EQ(room->ballPopup->getScale(), 1.f);
    EXPECT_TRUE(arrowOver(15, {595, 700})) << "the arrow above the pump";
    clearRecord();
    tap(kPumpHandle);
    EXPECT_EQ(room->pumps(), 1);
    // Half of the two seconds a pump takes, so the next tap must be refused.
    wait(1.0);
    tap(kPumpHandle);
    EXPECT_EQ(room->pumps(), 1) << "too soon";
    waitIdle(room->airFill);
    // The picture number runs one ahead of the pumps: 2 after the first, 4 after the third.
    EXPECT_EQ(room->airFill->getTexture(), "PCView_Ball_Airfill2.png");
    pumpOnce();
    tap(kPumpHandle);
    // Checked right after the tap with no wait between: the third pump ends the stage at once,
    // while the air is still rising.
    EXPECT_EQ(room->stageCounter(), 3);
    EXPECT_EQ(room->ball->getTexture(), "PCView_Ball2.png");
    waitIdle(room->airFill);
    tap(kPumpHandle);
    EXPECT_EQ(room->pumps(), 3) << "no fourth pump";
    EXPECT_EQ(room->airFill->getTexture(), "PCView_Ball_Airfill4.png");
    // Each counted pump sounds twice, so three give 6. The early tap and the fourth one add
    // nothing.
    EXPECT_EQ(playedCount("air_pump.mp3"), 6);
    closesThenPointsAt(room->ballPopup, room->racket);
}

TEST_F(Playground, RacketStringsRunHoleToHoleAndALineLetGoEarlyLeavesNothing) {
    trash();
    ball();
    tap(room->holes[0]->getPosition());
    EXPECT_FALSE(room->isToolHeld()) << "the holes wait for the racket";
    tap(room->racket->getPosition());
    waitIdle(room->racketPopup);
    const Vec2 one = room->holes[0]->getPosition();
    down(one);
    move(one + Vec2{60, 0});
    EXPECT_EQ(room->drawing->segmentCount(), 1u);
    up(one + Vec2{60, 0});
    // An unfinished line is wiped whole on release, and no line is counted for it.
    EXPECT_EQ(room->drawing->segmentCount(), 0u);
    wait(0.05);
    // The hand starts again from hole 1.
    EXPECT_NEAR(handAt().x, one.x, 15.f);
    EXPECT_NEAR(handAt().y, one.y, 1.f);
    EXPECT_EQ(room->linesDrawn(), 0);
    for (int line = 0; line < Room::kLines; ++line) {
        drawLine(line);
        EXPECT_EQ(room->linesDrawn(), line + 1);
        EXPECT_TRUE(room->lines[line]->isVisible());
        // A strung line replaces its two holes, so they cannot be used for a second line.
        EXPECT_FALSE(room->holes[2 * line]->isVisible());
        EXPECT_FALSE(room->holes[2 * line + 1]->isVisible());
    }
    EXPECT_EQ(room->stageCounter(), 4);
    EXPECT_EQ(room->racket->getTexture(), "PCView_Racket2.png");
    EXPECT_EQ(bursts().back().position, room->popupRacket->getPosition());
    closesThenPointsAt(room->racketPopup, room->ring);
}

TEST_F(Playground, BoardPiecesGoOnTheirShadowsOneAfterAnother) {
    toBoard();
    openBoard();
    clearRecord();
    setPiece(0);
    // Here the put-back sound does mean success, unlike with the trash.
    EXPECT_EQ(playedCount(kDrop), 1) << "a piece set on its shadow";
    EXPECT_EQ(room->shadows[0]->getTexture(), "PCView_B_Piece1.png");
    // Pieces 2 and 3 appear at the same point, one after the other.
    EXPECT_EQ(room->pieces[2]->getScale(), 0.f);
    setPiece(1);
    waitIdle(room->pieces[2]);
    EXPECT_EQ(room->pieces[2]->getScale(), 1.f);
    EXPECT_EQ(room->pieces[2]->getPosition(), (Vec2{571, 305}));
    for (int k = 2; k < Room::kPieces; ++k) setPiece(k);
    EXPECT_EQ(room->boardStep(), 2);
    waitIdle(room->glueTool);
    EXPECT_EQ(room->glueTool->getScale(), 1.f);
}

TEST_F(Playground, GlueLetGoEarlyGoesToTheLastPiecesStartThenGluesTheBar) {
    toBoard();
    openBoard();
    for (int k = 0; k < Room::kPieces; ++k) setPiece(k);
    waitIdle(room->glueTool);
    drag(room->glueTool->getPosition(), kBackground + Vec2{250, 0});
    // The glue does not return to where it was picked up but to this fixed point, and glue() below
    // must be able to take it from there.
    EXPECT_TRUE(reaches(room->glueTool, kGlueHome, 0.35));
    glue();
    EXPECT_EQ(room->glueBar->getPercentage(), 100.f);
    EXPECT_EQ(room->boardStep(), 3);
    EXPECT_TRUE(outOfSight(room->glueTool));
    waitIdle(room->screws[1]);
    EXPECT_EQ(room->screws[1]->getScale(), 1.f);
}

TEST_F(Playground, BothScrewsTurnFlushEvenWhenDrivenInQuickSuccession) {
    toBoard();
    toScrewdriver();
    EXPECT_TRUE(room->screwHoles[0]->isVisible());
    EXPECT_EQ(room->boardStep(), 4);
    waitIdle(room->screwdriver);
    EXPECT_EQ(room->screwdriver->getPosition(), (Vec2{601, 356})) << "it grows where it waits";
    // Let go before a hole, it stays where it was and is taken there again.
    const Vec2 stop = kBackground + Vec2{200, -100};
    drag(room->screwdriver->getPosition(), stop);
    wait(0.6);
    // Unlike trash and glue, a screwdriver let go early does not travel home, so the next drag
    // starts from the stop point.
    EXPECT_EQ(room->screwdriver->getPosition(), stop);
    drag(stop, room->screwHoles[0]->getPosition());
    EXPECT_EQ(room->screwHoles[0]->getOpacity(), 250);
    // Caught again on its way back and put straight on the second hole.
    wait(0.3);
    drag(room->screwdriver->getPosition(), room->screwHoles[1]->getPosition());
    EXPECT_EQ(room->screwHoles[1]->getOpacity(), 250);
    EXPECT_EQ(room->boardStep(), 5);
    // Time for both screws to finish turning. The second drive must not cost the first screw its
    // new picture.
    wait(1.3);
    for (const eng::Sprite* hole : room->screwHoles) {
        EXPECT_EQ(hole->getTexture(), "PCView_B_Screw2.png");
    }
    waitIdle(room->screwdriver);
    EXPECT_TRUE(outOfSight(room->screwdriver));
}

TEST_F(Playground, AStickerChosenThenDoneMendsTheBoardAndBringsTheMop) {
    toBoard();
    board();
    tap(room->doneButton->getPosition());
    EXPECT_EQ(room->stageCounter(), 4) << "the done button waits for a sticker";
    clearRecord();
    // Two choices in a row show that the last one wins: the checks below expect number 2 and not
    // 4.
    sticker(4);
    sticker(2);
    EXPECT_EQ(playedCount("button_tap_new.mp3"), 2);
    EXPECT_EQ(room->boardUse->getTexture(), "PCView_B_Use2.png");
    EXPECT_EQ(room->sticker->getTexture(), "PCView_StickerUse2.png");
    EXPECT_EQ(bursts().back().position, room->boardUse->getPosition());
    EXPECT_GT(room->doneButton->getScale(), 0.f);
    done();
    EXPECT_EQ(room->stageCounter(), 5);
    EXPECT_EQ(room->board->getTexture(), "PCView_Board2.png");
    EXPECT_EQ(room->ring->getTexture(), "PCView_Ring2.png");
    EXPECT_EQ(room->ring->getPosition(), (Vec2{602, 747}));
    EXPECT_TRUE(room->sticker->isVisible());
    EXPECT_TRUE(reaches(room->tools[0], Room::toolHome(0), 1.6));
}

TEST_F(Playground, MopAndBrushCleanTheirTargetInTwoHundredAndFiftyFiveMoves) {
    toMop();
    for (int stage : {5, 6}) {
        SCOPED_TRACE(stage);
        eng::Sprite* tool = room->tools[stage - 5];
        eng::Sprite* target = stage == 5 ? room->oldFloor : room->oldLine;
        eng::Sprite* partner = stage == 5 ? room->newFloor : room->newLine;
        const Vec2 over = stage == 5 ? kMopOverFloor : kBrushOverLine;
        waitIdle(tool);
        down(centreOf(tool));
        // The finger swings by one point so that each move goes to a new position. Every move
        // takes one from the old picture's opacity and gives one to the new: after 100 moves they
        // stand at 155 and 100, and the bar at about 39.2 percent.
        for (int i = 0; i < 100; ++i) move(over + Vec2{static_cast<float>(i % 2), 0});
        EXPECT_EQ(target->getOpacity(), 155);
        EXPECT_EQ(partner->getOpacity(), 100);
        EXPECT_NEAR(bar(room->panel())->getPercentage(), 100.f * 100.f / 255.f, 0.01);
        up(over);
        waitIdle(tool);
        // Taken again the bar starts empty until the next rub.
        waitIdle(room->background());
        down(centreOf(tool));
        // Only the bar starts over; the opacity already rubbed away stays away.
        EXPECT_EQ(bar(room->panel())->getPercentage(), 0.f);
        // 100 + 154 = 254 moves leave an opacity of 1, so the stage must not have changed yet. The
        // next move is the 255th and finishes it.
        for (int i = 0; i < 154; ++i) move(over + Vec2{static_cast<float>(i % 2), 0});
        EXPECT_EQ(target->getOpacity(), 1);
        EXPECT_EQ(room->stageCounter(), stage);
        move(over);
        up(over);
        EXPECT_EQ(room->stageCounter(), stage + 1);
        EXPECT_EQ(target->getScale(), 0.f);
        EXPECT_EQ(partner->getOpacity(), 255);
        EXPECT_EQ(bursts().back().position, partner->getPosition());
        wait(0.6);
        EXPECT_TRUE(outOfSight(tool));
    }
    EXPECT_TRUE(reaches(room->tools[2], Room::toolHome(2), 1.6));
}

TEST_F(Playground, RubSoundsArePacedByEachToolsOwnTime) {
    struct Case {
        int stage;
        const char* sound;
        double seconds;
        // Where the finger rubs: the mop and the brush sound only over
        // their target, the sponge and the shower on every move (here away
        // from the seat, so the gate alone is measured).
        Vec2 over;
        Vec2 grip;
    };
    const Case cases[] = {{5, "mop.mp3", 0.6, kMopOverFloor, Room::toolHome(0)},
                          {6, "paint_brush.mp3", 0.9, kBrushOverLine, Room::toolHome(1)},
                          {7, "Cleaning Sponge.mp3", 0.7, {600, 250}, Room::toolHome(2)},
                          {8, "Shower.mp3", 2.5, {650, 250}, kShowerGrip}};
    toMop();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sound);
        eng::Sprite* tool = room->tools[c.stage - 5];
        waitIdle(tool);
        waitIdle(room->background());
        clearRecord();
        down(c.grip);
        ASSERT_TRUE(room->isToolHeld());
        move(c.over);
        // The first move over the target plays the sound and closes the gate, so the time is
        // measured from here.
        const double started = now();
        EXPECT_TRUE(room->rubSoundGated());
        int moves = 0;
        // The limit of 400 moves stops the loop if the gate never opens; the time check then
        // fails.
        while (room->rubSoundGated() && moves < 400) {
            move(c.over + Vec2{static_cast<float>(++moves % 2), 0});
        }
        EXPECT_NEAR(now() - started, c.seconds, 0.05);
        // All the moves inside the gate stayed silent. The first move after it plays the sound a
        // second time.
        EXPECT_EQ(playedCount(c.sound), 1);
        move(c.over);
        EXPECT_EQ(playedCount(c.sound), 2);
        // A release opens the gate at once.
        up(c.over);
        EXPECT_FALSE(room->rubSoundGated());
        // The stage has to be finished before the next tool comes in, so each case leaves the room
        // ready for the one after it.
        if (c.stage <= 6) {
            floor(c.stage);
        } else {
            foam(c.stage);
        }
    }
    EXPECT_EQ(whichLevelSelected, 10);
}

TEST_F(Playground, SpongeFoamsTheSeatShowerRinsesItAndTheLevelEnds) {
    toMop();
    floor(5);
    floor(6);
    foam(7);
    EXPECT_EQ(room->foamsApplied(), Room::kFoams);
    EXPECT_EQ(room->stageCounter(), 8);
    for (const eng::Sprite* spot : room->foams) EXPECT_EQ(spot->getOpacity(), 255);
    EXPECT_TRUE(reaches(room->tools[3], Room::toolHome(3), 1.6));
    clearRecord();
    foam(8);
    // Taken as soon as the last spot is rinsed, since the closing burst is due one second after
    // this.
    const double ended = now();
    EXPECT_EQ(room->foamsRinsed(), Room::kFoams);
    EXPECT_EQ(room->seatDirt->getOpacity(), 0);
    EXPECT_FALSE(room->showerWater->isVisible());
    EXPECT_EQ(playedCount("cheer_Pindrel_Sorvak_1.mp3"), 1);
    EXPECT_GE(playedCount("Shower.mp3"), 1);
    EXPECT_EQ(whichLevelSelected, 10);
    EXPECT_TRUE(room->panel()->UI_next_top->isVisible());
    wait(1.1);
    EXPECT_EQ(bursts().back().file, "successSparkle_fullScreen.plist");
    EXPECT_EQ(bursts().back().position, kBackground);
    EXPECT_NEAR(bursts().back().at, ended + 1, 0.05);
    // There is no ninth stage: the level ends with the counter still at 8, and the shower can no
    // longer be taken.
    EXPECT_EQ(room->stageCounter(), 8);
    down(kShowerGrip);
    EXPECT_FALSE(room->isToolHeld()) << "nothing more to take";
}

// With a piece of trash in hand the back key silences the room, which stays,
// as it does from the start (its row of the back-key table,
// back_key_test.cpp).
TEST_F(Playground, TheBackKeySilencesAndStaysWithTrashInHand) {
    // Longer than the 1.5 seconds the bins need to slide in, so the trash can be picked up.
    wait(2);
    down(room->trash[0]->getPosition());
    backKeyDoes(BackKey::SilencesAndStays);
}

TEST_F(Playground, AfterTheBackKeyARubSoundStaysGatedUntilTheNextRelease) {
    toMop();
    waitIdle(room->tools[0]);
    down(centreOf(room->tools[0]));
    move(kMopOverFloor);
    ASSERT_TRUE(room->rubSoundGated());
    d->backKey();
    // Longer than the mop's own 0.6 seconds, after which the gate would normally have opened by
    // itself.
    wait(1.0);
    EXPECT_TRUE(room->rubSoundGated()) << "its timer is gone";
    EXPECT_EQ(d->sceneName(), "PlaygroundCleaningViewPlay");
    up(kMopOverFloor);
    // Releasing opens the gate without any timer, which is how the room recovers its rub sounds
    // after the back key.
    EXPECT_FALSE(room->rubSoundGated());
    // The room still plays.
    EXPECT_TRUE(reaches(room->tools[0], Room::toolHome(0), 0.4));
}

}  // namespace
}  // namespace room_testing
