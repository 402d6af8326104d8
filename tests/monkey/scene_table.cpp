#include "tests/monkey/scene_table.h"

#include <deque>
#include <string>

#include "app/LevelScreenHC.h"
#include "app/LevelScreenSC.h"
#include "app/Loading_AD.h"
#include "app/Loading_Screen.h"
#include "app/MainScreen.h"
#include "app/SelectionScreen.h"
#include "app/level_table.h"
#include "rooms/hidden/HiddenObject.h"
#include "rooms/hidden/HiddenObjectViewPlay.h"

namespace scene_table {

namespace {

// The screens around the places. Loading_AD opens the level after the one
// just done, so it gets one that a next button can lead to.
constexpr SceneRow kScreens[] = {
    {"Loading_Screen", 0, &Loading_Screen::createScene},
    {"MainScreen", 0, &MainScreen::createScene},
    {"SelectionScreen", 0, &SelectionScreen::createScene},
    {"LevelScreenHC", 0, &LevelScreenHC::createScene},
    {"LevelScreenSC", 0, &LevelScreenSC::createScene},
    {"Loading_AD", 2, &Loading_AD::createScene},
};

// The side table: what the level table does not say of a place.
constexpr PlaceRow kPlaces[] = {
    {1, "BedRoomCleaningViewPlay"},
    {2, "KitchenCleaningViewPlay"},
    {3, "BathRoomCleaningViewPlay"},
    {4, "LivingRoomCleaningViewPlay"},
    {5, "BackyardCleaningViewPlay"},
    {6, "SchoolCleaning"},
    {7, "BusCleaning"},
    {8, "ChemistryLabViewPlay"},
    {9, "PlaygroundCleaningViewPlay"},
    {10, "LibraryCleaningViewPlay"},
};

// The hidden-object scenes' rows are named after the scene and the level.
std::string hiddenObjectName(level_table::SceneFactory factory, int level) {
    const char* scene = factory == &HiddenObject::createScene           ? "HiddenObject"
                        : factory == &HiddenObjectViewPlay::createScene ? "HiddenObjectViewPlay"
                                                                        : "HiddenObjects";
    return std::string(scene) + "_" + std::to_string(level);
}

const PlaceRow* placeOf(int level) {
    for (const PlaceRow& p : kPlaces) {
        if (p.level == level) return &p;
    }
    return nullptr;
}

struct Table {
    // The names the rows point into; a deque keeps them in place as it grows.
    std::deque<std::string> names;
    std::vector<SceneRow> rows;
};

const Table& table() {
    static const Table built = [] {
        Table t;
        for (const SceneRow& screen : kScreens) t.rows.push_back(screen);
        for (int level = 1; level <= level_table::kLastLevel; ++level) {
            const level_table::Row& row = level_table::row(level);
            const PlaceRow* place = placeOf(level);
            if (row.hiddenObject) {
                t.names.push_back(hiddenObjectName(row.hiddenObject, level));
                t.rows.push_back({t.names.back().c_str(), level, row.hiddenObject});
            }
            if (row.cleaning) {
                // A place without its side row still plays, under a name of
                // its level; the monkey's suite asks for the row.
                t.names.push_back(place ? place->cleaning : "Cleaning_" + std::to_string(level));
                t.rows.push_back(
                    {t.names.back().c_str(), level, row.cleaning, place ? place->parked : nullptr});
            }
        }
        return t;
    }();
    return built;
}

}  // namespace

std::span<const SceneRow> builtScenes() {
    return table().rows;
}

std::span<const PlaceRow> places() {
    return kPlaces;
}

bool chosenThroughWhichLevel(std::int32_t level) {
    return level_table::row(level).toolTray;
}

}  // namespace scene_table
