// The game's built scenes, one row each, for tests that want to visit every
// one: the value whichLevelSelected holds before the scene is made, and the
// scene's factory. A scene that lands is one more row in scene_table.cpp.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace eng {
class Node;
class Scene;
}  // namespace eng

namespace scene_table {

struct SceneRow {
    // Unique among the rows, letters, digits and '_' only: tests are named
    // after it.
    const char* name;
    // Put in whichLevelSelected just before the factory runs, and for 6
    // and 7 (the classroom and the bus) in WhichLevel too.
    std::int32_t level;
    eng::Scene* (*factory)();
    // For a scene that takes nodes out of its tree while their actions are
    // meant to carry on later: those nodes, when `running` is that scene's;
    // empty for any other scene.
    std::vector<const eng::Node*> (*parked)(const eng::Scene* running) = nullptr;
};

// Every row, in the order a child meets the scenes.
std::span<const SceneRow> builtScenes();

}  // namespace scene_table
