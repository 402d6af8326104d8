// The frames the painter is measured and checked on: every menu screen, and
// each level's hidden-object scene and cleaning room at its busiest (the
// moment of its first seconds with the most to draw). Played headless on the
// stand-in assets, so the lists are the game's own.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/render/draw_list.h"
#include "host/headless/driver.h"

namespace desktop {

struct TourFrame {
    std::string name;  // the scene's name, with the level for the rooms
    eng::DrawList list;
};

struct SceneTour {
    // Pictures are read through the driver's assets, so it stays for as
    // long as the lists are drawn.
    std::unique_ptr<headless::Driver> driver;
    std::vector<TourFrame> frames;
};

// Plays the tour at the frame size on the assets in `assetDir`.
SceneTour takeSceneTour(eng::Size2 framePixels, const std::string& assetDir);

}  // namespace desktop
