// The back-key table: a row per level of the level table (rooms/levels.cpp),
// saying what a child sees when the back key is pressed in each of the
// level's two scenes, its hidden objects and its cleaning scene, while
// playing; under the exit popup it does nothing anywhere. The tool-tray
// rooms (the classroom and the bus) and their hidden-object scene do nothing
// with it at all.
//
// A place that lands adds its row here. A moment of one place's own (a
// popup of its, a tool in hand) is a small test in its suite, with
// RoomTest::backKeyDoes.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

#include "app/globals.h"
#include "app/level_table.h"
#include "tests/rooms/room_support.h"

namespace room_testing {
namespace {

using eng::Vec2;

constexpr Vec2 kLevelButton{53, 965};
// Long enough into a scene for its first things to have come in.
constexpr double kPlaying = 1.5;

struct BackKeyRow {
    // Letters only: the tests are named after it.
    const char* place;
    int level;
    BackKey hiddenObjects;
    BackKey cleaning;
};

void PrintTo(const BackKeyRow& row, std::ostream* os) {
    *os << row.place << " (level " << row.level << ")";
}

constexpr BackKeyRow kRows[] = {
    {"bedroom", 1, BackKey::Leaves, BackKey::DoesNothing},
    {"kitchen", 2, BackKey::Leaves, BackKey::Leaves},
    {"bathroom", 3, BackKey::Leaves, BackKey::Leaves},
    {"livingRoom", 4, BackKey::Leaves, BackKey::Leaves},
    {"backyard", 5, BackKey::Leaves, BackKey::Leaves},
    {"classroom", 6, BackKey::DoesNothing, BackKey::DoesNothing},
    {"bus", 7, BackKey::DoesNothing, BackKey::DoesNothing},
    {"chemistryLab", 8, BackKey::Leaves, BackKey::Leaves},
    {"playground", 9, BackKey::Leaves, BackKey::SilencesAndStays},
    {"library", 10, BackKey::Leaves, BackKey::Leaves},
};

enum class Scene { HiddenObjects, Cleaning };

class BackKeyTable : public RoomTest, public ::testing::WithParamInterface<BackKeyRow> {
  protected:
    // The level's scene from the level table, opened as its level screen
    // chooses it (the tool-tray levels through WhichLevel) and played a
    // little.
    void openPlaying(Scene scene) {
        const level_table::Row& row = level_table::row(GetParam().level);
        const auto factory = scene == Scene::Cleaning ? row.cleaning : row.hiddenObject;
        ASSERT_NE(factory, nullptr);
        open(factory, GetParam().level, row.toolTray ? &WhichLevel : nullptr);
        at(kPlaying);
    }
    // The key pressed while the scene plays does what the row says.
    void whilePlaying(Scene scene) {
        ASSERT_NO_FATAL_FAILURE(openPlaying(scene));
        backKeyDoes(scene == Scene::Cleaning ? GetParam().cleaning : GetParam().hiddenObjects);
    }
    // Under the exit popup, which the level button on every place's panel
    // opens, it does nothing anywhere.
    void underTheExitPopup(Scene scene) {
        ASSERT_NO_FATAL_FAILURE(openPlaying(scene));
        tap(kLevelButton);
        ASSERT_EQ(open_check, 1);
        backKeyDoes(BackKey::DoesNothing);
    }
};

TEST_P(BackKeyTable, InTheHiddenObjectsWhilePlaying) {
    whilePlaying(Scene::HiddenObjects);
}

TEST_P(BackKeyTable, InTheHiddenObjectsUnderTheExitPopup) {
    underTheExitPopup(Scene::HiddenObjects);
}

TEST_P(BackKeyTable, InTheCleaningSceneWhilePlaying) {
    whilePlaying(Scene::Cleaning);
}

TEST_P(BackKeyTable, InTheCleaningSceneUnderTheExitPopup) {
    underTheExitPopup(Scene::Cleaning);
}

INSTANTIATE_TEST_SUITE_P(Places, BackKeyTable, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<BackKeyRow>& row) {
                             return std::string(row.param.place);
                         });

// Every level of the level table that has a scene has its row, and every
// row a level.
TEST(BackKeyRows, EveryLevelOfTheLevelTableHasOneRow) {
    for (int level = 1; level <= level_table::kLastLevel; ++level) {
        const level_table::Row& row = level_table::row(level);
        const long rows = std::count_if(std::begin(kRows), std::end(kRows),
                                        [&](const BackKeyRow& r) { return r.level == level; });
        EXPECT_EQ(rows, row.cleaning || row.hiddenObject ? 1 : 0) << "level " << level;
    }
    for (const BackKeyRow& r : kRows) {
        EXPECT_NE(level_table::row(r.level).cleaning, nullptr) << r.place;
        EXPECT_NE(level_table::row(r.level).hiddenObject, nullptr) << r.place;
    }
}

}  // namespace
}  // namespace room_testing
