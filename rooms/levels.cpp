/*
 * Pairs each level number with its two scene factories, hidden-object and cleaning, and builds
 * those scenes on request. Lookups in the functions below go through row, which answers an empty
 * row for a level outside the table, so callers only have to test for a missing factory.
 */
#include "app/level_table.h"

#include "engine/runtime/director.h"
#include "engine/scene/layer.h"
#include "rooms/hidden/HiddenObject.h"
#include "rooms/hidden/HiddenObjectViewPlay.h"
#include "rooms/house/BackyardCleaningViewPlay.h"
#include "rooms/house/BathRoomCleaningViewPlay.h"
#include "rooms/house/BedRoomCleaningViewPlay.h"
#include "rooms/house/KitchenCleaningViewPlay.h"
#include "rooms/house/LivingRoomCleaningViewPlay.h"
#include "rooms/school/BusCleaning.h"
#include "rooms/school/ChemistryLabViewPlay.h"
#include "rooms/school/LibraryCleaningViewPlay.h"
#include "rooms/school/PlaygroundCleaningViewPlay.h"
#include "rooms/school/SchoolCleaning.h"

namespace level_table {

namespace {

// Index 0 stays empty.
Row rows[kLastLevel + 1] = {
    {},                                                                            // 0
    {&HiddenObjectViewPlay::createScene, &BedRoomCleaningViewPlay::createScene},   // 1 bedroom
    {&HiddenObjectViewPlay::createScene, &KitchenCleaningViewPlay::createScene},   // 2 kitchen
    {&HiddenObjectViewPlay::createScene, &BathRoomCleaningViewPlay::createScene},  // 3 bathroom
    {&HiddenObjectViewPlay::createScene,
     &LivingRoomCleaningViewPlay::createScene},                                    // 4 living room
    {&HiddenObjectViewPlay::createScene, &BackyardCleaningViewPlay::createScene},  // 5 backyard
    {&HiddenObject::createScene, &SchoolCleaning::createScene, true},              // 6 classroom
    {&HiddenObject::createScene, &BusCleaning::createScene, true},                 // 7 bus
    {&HiddenObjectViewPlay::createScene, &ChemistryLabViewPlay::createScene},  // 8 chemistry lab
    {&HiddenObjectViewPlay::createScene, &PlaygroundCleaningViewPlay::createScene},  // 9 playground
    {&HiddenObjectViewPlay::createScene, &LibraryCleaningViewPlay::createScene},     // 10 library
};

// The one spare row handed out for every level outside the table; its content does not last from
// one such call to the next.
Row none;

}  // namespace

Row& row(int level) {
    if (level < 0 || level > kLastLevel) {
        // Emptied on each call because the reference is writable: what a caller wrote into the
        // spare row must not show up as a factory for the next bad level.
        none = {};
        return none;
    }
    return rows[level];
}

// True means the scene change was asked for. A level outside the table, an empty factory or a
// factory that returns null leaves the current scene alone.
bool openHiddenObject(int level, float fadeSeconds) {
    const SceneFactory factory = row(level).hiddenObject;
    if (!factory) return false;
    eng::Scene* scene = factory();
    if (!scene) return false;
    // The director takes a fade of 0 as none.
    eng::Director::instance().replaceScene(scene, fadeSeconds);
    return true;
}

eng::Scene* makeCleaningScene(int level) {
    const SceneFactory factory = row(level).cleaning;
    return factory ? factory() : nullptr;
}

// Levels 6 and 7 are marked toolTray in the table, so they give null here even though
// makeCleaningScene can build them.
eng::Scene* makePanelCleaningScene(int level) {
    if (row(level).toolTray) return nullptr;
    return makeCleaningScene(level);
}

}  // namespace level_table
