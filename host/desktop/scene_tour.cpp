/*
 * Plays the game in one headless driver and copies the renderer's latest draw list at chosen
 * moments. The globals are reset before the driver starts the app; after the loading screen,
 * scenes are swapped in straight from their factories instead of being reached by play. The driver
 * is handed back along with the frames.
 */
#include "host/desktop/scene_tour.h"

#include "app/LevelScreenHC.h"
#include "app/LevelScreenSC.h"
#include "app/Loading_AD.h"
#include "app/MainScreen.h"
#include "app/SelectionScreen.h"
#include "app/app_entry.h"
#include "app/globals.h"
#include "app/level_table.h"
#include "engine/media/asset_source.h"
#include "engine/runtime/director.h"

namespace desktop {

namespace {

// Events left over from the previous scene are dropped before the swap. The one frame run after it
// gives the cleaning room's search a first list to compare with.
void show(headless::Driver& d, eng::Scene* (*factory)()) {
    d.clearEvents();
    eng::Director::instance().replaceScene(factory());
    d.frames(1);
}

}  // namespace

SceneTour takeSceneTour(eng::Size2 framePixels, const std::string& assetDir) {
    SceneTour tour;
    headless::Options o;
    o.framePixels = framePixels;
    o.seed = 1;
    o.shutdown = &velmora_app_shutdown;
    o.assets = std::make_unique<eng::FolderAssetSource>(assetDir);
    resetGlobals();
    tour.driver = std::make_unique<headless::Driver>(&velmora_app_init, std::move(o));
    headless::Driver& d = *tour.driver;
    auto take = [&](const std::string& name) { tour.frames.push_back({name, d.renderer().last}); };
    d.wait(9);  // the loading screen with its bar full
    take(d.sceneName());
    using Factory = eng::Scene* (*)();
    const Factory screens[] = {&MainScreen::createScene, &SelectionScreen::createScene,
                               &LevelScreenHC::createScene, &LevelScreenSC::createScene,
                               &Loading_AD::createScene};
    for (Factory f : screens) {
        show(d, f);
        d.wait(3);
        take(d.sceneName());
    }
    for (int level = 1; level <= level_table::kLastLevel; ++level) {
        const level_table::Row& row = level_table::row(level);
        // The classroom and the bus read the level from the other global.
        *(row.toolTray ? &WhichLevel : &whichLevelSelected) = level;
        // Level 3's frames end in "/3"; a level with both kinds of scene adds two.
        const std::string suffix = "/" + std::to_string(level);
        if (row.hiddenObject) {
            show(d, row.hiddenObject);
            d.wait(3);
            take(d.sceneName() + suffix);
        }
        if (row.cleaning) {
            show(d, row.cleaning);
            eng::DrawList busiest = d.renderer().last;
            // Twelve half-second waits sample six seconds. Only a strictly longer list replaces
            // the kept one, so with 40, 52 and 52 commands the first 52 stays.
            for (int half = 1; half <= 12; ++half) {
                d.wait(0.5);
                const eng::DrawList& now = d.renderer().last;
                if (now.commands.size() > busiest.commands.size()) busiest = now;
            }
            tour.frames.push_back({d.sceneName() + suffix, std::move(busiest)});
        }
    }
    return tour;
}

}  // namespace desktop
