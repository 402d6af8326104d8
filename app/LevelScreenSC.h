// The school level screen (levels 6 to 10): five level buttons around the
// school picture. A button writes the level globals, asks for the top banner
// and an interstitial and opens the level's hidden-object scene.
#pragma once

#include "app/screen_parts.h"
#include "engine/core/geometry.h"
#include "engine/scene/layer.h"

class LevelScreenSC : public eng::Layer {
  public:
    static eng::Scene* createScene();
    static LevelScreenSC* create();
    bool init() override;

  private:
    bool onTouchBegan(eng::Vec2 point);

    screen_parts::LevelScreenParts parts_;
    // The last touch point, in the layer's space.
    eng::Vec2 touchPoint_;
};
