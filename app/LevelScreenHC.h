// The house level screen (levels 1 to 5): five level buttons around the
// house picture. A button writes the level globals, asks for the top banner
// and an interstitial and opens the level's hidden-object scene.
#pragma once

#include "app/screen_parts.h"
#include "engine/core/geometry.h"
#include "engine/scene/layer.h"

class LevelScreenHC : public eng::Layer {
  public:
    static eng::Scene* createScene();
    static LevelScreenHC* create();
    bool init() override;

  private:
    bool onTouchBegan(eng::Vec2 point);

    // A button's opacity is its latch: 255 not yet pressed, 254 pressed.
    screen_parts::LevelScreenParts parts_;
    // The last touch point, in the layer's space.
    eng::Vec2 touchPoint_;
};
