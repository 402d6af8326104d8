// Every level's two scenes, in one place: the hidden-object scene that opens
// it and the cleaning scene it hands over to. The level screens and Loading_AD
// open the first through here, the panel's hand-over the second, so a room
// that lands adds its row to the table in rooms/levels.cpp and nothing else.
//
// A level without a scene (one not built, or a number outside 1 to 10) leads
// nowhere: the screen that asked stays where it is.
#pragma once

namespace eng {
class Scene;
}

namespace level_table {

using SceneFactory = eng::Scene* (*)();

struct Row {
    // HiddenObjectViewPlay for the panel levels, HiddenObject for 6 and 7.
    SceneFactory hiddenObject = nullptr;
    SceneFactory cleaning = nullptr;
    // The classroom and the bus: their own hidden-object scene hands over,
    // never the panel's.
    bool toolTray = false;
};

constexpr int kLastLevel = 10;

// The row of a level; levels outside 1 to 10 answer an empty row. The rows
// can be changed, so a test can put stand-ins in a level's place.
Row& row(int level);

// Replaces the running scene with the level's hidden-object scene, inside a
// fade when fadeSeconds is above 0. False when the level has none.
bool openHiddenObject(int level, float fadeSeconds = 0.f);

// A new cleaning scene of the level, or null when it has none.
eng::Scene* makeCleaningScene(int level);

// The same for the panel's hand-over, which leads only to the levels played
// on the panel: null for the tool-tray levels too.
eng::Scene* makePanelCleaningScene(int level);

}  // namespace level_table
