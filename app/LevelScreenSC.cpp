/*
 * Opens one of levels 6 to 10 from a touch on one of five buttons. init has screen_parts build the
 * buttons and pass touches to onTouchBegan, which tests each box, asks for the ads and then picks
 * the level by the button's place. Buttons and levels do not run in the same order, so the switch
 * is the map between them.
 */
#include "app/LevelScreenSC.h"

#include "app/ads/Quorvel.h"
#include "app/globals.h"
#include "app/level_table.h"
#include "app/scene_of.h"
#include "engine/scene/sprite.h"

using namespace eng;

eng::Scene* LevelScreenSC::createScene() {
    return sceneOf<LevelScreenSC>();
}

LevelScreenSC* LevelScreenSC::create() {
    return makeNode<LevelScreenSC>();
}

bool LevelScreenSC::init() {
    if (!Layer::init()) return false;
    setName("LevelScreenSC");

    parts_ = screen_parts::buildLevelScreen(this, {"bgSCL.png", "schoolSCL.png", 100, "SCL.png"});
    screen_parts::listenToTouches(this, &touchPoint_, [this](Vec2 p) { return onTouchBegan(p); });
    return true;
}

bool LevelScreenSC::onTouchBegan(Vec2 p) {
    // Buttons in screen order: classroom, chemistry lab, playground, bus,
    // library. No latch: a second touch acts again.
    for (int i = 0; i < 5; ++i) {
        if (!parts_.buttons[i]->getBoundingBox().containsPoint(p)) continue;
        Quorvel::hideIconAd();
        Quorvel::showBannerAdsTop();
        Quorvel::showInterstitialAds();
        // From the first button to the last the levels are 6, 8, 9, 7 and 10; the second button, i
        // = 1, takes case 2 and opens level 8.
        switch (i + 1) {
            case 1:
                // The classroom and the bus leave whichLevelSelected alone.
                WhichLevel = 6;
                level_table::openHiddenObject(WhichLevel);
                break;
            case 4:
                WhichLevel = 7;
                level_table::openHiddenObject(WhichLevel);
                break;
            case 2:
                whichLevelSelected = 8;
                level_table::openHiddenObject(whichLevelSelected);
                break;
            case 3:
                whichLevelSelected = 9;
                level_table::openHiddenObject(whichLevelSelected);
                break;
            // Only i = 4, the library, gets here.
            default:
                whichLevelSelected = 10;
                level_table::openHiddenObject(whichLevelSelected);
                break;
        }
        WhichLevelLoad = whichLevelSelected;
    }
    return true;
}
