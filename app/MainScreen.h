// The title screen: a character with blinking eyes among ten pulsing dirt
// spots, the title wiped in, a play button rolling in from the left, a
// more-games button and, when the host has one, an icon ad. Play asks for
// the top banner and opens SelectionScreen.
#pragma once

#include "engine/core/geometry.h"
#include "engine/scene/layer.h"

namespace eng {
class ProgressBar;
class Sprite;
}  // namespace eng

class MainScreen : public eng::Layer {
  public:
    static eng::Scene* createScene();
    static MainScreen* create();
    bool init() override;

  private:
    bool onTouchBegan(eng::Vec2 point);

    eng::Sprite* background_ = nullptr;
    eng::Sprite* character_ = nullptr;
    eng::Sprite* eyeWhite_ = nullptr;
    eng::Sprite* eyeBallLeft_ = nullptr;
    eng::Sprite* eyeBallRight_ = nullptr;
    eng::Sprite* eyeLid_ = nullptr;
    eng::Sprite* dirt_[10] = {};
    eng::ProgressBar* title_ = nullptr;
    eng::Sprite* play_ = nullptr;
    eng::Sprite* playLabel_ = nullptr;
    eng::Sprite* moreGames_ = nullptr;
    // The last touch point, in the layer's space.
    eng::Vec2 touchPoint_;
};
