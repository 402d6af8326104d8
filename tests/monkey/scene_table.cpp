#include "tests/monkey/scene_table.h"

#include "app/LevelScreenHC.h"
#include "app/LevelScreenSC.h"
#include "app/Loading_AD.h"
#include "app/Loading_Screen.h"
#include "app/MainScreen.h"
#include "app/SelectionScreen.h"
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

namespace scene_table {

namespace {

// Loading_AD opens the level after the one just done, so it gets one that a
// next button can lead to.
constexpr SceneRow kRows[] = {
    {"Loading_Screen", 0, &Loading_Screen::createScene},
    {"MainScreen", 0, &MainScreen::createScene},
    {"SelectionScreen", 0, &SelectionScreen::createScene},
    {"LevelScreenHC", 0, &LevelScreenHC::createScene},
    {"LevelScreenSC", 0, &LevelScreenSC::createScene},
    {"Loading_AD", 2, &Loading_AD::createScene},
    {"HiddenObjectViewPlay_1", 1, &HiddenObjectViewPlay::createScene},
    {"BedRoomCleaningViewPlay", 1, &BedRoomCleaningViewPlay::createScene},
    {"HiddenObjectViewPlay_2", 2, &HiddenObjectViewPlay::createScene},
    {"KitchenCleaningViewPlay", 2, &KitchenCleaningViewPlay::createScene},
    {"HiddenObjectViewPlay_3", 3, &HiddenObjectViewPlay::createScene},
    {"BathRoomCleaningViewPlay", 3, &BathRoomCleaningViewPlay::createScene},
    {"HiddenObjectViewPlay_4", 4, &HiddenObjectViewPlay::createScene},
    {"LivingRoomCleaningViewPlay", 4, &LivingRoomCleaningViewPlay::createScene},
    {"HiddenObjectViewPlay_5", 5, &HiddenObjectViewPlay::createScene},
    {"BackyardCleaningViewPlay", 5, &BackyardCleaningViewPlay::createScene},
    {"HiddenObject_6", 6, &HiddenObject::createScene},
    {"SchoolCleaning", 6, &SchoolCleaning::createScene},
    {"HiddenObject_7", 7, &HiddenObject::createScene},
    {"BusCleaning", 7, &BusCleaning::createScene},
    {"HiddenObjectViewPlay_8", 8, &HiddenObjectViewPlay::createScene},
    {"ChemistryLabViewPlay", 8, &ChemistryLabViewPlay::createScene},
    {"HiddenObjectViewPlay_9", 9, &HiddenObjectViewPlay::createScene},
    {"PlaygroundCleaningViewPlay", 9, &PlaygroundCleaningViewPlay::createScene},
    {"HiddenObjectViewPlay_10", 10, &HiddenObjectViewPlay::createScene},
    {"LibraryCleaningViewPlay", 10, &LibraryCleaningViewPlay::createScene},
};

}  // namespace

std::span<const SceneRow> builtScenes() {
    return kRows;
}

}  // namespace scene_table
