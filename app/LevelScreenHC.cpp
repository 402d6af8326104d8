/*
 * Turns a touch on one of five buttons into a level number, stores it in two globals and opens
 * that level. init has screen_parts build the buttons and route touches to onTouchBegan, which
 * reads a button's opacity to see whether it was already used.
 */
#include "app/LevelScreenHC.h"

#include "app/ads/Quorvel.h"
#include "app/globals.h"
#include "app/level_table.h"
#include "app/scene_of.h"
#include "engine/scene/sprite.h"

using namespace eng;

namespace {
constexpr std::uint8_t kNotPressed = 255;
// One step below full opacity, so the mark hardly shows on the picture.
constexpr std::uint8_t kPressed = 254;
}  // namespace

eng::Scene* LevelScreenHC::createScene() {
    return sceneOf<LevelScreenHC>();
}

LevelScreenHC* LevelScreenHC::create() {
    return makeNode<LevelScreenHC>();
}

bool LevelScreenHC::init() {
    if (!Layer::init()) return false;
    setName("LevelScreenHC");

    parts_ = screen_parts::buildLevelScreen(this, {"bgHCL.png", "HouseHC.png", 120, "HC.png"});
    screen_parts::listenToTouches(this, &touchPoint_, [this](Vec2 p) { return onTouchBegan(p); });
    return true;
}

bool LevelScreenHC::onTouchBegan(Vec2 p) {
    // Every button is tested, the loop does not stop at a hit; each acts at
    // most once per visit.
    for (int i = 0; i < 5; ++i) {
        Sprite* button = parts_.buttons[i];
        if (!button->getBoundingBox().containsPoint(p) || button->getOpacity() != kNotPressed) {
            continue;
        }
        Quorvel::hideIconAd();
        button->setOpacity(kPressed);
        // The index counts from 0 and the levels from 1: the third button, i = 2, puts 3 in both
        // globals.
        whichLevelSelected = i + 1;
        WhichLevelLoad = i + 1;
        Quorvel::hideIconAd();
        Quorvel::showBannerAdsTop();
        Quorvel::showInterstitialAds();
        level_table::openHiddenObject(whichLevelSelected);
    }
    return true;
}
