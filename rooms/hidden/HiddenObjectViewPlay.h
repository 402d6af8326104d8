// The find-ten-objects scene that opens every level played on the panel
// (1 to 5 and 8 to 10), read from whichLevelSelected. Touching an object
// whose thumbnail stands on the object panel finds it; after the tenth the
// panel hands over to the level's cleaning scene.
#pragma once

#include "rooms/house/ViewPlay.h"

class HiddenObjectViewPlay : public ViewPlay {
  public:
    // Makes the layer itself (there is no separate factory): null layer, an
    // empty scene, when the set-up fails.
    static eng::Scene* createScene();
    bool init() override;
};
