// Every built scene under the monkey: thousands of seeded random events
// with the engine's invariants checked after each, and the same seed giving
// the same record twice.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "app/globals.h"
#include "app/level_table.h"
#include "app/scene_of.h"
#include "engine/input/listeners.h"
#include "engine/motion/basic_actions.h"
#include "engine/motion/composites.h"
#include "engine/runtime/director.h"
#include "tests/app/app_support.h"
#include "tests/monkey/monkey.h"
#include "tests/monkey/scene_table.h"

namespace scene_table {
// Test names carry the row; the value itself prints as its name.
void PrintTo(const SceneRow& row, std::ostream* out) {
    *out << row.name;
}
}  // namespace scene_table

namespace {

using scene_table::SceneRow;

// gtest appends this to the test's name, as in
// Scenes/Monkey.PlaysTheSceneWithEveryInvariantKept/MainScreen, so it is also what a test filter
// matches. The name has to be unique and a legal gtest suffix.
std::string rowName(const ::testing::TestParamInfo<SceneRow>& info) {
    return info.param.name;
}

class Monkey : public ::testing::TestWithParam<SceneRow> {};

TEST_P(Monkey, PlaysTheSceneWithEveryInvariantKept) {
    const monkey::Options options = monkey::fromEnvironment({});
    const monkey::Result r = monkey::play(GetParam(), options);
    // Printed ahead of the assertions, because the ASSERT below returns at once and a failing row
    // would otherwise leave no summary.
    std::printf("[ monkey   ] %s\n", monkey::summary(GetParam(), r).c_str());
    ASSERT_TRUE(r.failure.empty()) << r.failure;
    // An empty failure alone does not show that the run reached its end; the count does.
    EXPECT_EQ(r.events, options.events);
    // The row's scene gets a fair share of the events, wherever it leads; a
    // level screen, every button of which leads away, gets the least.
    EXPECT_GE(r.eventsInRowScene, r.events / 5);
}

class MonkeyRecord : public ::testing::TestWithParam<SceneRow> {};

TEST_P(MonkeyRecord, TheSameSeedGivesTheSameRecordTwice) {
    monkey::Options options = monkey::fromEnvironment({});
    // Each row is played twice here with its record held in memory, so the length is capped: 5000
    // events become 600, while a setting of 200 stays 200.
    options.events = std::min(options.events, 600);
    options.keepRecord = true;
    const monkey::Result first = monkey::play(GetParam(), options);
    const monkey::Result second = monkey::play(GetParam(), options);
    ASSERT_TRUE(first.failure.empty()) << first.failure;
    ASSERT_TRUE(second.failure.empty()) << second.failure;
    ASSERT_FALSE(first.record.empty());
    // The form with both ends stops at the shorter record, so records of different lengths are
    // compared without reading past either.
    const auto [a, b] = std::mismatch(first.record.begin(), first.record.end(),
                                      second.record.begin(), second.record.end());
    // Both iterators must be at their ends. If the second record were the first's opening 598
    // entries, b would be at its end and a at entry 598, which fails. The message tests for the
    // end before it dereferences either one.
    ASSERT_TRUE(a == first.record.end() && b == second.record.end())
        << "the records part at entry " << (a - first.record.begin()) << ":\n  "
        << (a == first.record.end() ? "(end)" : *a) << "\n  "
        << (b == second.record.end() ? "(end)" : *b);
}

// The begin and the end come from separate calls, which works because both spans view the one
// static table in scene_table.cpp. A function returning a fresh container each time could not be
// used this way.
INSTANTIATE_TEST_SUITE_P(Scenes, Monkey,
                         ::testing::ValuesIn(scene_table::builtScenes().begin(),
                                             scene_table::builtScenes().end()),
                         rowName);
INSTANTIATE_TEST_SUITE_P(Scenes, MonkeyRecord,
                         ::testing::ValuesIn(scene_table::builtScenes().begin(),
                                             scene_table::builtScenes().end()),
                         rowName);

// The rows come from the level table: each level's two scenes, after the
// screens. Every place of it has its side row, every side row a place, and
// no two rows share a name.
TEST(SceneTable, EveryLevelOfTheLevelTableGivesItsRows) {
    const auto rows = scene_table::builtScenes();
    for (int level = 1; level <= level_table::kLastLevel; ++level) {
        const level_table::Row& row = level_table::row(level);
        for (const auto scene : {row.hiddenObject, row.cleaning}) {
            if (!scene) continue;
            // Level and factory are matched together, so a factory that serves several levels
            // still counts once for each of them.
            EXPECT_EQ(std::count_if(rows.begin(), rows.end(),
                                    [&](const SceneRow& r) {
                                        return r.level == level && r.factory == scene;
                                    }),
                      1)
                << "level " << level;
        }
        const long places =
            std::count_if(scene_table::places().begin(), scene_table::places().end(),
                          [&](const scene_table::PlaceRow& p) { return p.level == level; });
        EXPECT_EQ(places, row.cleaning ? 1 : 0) << "level " << level;
    }
    // The loop above starts from the levels, so it would not see a side row numbered past the last
    // one. This one starts from the side rows.
    for (const scene_table::PlaceRow& p : scene_table::places()) {
        EXPECT_NE(level_table::row(p.level).cleaning, nullptr) << p.cleaning;
    }
    // Holds strings, not the rows' char pointers, so that two equal names at different addresses
    // still collide.
    std::set<std::string> names;
    for (const SceneRow& r : rows) EXPECT_TRUE(names.insert(r.name).second) << r.name << " twice";
}

// Rooms that break one rule on the first touch that goes down, to show that
// the monkey notices and says where.
class RiggedRoom : public eng::Layer {
  public:
    bool init() override {
        if (!Layer::init()) return false;
        // The failure text spells out the path to the node, so this name is part of what
        // NoticeANaNPosition expects. The child below stays unnamed and shows there as plain
        // "Node".
        setName("RiggedRoom");
        spot_ = eng::Node::create();
        addChild(spot_);
        auto* listener = eng::TouchOneByOneListener::create();
        listener->onTouchBegan = [this](eng::Touch*, eng::Event*) {
            breakRule();
            return true;
        };
        eng::Director::instance().getEventDispatcher().addEventListenerWithSceneGraphPriority(
            listener, this);
        return true;
    }

  protected:
    // Runs on every touch that goes down, not just the first, so an override must bear being
    // called again.
    virtual void breakRule() = 0;
    eng::Node* spot_ = nullptr;
};

class NaNRoom : public RiggedRoom {
  public:
    static NaNRoom* create() { return eng::makeNode<NaNRoom>(); }
    // Only y is spoiled and x stays a number, so the check has to look at each coordinate.
    void breakRule() override { spot_->setPositionY(std::numeric_limits<float>::quiet_NaN()); }
};

class PausingRoom : public RiggedRoom {
  public:
    static PausingRoom* create() { return eng::makeNode<PausingRoom>(); }
    void breakRule() override { eng::Director::instance().pause(); }
};

class CountingRoom : public RiggedRoom {
  public:
    static CountingRoom* create() { return eng::makeNode<CountingRoom>(); }
    // The variable is a global that outlives the room, so the test using this room puts it back to
    // 0.
    void breakRule() override { open_check = 2; }
};

// Keeps a node out of its tree with an action on it from the start.
class KeepingRoom : public RiggedRoom {
  public:
    static KeepingRoom* create() { return eng::makeNode<KeepingRoom>(); }
    bool init() override {
        if (!RiggedRoom::init()) return false;
        kept = eng::Node::create();
        // The node is never added to a parent, so this reference is what keeps it alive; the
        // destructor gives it back.
        kept->retain();
        // Repeats without end, so the action is still running whenever the monkey looks, however
        // late in the run.
        kept->runAction(eng::RepeatForever::create(eng::MoveBy::create(1, {10, 0})));
        return true;
    }
    ~KeepingRoom() override { kept->release(); }
    // Nothing to do on a touch: the parentless node with its action is there from init on.
    void breakRule() override {}
    eng::Node* kept = nullptr;
};

// The room's ParkedNodes function. The cast gives null for a layer of another type, and the list
// is then empty, as the type asks.
std::vector<const eng::Node*> keptNode(const eng::Scene* running) {
    if (auto* room = dynamic_cast<KeepingRoom*>(app_testing::layerOf(running))) {
        return {room->kept};
    }
    return {};
}

class AbortingRoom : public RiggedRoom {
  public:
    static AbortingRoom* create() { return eng::makeNode<AbortingRoom>(); }
    // Ends the process on the spot, so no Result comes back and the report must be written while
    // dying. Used only inside EXPECT_DEATH, which runs it in a child process.
    void breakRule() override { std::abort(); }
};

// Set here and not passed through fromEnvironment. expectCaught and the death test spell out seed
// 5 and 400 events, so the numbers change together.
monkey::Options shortRun() {
    monkey::Options o;
    o.seed = 5;
    o.events = 400;
    return o;
}

void expectCaught(const SceneRow& row, const std::string& problem) {
    const monkey::Result r = monkey::play(row, shortRun());
    EXPECT_NE(r.failure.find(problem), std::string::npos) << r.failure;
    // A search from the back limited to position 0 can match only at the start, so this asks that
    // the failure begin with, say, "row NaNRoom, seed 5, event ".
    EXPECT_EQ(r.failure.rfind(std::string("row ") + row.name + ", seed 5, event ", 0), 0u)
        << r.failure;
    // The event count after the equals sign is left open, since it depends on when the rule broke.
    EXPECT_NE(r.failure.find("replay: VELMORA_MONKEY_SEED=5 VELMORA_MONKEY_EVENTS="),
              std::string::npos)
        << r.failure;
    // Fewer than the 400 asked for: the run stopped at the broken rule and did not play on.
    EXPECT_LT(r.events, 400);
}

TEST(MonkeyChecks, NoticeANaNPosition) {
    expectCaught({"NaNRoom", 0, &sceneOf<NaNRoom>},
                 "NaN position on Scene > Layer RiggedRoom > Node");
}

TEST(MonkeyChecks, NoticeAPauseWithNoPopupOpen) {
    expectCaught({"PausingRoom", 0, &sceneOf<PausingRoom>},
                 "the engine is paused while open_check is 0");
}

TEST(MonkeyChecks, NoticeAnOpenCheckOutOfRange) {
    expectCaught({"CountingRoom", 0, &sceneOf<CountingRoom>}, "open_check is 2");
    open_check = 0;
}

TEST(MonkeyChecks, NoticeActionsOnANodeNoSceneHoldsUnlessTheSceneParksIt) {
    expectCaught({"KeepingRoom", 0, &sceneOf<KeepingRoom>},
                 "actions run on a node no scene holds: Node");
    // The same room again, differing only in the fourth field. Naming the node as parked turns the
    // failure into a full run of 400 events.
    const monkey::Result r =
        monkey::play({"KeepingRoom", 0, &sceneOf<KeepingRoom>, &keptNode}, shortRun());
    EXPECT_TRUE(r.failure.empty()) << r.failure;
    EXPECT_EQ(r.events, 400);
}

TEST(MonkeyChecksDeathTest, ADyingGameLeavesTheRowTheSeedAndTheEvent) {
    // In this style the child process starts the test program afresh and runs just this test,
    // instead of carrying on from a fork of the current state.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The pattern is looked for anywhere in the child's error output. The event number and the
    // list of last events are left open, and the group with the newline spans that list's lines.
    EXPECT_DEATH(monkey::play({"AbortingRoom", 0, &sceneOf<AbortingRoom>}, shortRun()),
                 "monkey: row AbortingRoom, seed 5, died in event [0-9]+; the last events:"
                 "(.|\n)*replay: VELMORA_MONKEY_SEED=5");
}

}  // namespace
