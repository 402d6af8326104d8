// The bathroom played as a child plays it: the ants sprayed as they walk,
// the mop and sponge stages with their bar, the basin and bulb popups and
// the touches read in their spaces, the shelf, the floor cracks, the level
// end and the back key.
#include <algorithm>
#include <functional>

#include "app/globals.h"
#include "app/kit/setting_penal.h"
#include "engine/scene/particle_emitter.h"
#include "engine/scene/progress_bar.h"
#include "engine/scene/sprite.h"
#include "rooms/house/BathRoomCleaningViewPlay.h"
#include "tests/rooms/room_support.h"

namespace room_testing {
namespace {

using eng::Vec2;
using Room = BathRoomCleaningViewPlay;

constexpr Vec2 kBackground{384, 512};
constexpr Vec2 kLevelButton{53, 965};
// The spray's probe stands this far from the finger.
constexpr Vec2 kSprayProbe{-30, 45};
// The mop's head stands this far from the finger.
constexpr Vec2 kMopHead{-70, -170};

class Bathroom : public RoomTest {
  protected:
    void SetUp() override {
        RoomTest::SetUp();
        if (IsSkipped()) return;
        open(&Room::createScene, 3);
        room = dynamic_cast<Room*>(layer());
        ASSERT_NE(room, nullptr);
    }

    // Each stage played the way a child would, from its entrance to the
    // frame after its last gesture.
    void ants() {
        ASSERT_TRUE(waitIdle(room->spray));
        down(centreOf(room->spray));
        // Aimed at each ant where it walks now.
        for (eng::Sprite* ant : room->ants) move(ant->getPosition() - kSprayProbe);
        up(room->spray->getPosition());
    }
    void puddles() {
        wait(1.0);
        for (eng::Sprite* puddle : room->puddles) {
            ASSERT_TRUE(waitIdle(room->mop));
            rub(centreOf(room->mop), puddle->getPosition() - kMopHead, 86);
        }
    }
    void sponge(eng::Sprite* tool, eng::Sprite* dirt) {
        ASSERT_TRUE(waitIdle(tool));
        rub(centreOf(tool), centreOf(dirt), 86);
    }
    void corner() {
        wait(1.0);
        sponge(room->sponge, room->cornerDirt);
    }
    void basinTap() {
        wait(1.0);
        tap(room->basinDirt->getPosition());
    }
    void basinSponge() {
        wait(1.0);
        sponge(room->popupSponge, room->popupBasinDirt);
    }
    void basinCrack() {
        wait(1.0);
        ASSERT_TRUE(waitIdle(room->popupTube));
        drag(centreOf(room->popupTube), centreOf(room->basinCrack));
        ASSERT_TRUE(waitIdle(room->popupTube));
        wait(0.1);
    }
    void lightTap() {
        // Once the basin popup has closed.
        wait(2.1);
        tap(room->ceilingLight->getPosition());
    }
    void bulb() {
        ASSERT_TRUE(waitIdle(room->bulbPopup));
        for (int i = 0; i < Room::kPieces; ++i) {
            drag(centreOf(room->pieces[i]), room->pieceTargets[i]);
            wait(0.6);
        }
    }
    void bathtub() {
        wait(1.0);
        sponge(room->sponge, room->bathtubDirt);
    }
    void shelf() {
        wait(1.0);
        for (int i = 0; i < Room::kItems; ++i) {
            drag(centreOf(room->floorItems[i]), room->shelfSpots[i]);
            wait(0.6);
        }
    }
    void floorCracks() {
        wait(1.0);
        for (eng::Sprite* crack : room->cracks) {
            ASSERT_TRUE(waitIdle(room->tube));
            drag(centreOf(room->tube), crack->getPosition());
        }
    }
    void playUpTo(int stage) {
        const std::function<void()> steps[] = {
            [this] { ants(); },     [this] { puddles(); },     [this] { corner(); },
            [this] { basinTap(); }, [this] { basinSponge(); }, [this] { basinCrack(); },
            [this] { lightTap(); }, [this] { bulb(); },        [this] { bathtub(); },
            [this] { shelf(); },    [this] { floorCracks(); }};
        for (int s = room->stageCounter(); s < stage; ++s) {
            steps[s - 1]();
            ASSERT_EQ(room->stageCounter(), s + 1) << "stage " << s << " did not end";
        }
    }
    // The game time of the last play of the file, or -1.
    double playedAt(const std::string& file) const {
        const auto& events = d->events();
        for (auto e = events.rbegin(); e != events.rend(); ++e) {
            if (e->type == headless::Event::Type::Effect && e->sound.op == "play" &&
                e->sound.file == file) {
                return e->t;
            }
        }
        return -1;
    }

    Room* room = nullptr;
};

TEST_F(Bathroom, PlaysItsElevenStagesToTheLevelEnd) {
    EXPECT_FALSE(room->panel()->UI_next_top->isVisible());
    EXPECT_EQ(room->stageCounter(), 1);
    struct Stage {
        const char* name;
        std::function<void()> play;
        // The sounds of the stage, with how often each plays (at least once
        // for the paced rubbing sounds, marked -1).
        std::vector<std::pair<const char*, int>> sounds;
        std::function<Vec2()> burst;
    };
    const Stage stages[] = {
        {"ants",
         [this] { ants(); },
         {{"1_spray.mp3", 3}, {"tool_pick_up.mp3", 1}},
         [] { return kBackground; }},
        {"puddles", [this] { puddles(); }, {{"mopClean.mp3", -1}}, [] { return kBackground; }},
        {"corner",
         [this] { corner(); },
         {{"Cleaning Sponge.mp3", -1}},
         [this] { return room->cornerDirt->getPosition(); }},
        {"basin tap", [this] { basinTap(); }, {{"pop_up_open.mp3", 1}}, nullptr},
        {"basin sponge",
         [this] { basinSponge(); },
         {{"Cleaning Sponge.mp3", -1}},
         [this] { return centreOf(room->popupBasinDirt); }},
        {"basin crack",
         [this] { basinCrack(); },
         {{"CreamApply.mp3", 1}},
         [this] { return centreOf(room->creamLine); }},
        {"light tap",
         [this] { lightTap(); },
         {{"pop_up_close.mp3", 1}, {"pop_up_open.mp3", 1}},
         nullptr},
        {"bulb",
         [this] { bulb(); },
         {{"1.glass.mp3", 5}},
         [this] { return centreOf(room->mendedBulb); }},
        {"bathtub",
         [this] { bathtub(); },
         {{"pop_up_close.mp3", 1}, {"Cleaning Sponge.mp3", -1}},
         [this] { return room->bathtubDirt->getPosition(); }},
        {"shelf",
         [this] { shelf(); },
         {{"put_items.mp3", 4}, {"tool_pick_up.mp3", 4}},
         [] { return kBackground; }},
        {"floor cracks", [this] { floorCracks(); }, {{"CreamApply.mp3", 1}}, nullptr},
    };
    int stage = 1;
    for (const Stage& s : stages) {
        SCOPED_TRACE(s.name);
        clearRecord();
        const std::size_t burstsBefore = bursts().size();
        s.play();
        ++stage;
        ASSERT_EQ(room->stageCounter(), stage);
        for (const auto& [file, count] : s.sounds) {
            if (count < 0) {
                EXPECT_GE(playedCount(file), 1) << file;
            } else {
                EXPECT_EQ(playedCount(file), count) << file;
            }
        }
        if (s.burst) {
            ASSERT_GT(bursts().size(), burstsBefore);
            EXPECT_EQ(bursts()[burstsBefore].file, "successStarsParticles.plist");
            EXPECT_EQ(bursts()[burstsBefore].position, s.burst());
        }
    }
    for (eng::Sprite* ant : room->ants) EXPECT_EQ(ant->getOpacity(), 0);
    for (eng::Sprite* item : room->shelfItems) EXPECT_TRUE(item->isVisible());
    EXPECT_TRUE(room->mendedBulb->isVisible());
    EXPECT_TRUE(room->ceilingLight->isVisible());
    EXPECT_EQ(room->creamLine->getScaleX(), 1.f);

    // The second crack fills in 2.5 s, with the burst; the level end 3 s
    // after the tube reached it.
    wait(2.6);
    EXPECT_EQ(playedCount("CreamApply.mp3"), 2);
    for (eng::Sprite* filling : room->fillings) EXPECT_EQ(filling->getOpacity(), 255);
    EXPECT_EQ(bursts().back().file, "successStarsParticles.plist");
    EXPECT_EQ(bursts().back().position, kBackground);
    EXPECT_EQ(playedCount("cheer_Pindrel_Sorvak_1.mp3"), 0);
    wait(0.5);
    const double end = playedAt("cheer_Pindrel_Sorvak_1.mp3");
    EXPECT_EQ(playedCount("cheer_Pindrel_Sorvak_1.mp3"), 1);
    EXPECT_EQ(whichLevelSelected, 4);
    EXPECT_TRUE(room->panel()->UI_next_top->isVisible());
    wait(2.1);
    EXPECT_EQ(bursts().back().file, "successSparkle_fullScreen.plist");
    EXPECT_EQ(bursts().back().position, kBackground);
    EXPECT_NEAR(bursts().back().at - end, 2.0, 0.05);
    for (eng::Sprite* crack : room->cracks) EXPECT_EQ(crack->getOpacity(), 0);
    EXPECT_TRUE(outOfSight(room->tube));
    EXPECT_EQ(d->sceneName(), "BathRoomCleaningViewPlay") << "no scene change by itself";
}

TEST_F(Bathroom, AnAntThatWalksIntoTheHeldSprayIsSprayed) {
    ASSERT_TRUE(waitIdle(room->spray));
    // Held ahead of ant 1 on its walk to the right, the finger trembling.
    eng::Sprite* ant = room->ants[0];
    const Vec2 ahead = Vec2{280, ant->getPositionY()};
    const Vec2 finger = ahead - kSprayProbe;
    down(centreOf(room->spray));
    move(finger);
    EXPECT_NE(ant->getTag(), 100);
    int moves = 0;
    while (ant->getTag() != 100 && moves < 400) {
        move(finger + Vec2{static_cast<float>(moves % 2), 0.f});
        ++moves;
    }
    ASSERT_EQ(ant->getTag(), 100);
    EXPECT_GT(moves, 10) << "it was sprayed only once it had walked in";
    EXPECT_EQ(playedCount("1_spray.mp3"), 1);
    EXPECT_TRUE(room->sprayMist->isActive());
    EXPECT_EQ(room->sprayMist->getPosition(), room->spray->getPosition() + Vec2(-2, 43));
    const Vec2 sprayedAt = ant->getPosition();
    // It jumps, turns over, squeaks and fades; the others walk on.
    wait(0.3);
    EXPECT_GT(ant->getPositionY(), sprayedAt.y + 50);
    wait(0.3);
    EXPECT_TRUE(ant->isFlippedY());
    EXPECT_EQ(playedCount("SqueeseSound.mp3"), 1);
    wait(1.1);
    EXPECT_EQ(ant->getOpacity(), 0);
    EXPECT_NE(room->ants[1]->getTag(), 100);
    EXPECT_EQ(room->stageCounter(), 1);
    up(finger);
    // Let go before the last ant: the spray goes home.
    wait(0.6);
    EXPECT_EQ(room->spray->getPosition(), Vec2(530, 340));
}

TEST_F(Bathroom, TheMopBarReadsFiftyThenAHundredAndACleanPuddleIsLeftAlone) {
    playUpTo(2);
    wait(1.0);
    ASSERT_TRUE(waitIdle(room->mop));
    eng::ProgressBar* b = bar(room->panel());
    ASSERT_NE(b, nullptr);
    eng::Sprite* first = room->puddles[0];
    down(centreOf(room->mop));
    const Vec2 over = first->getPosition() - kMopHead;
    for (int i = 0; i < 85; ++i) move(over + Vec2{static_cast<float>(i % 2), 0.f});
    EXPECT_EQ(first->getOpacity(), 0);
    EXPECT_EQ(b->getPercentage(), 50.f);
    clearRecord();
    // Rubbed on, the clean puddle stays at 0 and nothing more is heard.
    wait(1.1);
    for (int i = 0; i < 5; ++i) move(over + Vec2{static_cast<float>(i % 2), 0.f});
    EXPECT_EQ(playedCount("mopClean.mp3"), 0);
    EXPECT_EQ(first->getOpacity(), 0);
    EXPECT_EQ(room->stageCounter(), 2);
    // The second puddle: the stage ends in the move that cleans it.
    eng::Sprite* second = room->puddles[1];
    const Vec2 overSecond = second->getPosition() - kMopHead;
    for (int i = 0; i < 84; ++i) move(overSecond + Vec2{static_cast<float>(i % 2), 0.f});
    EXPECT_EQ(second->getOpacity(), 3);
    EXPECT_EQ(room->stageCounter(), 2);
    move(overSecond);
    EXPECT_EQ(second->getOpacity(), 0);
    EXPECT_EQ(b->getPercentage(), 100.f);
    EXPECT_EQ(room->stageCounter(), 3);
    EXPECT_FALSE(room->isToolHeld());
    up(overSecond);
    wait(1.3);
    EXPECT_LT(b->getParent()->getPositionY(), 0.f) << "the bar leaves";
    // The mop stays where it was let go and slides away from there.
    EXPECT_TRUE(outOfSight(room->mop));
}

TEST_F(Bathroom, SpongeStagesEndOnTheMoveAfterTheDirtIsClean) {
    struct Case {
        int stage;
        eng::Sprite* Room::*tool;
        eng::Sprite* Room::*dirt;
    };
    const Case cases[] = {{3, &Room::sponge, &Room::cornerDirt},
                          {5, &Room::popupSponge, &Room::popupBasinDirt},
                          {9, &Room::sponge, &Room::bathtubDirt}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stage);
        playUpTo(c.stage);
        wait(1.0);
        eng::Sprite* tool = room->*c.tool;
        eng::Sprite* dirt = room->*c.dirt;
        ASSERT_TRUE(waitIdle(tool));
        eng::ProgressBar* b = bar(room->panel());
        down(centreOf(tool));
        const Vec2 over = centreOf(dirt);
        std::vector<float> readings;
        for (int i = 0; i < 85; ++i) {
            move(over + Vec2{static_cast<float>(i % 2), 0.f});
            if (i == 0 || i == 41 || i == 84) readings.push_back(b->getPercentage());
        }
        EXPECT_EQ(dirt->getOpacity(), 0);
        EXPECT_EQ(room->stageCounter(), c.stage) << "not yet: the rub that cleans it";
        EXPECT_NEAR(readings[0], 3 * 100.f / 255, 0.01f);
        EXPECT_NEAR(readings[1], 126 * 100.f / 255, 0.01f);
        EXPECT_EQ(readings[2], 100.f);
        // Anywhere, the next move ends it.
        move({700, 900});
        EXPECT_EQ(room->stageCounter(), c.stage + 1);
        EXPECT_FALSE(room->isToolHeld());
        clearRecord();
        up({700, 900});
        // Not sent home: it slides away from where the finger let it go.
        wait(1.1);
        EXPECT_EQ(playedCount("tool_back_to_place.mp3"), 0);
        EXPECT_NEAR(centreOf(tool).x, 700 + 768, 1.f);
        EXPECT_NEAR(centreOf(tool).y, 900, 1.f);
    }
}

TEST_F(Bathroom, TheBasinAndTheLightAnswerOnlyInTheirStages) {
    struct Case {
        int stage;
        std::function<Vec2()> where;
    };
    const Case cases[] = {{1, [this] { return room->basinDirt->getPosition(); }},
                          {1, [this] { return room->ceilingLight->getPosition(); }},
                          {4, [this] { return room->ceilingLight->getPosition(); }},
                          {7, [this] { return room->basinDirt->getPosition(); }}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stage);
        playUpTo(c.stage);
        wait(1.0);
        clearRecord();
        tap(c.where());
        wait(1.2);
        EXPECT_EQ(room->stageCounter(), c.stage);
        EXPECT_EQ(playedCount("pop_up_open.mp3"), 0);
    }
}

TEST_F(Bathroom, ThePopupsOpenAndCloseWithTheirSounds) {
    playUpTo(4);
    wait(1.0);
    clearRecord();
    tap(room->basinDirt->getPosition());
    EXPECT_EQ(room->stageCounter(), 5);
    wait(1.05);
    EXPECT_EQ(playedCount("pop_up_open.mp3"), 1);
    EXPECT_EQ(room->basinPopup->getScaleX(), 1.f);
    playUpTo(7);
    // The tube leaves, then the basin closes 1 s later with its sound.
    clearRecord();
    wait(0.5);
    EXPECT_EQ(playedCount("pop_up_close.mp3"), 0);
    EXPECT_EQ(room->basinPopup->getScaleX(), 1.f);
    wait(1.6);
    EXPECT_EQ(playedCount("pop_up_close.mp3"), 1);
    EXPECT_EQ(room->basinPopup->getScaleX(), 0.f);
    EXPECT_FALSE(room->basinDirt->isVisible());
    // The light blinks until it is touched.
    bool seenHidden = false, seenShown = false;
    for (int i = 0; i < 70; ++i) {
        wait(1.0 / 60);
        (room->ceilingLight->isVisible() ? seenShown : seenHidden) = true;
    }
    EXPECT_TRUE(seenHidden && seenShown);
    clearRecord();
    tap(room->ceilingLight->getPosition());
    EXPECT_FALSE(room->ceilingLight->isVisible());
    EXPECT_EQ(room->ceilingLight->getNumberOfRunningActions(), 0u);
    wait(1.05);
    EXPECT_EQ(playedCount("pop_up_open.mp3"), 1);
    EXPECT_EQ(room->bulbPopup->getScaleX(), 1.f);
    playUpTo(9);
    wait(1.0);
    EXPECT_EQ(playedCount("pop_up_close.mp3"), 1);
    wait(1.1);
    EXPECT_EQ(room->bulbPopup->getScaleX(), 0.f);
}

TEST_F(Bathroom, TouchesAreReadInTheRoomTheBasinPopupAndTheBulbPopup) {
    // The bulb popup caught while it grows: a piece is taken where the child
    // sees it and follows the finger there, in the popup's space.
    playUpTo(8);
    wait(0.25);
    const float growing = room->bulbPopup->getScaleX();
    ASSERT_GT(growing, 0.1f);
    ASSERT_LT(growing, 0.95f);
    room->bulbPopup->stopAllActions();
    eng::Sprite* piece = room->pieces[2];
    down(centreOf(piece));
    EXPECT_EQ(room->heldIndex(), 3);
    EXPECT_EQ(piece->getLocalZOrder(), 5);
    const Vec2 finger{600, 700};
    move(finger);
    const Vec2 seen = centreOf(piece);
    EXPECT_NEAR(seen.x, finger.x, 0.5f);
    EXPECT_NEAR(seen.y, finger.y, 0.5f);
    // No second piece while one is held.
    down(centreOf(room->pieces[0]), 1);
    up(centreOf(room->pieces[0]), 1);
    EXPECT_EQ(room->heldIndex(), 3);
    up(finger);
    wait(0.6);
    EXPECT_EQ(room->heldIndex(), 0);
    EXPECT_EQ(piece->getLocalZOrder(), 1);
    EXPECT_EQ(piece->getPosition(), Vec2(607, 243)) << "a missed piece goes home";

    // Shrunk to 0, the popup takes no touch: nothing is picked, nothing
    // heard, and no NaN ends up on a piece.
    room->bulbPopup->setScale(0.f);
    clearRecord();
    down(room->pieces[0]->getPosition());
    move({300, 300});
    up({300, 300});
    EXPECT_EQ(room->heldIndex(), 0);
    EXPECT_EQ(playedCount("tool_pick_up.mp3"), 0);
    EXPECT_EQ(room->pieces[0]->getPosition(), Vec2(176, 243));

    // Open again, the same touch takes the piece and fits it.
    room->bulbPopup->setScale(1.f);
    clearRecord();
    drag(centreOf(room->pieces[0]), room->pieceTargets[0]);
    EXPECT_EQ(room->pieces[0]->getTag(), 100);
    EXPECT_EQ(playedCount("1.glass.mp3"), 1);
}

TEST_F(Bathroom, DeliveredItemsAndFilledCracksAreNotTakenAgain) {
    playUpTo(10);
    wait(1.0);
    eng::Sprite* item = room->floorItems[0];
    drag(centreOf(item), room->shelfSpots[0]);
    EXPECT_EQ(room->shelfItems[0]->getTag(), 100);
    EXPECT_FALSE(room->shelfItems[0]->isVisible());
    wait(0.55);
    EXPECT_TRUE(room->shelfItems[0]->isVisible());
    EXPECT_FALSE(item->isVisible());
    EXPECT_EQ(item->getPosition(), Vec2(12345678848.f, 12345678848.f));
    EXPECT_EQ(playedCount("put_items.mp3"), 1);
    for (int i = 1; i < Room::kItems; ++i) {
        drag(centreOf(room->floorItems[i]), room->shelfSpots[i]);
        wait(0.6);
    }
    ASSERT_EQ(room->stageCounter(), 11);
    wait(1.0);
    ASSERT_TRUE(waitIdle(room->tube));
    drag(centreOf(room->tube), room->cracks[0]->getPosition());
    EXPECT_EQ(room->fillings[0]->getTag(), 100);
    // Running its path along the crack, the tube cannot be taken.
    wait(1.0);
    clearRecord();
    down(centreOf(room->tube));
    EXPECT_FALSE(room->isToolHeld());
    up(centreOf(room->tube));
    ASSERT_TRUE(waitIdle(room->tube));
    // Over the filled crack again, nothing happens.
    clearRecord();
    drag(centreOf(room->tube), room->cracks[0]->getPosition());
    wait(0.6);
    EXPECT_EQ(playedCount("CreamApply.mp3"), 0);
    EXPECT_EQ(playedCount("tool_back_to_place.mp3"), 1);
    EXPECT_EQ(room->tube->getPosition(), Vec2(473, 500));
    EXPECT_EQ(room->stageCounter(), 11);
}

// Past the ants the back key does what it does from the start (the
// bathroom's row of the back-key table, back_key_test.cpp): it leaves,
// unless the exit popup is open.
TEST_F(Bathroom, TheBackKeyLeavesPastTheAntsUnlessTheExitPopupIsOpen) {
    for (const bool popup : {false, true}) {
        SCOPED_TRACE(popup ? "with the exit popup open" : "while playing");
        open(&Room::createScene, 3);
        room = dynamic_cast<Room*>(layer());
        playUpTo(2);
        if (popup) {
            tap(kLevelButton);
            ASSERT_EQ(open_check, 1);
        }
        backKeyDoes(popup ? BackKey::DoesNothing : BackKey::Leaves);
    }
}

}  // namespace
}  // namespace room_testing
