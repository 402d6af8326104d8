// The hidden-object scene of the panel levels, played as a child plays it:
// what each level lays out, the thumbnails growing into the object panel,
// finds (their pulse, fade, burst and the thumbnail that replaces theirs),
// the level's end and its hand-over, and the back key.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/globals.h"
#include "app/kit/Hint.h"
#include "app/kit/setting_penal.h"
#include "engine/scene/particle_emitter.h"
#include "engine/scene/sprite.h"
#include "rooms/hidden/HiddenObjectViewPlay.h"
#include "tests/app/app_support.h"
#include "tests/rooms/room_support.h"

namespace room_testing {
namespace {

using eng::Vec2;

struct LevelCase {
    int level;
    const char* background;
    const char* thumbnailPrefix;
    const char* objectPrefix;
    std::array<Vec2, 10> at;
    // The scene the panel hands over to, or null where the level stays.
    const char* cleaning;
};

// clang-format off
const LevelCase kLevels[] = {
    {1, "bedroom_bg.png", "BedRoom_HiddenObj_Thumb_", "BedRoom_HiddenObj_",
     {{{37, 715}, {526, 224}, {260, 468}, {40, 472}, {95, 302},
       {179, 558}, {516, 598}, {717, 851}, {41, 639}, {688, 321}}},
     "BedRoomCleaningViewPlay"},
    {2, "kitchen_view_bg.png", "Kitchen_HiddenObj_Thumb_", "Kitchen_HiddenObj_",
     {{{545, 383}, {722, 739}, {728, 602}, {298, 414}, {490, 634},
       {131, 632}, {106, 421}, {628, 478}, {246, 642}, {726, 346}}},
     "KitchenCleaningViewPlay"},
    {3, "bathroom_bg.png", "BathRoom_HiddenObj_Thumb_", "BathRoom_HiddenObj_",
     {{{295, 715}, {327, 646}, {648, 782}, {497, 808}, {644, 704},
       {55, 556}, {86, 355}, {698, 252}, {234, 278}, {246, 649}}},
     "BathRoomCleaningViewPlay"},
    {4, "living_room_bg.png", "LivingRoom_HiddenObj_Thumb_", "LivingRoom_HiddenObj_",
     {{{213, 429}, {604, 228}, {115, 560}, {42, 563}, {375, 316},
       {519, 428}, {377, 457}, {45, 368}, {113, 258}, {392, 625}}},
     "LivingRoomCleaningViewPlay"},
    {5, "backyard_bg.png", "Backyard_HiddenObj_Thumb_", "Backyard_HiddenObj_",
     {{{217, 264}, {703, 180}, {667, 415}, {300, 735}, {668, 632},
       {61, 309}, {105, 620}, {634, 746}, {383, 672}, {95, 190}}},
     "BackyardCleaningViewPlay"},
    {8, "ChemistryLab_bg.png", "ChemLab_HiddenObj_Thumb_", "ChemLab_HiddenObj_",
     {{{497, 943}, {43, 579}, {330, 427}, {699, 430}, {375, 558},
       {527, 476}, {662, 194}, {198, 543}, {45, 354}, {156, 227}}},
     "ChemistryLabViewPlay"},
    {9, "PlayGroun_hidden_object_bg.png", "PlayGround_HiddenObj_Thumb_", "PlayGround_hidden_object_",
     {{{77, 507}, {264, 562}, {644, 396}, {217, 274}, {308, 449},
       {145, 694}, {336, 718}, {504, 283}, {507, 583}, {54, 269}}},
     "PlaygroundCleaningViewPlay"},
    {10, "library_bg.png", "Library_HiddenObj_Thumb_", "Library_hidden_object_",
     {{{509, 730}, {716, 385}, {79, 268}, {621, 279}, {304, 300},
       {290, 680}, {632, 915}, {296, 395}, {450, 378}, {75, 923}}},
     "LibraryCleaningViewPlay"},
};
// clang-format on
const LevelCase& kBedroom = kLevels[0];

// Where the object panel's five slots stand; the fourth is the rightmost.
constexpr Vec2 kSlot[5] = {{144, 56}, {264, 56}, {384, 56}, {624, 56}, {504, 56}};
constexpr Vec2 kPanelAt{384, 60};
constexpr Vec2 kLevelButton{53, 965};
// Seconds from set-up by which the first five thumbnails have grown in.
constexpr double kGrown = 1.1;
// The longest a thumbnail takes to grow into a freed slot, and a frame.
constexpr double kRegrow = 1.05;
constexpr double kFrame = 1.0 / 60;

std::string picture(const char* prefix, int i) {
    return prefix + std::to_string(i) + ".png";
}

class HiddenObjectScene : public RoomTest {
  protected:
    void open(const LevelCase& c) {
        level_ = &c;
        RoomTest::open(&HiddenObjectViewPlay::createScene, c.level);
    }

    eng::Node* object(int i) const { return d->findOneByImage(picture(level_->objectPrefix, i)); }
    eng::Node* thumbnail(int i) const {
        return d->findOneByImage(picture(level_->thumbnailPrefix, i));
    }
    HiddenObjectViewPlay* room() const { return runningRoom<HiddenObjectViewPlay>(*d); }

    // A tap where the child sees object i: its position, or, where the
    // panel's level button lies over that, the object's part below it.
    void touchObject(int i) {
        Vec2 p = level_->at[static_cast<std::size_t>(i - 1)];
        const eng::Rect2 button = d->findOneByImage("UI_level.png")->getBoundingBox();
        if (button.containsPoint(p)) p.y = button.minY() - 10;
        d->tap(p.x, p.y);
    }
    // Each find plays one appreciation, with its burst's chime.
    int finds() const { return playsStartingWith(*d, "appreciation_"); }
    bool fading(int i) const { return object(i)->getOpacity() < 255; }

    // All ten in an order the panel allows: the first five, then the five
    // that have grown into their slots meanwhile.
    void findAll() {
        at(kGrown);
        for (int i = 1; i <= 5; ++i) touchObject(i);
        d->wait(kRegrow);
        for (int i = 6; i <= 10; ++i) touchObject(i);
    }

    const LevelCase* level_ = &kBedroom;
};

TEST_F(HiddenObjectScene, EachLevelLaysOutItsRoomPanelAndObjects) {
    for (const LevelCase& c : kLevels) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        const BuiltRoom built =
            buildRoom(whichLevelSelected, c.level, &HiddenObjectViewPlay::createScene);
        const auto& game = built.driver;
        const eng::Node* layer = built.layer;
        ASSERT_TRUE(layer);
        EXPECT_EQ(layer->getName(), "HiddenObjectViewPlay");
        // The kit: the panel and, added after it, the celebration layer on
        // top, the pointers below them, everything else under all three.
        std::vector<std::pair<std::string, int>> kit;
        const setting_penal* panel = nullptr;
        for (const eng::Node* n : layer->getChildren()) {
            if (n->getLocalZOrder() != 0) kit.emplace_back(n->getName(), n->getLocalZOrder());
            if (!panel) panel = dynamic_cast<const setting_penal*>(n);
        }
        EXPECT_EQ(kit, (std::vector<std::pair<std::string, int>>{
                           {"Hint", 90}, {"setting_penal", 100}, {"Particle", 100}}));
        ASSERT_TRUE(panel);
        const eng::Node* next = panel->UI_next_top;
        EXPECT_EQ(next->getPosition(), Vec2(10000, 10000));
        EXPECT_EQ(next->isVisible(), c.level != 9);

        std::vector<app_testing::LayoutRow> rows = {{c.background, {384, 512}}};
        if (c.level == 5) {
            rows.push_back({"BackYard_Bench_2.png", {383, 753}});
            rows.push_back({"Backyard_Fountaion_1.png", {384, 473}});
            rows.push_back({"fountain_water1.png", {384, 473}});
        }
        rows.push_back({"hidden_object_panel.png", kPanelAt});
        for (int i = 1; i <= 10; ++i) {
            // Only the first five have a slot; the rest wait unplaced.
            const Vec2 slot = i <= 5 ? kSlot[i - 1] : Vec2{};
            rows.push_back({picture(c.thumbnailPrefix, i), slot, 0.f});
            rows.push_back({picture(c.objectPrefix, i), c.at[static_cast<std::size_t>(i - 1)]});
        }
        app_testing::expectLayout(layer, rows);
        for (int i = 1; i <= 10; ++i) {
            for (const eng::Node* n : game->findByImage(picture(c.thumbnailPrefix, i))) {
                EXPECT_EQ(n->getTag(), i);
            }
        }
        // The banner height is all the scene asks of the host.
        EXPECT_EQ(game->hostMethods(), std::vector<std::string>{"bannerHeight"});
    }
}

TEST_F(HiddenObjectScene, AsksTheHostForNothingButTheBannerHeightEverySecond) {
    open(kBedroom);
    d->clearEvents();
    at(3.5);
    EXPECT_EQ(d->hostMethods(), std::vector<std::string>(3, "bannerHeight"));
}

TEST_F(HiddenObjectScene, ALevelWithoutObjectsGivesAnEmptySceneAndAsksNothing) {
    for (int level : {0, 6, 7, 11, -1}) {
        SCOPED_TRACE("level " + std::to_string(level));
        auto game = app_testing::launchGame();
        whichLevelSelected = level;
        game->clearEvents();
        const eng::Scene* scene = HiddenObjectViewPlay::createScene();
        ASSERT_TRUE(scene);
        EXPECT_TRUE(scene->getChildren().empty());
        EXPECT_TRUE(game->hostMethods().empty());
    }
}

TEST_F(HiddenObjectScene, ThumbnailsGrowIntoTheFiveSlotsAndEarlierTouchesFindNothing) {
    open(kBedroom);
    at(0.2);
    touchObject(1);
    at(0.45);
    for (int i = 1; i <= 10; ++i) EXPECT_EQ(thumbnail(i)->getScale(), 0.f) << i;
    at(0.75);
    for (int i = 1; i <= 5; ++i) {
        EXPECT_GT(thumbnail(i)->getScale(), 0.f) << i;
        EXPECT_LT(thumbnail(i)->getScale(), 1.f) << i;
    }
    // Still growing: not there to be found yet.
    touchObject(2);
    EXPECT_EQ(finds(), 0);
    for (int i = 1; i <= 10; ++i) EXPECT_FALSE(fading(i)) << i;

    at(kGrown);
    for (int i = 1; i <= 5; ++i) {
        EXPECT_EQ(thumbnail(i)->getScale(), 1.f) << i;
        EXPECT_EQ(thumbnail(i)->getPosition(), kSlot[i - 1]) << i;
    }
    for (int i = 6; i <= 10; ++i) EXPECT_EQ(thumbnail(i)->getScale(), 0.f) << i;
    // An object whose thumbnail is not on the panel is not found either.
    touchObject(6);
    EXPECT_EQ(finds(), 0);
    touchObject(2);
    EXPECT_EQ(finds(), 1);
    EXPECT_TRUE(fading(2));
}

TEST_F(HiddenObjectScene, AFoundObjectPulsesThriceAndFadesWhileTheNextThumbnailTakesItsSlot) {
    open(kBedroom);
    at(kGrown);
    const Vec2 where = kBedroom.at[2];
    d->clearEvents();
    touchObject(3);
    const double t0 = d->time() - 2 * kFrame;  // the tap's down frame

    EXPECT_EQ(playsStartingWith(*d, "CompleteParticle_"), 1);
    EXPECT_EQ(finds(), 1);
    const auto bursts = burstsOf(*d, "successStarsParticles.plist");
    ASSERT_EQ(bursts.size(), 1u);
    EXPECT_EQ(bursts[0]->getPosition(), where);

    struct Sample {
        double t;
        float scale;
        int opacity;
        float oldThumb, newThumb;
    };
    std::vector<Sample> samples;
    while (d->time() < t0 + 1.7) {
        d->frames(1);
        samples.push_back({d->time() - t0, object(3)->getScale(), object(3)->getOpacity(),
                           thumbnail(3)->getScale(), thumbnail(6)->getScale()});
    }
    int peaks = 0;
    for (std::size_t k = 1; k + 1 < samples.size(); ++k) {
        if (samples[k].scale > samples[k - 1].scale && samples[k].scale >= samples[k + 1].scale) {
            ++peaks;
            EXPECT_NEAR(samples[k].scale, 1.2f, 0.02f) << samples[k].t;
        }
        EXPECT_LE(samples[k + 1].opacity, samples[k].opacity) << samples[k].t;
    }
    EXPECT_EQ(peaks, 3);
    for (const Sample& s : samples) {
        if (s.t >= 0.55) {
            EXPECT_EQ(s.oldThumb, 0.f) << s.t;
        }
        if (s.t <= 0.5) {
            EXPECT_EQ(s.newThumb, 0.f) << s.t;
        }
        if (s.t >= kRegrow) {
            EXPECT_EQ(s.newThumb, 1.f) << s.t;
        }
    }
    // Gone from sight, though it stays in the room.
    EXPECT_EQ(object(3)->getOpacity(), 0);
    EXPECT_EQ(object(3)->getScale(), 0.f);
    EXPECT_EQ(object(3)->getParent(), room());
    EXPECT_EQ(thumbnail(6)->getPosition(), kSlot[2]);
    for (int i = 7; i <= 10; ++i) EXPECT_EQ(thumbnail(i)->getScale(), 0.f) << i;

    // Found once only.
    d->tap(where.x, where.y);
    EXPECT_EQ(finds(), 1);
}

TEST_F(HiddenObjectScene, FindsInQuickSuccessionEachGetTheirOwnThumbnail) {
    open(kBedroom);
    at(kGrown);
    touchObject(1);
    d->wait(0.2);
    touchObject(2);
    d->wait(kRegrow);
    EXPECT_EQ(finds(), 2);
    EXPECT_EQ(thumbnail(6)->getPosition(), kSlot[0]);
    EXPECT_EQ(thumbnail(6)->getScale(), 1.f);
    EXPECT_EQ(thumbnail(7)->getPosition(), kSlot[1]);
    EXPECT_EQ(thumbnail(7)->getScale(), 1.f);
    for (int i : {1, 2, 8, 9, 10}) EXPECT_EQ(thumbnail(i)->getScale(), 0.f) << i;
    touchObject(6);
    touchObject(7);
    EXPECT_EQ(finds(), 4);
}

TEST_F(HiddenObjectScene, WhereObjectsOverlapATouchFindsTheLowestNumberedFindableOne) {
    struct Case {
        int moved;  // laid over object 2
        // Whether a second touch on the same spot finds the moved one.
        bool secondFinds;
    };
    // Object 3 is on the panel; object 7 is not until later.
    for (const Case c : {Case{3, true}, Case{7, false}}) {
        SCOPED_TRACE("object " + std::to_string(c.moved));
        open(kBedroom);
        const Vec2 spot = kBedroom.at[1];
        object(c.moved)->setPosition(spot);
        at(kGrown);
        d->tap(spot.x, spot.y);
        EXPECT_TRUE(fading(2));
        EXPECT_FALSE(fading(c.moved));
        d->wait(0.1);
        d->tap(spot.x, spot.y);
        EXPECT_EQ(fading(c.moved), c.secondFinds);
        EXPECT_EQ(finds(), c.secondFinds ? 2 : 1);
    }
}

TEST_F(HiddenObjectScene, EveryLevelPlaysThroughToItsCelebrationAndHandOver) {
    for (const LevelCase& c : kLevels) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        open(c);
        const Hint* hint = room()->hintLayer();
        findAll();
        const double tenth = d->time() - 2 * kFrame;
        const std::size_t mark = d->events().size();
        EXPECT_EQ(finds(), 10);
        // Ten star bursts and the level's own, each with its chime.
        EXPECT_EQ(playsStartingWith(*d, "CompleteParticle_"), 11);
        EXPECT_EQ(burstsOf(*d, "successSparkle_fullScreen.plist").size(), 1u);

        d->wait(1.6);
        for (int i = 1; i <= 10; ++i) {
            EXPECT_EQ(object(i)->getOpacity(), 0) << i;
            // Finds six to ten left their slots empty: the panel is bare.
            EXPECT_EQ(thumbnail(i)->getScale(), 0.f) << i;
        }
        // No pointer ever shows, and the next button stays away.
        for (const eng::Node* n : nodesBelow(hint)) {
            EXPECT_TRUE(outOfSight(n)) << n->getName();
        }
        EXPECT_TRUE(outOfSight(room()->panel()->UI_next_top));

        app_testing::waitUntil(*d, tenth + 2 - kFrame);
        EXPECT_TRUE(sceneChangesFrom(*d, mark).empty());
        d->wait(2);
        const auto changes = sceneChangesFrom(*d, mark);
        if (c.cleaning) {
            ASSERT_EQ(changes.size(), 1u);
            EXPECT_EQ(changes[0].name, c.cleaning);
            EXPECT_EQ(changes[0].fade, 0.5f);
            EXPECT_NEAR(changes[0].t, tenth + 2, 2 * kFrame);
            EXPECT_EQ(d->sceneName(), c.cleaning);
        } else {
            EXPECT_TRUE(changes.empty());
            EXPECT_EQ(d->sceneName(), "HiddenObjectViewPlay");
        }
        // The scene leaves the level where it was.
        EXPECT_EQ(whichLevelSelected, c.level);
    }
}

TEST_F(HiddenObjectScene, BackKeyLeavesForTheWorldScreenOnceUnlessTheExitPopupIsOpen) {
    struct Case {
        const char* when;
        std::function<void()> before;
        bool leaves;
    };
    const Case cases[] = {
        {"while playing", [this] { at(kGrown); }, true},
        {"with the exit popup open",
         [this] {
             at(kGrown);
             d->tap(kLevelButton.x, kLevelButton.y);
         },
         false},
        // The panel's hand-over is still pending then.
        {"within 2 s of the tenth find",
         [this] {
             findAll();
             d->wait(0.5);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        open(kBedroom);
        c.before();
        const int found = finds();
        const std::size_t mark = d->events().size();
        d->backKey();
        // During the fade, or under the popup, touches and keys do nothing.
        touchObject(4);
        d->backKey();
        d->wait(5);

        EXPECT_EQ(finds(), found);
        const auto changes = sceneChangesFrom(*d, mark);
        if (!c.leaves) {
            EXPECT_TRUE(changes.empty());
            EXPECT_EQ(d->sceneName(), "HiddenObjectViewPlay");
            EXPECT_EQ(open_check, 1);
            continue;
        }
        ASSERT_EQ(changes.size(), 1u);
        EXPECT_EQ(changes[0].name, "SelectionScreen");
        EXPECT_EQ(changes[0].fade, 0.5f);
        EXPECT_EQ(d->sceneName(), "SelectionScreen");
        // Every effect stops with the key, before the change of scene.
        const auto& events = d->events();
        const auto stop = std::find_if(
            events.begin() + static_cast<long>(mark), events.end(), [](const headless::Event& e) {
                return e.type == headless::Event::Type::Effect && e.sound.op == "stopAll";
            });
        ASSERT_NE(stop, events.end());
        const auto change = std::find_if(stop, events.end(), [](const headless::Event& e) {
            return e.type == headless::Event::Type::Scene;
        });
        EXPECT_EQ(stop->frame, events[mark].frame);
        EXPECT_NE(change, events.end());
    }
}

}  // namespace
}  // namespace room_testing
