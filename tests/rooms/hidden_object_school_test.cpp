// The hidden-object scene of the classroom and the bus, played as a child
// plays it: what each level lays out, the five thumbnails offered at random,
// finds and the thumbnails that spin into the freed slots, wrong objects,
// the lock after a find, the level button and its exit popup, the back key,
// and the tenth find's hand-over through the level table to the classroom
// or the bus.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/Exit_PopUp_Ad_View.h"
#include "app/globals.h"
#include "app/level_table.h"
#include "engine/runtime/director.h"
#include "engine/scene/particle_emitter.h"
#include "engine/scene/sprite.h"
#include "rooms/hidden/HiddenObject.h"
#include "tests/app/app_support.h"
#include "tests/rooms/room_support.h"

namespace room_testing {
namespace {

using eng::Vec2;

// What one level is expected to lay out. Entry k - 1 of `at` is the place of object k; the layout
// test checks against it and touchObject aims at it, so a wrong entry fails both.
struct LevelCase {
    int level;
    std::array<Vec2, 10> at;
    // The cleaning scene the level table's row leads to; null while the
    // row has none.
    const char* cleaning;
};

// clang-format off
const LevelCase kLevels[] = {
    {6, {{{512, 608}, {128, 578}, {405, 365}, {273, 716}, {544, 237},
          {596, 814}, {659, 475}, {170, 253}, {253, 453}, {457, 456}}}, "SchoolCleaning"},
    {7, {{{125, 636}, {614, 813}, {158, 502}, {676, 283}, {349, 535},
          {70, 215}, {31, 740}, {548, 219}, {471, 829}, {687, 528}}}, "BusCleaning"},
};
// clang-format on

constexpr Vec2 kSlot[5] = {{129, 53}, {231, 61}, {349, 54}, {481, 55}, {601, 54}};
// Where a thumbnail stands until it is drawn for a slot, well outside the panel.
constexpr Vec2 kParked{2000, 2000};
constexpr Vec2 kLevelButton{53, 965};
constexpr double kFrame = 1.0 / 60;
// A wrong touch may play any one of these, so the tests count them together and do not ask which
// it was.
const std::set<std::string> kWrongSounds = {"Noo.mp3", "Oho.mp3", "no.mp3"};

std::string objectImage(int k, int level) {
    return "hidden_object_" + std::to_string(k) + "_" + std::to_string(level) + ".png";
}
std::string thumbnailImage(int k, int level) {
    return "hidden_object_" + std::to_string(k) + "_" + std::to_string(level) + "_thumb.png";
}

// Counts from the last clearEvents, so a test clears the record just before the touch it wants to
// judge.
int wrongSounds(const headless::Driver& d) {
    const auto files = d.effectFiles();
    return static_cast<int>(std::count_if(files.begin(), files.end(), [](const std::string& f) {
        return kWrongSounds.count(f) != 0;
    }));
}

// A cleaning scene standing in for the classroom's or the bus's.
eng::Scene* standInCleaning() {
    // The layer's name is what the hand-over test later reads from the recorded scene change, so
    // it must match the name expected there.
    eng::Scene* scene = eng::Scene::create();
    eng::Layer* layer = eng::Layer::create();
    layer->setName("CleaningStandIn");
    scene->addChild(layer);
    return scene;
}

// Objects and thumbnails are numbered 1 to 10 here, as in their image names, while the scene's
// arrays start at 0; the accessors below do the shift. Zero is therefore free to mean "none" in
// the helpers and tests.
class HiddenObjectSchool : public RoomTest {
  protected:
    // The classroom and the bus are chosen through WhichLevel.
    void open(const LevelCase& c) {
        // Kept as a pointer for touchObject to read later, so the case passed in must outlive the
        // test body's use of it; the entries of kLevels do.
        level_ = &c;
        // Passing WhichLevel has the level written there; whichLevelSelected stays 0, which the
        // hand-over test checks at its end.
        RoomTest::open(&HiddenObject::createScene, c.level, &WhichLevel);
    }

    // Looked up afresh on each call, so it follows the scene when a test opens a second room.
    HiddenObject* scene() const { return runningRoom<HiddenObject>(*d); }
    eng::Sprite* thumbnail(int k) const { return scene()->thumbnails[k - 1]; }
    eng::Sprite* object(int k) const { return scene()->objects[k - 1]; }
    // Aims at the place from the level table, not at where the object is now. After a find, or
    // after a test has moved the object, the touch still goes to the original place.
    void touchObject(int k) {
        const Vec2 p = level_->at[static_cast<std::size_t>(k - 1)];
        d->tap(p.x, p.y);
    }
    // The numbers whose thumbnails stand on the panel, waiting.
    std::vector<int> offered() const {
        // Opacity carries a thumbnail's state: a found one has changed to kFound and drops out at
        // once, before it is hidden. The numbers come out in rising order, so front() is the
        // lowest.
        std::vector<int> out;
        for (int k = 1; k <= 10; ++k) {
            if (thumbnail(k)->getOpacity() == HiddenObject::kOffered && thumbnail(k)->isVisible())
                out.push_back(k);
        }
        return out;
    }
    // Goes by opacity alone. Before any find, offered() and waiting() share out all ten numbers,
    // five each once the panel is full.
    std::vector<int> waiting() const {
        std::vector<int> out;
        for (int k = 1; k <= 10; ++k) {
            if (thumbnail(k)->getOpacity() == HiddenObject::kWaiting) out.push_back(k);
        }
        return out;
    }
    int findSounds() const { return playsStartingWith(*d, "CompleteParticle_"); }
    int appreciations() const { return playsStartingWith(*d, "vac_snd_"); }
    // Finds one offered object and waits out the lock; answers its number.
    int findOne() {
        // The check is an EXPECT with an early return because the fatal assertions need a function
        // that returns void. The 0 answered then is no object's number.
        const std::vector<int> ready = offered();
        EXPECT_FALSE(ready.empty());
        if (ready.empty()) return 0;
        touchObject(ready.front());
        // Outlasts the 1.9 s lock, and with it the refill at 1.3 s and the praise at 1.5 s, so the
        // next touch is taken and the panel is settled again.
        d->wait(2.0);
        return ready.front();
    }
    // Before a find, an object with a running action is the one pulsing as the hint.
    std::vector<int> runningObjects() const {
        std::vector<int> out;
        for (int k = 1; k <= 10; ++k) {
            if (object(k)->getNumberOfRunningActions() > 0) out.push_back(k);
        }
        return out;
    }

    const LevelCase* level_ = &kLevels[0];
};

TEST_F(HiddenObjectSchool, EachLevelLaysOutItsPlacePanelAndObjects) {
    for (const LevelCase& c : kLevels) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        // Checks the room as built, before any thumbnail is drawn; this is why all ten are still
        // expected at the parked place and at the waiting opacity.
        const BuiltRoom built = buildRoom(WhichLevel, c.level, &HiddenObject::createScene);
        const auto& game = built.driver;
        const eng::Node* layer = built.layer;
        ASSERT_TRUE(layer);
        EXPECT_EQ(layer->getName(), "HiddenObject");

        std::vector<app_testing::LayoutRow> rows = {
            {"BG_" + std::to_string(c.level) + ".png", {384, 512}},
            {"level_btn.png", kLevelButton},
            {"more_games.png", {153, 965}},
        };
        if (c.level == 7) rows.push_back({"bus1SL7.png", {384, 512}});
        // The two levels share the background, buttons, panel and object rows; the furniture
        // belongs to level 6 and the bus overlay to level 7.
        if (c.level == 6) {
            rows.push_back({"main_table.png", {384, 512}});
            rows.push_back({"table1.png", {123, 315}});
            rows.push_back({"table2.png", {399, 315}});
            rows.push_back({"table3.png", {659, 315}});
            rows.push_back({"chair_1.png", {91, 280}});
            rows.push_back({"chair_2.png", {687, 283}});
        }
        rows.push_back({"Object_panel.png", {384, 73.200211f}});
        for (int k = 1; k <= 10; ++k) rows.push_back({thumbnailImage(k, c.level), kParked});
        for (int k = 1; k <= 10; ++k) {
            rows.push_back({objectImage(k, c.level), c.at[static_cast<std::size_t>(k - 1)]});
        }
        rows.push_back({"A_Hand_Indication.png", {247, 453}, 1.f, 50});
        app_testing::expectLayout(layer, rows);

        const auto* room = dynamic_cast<const HiddenObject*>(layer);
        ASSERT_TRUE(room);
        // The hand is part of the layout from the start but stays hidden.
        EXPECT_FALSE(room->hand->isVisible());
        for (const eng::Sprite* t : room->thumbnails) {
            EXPECT_EQ(t->getOpacity(), HiddenObject::kWaiting);
        }
        // No panel, no ads: the banner height is all it asks of the host.
        EXPECT_EQ(game->hostMethods(), std::vector<std::string>{"bannerHeight"});
        EXPECT_EQ(built.scene->getChildren().size(), 1u);
    }
}

TEST_F(HiddenObjectSchool, OpensWithFiveRandomThumbnailsInTheSlotsAndOnePulsingObject) {
    for (const LevelCase& c : kLevels) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        open(c);
        // Late enough for all five thumbnails to be out and early enough to come before the hint
        // at 0.5 s.
        at(0.4);
        const std::vector<int> ready = offered();
        ASSERT_EQ(ready.size(), 5u);
        // Which thumbnail lands in which slot is random, so the places are compared as sets. Two
        // thumbnails sharing a slot would leave four entries and fail the comparison.
        std::set<std::pair<float, float>> slotsTaken;
        for (int k : ready) {
            slotsTaken.insert({thumbnail(k)->getPositionX(), thumbnail(k)->getPositionY()});
            // The first five do not spin.
            EXPECT_EQ(thumbnail(k)->getNumberOfRunningActions(), 0u);
        }
        std::set<std::pair<float, float>> slots;
        for (const Vec2& s : kSlot) slots.insert({s.x, s.y});
        EXPECT_EQ(slotsTaken, slots);
        for (int k : waiting()) EXPECT_EQ(thumbnail(k)->getPosition(), kParked);
        EXPECT_TRUE(runningObjects().empty()) << "no hint before 0.5 s";

        at(0.8);
        const std::vector<int> pulsing = runningObjects();
        ASSERT_EQ(pulsing.size(), 1u);
        EXPECT_NE(std::find(ready.begin(), ready.end(), pulsing[0]), ready.end())
            << "the hint shows an offered object";
        EXPECT_EQ(d->hostMethods(), std::vector<std::string>({"bannerHeight"}));
    }
}

// Follows one find along its clock: the sound by 0.15 s, the thumbnail hidden at 1.1 s, the refill
// at 1.3 s, the praise by 1.55 s and the spin finished by 2.0 s. Most checks come in pairs, just
// before and just after a moment, so a change in the scene's delays shows up here first.
TEST_F(HiddenObjectSchool, AFindSoundsFliesToItsThumbnailAndRefillsTheFreedSlot) {
    for (const LevelCase& c : kLevels) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        open(c);
        at(1.0);
        const int k = offered().front();
        // Read before the touch, because it is needed twice later: as the end of the object's
        // flight and as the slot the new thumbnail must take.
        const Vec2 slot = thumbnail(k)->getPosition();
        d->clearEvents();
        const double t = d->time();
        touchObject(k);
        EXPECT_EQ(thumbnail(k)->getOpacity(), HiddenObject::kFound);
        EXPECT_EQ(scene()->foundCount(), 1);
        EXPECT_EQ(scene()->lastFound(), k);
        EXPECT_EQ(burstsOf(*d, "successStarsParticles.plist").size(), 1u);
        EXPECT_EQ(burstsOf(*d, "doneParticles.plist").size(), 1u);

        app_testing::waitUntil(*d, t + 0.15);
        EXPECT_EQ(findSounds(), 1);
        EXPECT_EQ(wrongSounds(*d), 0);
        app_testing::waitUntil(*d, t + 1.0);
        EXPECT_TRUE(thumbnail(k)->isVisible());
        app_testing::waitUntil(*d, t + 1.2);
        EXPECT_FALSE(thumbnail(k)->isVisible()) << "hidden 1.1 s after the find";
        EXPECT_TRUE(waiting().size() == 5u) << "no refill before 1.3 s";
        // The refill draws at random and may hit taken numbers first, so the check leaves some
        // room after 1.3 s.
        app_testing::waitUntil(*d, t + 1.35 + kFrame);
        EXPECT_FALSE(object(k)->isVisible());
        EXPECT_EQ(object(k)->getPosition(), slot) << "it flew to its thumbnail";
        // One number has left the waiting five for the panel. The offered count is back at five
        // because the found one dropped out and the new one came in.
        EXPECT_EQ(waiting().size(), 4u);
        const std::vector<int> ready = offered();
        ASSERT_EQ(ready.size(), 5u);
        // Zero stays if no offered thumbnail stands in the freed slot, and the assertion below
        // catches that.
        int sixth = 0;
        for (int r : ready) {
            if (thumbnail(r)->getPosition() == slot) sixth = r;
        }
        ASSERT_NE(sixth, 0) << "the new thumbnail takes the freed slot";
        EXPECT_EQ(thumbnail(sixth)->getNumberOfRunningActions(), 1u) << "it spins in";
        EXPECT_EQ(appreciations(), 0);
        app_testing::waitUntil(*d, t + 1.55);
        EXPECT_EQ(appreciations(), 1);
        app_testing::waitUntil(*d, t + 2.0);
        EXPECT_FLOAT_EQ(thumbnail(sixth)->getRotation3D().x, 720.f) << "two turns";
        EXPECT_TRUE(sceneChangesFrom(*d, 0).empty());
    }
}

TEST_F(HiddenObjectSchool, TouchesInTheLockAfterAFindDoNothing) {
    open(kLevels[0]);
    at(1.0);
    const std::vector<int> ready = offered();
    const std::vector<int> unoffered = waiting();
    const double t = d->time();
    touchObject(ready[0]);
    // Cleared after the find, so any sound counted below comes from the touches made during the
    // lock.
    d->clearEvents();
    // Within the 1.9 s: another offered one, an unoffered one.
    app_testing::waitUntil(*d, t + 1.5);
    touchObject(ready[1]);
    touchObject(unoffered.back());
    // Just short of the 1.9 s at which the lock ends, to show that it holds to the last moment.
    app_testing::waitUntil(*d, t + 1.85);
    EXPECT_TRUE(scene()->touchLocked());
    touchObject(ready[1]);
    // Runs past the end of the lock and past the 0.1 s delay of a wrong sound, so a touch that had
    // merely been postponed would show up in the counts.
    d->wait(0.3);
    EXPECT_EQ(scene()->foundCount(), 1);
    EXPECT_EQ(wrongSounds(*d), 0);
    EXPECT_EQ(thumbnail(ready[1])->getOpacity(), HiddenObject::kOffered);
    // Once it is over, the same touch finds.
    EXPECT_FALSE(scene()->touchLocked());
    touchObject(ready[1]);
    EXPECT_EQ(scene()->foundCount(), 2);
}

TEST_F(HiddenObjectSchool, ATouchBeforeTheFifthThumbnailFindsNothingAndAllTenComeOut) {
    open(kLevels[0]);
    while (offered().empty()) d->frames(1);
    // Stops the clock while the panel is partly filled: at least one thumbnail is out, but not all
    // five.
    ASSERT_LT(offered().size(), 5u);
    touchObject(offered().front());
    EXPECT_EQ(scene()->foundCount(), 0);
    at(0.4);
    EXPECT_EQ(offered().size(), 5u);
    EXPECT_FALSE(scene()->touchLocked());
    // The tenth find is made by touchObject and not findOne: waiting 2 s would outlast the
    // hand-over at 1.5 s, and scene() is still needed for the counts.
    for (int n = 1; n <= 9; ++n) findOne();
    touchObject(offered().front());
    EXPECT_EQ(scene()->foundCount(), 10);
    // Counts every thumbnail offered so far, not those now on the panel; it stays at ten although
    // all have been found.
    EXPECT_EQ(scene()->offeredCount(), 10);
}

TEST_F(HiddenObjectSchool, TheLockHoldsUntilASlowRefillHasLanded) {
    open(kLevels[1]);
    at(1.0);
    // Five at the start and one more after each of three finds make eight offered, so two are
    // still waiting when the fourth find's refill comes due.
    for (int n = 1; n <= 3; ++n) findOne();
    const double t = d->time();
    touchObject(offered().front());
    // The draws keep hitting taken numbers: held here by marking the
    // unoffered thumbnails as taken for a while.
    app_testing::waitUntil(*d, t + 1.2);
    const std::vector<int> held = waiting();
    ASSERT_EQ(held.size(), 2u);
    for (int k : held) thumbnail(k)->setOpacity(252);
    // Well past the usual 1.9 s. The lock must still hold because no draw has been able to land,
    // and the touch on an offered object below must leave the count at 4.
    app_testing::waitUntil(*d, t + 2.5);
    EXPECT_TRUE(scene()->touchLocked());
    touchObject(offered().front());
    EXPECT_EQ(scene()->foundCount(), 4);
    // With the two numbers free again a draw can succeed; half a second is enough for it to land
    // and for the lock to end.
    for (int k : held) thumbnail(k)->setOpacity(HiddenObject::kWaiting);
    d->wait(0.5);
    EXPECT_FALSE(scene()->touchLocked());
    EXPECT_EQ(offered().size(), 5u);
    for (int n = 5; n <= 9; ++n) findOne();
    touchObject(offered().front());
    EXPECT_EQ(scene()->foundCount(), 10);
}

TEST_F(HiddenObjectSchool, TheTrailStopsOnceHidden) {
    open(kLevels[0]);
    at(1.0);
    touchObject(offered().front());
    const eng::ParticleEmitter* trail = scene()->trail;
    ASSERT_TRUE(trail);
    EXPECT_TRUE(trail->isActive());
    // There is no running time to expire, so it is the hiding of the trail that has to stop it.
    EXPECT_EQ(trail->getDuration(), -1.f);
    d->wait(1.0);
    // A second after the touch the trail must be both out of sight and inactive; being hidden
    // alone would not prove that it stopped.
    EXPECT_FALSE(trail->isVisible());
    EXPECT_FALSE(trail->isActive());
}

TEST_F(HiddenObjectSchool, WrongObjectsAndFoundOnes) {
    struct Case {
        const char* what;
        bool offeredBelow;  // the touched unoffered object has a lower number
        int wrong;
        int found;
    };
    // Where an unoffered and an offered object lie under one touch, they
    // are tested in number order, and testing stops at the find.
    const Case cases[] = {
        {"two unoffered objects under one touch", false, 1, 0},
        {"unoffered numbered below an offered one", true, 1, 1},
        {"unoffered numbered above an offered one", false, 0, 1},
    };
    for (int i = 0; i < 3; ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.what);
        open(kLevels[1]);
        at(1.0);
        const std::vector<int> ready = offered();
        const std::vector<int> unoffered = waiting();
        int touched = 0;
        if (i == 0) {
            // The second is laid on the first, and the touch goes to the first one's own place, so
            // both lie under it. One touch on two wrong objects must still give a single sound.
            object(unoffered[1])->setPosition(object(unoffered[0])->getPosition());
            touched = unoffered[0];
        } else {
            // Lay an offered and an unoffered object one on the other.
            const int low = c.offeredBelow ? unoffered.front() : ready.front();
            int high = 0;
            // Both lists rise, so the first number above low is taken and later ones are passed
            // over.
            for (int k : c.offeredBelow ? ready : unoffered) {
                if (k > low && !high) high = k;
            }
            ASSERT_NE(high, 0);
            object(low)->setPosition(object(high)->getPosition());
            // The touch must use high, whose table place is where the pair now lies; the table
            // place of low has been vacated.
            touched = high;
        }
        d->clearEvents();
        touchObject(touched);
        // Two looks around the 0.1 s delay: at 0.05 s nothing may have sounded, at 0.15 s the
        // count must be final.
        d->wait(0.05);
        EXPECT_EQ(wrongSounds(*d), 0) << "0.1 s later, not at once";
        d->wait(0.1);
        EXPECT_EQ(wrongSounds(*d), c.wrong);
        EXPECT_EQ(scene()->foundCount(), c.found);
    }

    // A found object's place is inert once the lock is over.
    open(kLevels[0]);
    at(1.0);
    // findOne waits out the lock, so the silence checked below comes from the object being found
    // and not from touches being refused.
    const int k = findOne();
    d->clearEvents();
    touchObject(k);
    // Even put back where it was, at full size, it is inert.
    object(k)->setScale(1.f);
    object(k)->setPosition(level_->at[static_cast<std::size_t>(k - 1)]);
    touchObject(k);
    // Longer than the wrong sound's delay, so silence here means that no sound was pending.
    d->wait(0.3);
    EXPECT_TRUE(d->effectFiles().empty());
    EXPECT_EQ(scene()->foundCount(), 1);
}

TEST_F(HiddenObjectSchool, TheTenthFindHandsOverAfterOneAndAHalfSecondsOrLeadsNowhereYet) {
    for (const bool plugged : {false, true}) {
        for (const LevelCase& c : kLevels) {
            SCOPED_TRACE(std::string(plugged ? "plugged " : "as built ") + std::to_string(c.level));
            level_table::Row& row = level_table::row(c.level);
            const level_table::SceneFactory saved = row.cleaning;
            if (plugged) row.cleaning = &standInCleaning;
            open(c);
            at(1.0);
            std::set<int> spun;
            int firstFound = 0;
            for (int n = 1; n <= 9; ++n) {
                const std::vector<int> before = waiting();
                const int k = findOne();
                if (n == 1) firstFound = k;
                // Whichever number was waiting before the find and is not afterwards is the one
                // just drawn. Five finds bring one in; from the sixth on, nothing is waiting and
                // the loop has nothing to look at.
                for (int w : before) {
                    if (thumbnail(w)->getOpacity() != HiddenObject::kWaiting) {
                        spun.insert(w);
                        EXPECT_FLOAT_EQ(thumbnail(w)->getRotation3D().x, 720.f);
                    }
                }
                // After the first find no object pulses.
                EXPECT_TRUE(runningObjects().empty()) << n;
            }
            EXPECT_NE(firstFound, 0);
            EXPECT_EQ(spun.size(), 5u) << "the sixth to tenth spin in";
            // Ten offered less nine found leaves one.
            ASSERT_EQ(offered().size(), 1u);
            EXPECT_EQ(scene()->offeredCount(), 10);
            d->clearEvents();
            const double t = d->time();
            touchObject(offered().front());
            EXPECT_EQ(scene()->foundCount(), 10);
            app_testing::waitUntil(*d, t + 1.45);
            EXPECT_TRUE(sceneChangesFrom(*d, 0).empty());
            app_testing::waitUntil(*d, t + 1.6);
            const auto changes = sceneChangesFrom(*d, 0);
            // A null name means the row leads to no scene. The game must then stay in this room
            // with an empty panel and the lock released.
            const char* expected = plugged ? "CleaningStandIn" : c.cleaning;
            if (expected) {
                ASSERT_EQ(changes.size(), 1u);
                EXPECT_EQ(changes[0].name, expected);
                EXPECT_EQ(changes[0].fade, 0.f);
                // Two frames of tolerance, since the change falls on a whole frame and not exactly
                // at 1.5 s.
                EXPECT_NEAR(changes[0].t, t + 1.5, 2 * kFrame);
            } else {
                d->wait(5);
                EXPECT_TRUE(sceneChangesFrom(*d, 0).empty());
                EXPECT_EQ(d->sceneName(), "HiddenObject");
                EXPECT_TRUE(offered().empty());
                EXPECT_FALSE(scene()->touchLocked());
            }
            EXPECT_EQ(appreciations(), 1);
            EXPECT_EQ(WhichLevel, c.level) << "nothing written to the level globals";
            EXPECT_EQ(whichLevelSelected, 0);
            // The game is ended before the row is restored, so the running scene does not see the
            // table change.
            d.reset();
            row.cleaning = saved;
        }
    }
}

TEST_F(HiddenObjectSchool, TheLevelButtonOpensTheExitPopupOverTheScene) {
    open(kLevels[0]);
    at(1.0);
    const std::vector<int> ready = offered();
    d->clearEvents();
    d->tap(kLevelButton.x, kLevelButton.y);
    EXPECT_EQ(d->effectFiles(), std::vector<std::string>{"button_touch.mp3"});
    EXPECT_EQ(open_check, 1);
    EXPECT_TRUE(eng::Director::instance().isPaused());
    // Counted by type among the scene's own children, since the popup is laid over the room and
    // does not replace it.
    int popups = 0;
    for (const eng::Node* n : scene()->getChildren()) {
        if (dynamic_cast<const Exit_PopUp_Ad_View*>(n)) {
            ++popups;
            EXPECT_EQ(n->getLocalZOrder(), 100);
        }
    }
    EXPECT_EQ(popups, 1);
    // The popup's full-screen background takes every touch: touched again
    // under it, the button neither sounds nor opens a second popup.
    d->tap(kLevelButton.x, kLevelButton.y);
    EXPECT_EQ(d->effectFiles(), std::vector<std::string>{"button_touch.mp3"});
    popups = 0;
    for (const eng::Node* n : scene()->getChildren()) {
        if (dynamic_cast<const Exit_PopUp_Ad_View*>(n)) ++popups;
    }
    EXPECT_EQ(popups, 1);
    // Under the popup the scene takes no find.
    touchObject(ready.front());
    // Time for a find to register if the popup had let the touch through. The same touch counts
    // once the popup is closed, which shows the object was a valid target all along.
    d->wait(1);
    EXPECT_EQ(scene()->foundCount(), 0);

    // No closes it and the scene plays on.
    eng::Node* no = d->findOneByImage("exit_popup_no_button.png");
    ASSERT_TRUE(no);
    app_testing::tapNode(*d, no);
    EXPECT_EQ(open_check, 0);
    EXPECT_FALSE(eng::Director::instance().isPaused());
    touchObject(ready.front());
    EXPECT_EQ(scene()->foundCount(), 1);
    // The button answers during the lock too.
    d->tap(kLevelButton.x, kLevelButton.y);
    // The find just above started the lock, and no time has been given for it to end.
    EXPECT_EQ(open_check, 1);
}

TEST_F(HiddenObjectSchool, TheBackKeyDoesNothing) {
    open(kLevels[1]);
    at(1.0);
    d->clearEvents();
    d->backKey();
    // Longer than the 1.5 s a hand-over takes, so a scene change started with a delay would be
    // recorded too.
    d->wait(2);
    EXPECT_TRUE(sceneChangesFrom(*d, 0).empty());
    EXPECT_TRUE(d->effectFiles().empty());
    EXPECT_EQ(open_check, 0);
    EXPECT_EQ(d->sceneName(), "HiddenObject");
    // The scene still plays.
    findOne();
    EXPECT_EQ(scene()->foundCount(), 1);
}

}  // namespace
}  // namespace room_testing
