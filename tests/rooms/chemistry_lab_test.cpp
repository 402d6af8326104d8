// The chemistry lab played as a child plays it: the glass poured and the
// beaker shaken until it bursts, the fires, the foam, the wipes and the
// spray, the switch board's wires, the glued beaker, the four tubes, the pen
// filled and drawing; the edge cases of each and the back key while the
// tubes pour.
#include <algorithm>

#include "app/globals.h"
#include "app/kit/Hint.h"
#include "app/kit/setting_penal.h"
#include "engine/scene/line_canvas.h"
#include "engine/scene/particle_emitter.h"
#include "engine/scene/progress_bar.h"
#include "engine/scene/sprite.h"
#include "rooms/school/ChemistryLabViewPlay.h"
#include "tests/rooms/room_support.h"

namespace room_testing {
namespace {

using eng::Vec2;
using Room = ChemistryLabViewPlay;

// The same point as kBeakerTop, kept apart because the two serve different checks: this one is
// where the star burst of a finished stage stands, the other is where the glass is dropped and the
// beaker tapped.
constexpr Vec2 kBackground{384, 512};
constexpr Vec2 kBeakerTop{384, 512};
constexpr Vec2 kSwitchBoard{225, 711};
// Both the broken piece and the glue tool are dropped here, and the burst that ends the glueing
// stands on the same point.
constexpr Vec2 kGlue{384, 548};
constexpr Vec2 kMixingBeakerCentre{388, 483};
constexpr Vec2 kPourIntoPen{477, 643};
constexpr Vec2 kPenParked{660, 268};
// Where the finger holds a tool so that its probe sits on the target.
constexpr Vec2 kExtinguisherReach{70, -45};
constexpr Vec2 kSprayReach{30, -65};
constexpr const char* kPick = "tool_pick_up.mp3";
constexpr const char* kDrop = "tool_back_to_place.mp3";

// Fixture whose helpers each play one task and leave the room ready for the next, so they only
// work in order from a fresh room. By stageCounter(): pourGlass 1 to 2, shakeBeaker to 3, fires to
// 4, foam to 5, wipeSoot to 6, sprayAway to 7, wipeTable to 8, openBoard to 9, the last wire to
// 10, glueBeaker to 13, tubes to 14, fillPen to 15.
class ChemistryLab : public RoomTest {
  protected:
    void SetUp() override {
        RoomTest::SetUp();
        // A skip in the base SetUp only returns from that function, so without this check the room
        // would still be opened.
        if (IsSkipped()) return;
        open(&Room::createScene, 8);
        room = dynamic_cast<Room*>(layer());
        // A fatal failure here keeps the test body from running, so no test has to check the
        // pointer again.
        ASSERT_NE(room, nullptr);
    }

    // Each task played the way a child would, from the wait for its tool to
    // the frame after its last gesture.
    void pourGlass() {
        wait(1.0);
        waitIdle(room->glass);
        drag(room->glass->getPosition(), kBeakerTop);
        // Long enough for stage 2 to be reached, but the beaker refuses taps until 3.5 s after the
        // drop; shakeBeaker waits out the rest.
        wait(2.6);
    }
    void shakeBeaker() {
        for (int i = 0; i < 4; ++i) {
            // A tap while the beaker still wobbles is not counted, so without this wait four taps
            // could fall short of the burst.
            waitIdle(room->glassTop);
            tap(kBeakerTop);
        }
    }
    void fires() {
        wait(0.6);
        for (eng::Sprite* fire : room->fires) {
            // The extinguisher slides home after each release and has to be at rest before it is
            // picked up again.
            waitIdle(room->extinguisher);
            // A rubbed target changes by 3 of 255 a move, so 85 moves (85 * 3 = 255) finish it
            // exactly.
            rub(centreOf(room->extinguisher), fire->getPosition() + kExtinguisherReach, 85);
        }
    }
    // Rubs the targets one by one with a release after each, so the tool goes home in between. The
    // reach is the finger's offset from the target; the sponge and the towel work right under the
    // finger and leave it at zero.
    void rubEach(eng::Sprite* tool, std::span<eng::Sprite* const> targets, Vec2 reach = {}) {
        for (eng::Sprite* target : targets) {
            waitIdle(tool);
            rub(centreOf(tool), target->getPosition() + reach, 85);
        }
    }
    void foam() {
        waitIdle(room->sponge);
        rubEach(room->sponge, viewplay::all(room->fireDirts));
    }
    void wipeSoot() {
        wait(1.0);
        waitIdle(room->towel);
        // The same seven spots as in foam(): the towel takes the soot and the foam laid over it
        // away together.
        rubEach(room->towel, viewplay::all(room->fireDirts));
    }
    void sprayAway() {
        wait(1.0);
        waitIdle(room->spray);
        rubEach(room->spray, viewplay::all(room->sprayDirts), kSprayReach);
    }
    void wipeTable() {
        wait(1.0);
        waitIdle(room->towel);
        rubEach(room->towel, viewplay::all(room->tableDirts));
    }
    void openBoard() {
        tap(kSwitchBoard);
        waitIdle(room->boardPopup);
    }
    void joinWire(int k) {
        // Draws from end 0 to end 1; the room takes the other direction as well, which has its own
        // test.
        drag(room->wireEnds[k][0]->getPosition(), room->wireEnds[k][1]->getPosition());
    }
    void wires() {
        openBoard();
        for (int k = 0; k < Room::kWires; ++k) joinWire(k);
    }
    void glueBeaker() {
        // A tap on the broken beaker is ignored while the switch board is still closing in the
        // second after the last wire, hence a little more than 1 s.
        wait(1.1);
        tap(room->brokenBeaker->getPosition());
        waitIdle(room->piece);
        // The piece has to be in place before the glue is applied, so the two drags cannot change
        // places.
        drag(room->piece->getPosition(), kGlue);
        waitIdle(room->piece);
        wait(0.1);
        waitIdle(room->glueTool);
        drag(room->glueTool->getPosition(), kGlue);
        waitIdle(room->glueTool);
    }
    void pourTube(int i) {
        waitIdle(room->tubes[i]);
        drag(room->tubes[i]->getPosition(), kMixingBeakerCentre);
        // Only one tube can be out at a time. Waiting until this one is home again frees the
        // selection for the next call.
        waitIdle(room->tubes[i]);
    }
    void tubes() {
        // The tubes start to slide in 2 s after the popup begins to open, so a shorter wait would
        // find them standing still off the screen and take them for ready.
        wait(2.1);
        for (int i = 0; i < Room::kTubes; ++i) pourTube(i);
    }
    void fillPen() {
        // The mixing beaker already stands still here, so waiting for it alone is not enough:
        // until the pen is in, the beaker cannot be picked up.
        wait(1.1);
        waitIdle(room->mixingBeaker);
        drag(room->mixingBeaker->getPosition(), kPourIntoPen);
        waitIdle(room->mixingBeaker);
        wait(1.1);
        waitIdle(room->pen);
    }
    // From a fresh room to stage 8, where the switch board waits for its tap.
    void toTheBoard() {
        pourGlass();
        shakeBeaker();
        fires();
        foam();
        wipeSoot();
        sprayAway();
        wipeTable();
    }
    // Ends at stage 13 with the tubes still on their way, so a test that takes a tube itself has
    // to wait for it first.
    void toTheTubes() {
        toTheBoard();
        wires();
        glueBeaker();
    }

    // An event burst stands at the point now.
    bool burstNowAt(Vec2 p) const {
        // Looks at the emitters standing in the scene now, unlike bursts(), which is the record of
        // those started. The position has to match exactly.
        const auto stars = burstsOf(*d, "successStarsParticles.plist");
        return std::any_of(stars.begin(), stars.end(),
                           [p](const eng::ParticleEmitter* e) { return e->getPosition() == p; });
    }

    // Where the hand and the arrows stand now, those in sight only, sorted.
    std::vector<Vec2> pointers() const {
        std::vector<Vec2> at;
        for (const eng::Node* child : room->hintLayer()->getChildren()) {
            if (!outOfSight(child)) at.push_back(child->getPosition());
        }
        // Sorted by x, then y, so that the order in which the hint layer holds its children does
        // not matter.
        std::sort(at.begin(), at.end(),
                  [](Vec2 a, Vec2 b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
        return at;
    }
    // An arrow bobs 20 points up from its point; the hand stands still.
    void expectPointersAt(std::vector<Vec2> expected) {
        // A pointer takes its place on the frame after it is asked for.
        wait(0.02);
        // Put in the same order as pointers() returns, so that the two lists can be compared index
        // by index.
        std::sort(expected.begin(), expected.end(),
                  [](Vec2 a, Vec2 b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
        const std::vector<Vec2> shown = pointers();
        // Ends the helper on a mismatch, which keeps the loop below from reading past the shorter
        // list.
        ASSERT_EQ(shown.size(), expected.size());
        for (std::size_t i = 0; i < shown.size(); ++i) {
            // Bobbing moves a pointer in y only, so x is exact while y may lie up to 20 above: an
            // arrow for (384, 512) passes anywhere from 512 to 532.
            EXPECT_EQ(shown[i].x, expected[i].x) << i;
            EXPECT_GE(shown[i].y, expected[i].y) << i;
            EXPECT_LE(shown[i].y, expected[i].y + 20.f) << i;
        }
    }

    float barPercent() { return bar(room->panel())->getPercentage(); }
    // Read from the bar's parent, the node that moves when the bar comes and goes; below 0 it is
    // off the screen.
    float barY() { return bar(room->panel())->getParent()->getPositionY(); }

    // Borrowed from the running scene and set anew in SetUp for each test; never deleted here.
    Room* room = nullptr;
};

// One full run through all the stages. The record is cleared before each task, so every sound
// count below belongs to that task alone.
TEST_F(ChemistryLab, PlaysEveryStageToTheLevelEnd) {
    EXPECT_FALSE(room->panel()->UI_next_top->isVisible());
    EXPECT_EQ(room->stageCounter(), 1);
    // A popup's scale tells its state throughout: 0 is closed, 1 is fully open.
    EXPECT_EQ(room->glassPopup->getScaleX(), 0.f);

    pourGlass();
    EXPECT_EQ(playedCount("pop_up_open.mp3"), 1);
    EXPECT_EQ(room->glassPopup->getScaleX(), 1.f);
    EXPECT_EQ(playedCount(kPick), 1);
    EXPECT_EQ(playedCount("LiquidDrop.mp3"), 1);
    EXPECT_EQ(room->stageCounter(), 2);
    EXPECT_FALSE(room->glassFilling->isVisible());
    // back() on an empty record would be undefined, so the test stops here if no burst came.
    ASSERT_FALSE(bursts().empty());
    EXPECT_EQ(bursts().back().file, "successStarsParticles.plist");
    EXPECT_EQ(bursts().back().position, kBackground);
    waitIdle(room->glass);
    EXPECT_GT(room->glass->getPositionX(), 768.f) << "the empty glass leaves";

    clearRecord();
    shakeBeaker();
    // Four taps give three mixing sounds and one blast, as the fourth tap bursts the beaker
    // instead of shaking it.
    EXPECT_EQ(playedCount("bowl_mix_new.mp3"), 3);
    EXPECT_EQ(playedCount("fireworkblst.mp3"), 1);
    EXPECT_FALSE(room->glassTop->isVisible());
    EXPECT_EQ(room->stageCounter(), 3);
    // The stage number changes with the burst itself; the flames, the smoke and the closing of the
    // popup are looked for only after this pause.
    wait(1.6);
    EXPECT_EQ(room->blast->getTexture(), "CloseNormal.png");
    EXPECT_EQ(playedCount("fire place.mp3"), 1);
    EXPECT_EQ(playedCount("pop_up_close.mp3"), 1);
    for (eng::Sprite* fire : room->fires) EXPECT_TRUE(fire->isVisible());
    EXPECT_TRUE(room->smoke->isVisible());
    EXPECT_EQ(room->glassPopup->getScaleX(), 0.f);

    clearRecord();
    fires();
    EXPECT_EQ(room->stageCounter(), 4);
    for (eng::Sprite* fire : room->fires) EXPECT_EQ(fire->getOpacity(), 0);
    EXPECT_EQ(barPercent(), 100.f);
    EXPECT_GE(playedCount("fireextinguishertwice.mp3"), 1);
    EXPECT_EQ(playedCount(kDrop), 3) << "each fire but the last ends with a release";
    EXPECT_FALSE(room->foamJet->isActive());
    // The thumb picture comes back when the extinguisher arrives home, not at the release, so it
    // has to be at rest before the texture is read.
    waitIdle(room->extinguisher);
    EXPECT_EQ(room->extinguisher->getTexture(), "Lab_fire-extinguisher-thumb.png");
    EXPECT_EQ(room->extinguisher->getPosition(), Vec2(121, 851));
    wait(0.5);
    EXPECT_LT(barY(), 0.f) << "the bar leaves";

    clearRecord();
    foam();
    EXPECT_EQ(room->stageCounter(), 5);
    for (const auto& patches : room->foams) {
        for (eng::Sprite* patch : patches) EXPECT_EQ(patch->getOpacity(), 255);
    }
    EXPECT_EQ(barPercent(), 98.f) << "seven spots at 14 each";
    EXPECT_GE(playedCount("Cleaning Sponge.mp3"), 1);

    clearRecord();
    wipeSoot();
    EXPECT_LT(room->sponge->getPositionX(), 0.f) << "the sponge left as the towel came";
    EXPECT_EQ(room->stageCounter(), 6);
    for (std::size_t i = 0; i < room->fireDirts.size(); ++i) {
        EXPECT_EQ(room->fireDirts[i]->getOpacity(), 0) << i;
        for (eng::Sprite* patch : room->foams[i]) EXPECT_EQ(patch->getOpacity(), 0) << i;
    }
    EXPECT_GE(playedCount("DustToolClean.mp3"), 1);

    clearRecord();
    sprayAway();
    EXPECT_EQ(room->stageCounter(), 7);
    // Each sprayed spot has a partner sprite at the same index that has to fade with it, though
    // only the spots are rubbed.
    for (std::size_t k = 0; k < room->sprayDirts.size(); ++k) {
        EXPECT_EQ(room->sprayDirts[k]->getOpacity(), 0) << k;
        EXPECT_EQ(room->sprayPartners[k]->getOpacity(), 0) << k;
    }
    EXPECT_EQ(barPercent(), 100.f);
    EXPECT_GE(playedCount("1_spray.mp3"), 1);

    clearRecord();
    wipeTable();
    EXPECT_EQ(room->stageCounter(), 8);
    for (eng::Sprite* dirt : room->tableDirts) EXPECT_EQ(dirt->getOpacity(), 0);
    EXPECT_EQ(barPercent(), 100.f);
    // selection() has stood at 3 since the burst. From the next stage on it holds the number of
    // the wire or tube in hand, with 0 for none, so it has to start from 0 again.
    EXPECT_EQ(room->selection(), 0) << "the taps on the beaker are forgotten";

    clearRecord();
    openBoard();
    EXPECT_EQ(room->stageCounter(), 9);
    EXPECT_EQ(playedCount("pop_up_open.mp3"), 1);
    for (int k = 0; k < Room::kWires; ++k) {
        joinWire(k);
        EXPECT_EQ(room->cutParts[k]->getTexture(),
                  "Bus_Final_Part_" + std::to_string(k + 1) + ".png");
    }
    EXPECT_EQ(room->stageCounter(), 10);
    // A lower bound, because only one zap for each of the three wires is certain; the sound may be
    // played more often while a wire is drawn.
    EXPECT_GE(playedCount("Electric zap 2.mp3"), 3);
    EXPECT_EQ(playedCount(kPick), 0) << "a wire end is taken without the pick sound";
    EXPECT_EQ(bursts().back().position, kBackground);
    wait(2.1);
    EXPECT_EQ(room->boardPopup->getScaleX(), 0.f);
    EXPECT_FALSE(room->smoke->isVisible());

    clearRecord();
    glueBeaker();
    EXPECT_EQ(playedCount("1.glass.mp3"), 1);
    EXPECT_EQ(playedCount("CreamApply.mp3"), 1);
    EXPECT_EQ(room->stageCounter(), 13);
    EXPECT_FALSE(room->piece->isVisible());
    EXPECT_EQ(room->popupBeaker->getTexture(), "beaker_done_Pop.png");
    EXPECT_EQ(room->brokenBeaker->getTexture(), "beaker_fixed.png");
    EXPECT_EQ(room->glueRing->getPercentage(), 100.f);
    EXPECT_EQ(bursts().back().position, kGlue);

    clearRecord();
    tubes();
    EXPECT_EQ(room->stageCounter(), 14);
    EXPECT_EQ(playedCount(kPick), 4);
    EXPECT_EQ(playedCount("LiquidDrop.mp3"), 4);
    for (eng::Sprite* fill : room->tubeFills) EXPECT_EQ(fill->getOpacity(), 0);
    // The mix ends 3 short of full opacity: 252 over four tubes is 63 a tube on average. The pen's
    // fill, in contrast, reaches 255.
    EXPECT_EQ(room->mixingFill->getOpacity(), 252);
    EXPECT_EQ(playedCount("pop_up_close.mp3"), 0) << "the beaker popup closes silently";
    EXPECT_EQ(room->beakerPopup->getScaleX(), 0.f);
    wait(0.1);
    EXPECT_TRUE(burstNowAt(kMixingBeakerCentre));

    clearRecord();
    fillPen();
    EXPECT_EQ(room->stageCounter(), 15);
    EXPECT_EQ(room->penFill->getOpacity(), 255);
    EXPECT_EQ(room->mixingFill->getOpacity(), 0);
    EXPECT_FALSE(room->penCap->isVisible());
    EXPECT_EQ(playedCount("cheer_Pindrel_Sorvak_1.mp3"), 1);
    // The room is opened as level 8, so finishing it selects 9. This is a global that outlives the
    // room.
    EXPECT_EQ(whichLevelSelected, 9);
    EXPECT_TRUE(room->panel()->UI_next_top->isVisible());
    EXPECT_EQ(room->pen->getPosition(), kPenParked);
    wait(0.6);
    EXPECT_EQ(room->drawingBoard->getScaleX(), 1.f);
    EXPECT_GT(room->mixingBeaker->getPositionX(), 768.f);
    for (const Burst& b : bursts()) {
        EXPECT_NE(b.file, "successSparkle_fullScreen.plist") << "no level-complete burst";
    }
    EXPECT_EQ(d->sceneName(), "ChemistryLabViewPlay") << "no scene change by itself";
}

// Follows the hints through the level: at rest they mark the tool or object to take, and with a
// tool in hand they mark where it can be used.
TEST_F(ChemistryLab, ThePointersShowWhereATaskStartsAndWhereTheHeldToolGoes) {
    pourGlass();
    expectPointersAt({kBeakerTop});
    shakeBeaker();
    wait(1.6);
    expectPointersAt({room->extinguisher->getPosition()});
    // Held: an arrow on each fire still burning.
    down(centreOf(room->extinguisher));
    std::vector<Vec2> burning;
    for (eng::Sprite* fire : room->fires) burning.push_back(fire->getPosition());
    expectPointersAt(burning);
    move(burning[0] + kExtinguisherReach);
    // The finger swaps between two points one unit apart so that each step is a real move. With
    // the move before the loop this makes 86, one more than a fire needs.
    for (int i = 0; i < 85; ++i) move(burning[0] + kExtinguisherReach + Vec2{float(i % 2), 0});
    // The fire is out while the tool is still held, so its arrow has to go at once, without a
    // release.
    burning.erase(burning.begin());
    expectPointersAt(burning);
    up(burning[0]);
    // The way home takes 0.5 s; a little more lets the hint return to the resting tool.
    wait(0.55);
    expectPointersAt({room->extinguisher->getPosition()});
    // Starts at 1 because fire 0 is already out, which is also why fires() cannot be used here.
    for (int f = 1; f < Room::kFires; ++f) {
        waitIdle(room->extinguisher);
        rub(centreOf(room->extinguisher), room->fires[f]->getPosition() + kExtinguisherReach, 85);
    }
    foam();
    wipeSoot();
    sprayAway();
    wipeTable();
    wait(1.1);
    expectPointersAt({kSwitchBoard});
    wires();
    // No pointer while the wires are joined; then the broken beaker.
    wait(2.2);
    expectPointersAt({room->brokenBeaker->getPosition()});
    glueBeaker();
    wait(2.1);
    for (eng::Sprite* tube : room->tubes) waitIdle(tube);
    wait(1.0);
    std::vector<Vec2> full;
    for (eng::Sprite* tube : room->tubes) full.push_back(tube->getPosition());
    expectPointersAt(full);
    down(full[1]);
    // Taking any tube replaces the four arrows with a single one, 101 above the centre of the
    // mixing beaker.
    expectPointersAt({{388, 584}});
    up(full[1]);
}

// A tap on the broken beaker while the switch board still covers it (in the
// second after the last wire) used to open the beaker popup over a board
// that then never closed.
TEST_F(ChemistryLab, TheBrokenBeakerWaitsForTheSwitchBoardToClose) {
    toTheBoard();
    wires();
    // Puts the tap inside the second in which the board is still closing.
    wait(0.1);
    tap(room->brokenBeaker->getPosition());
    // Outlasts the closing of the board and would also show a beaker popup that the early tap had
    // opened.
    wait(2.2);
    EXPECT_EQ(room->boardPopup->getScale(), 0.f);
    EXPECT_FALSE(room->smoke->isVisible());
    EXPECT_EQ(room->beakerPopup->getScale(), 0.f) << "the early tap is not counted";
    tap(room->brokenBeaker->getPosition());
    wait(1.1);
    EXPECT_EQ(room->beakerPopup->getScale(), 1.f);
    EXPECT_EQ(room->boardPopup->getScale(), 0.f);
}

// selection() serves as the count of accepted taps here, which tells a refused tap from a counted
// one.
TEST_F(ChemistryLab, TheBeakerTakesTapsOnlyAtRestAndBurstsOnTheFourth) {
    pourGlass();
    // The stage is already 2 while the beaker still refuses taps, so the stage number alone does
    // not say whether a tap will count.
    ASSERT_EQ(room->stageCounter(), 2);
    // Still within 3.5 s of the glass drop: nothing.
    clearRecord();
    tap(kBeakerTop);
    EXPECT_EQ(room->selection(), 0);
    EXPECT_EQ(playedCount("bowl_mix_new.mp3"), 0);
    waitIdle(room->glassTop);
    for (int accepted = 1; accepted <= 3; ++accepted) {
        tap(kBeakerTop);
        EXPECT_EQ(room->selection(), accepted);
        EXPECT_NE(room->glassTop->getRotation(), 0.f) << "it wobbles";
        // A tap while it wobbles counts for nothing.
        tap(kBeakerTop);
        EXPECT_EQ(room->selection(), accepted);
        waitIdle(room->glassTop);
        EXPECT_EQ(room->glassTop->getRotation(), 0.f);
    }
    // Six taps were made in the loop and three were heard: a refused tap is silent too.
    EXPECT_EQ(playedCount("bowl_mix_new.mp3"), 3);
    EXPECT_TRUE(room->glassTop->isVisible());
    tap(kBeakerTop);
    EXPECT_FALSE(room->glassTop->isVisible());
    EXPECT_FALSE(room->glassBack->isVisible());
    EXPECT_EQ(playedCount("fireworkblst.mp3"), 1);
    EXPECT_EQ(room->stageCounter(), 3);
    // The fourth tap bursts the beaker without being counted, so the value stays at 3 rather than
    // 4.
    EXPECT_EQ(room->selection(), 3) << "kept until stage 8";
}

TEST_F(ChemistryLab, RubbedTargetsStopAtTheirEndsAndTheBarCountsWholeSpots) {
    pourGlass();
    shakeBeaker();
    fires();
    waitIdle(room->sponge);
    // On spot 1: its four patches rise 3 a move, stop at 255, the others stay.
    down(centreOf(room->sponge));
    const Vec2 spot = room->fireDirts[0]->getPosition();
    // Five moves more than the 85 needed, to show that the opacity stops at its end. After move 84
    // a patch stands at 84 * 3 = 252 and the bar at 0; move 85 brings 255 and the whole 14 at
    // once.
    for (int i = 1; i <= 90; ++i) {
        move(spot + Vec2{static_cast<float>(i % 2), 0});
        if (i == 1) {
            EXPECT_EQ(room->foams[0][0]->getOpacity(), 3);
        }
        if (i == 84) {
            EXPECT_EQ(barPercent(), 0.f);
        }
        if (i == 85) {
            EXPECT_EQ(barPercent(), 14.f);
        }
    }
    for (eng::Sprite* patch : room->foams[0]) EXPECT_EQ(patch->getOpacity(), 255);
    EXPECT_EQ(room->foams[1][0]->getOpacity(), 0);
    up(spot);
    EXPECT_FALSE(room->isToolHeld());
    // One spot of seven is done, so the release must not move the stage on.
    EXPECT_EQ(room->stageCounter(), 4);

    // The towel later takes soot and foam down together, never below 0.
    clearRecord();
    // Spot 1 is rubbed again although it is full; it stays at 255, and the other six spots finish
    // the stage.
    rubEach(room->sponge, viewplay::all(room->fireDirts));
    wait(1.0);
    waitIdle(room->towel);
    down(centreOf(room->towel));
    for (int i = 1; i <= 90; ++i) move(spot + Vec2{static_cast<float>(i % 2), 0});
    EXPECT_EQ(room->fireDirts[0]->getOpacity(), 0);
    for (eng::Sprite* patch : room->foams[0]) EXPECT_EQ(patch->getOpacity(), 0);
    EXPECT_EQ(room->fireDirts[1]->getOpacity(), 255);
    // The bar starts again from 0 for the towel, so one wiped spot shows 14 as one foamed spot
    // did.
    EXPECT_EQ(barPercent(), 14.f);
    // A release before the stage is done: home in 0.5 s with the drop sound.
    clearRecord();
    up(spot);
    EXPECT_EQ(playedCount(kDrop), 1);
    wait(0.55);
    EXPECT_EQ(room->towel->getPosition(), Vec2(180, 128));
    EXPECT_EQ(room->stageCounter(), 5);
}

// Taking the extinguisher and letting go without putting out a fire must undo everything: the jet,
// the position and the picture.
TEST_F(ChemistryLab, AnEarlyReleaseStopsTheFoamAndPutsTheThumbPictureBack) {
    pourGlass();
    shakeBeaker();
    wait(0.6);
    waitIdle(room->extinguisher);
    clearRecord();
    down(centreOf(room->extinguisher));
    EXPECT_EQ(room->extinguisher->getTexture(), "Lab_fire-extinguisher-use.png");
    EXPECT_TRUE(room->foamJet->isActive());
    move({300, 300});
    // The jet stands 34 to the left of and 45 above the finger. kExtinguisherReach holds the
    // finger 45 below a fire, which brings the jet level with it.
    EXPECT_EQ(room->foamJet->getPosition(), Vec2(300 - 34, 300 + 45));
    up({300, 300});
    EXPECT_FALSE(room->foamJet->isActive());
    EXPECT_EQ(playedCount(kPick), 1);
    EXPECT_EQ(playedCount(kDrop), 1);
    // Still the picture in use: the release only starts the way home, and the thumb picture
    // returns on arrival.
    EXPECT_EQ(room->extinguisher->getTexture(), "Lab_fire-extinguisher-use.png");
    wait(0.55);
    EXPECT_EQ(room->extinguisher->getPosition(), Vec2(121, 851));
    EXPECT_EQ(room->extinguisher->getTexture(), "Lab_fire-extinguisher-thumb.png");
    for (eng::Sprite* fire : room->fires) EXPECT_EQ(fire->getOpacity(), 255);
}

TEST_F(ChemistryLab, AWireLetGoShortOfItsEndIsFreeAndAJoinedOneTakesNoTouch) {
    toTheBoard();
    openBoard();
    // The wire and its two ends are indices from 0, while selection() counts wires from 1.
    struct Case {
        const char* what;
        int wire, from, to;
    };
    // Either end may be the one a wire is drawn from.
    const Case joins[] = {{"wire 1 forward", 0, 0, 1}, {"wire 2 backward", 1, 1, 0}};
    for (const Case& c : joins) {
        SCOPED_TRACE(c.what);
        const Vec2 from = room->wireEnds[c.wire][c.from]->getPosition();
        const Vec2 to = room->wireEnds[c.wire][c.to]->getPosition();
        // Over empty space first: both ends free, nothing heard.
        down(from);
        EXPECT_EQ(room->selection(), c.wire + 1);
        // An end's tag gives its state: 0 is free, 100 is in the hand and 200 is joined.
        EXPECT_EQ(room->wireEnds[c.wire][c.from]->getTag(), 100);
        move({384, 300});
        EXPECT_TRUE(room->sparks[c.wire]->isActive());
        clearRecord();
        up({384, 300});
        EXPECT_FALSE(room->sparks[c.wire]->isActive());
        EXPECT_EQ(room->selection(), 0);
        EXPECT_FALSE(room->isToolHeld());
        for (eng::Sprite* end : room->wireEnds[c.wire]) EXPECT_EQ(end->getTag(), 0);
        // Letting a wire go makes no sound at all, unlike a tool, which is heard when it is put
        // back.
        EXPECT_TRUE(played().empty());
        // Then all the way.
        drag(from, to);
        for (eng::Sprite* end : room->wireEnds[c.wire]) EXPECT_EQ(end->getTag(), 200);
        EXPECT_EQ(room->cutParts[c.wire]->getTag(), 50);
        // A joined wire's ends take nothing.
        down(from);
        EXPECT_EQ(room->selection(), 0);
        EXPECT_FALSE(room->isToolHeld());
        up(from);
    }
    // Two joined wires leave the stage where it is; only the third ends it.
    EXPECT_EQ(room->stageCounter(), 9);
    joinWire(2);
    EXPECT_EQ(room->stageCounter(), 10);
}

TEST_F(ChemistryLab, TubesPourOneAtATimeEachInItsOwnColour) {
    toTheTubes();
    wait(2.1);
    for (eng::Sprite* tube : room->tubes) waitIdle(tube);
    // Let go short of the beaker: home in 0.5 s, no drop sound, free again.
    clearRecord();
    const Vec2 home = room->tubes[2]->getPosition();
    drag(home, {600, 800});
    // The tube counts as selected until it is home again, so right after the release this is still
    // 3, for tube index 2.
    EXPECT_EQ(room->selection(), 3);
    EXPECT_EQ(playedCount(kDrop), 0);
    wait(0.55);
    EXPECT_EQ(room->tubes[2]->getPosition(), home);
    EXPECT_EQ(room->selection(), 0);

    struct Case {
        int tube;
        eng::Color4 colour;
    };
    // The colour of the stream for each tube, as parts from 0 to 1; the second is given in steps
    // of 255.
    const Case cases[] = {{0, {1, 0, 0, 1}},
                          {1, {156.f / 255.f, 27.f / 255.f, 200.f / 255.f, 1}},
                          {2, {0, 0, 1, 1}},
                          {3, {0, 1, 0, 1}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tube);
        const Vec2 tubeHome = room->tubes[c.tube]->getPosition();
        down(tubeHome);
        EXPECT_EQ(room->flow->getStartColor(), c.colour);
        EXPECT_EQ(room->flow->getEndColor(), c.colour);
        move(kMixingBeakerCentre);
        // The tube is marked as pouring as soon as it reaches the beaker, before the finger lifts.
        EXPECT_EQ(room->tubes[c.tube]->getTag(), 100);
        up(kMixingBeakerCentre);
        // While it pours, no other tube can be taken.
        const int other = (c.tube + 1) % Room::kTubes;
        const Vec2 otherAt = room->tubes[other]->getPosition();
        // Lands in the middle of the pour, with the stream still running, when a second tube must
        // be refused.
        wait(1.5);
        EXPECT_TRUE(room->flow->isActive());
        down(otherAt);
        EXPECT_EQ(room->selection(), c.tube + 1);
        move({600, 800});
        EXPECT_EQ(room->tubes[other]->getPosition(), otherAt);
        up({600, 800});
        // The next round reads its tube's home and expects a free selection, so this tube has to
        // be back first.
        waitIdle(room->tubes[c.tube]);
        EXPECT_EQ(room->tubes[c.tube]->getPosition(), tubeHome);
        EXPECT_EQ(room->selection(), 0);
        EXPECT_FALSE(room->flow->isActive());
    }
    EXPECT_EQ(room->stageCounter(), 14);
}

TEST_F(ChemistryLab, NeitherATubeSlidingInNorTheBeakerBeforeThePenCanBeTaken) {
    toTheTubes();
    // The tubes slide in 2 s after the popup starts to go: one caught on
    // the screen while still sliding.
    eng::Sprite* tube = room->tubes[0];
    // Steps in hundredths of a second until the tube has come in to x 700. The limit of 600 steps,
    // 6 s, keeps a tube that never arrives from hanging the test.
    for (int frame = 0; frame < 600 && tube->getPositionX() > 700.f; ++frame) wait(0.01);
    // Proves that the touch below meets a moving tube; on one at rest the check would mean
    // nothing.
    ASSERT_NE(tube->getNumberOfRunningActions(), 0u);
    const Vec2 sliding = centreOf(tube);
    ASSERT_LT(sliding.x, 768.f);
    down(sliding);
    EXPECT_EQ(room->selection(), 0);
    EXPECT_FALSE(room->isToolHeld());
    up(sliding);
    waitIdle(tube);
    EXPECT_EQ(tube->getPosition(), Vec2(520, 490));

    for (int i = 0; i < Room::kTubes; ++i) pourTube(i);
    ASSERT_EQ(room->stageCounter(), 14);
    // The beaker stands still, but the pen is not in yet.
    ASSERT_EQ(room->mixingBeaker->getNumberOfRunningActions(), 0u);
    clearRecord();
    // The same drag as in fillPen(), made too early. It must leave no trace, so that the real one
    // still works afterwards.
    drag(room->mixingBeaker->getPosition(), kPourIntoPen);
    EXPECT_FALSE(room->isToolHeld());
    EXPECT_EQ(playedCount(kPick), 0);
    EXPECT_EQ(room->penFill->getOpacity(), 0);
    fillPen();
    EXPECT_EQ(room->stageCounter(), 15);
    EXPECT_EQ(room->penFill->getOpacity(), 255);
}

TEST_F(ChemistryLab, ThePenDrawsOnlyOnThePaperFromWhereverTheFingerWas) {
    toTheTubes();
    tubes();
    fillPen();
    ASSERT_EQ(room->stageCounter(), 15);
    clearRecord();
    down(kPenParked);
    EXPECT_EQ(playedCount(kPick), 1);
    struct Step {
        Vec2 to;
        bool draws;
    };
    // The steps test the edges of the paper: x 102 is outside, y 994 is outside, y 993 and the
    // corner (709, 31) are inside. Only the end of a move decides whether it draws.
    const Step steps[] = {
        {{300, 500}, true},  {{400, 520}, true},  {{50, 520}, false}, {{200, 520}, true},
        {{102, 500}, false}, {{300, 994}, false}, {{300, 993}, true}, {{709, 31}, true},
    };
    // The first line starts where the pen was parked, at (660, 268), not where the finger first
    // reaches the paper.
    Vec2 last = kPenParked;
    std::size_t drawn = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << s.to.x << "," << s.to.y);
        move(s.to);
        EXPECT_EQ(room->pen->getPosition(), s.to + Vec2(10, 190));
        if (s.draws) ++drawn;
        // Stops the test on a wrong count, so that back() below is the segment of this very step.
        ASSERT_EQ(room->lines->segmentCount(), drawn);
        if (s.draws) {
            const auto& seg = room->lines->segments().back();
            EXPECT_EQ(seg.from, last);
            EXPECT_EQ(seg.to, s.to);
            EXPECT_EQ(seg.radius, 5.f);
            EXPECT_EQ(seg.color.a, 1.f);
            // The colour is not fixed, so only its range is checked: no part may be 0.
            for (float part : {seg.color.r, seg.color.g, seg.color.b}) {
                EXPECT_GE(part, 1.f / 255.f);
                EXPECT_LE(part, 1.f);
            }
        }
        // Updated after steps that draw nothing too. The line to (200, 520) therefore starts at
        // (50, 520), off the paper.
        last = s.to;
    }
    up(last);
    EXPECT_EQ(playedCount(kDrop), 1);
    wait(0.55);
    EXPECT_EQ(room->pen->getPosition(), kPenParked);
    // The pen stays usable.
    drag(kPenParked, {300, 300});
    EXPECT_GT(room->lines->segmentCount(), drawn);
    EXPECT_EQ(room->stageCounter(), 15);
}

// While the tubes pour the back key leaves as it does anywhere in the lab
// (its row of the back-key table, back_key_test.cpp).
TEST_F(ChemistryLab, TheBackKeyLeavesInAFadeWhileTheTubesPour) {
    toTheTubes();
    wait(2.1);
    waitIdle(room->tubes[0]);
    drag(room->tubes[0]->getPosition(), kMixingBeakerCentre);
    // Far enough into the pour for the stream to be running when the key is pressed.
    wait(1.5);
    backKeyDoes(BackKey::Leaves);
}

}  // namespace
}  // namespace room_testing
