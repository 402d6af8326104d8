#include "app/kit/cleaning_scenes.h"

namespace cleaning_scenes {

eng::Scene* sceneFor(int level) {
    switch (level) {
        case 1:              // BedRoomCleaningViewPlay
        case 2:              // KitchenCleaningViewPlay
        case 3:              // BathRoomCleaningViewPlay
        case 4:              // LivingRoomCleaningViewPlay
        case 5:              // BackyardCleaningViewPlay
        case 8:              // ChemistryLabViewPlay
        case 9:              // PlaygroundCleaningViewPlay
        case 10:             // LibraryCleaningViewPlay
            return nullptr;  // not built yet
        default:
            return nullptr;
    }
}

}  // namespace cleaning_scenes
