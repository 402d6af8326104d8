// The runner table: a row per place's script (scripts/house-N.vms and
// scripts/school-N.vms), each played by the velmora command on the stand-in
// assets. What every place's script shares is one test over the rows: the
// scenes it reaches with their fades, the ten finds, the sounds of its
// cleaning scene (exact counts and, for the paced rubbing sounds, at-least
// counts), the next level it stores, its next button, no file missing, and
// for some the same trace when played again.
// The same rows play each place with a picture of its first stage broken.
// What only one place does is a small test of its own below the table.
//
// A place that lands adds its row here (and its rows in the level table,
// the back-key table and the random-input table).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "app/level_table.h"
#include "tests/runner/runner_support.h"

namespace {

using namespace runner_testing;
namespace fs = std::filesystem;

// A scene change as the trace records it.
struct SceneStep {
    const char* name;
    double fade;
};

// Where the cleaning scene's next button is at the level's end.
enum class NextButton {
    // Drawn inside the design window.
    Shown,
    // Not drawn.
    Hidden,
    // Drawn, but parked outside the design window.
    Away,
};

// A state record of a scene and what it holds.
struct StateRecord {
    const char* scene = nullptr;
    std::vector<const char*> holds;
};

struct RoomScriptRow {
    const char* script;
    // The level of the level table the script plays to its end.
    int level;
    // Every scene change from the first on the script's road (the level
    // screen, or the world screen before it), in order and none between;
    // nothing comes after the last.
    std::vector<SceneStep> road;
    // The cleaning scene; the scene before it on the road is its
    // hidden-object scene.
    const char* room;
    // The sound each of the ten finds plays once.
    const char* find = "appreciation_";
    // The tool-tray rooms' set-up plays its first sound just before their
    // scene change is recorded: their sounds are counted from the line
    // before it.
    bool setUpSoundsBeforeItsScene = false;
    // From the room's scene change to the next scene change, or to the end.
    std::vector<StageSound> sounds;
    std::vector<StageSound> atLeast;
    // The room's state record at its end: found by what it stores (the
    // level the next button leads to), then what else it shows.
    std::vector<const char*> stored;
    std::vector<const char*> shows;
    const char* nextImage = "UI_next.png";
    NextButton next = NextButton::Shown;
    // A global the room must never write (the last levels store no next
    // one); null for none.
    const char* neverStored = nullptr;
    // The next level's scene as the script leaves it, after the road's last
    // scene change; no scene for none.
    StateRecord after;
    // Played a second time with the same seed, the same trace.
    bool playedTwice = false;
    // The place played with a picture its first stage hands the child
    // broken: cut in half (the header still tells its size), or scrambled
    // from its first byte (nothing tells its size but the catalogue); and
    // what the trace shows only once the room is done.
    struct {
        const char* picture;
        bool scrambled;
        const char* done;
    } broken;
};

void PrintTo(const RoomScriptRow& row, std::ostream* os) {
    *os << row.script;
}

// The rows, in the order of the levels.
const std::vector<RoomScriptRow>& roomScripts() {
    static const std::vector<RoomScriptRow> rows = {
        {
            // Trash, toys, balls (popup in and out), sewing, mirror and lamp,
            // mop, dust, the cheer; then the next button's road through the
            // between-levels screen to the next level's hidden objects.
            .script = "house-1.vms",
            .level = 1,
            .road = {{"LevelScreenHC", 0},
                     {"HiddenObjectViewPlay", 0},
                     {"BedRoomCleaningViewPlay", 0.5},
                     {"Loading_AD", 0},
                     {"HiddenObjectViewPlay", 1}},
            .room = "BedRoomCleaningViewPlay",
            .sounds = {{"trash_in_place.mp3", 10},
                       {"put_items.mp3", 8},
                       {"pop_up_open.mp3", 1},
                       {"pop_13.mp3", 30},
                       {"pop_up_close.mp3", 1},
                       {"NeedleSew.mp3", 4},
                       {"CreamApply.mp3", 2},
                       {"cheer_Pindrel_Sorvak_1.mp3", 1}},
            .atLeast = {{"mopClean.mp3", 1}, {"DustToolClean.mp3", 1}},
            .stored = {R"("whichLevelSelected":2)"},
            .after = {"HiddenObjectViewPlay", {R"("whichLevelSelected":2)"}},
            .playedTwice = true,
            .broken = {"BedRoom_DustBin_Obj_1.png", false, R"("whichLevelSelected":2)"},
        },
        {
            // The fire's crackle, trash, the two popups in and out, the tap
            // turned on and off for each dish, the vinegar and the wet
            // cloth, the soda's two shakes, the plates, the cheer; no drop
            // sound.
            .script = "house-2.vms",
            .level = 2,
            .road = {{"LevelScreenHC", 0},
                     {"HiddenObjectViewPlay", 0},
                     {"KitchenCleaningViewPlay", 0.5}},
            .room = "KitchenCleaningViewPlay",
            .sounds = {{"fire place.mp3", 1},
                       {"trash_in_place.mp3", 10},
                       {"pop_up_open.mp3", 2},
                       {"tapButton.mp3", 6},
                       {"pop_up_close.mp3", 2},
                       {"LiquidDrop.mp3", 2},
                       {"Salt shaker.mp3", 2},
                       {"PlatesDrop.mp3", 8},
                       {"cheer_Pindrel_Sorvak_1.mp3", 1},
                       {"tool_back_to_place.mp3", 0}},
            .atLeast = {{"fireextinguishertwice.mp3", 1},
                        {"DustToolClean.mp3", 1},
                        {"Cleaning Sponge.mp3", 1},
                        {"Tap_water.mp3", 1}},
            .stored = {R"("whichLevelSelected":3)"},
            .broken = {"Fire-extinguisher1.png", true, R"("whichLevelSelected":3)"},
        },
        {
            // Ants, basin and bulb popups in and out, the glass, the shelf,
            // the basin crack and the floor cracks, the cheer.
            .script = "house-3.vms",
            .level = 3,
            .road = {{"LevelScreenHC", 0},
                     {"HiddenObjectViewPlay", 0},
                     {"BathRoomCleaningViewPlay", 0.5}},
            .room = "BathRoomCleaningViewPlay",
            .sounds = {{"1_spray.mp3", 3},
                       {"SqueeseSound.mp3", 3},
                       {"pop_up_open.mp3", 2},
                       {"pop_up_close.mp3", 2},
                       {"1.glass.mp3", 5},
                       {"put_items.mp3", 4},
                       {"CreamApply.mp3", 3},
                       {"cheer_Pindrel_Sorvak_1.mp3", 1}},
            .atLeast = {{"mopClean.mp3", 1}, {"Cleaning Sponge.mp3", 3}},
            .stored = {R"("whichLevelSelected":4)"},
            .broken = {"BathRoom_ant_spray.png", false, R"("whichLevelSelected":4)"},
        },
        {
            // Litter, things, both popups in and out, screws out and in,
            // wires out and in, the ants, the soil, the cheer.
            .script = "house-4.vms",
            .level = 4,
            .road = {{"LevelScreenHC", 0},
                     {"HiddenObjectViewPlay", 0},
                     {"LivingRoomCleaningViewPlay", 0.5}},
            .room = "LivingRoomCleaningViewPlay",
            .sounds = {{"trash_in_place.mp3", 10},
                       {"put_items.mp3", 3},
                       {"pop_up_open.mp3", 2},
                       {"pop_up_close.mp3", 2},
                       {"single_screw_effect.mp3", 8},
                       {"Electric zap 2.mp3", 4},
                       {"1_spray.mp3", 2},
                       {"SqueeseSound.mp3", 2},
                       {"SandDrop.mp3", 1},
                       {"cheer_Pindrel_Sorvak_1.mp3", 1}},
            .atLeast = {{"mopClean.mp3", 1}, {"air_vaccum.mp3", 1}, {"DustToolClean.mp3", 1}},
            .stored = {R"("whichLevelSelected":5)"},
            .broken = {"LivingRoom_DustBinObj_1.png", true, R"("whichLevelSelected":5)"},
        },
        {
            // All nineteen stages: leaves (raked, poured), the bin, three
            // popups in and out, planks, screws, cement, sand and water on
            // the wheel and in the pot, the wheel, the seed, the cheer; the
            // last level, so no next level and the next button parked away.
            .script = "house-5.vms",
            .level = 5,
            .road = {{"LevelScreenHC", 0},
                     {"HiddenObjectViewPlay", 0},
                     {"BackyardCleaningViewPlay", 0.5}},
            .room = "BackyardCleaningViewPlay",
            .sounds = {{"LeafRusstle.mp3", 2},
                       {"trash_in_place.mp3", 1},
                       {"pop_up_open.mp3", 3},
                       {"Planksound.mp3", 2},
                       {"single_screw_effect.mp3", 4},
                       {"pop_up_close.mp3", 3},
                       {"cementApply.mp3", 4},
                       {"SandDrop.mp3", 2},
                       {"Tap_water.mp3", 2},
                       {"WheelSound.mp3", 1},
                       {"put_items.mp3", 1},
                       {"cheer_Pindrel_Sorvak_1.mp3", 1}},
            .atLeast = {{"DustToolClean.mp3", 1}},
            .stored = {R"("whichLevelSelected":5)"},
            .shows = {R"("image":"UI_next.png","x":10000,"y":10000)"},
            .next = NextButton::Away,
            .neverStored = R"("whichLevelSelected":6)",
            .playedTwice = true,
            .broken = {"garbage_colleter.png", false, R"("file":"cheer_Pindrel_Sorvak_1.mp3")"},
        },
        {
            // The classroom: its hidden objects and its room without a fade.
            // Ten tools come (the towel twice), nine go (the chair leg never
            // does); two popups open and close; ten pieces drop; the loops of
            // the towel (twice), the sponge, the duster, the dust cleaner,
            // the vacuum and the paint; sixteen bursts (two bags, the leg,
            // two stitches, seven globe pieces, three dusty spots, the
            // crack); the celebration. Then the next button's road to the
            // bus's hidden objects with 7 in both level globals.
            .script = "school-6.vms",
            .level = 6,
            .road = {{"LevelScreenSC", 0},
                     {"HiddenObject", 0},
                     {"SchoolCleaning", 0},
                     {"Loading_AD", 0},
                     {"HiddenObject", 1}},
            .room = "SchoolCleaning",
            .find = "CompleteParticle_",
            .setUpSoundsBeforeItsScene = true,
            .sounds = {{"panel_come.mp3", 10},
                       {"exit_sfx.mp3", 9},
                       {"popup_open.mp3", 2},
                       {"popup_close.mp3", 2},
                       {"item_dust.mp3", 10},
                       {"towel_clean.mp3", 2},
                       {"rubbing_soap.mp3", 1},
                       {"towel_use.mp3", 2},
                       {"dryer_new.mp3", 1},
                       {"Dravik_color_paint.mp3", 1},
                       {"ParticleSound2.mp3", 16},
                       {"vac_snd_", 27},
                       {"Claping.mp3", 1},
                       {"cheer.mp3", 1}},
            .stored = {R"("WhichLevel":6)", R"("whichLevelSelected":0)"},
            .nextImage = "next_btn.png",
            .after = {"HiddenObject", {R"("whichLevelSelected":7)", R"("WhichLevel":7)"}},
            .playedTwice = true,
            .broken = {"cleaning_towel.png", true, R"("WhichLevel":7)"},
        },
        {
            // The bus: thirteen tools come (the sponge at the set-up); the
            // rinse, the three cables, the ten pieces of litter; bursts at
            // four cracks, the wiper piece, two screws and four puddles, two
            // tyres, the seat, six cuts and two coats of paint; the two
            // popups and the inside open and close; two colours, the second
            // worn. Then the next button (shown from the start) to the
            // chemistry lab's hidden objects with 8 chosen.
            .script = "school-7.vms",
            .level = 7,
            .road = {{"LevelScreenSC", 0},
                     {"HiddenObject", 0},
                     {"BusCleaning", 0},
                     {"Loading_AD", 0},
                     {"HiddenObjectViewPlay", 1}},
            .room = "BusCleaning",
            .find = "CompleteParticle_",
            .setUpSoundsBeforeItsScene = true,
            .sounds = {{"panel_come.mp3", 10},
                       {"exit_sfx.mp3", 9},
                       {"shower.mp3", 1},
                       {"Change_Sound.mp3", 1},
                       {"cable_repair.mp3", 3},
                       {"item_dust.mp3", 10},
                       {"ParticleSound1.mp3", 11},
                       {"ParticleSound2.mp3", 11},
                       {"popup_open.mp3", 3},
                       {"popup_close.mp3", 3},
                       {"starTouch.mp3", 2},
                       {"woosh.mp3", 2}},
            .atLeast = {{"rubbing_soap.mp3", 1},
                        {"cream.mp3", 1},
                        {"air-pump.mp3", 1},
                        {"Tobren_Screw_Fitting.mp3", 1},
                        {"electric.mp3", 1},
                        {"towel_use.mp3", 1},
                        {"salting.mp3", 1}},
            .stored = {R"("WhichLevel":7)"},
            .shows = {R"("image":"bus4SL7.png")"},
            .nextImage = "next_btn.png",
            .after = {"HiddenObjectViewPlay", {R"("whichLevelSelected":8)"}},
            .broken = {"Spondge.png", false, R"("file":"starTouch.mp3")"},
        },
        {
            // The three popups open, two of them close with a sound; three
            // shakes and the burst; the crackle; the pours of the glass, the
            // four tubes and the pen; the piece and the glue; the three
            // wires; seven tasks end with a burst at the room's centre, two
            // at the glued piece, one at the mixing beaker and one at the
            // pen, each cheering once; the cheer.
            .script = "school-8.vms",
            .level = 8,
            .road = {{"LevelScreenSC", 0},
                     {"HiddenObjectViewPlay", 0},
                     {"ChemistryLabViewPlay", 0.5}},
            .room = "ChemistryLabViewPlay",
            .sounds = {{"pop_up_open.mp3", 3},
                       {"pop_up_close.mp3", 2},
                       {"bowl_mix_new.mp3", 3},
                       {"fireworkblst.mp3", 1},
                       {"fire place.mp3", 1},
                       {"LiquidDrop.mp3", 6},
                       {"1.glass.mp3", 1},
                       {"CreamApply.mp3", 1},
                       {"tool_back_to_place.mp3", 20},
                       {"cheer_Pindrel_Sorvak_1.mp3", 1},
                       {"appreciation_", 11}},
            .atLeast = {{"fireextinguishertwice.mp3", 1},
                        {"Cleaning Sponge.mp3", 1},
                        {"DustToolClean.mp3", 1},
                        {"1_spray.mp3", 1},
                        {"Electric zap 2.mp3", 3}},
            .stored = {R"("whichLevelSelected":9)"},
            .broken = {"Lab_glass.png", true, R"("whichLevelSelected":9)"},
        },
        {
            // Ten trash into the bins, two hisses a pump, six board pieces
            // set (the only drop sounds: a release plays none), one sticker
            // chosen, the cheer, and popups that open by their scale alone.
            .script = "school-9.vms",
            .level = 9,
            .road = {{"LevelScreenSC", 0},
                     {"HiddenObjectViewPlay", 0},
                     {"PlaygroundCleaningViewPlay", 0.5}},
            .room = "PlaygroundCleaningViewPlay",
            .sounds = {{"trash_in_place.mp3", 10},
                       {"air_pump.mp3", 6},
                       {"tool_back_to_place.mp3", 6},
                       {"button_tap_new.mp3", 1},
                       {"cheer_Pindrel_Sorvak_1.mp3", 1},
                       {"pop_up_open.mp3", 0}},
            .atLeast = {{"mop.mp3", 1},
                        {"paint_brush.mp3", 1},
                        {"Cleaning Sponge.mp3", 1},
                        {"Shower.mp3", 1}},
            .stored = {R"("whichLevelSelected":10)"},
            .broken = {"PCView_Tool1.png", true, R"("whichLevelSelected":10)"},
        },
        {
            // From launch: all fifteen stages; litter, books and map pieces
            // put in place, both popups in and out, the cover, the page turn
            // and the closed book, the door opened and swung shut, both
            // hinges, the tools let go short of their targets come home;
            // brushing, mopping and the roll (cover, six edges, roll) are
            // paced. The last level: no cheer, no next level, the next button
            // hidden and moved near, the level's burst.
            .script = "school-10.vms",
            .level = 10,
            .road = {{"SelectionScreen", 0},
                     {"LevelScreenSC", 0},
                     {"HiddenObjectViewPlay", 0},
                     {"LibraryCleaningViewPlay", 0.5}},
            .room = "LibraryCleaningViewPlay",
            .sounds = {{"trash_in_place.mp3", 10},
                       {"put_items.mp3", 19},
                       {"pop_up_open.mp3", 2},
                       {"pop_up_close.mp3", 2},
                       {"Book Open.mp3", 3},
                       {"DoorOpen.mp3", 2},
                       {"single_screw_effect.mp3", 2},
                       {"tool_back_to_place.mp3", 6},
                       {"cheer_Pindrel_Sorvak_1.mp3", 0}},
            .atLeast = {{"DustToolClean.mp3", 1}, {"mopClean.mp3", 1}, {"paper_open.mp3", 8}},
            .stored = {R"("whichLevelSelected":10)"},
            .shows = {R"("image":"UI_next.png","x":1000,"y":1000)",
                      "successSparkle_fullScreen.plist"},
            .next = NextButton::Hidden,
            .neverStored = R"("whichLevelSelected":11)",
            .broken = {"Library_Dirt_1.png", false, "successSparkle_fullScreen.plist"},
        },
    };
    return rows;
}

std::string rowName(const ::testing::TestParamInfo<RoomScriptRow>& row) {
    std::string id = row.param.script;
    id = id.substr(0, id.find('.'));
    std::replace(id.begin(), id.end(), '-', '_');
    return id;
}

// The trace fragment of a scene change.
std::string sceneRecord(const SceneStep& step) {
    char fade[32];
    std::snprintf(fade, sizeof fade, "%g", step.fade);
    return std::string(R"("name":")") + step.name + R"(","fade":)" + fade + "}";
}

class RoomScript : public Runner, public ::testing::WithParamInterface<RoomScriptRow> {};

TEST_P(RoomScript, PlaysItsPlaceToItsEnd) {
    const RoomScriptRow& row = GetParam();
    const Outcome o = velmora(headless(scriptsDir() + "/" + row.script));
    ASSERT_EQ(o.status, 0) << o.err;
    const auto trace = lines(o.out);

    // The road: every scene with its fade, in order and none between, the
    // last one staying.
    std::vector<std::string> records;
    for (const SceneStep& step : row.road) records.push_back(sceneRecord(step));
    std::vector<const char*> order;
    for (const std::string& r : records) order.push_back(r.c_str());
    const std::vector<long> scenes = sceneOrder(trace, order);
    ASSERT_EQ(scenes.size(), order.size()) << o.out;
    ASSERT_NE(scenes.back(), -1) << o.out;
    expectNoSceneBetween(trace, scenes);
    EXPECT_EQ(find(trace, {R"("type":"scene")"}, scenes.back() + 1), -1) << "the last scene stays";

    const auto at = std::find_if(row.road.begin(), row.road.end(), [&](const SceneStep& s) {
        return std::string(s.name) == row.room;
    });
    ASSERT_NE(at, row.road.end()) << row.room << " is on the road";
    ASSERT_NE(at, row.road.begin()) << "its hidden-object scene comes before it";
    const std::size_t room = static_cast<std::size_t>(at - row.road.begin());
    EXPECT_EQ(playsBetween(trace, row.find, scenes[room - 1], scenes[room]), 10) << "ten finds";

    // The room's sounds.
    const long from = scenes[room] - (row.setUpSoundsBeforeItsScene ? 1 : 0);
    const long to = room + 1 < scenes.size() ? scenes[room + 1] : static_cast<long>(trace.size());
    for (const StageSound& s : row.sounds) {
        EXPECT_EQ(playsBetween(trace, s.sound, from, to), s.count) << s.sound;
    }
    for (const StageSound& s : row.atLeast) {
        EXPECT_GE(playsBetween(trace, s.sound, from, to), s.count) << s.sound;
    }

    // The room's end: the level stored, what it shows, the next button.
    const std::string roomState = stateOf(row.room);
    std::vector<const char*> stored = {roomState.c_str()};
    stored.insert(stored.end(), row.stored.begin(), row.stored.end());
    const long dump = find(trace, stored, scenes[room]);
    ASSERT_NE(dump, -1) << o.out;
    const std::string& state = trace[static_cast<std::size_t>(dump)];
    for (const char* shown : row.shows) {
        EXPECT_NE(state.find(shown), std::string::npos) << shown << "\n" << state;
    }
    switch (row.next) {
        case NextButton::Shown:
            EXPECT_TRUE(showsNextButton(state, row.nextImage)) << state;
            EXPECT_TRUE(nextButtonOnScreen(state, row.nextImage)) << state;
            break;
        case NextButton::Hidden:
            EXPECT_FALSE(showsNextButton(state, row.nextImage)) << state;
            break;
        case NextButton::Away:
            EXPECT_FALSE(nextButtonOnScreen(state, row.nextImage)) << state;
            break;
    }
    if (row.neverStored) {
        EXPECT_EQ(find(trace, {row.neverStored}), -1) << "no next level";
    }

    // The next level as the script leaves it.
    if (row.after.scene) {
        const std::string afterState = stateOf(row.after.scene);
        std::vector<const char*> fragments = {afterState.c_str()};
        fragments.insert(fragments.end(), row.after.holds.begin(), row.after.holds.end());
        EXPECT_NE(find(trace, fragments, scenes.back()), -1) << o.out;
    }
    EXPECT_EQ(find(trace, {R"("type":"missing")"}), -1);

    if (row.playedTwice) {
        const Outcome again = velmora(headless(scriptsDir() + "/" + row.script));
        EXPECT_EQ(again.out, o.out) << "the same seed plays the same game";
    }
}

INSTANTIATE_TEST_SUITE_P(Rooms, RoomScript, ::testing::ValuesIn(roomScripts()), rowName);

// A picture that is there but does not decode stops no level: it is warned
// once with its name and why, recorded in the trace, and drawn as a
// placeholder of its catalogued size, so the child can still take it and
// the room's script reaches its end. Each room with the picture of what its
// first stage hands the child broken.
class RoomWithABrokenPicture : public Runner,
                               public ::testing::WithParamInterface<RoomScriptRow> {};

TEST_P(RoomWithABrokenPicture, StillPlaysToItsEnd) {
    const RoomScriptRow& row = GetParam();
    const char* picture = row.broken.picture;
    std::string bytes = readText(assetDir() + "/" + picture);
    ASSERT_GT(bytes.size(), 100u);
    if (row.broken.scrambled) {
        for (char& b : bytes) b = static_cast<char>(b ^ 0x5a);
    } else {
        bytes.resize(bytes.size() / 2);
    }
    const fs::path folder = assetsWith(std::string("assets-") + picture, {{picture, bytes}});
    const Outcome o = velmora({"--headless", "--script", scriptsDir() + "/" + row.script,
                               "--assets", folder.string(), "--seed", "3"});
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.err.rfind(std::string("velmora: warning: unreadable file: ") + picture + " (", 0),
              0u)
        << o.err;
    EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << o.err;
    const auto trace = lines(o.out);
    const long broken =
        find(trace, {R"("type":"missing")", (std::string(R"("file":")") + picture + "\"").c_str(),
                     R"("why":")"});
    EXPECT_NE(broken, -1);
    EXPECT_EQ(find(trace, {R"("type":"missing")"}, broken + 1), -1) << "nothing else is missing";
    EXPECT_NE(find(trace, {row.broken.done}), -1) << row.script << " did not reach its end";
    fs::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(Rooms, RoomWithABrokenPicture, ::testing::ValuesIn(roomScripts()),
                         rowName);

// Every place of the level table has its row, and every row a place.
TEST(RoomScripts, EveryLevelOfTheLevelTableHasOneRow) {
    for (int level = 1; level <= level_table::kLastLevel; ++level) {
        const long rows = std::count_if(roomScripts().begin(), roomScripts().end(),
                                        [&](const RoomScriptRow& r) { return r.level == level; });
        EXPECT_EQ(rows, level_table::row(level).cleaning ? 1 : 0) << "level " << level;
    }
    for (const RoomScriptRow& r : roomScripts()) {
        EXPECT_NE(level_table::row(r.level).cleaning, nullptr) << r.script;
    }
}

// --- what only one place's script shows ---------------------------------------

// The backyard's cheer comes with the pot's watering, before the last
// celebration: water after it, no more things put in place.
TEST_F(Runner, HouseFiveScriptCheersWithThePotsWatering) {
    const Outcome o = velmora(headless(scriptsDir() + "/house-5.vms"));
    ASSERT_EQ(o.status, 0) << o.err;
    const auto trace = lines(o.out);
    const long room = find(trace, {R"("type":"scene","name":"BackyardCleaningViewPlay")"});
    ASSERT_NE(room, -1) << o.out;
    const long cheer = find(trace, {R"("file":"cheer_Pindrel_Sorvak_1.mp3")"}, room);
    ASSERT_NE(cheer, -1);
    EXPECT_NE(find(trace, {R"("file":"Tap_water.mp3")"}, cheer), -1);
    EXPECT_EQ(find(trace, {R"("file":"put_items.mp3")"}, cheer), -1);
}

}  // namespace
