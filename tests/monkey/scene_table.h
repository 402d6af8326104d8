// The game's built scenes, one row each, for tests that want to visit every
// one: the screens that frame the places, then each level's two scenes as
// the level table (rooms/levels.cpp) holds them, its hidden objects and its
// cleaning scene. What a place needs here beyond the level table (the name
// its cleaning scene's row carries, nodes it parks) is its row of the side
// table in scene_table.cpp: a place that lands adds that row.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace eng {
class Node;
class Scene;
}  // namespace eng

namespace scene_table {

// The nodes a scene takes out of its tree while their actions are meant to
// carry on later, when `running` is that scene's; empty for any other
// scene.
using ParkedNodes = std::vector<const eng::Node*> (*)(const eng::Scene* running);

struct SceneRow {
    // Unique among the rows, letters, digits and '_' only: tests are named
    // after it.
    const char* name;
    // Put in whichLevelSelected just before the factory runs, and for the
    // level table's tool-tray levels (the classroom and the bus) in
    // WhichLevel too, as their level screen chooses them.
    std::int32_t level;
    eng::Scene* (*factory)();
    ParkedNodes parked = nullptr;
};

// Every row, in the order a child meets the scenes.
std::span<const SceneRow> builtScenes();

// A place's own data: the level it is of the level table, the name of its
// cleaning scene's row (its layer's name), and the nodes it parks.
struct PlaceRow {
    int level;
    const char* cleaning;
    ParkedNodes parked = nullptr;
};

// The side table, a row per place.
std::span<const PlaceRow> places();

// Whether the level's scenes are chosen through WhichLevel too: the level
// table's tool-tray levels.
bool chosenThroughWhichLevel(std::int32_t level);

}  // namespace scene_table
