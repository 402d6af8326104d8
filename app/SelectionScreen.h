// The world screen: the house and school signs grow in one after the other
// and then rock; a touch on a sign asks for the top banner and opens that
// world's level screen. Also where a child lands after leaving a level.
#pragma once

#include "engine/core/geometry.h"
#include "engine/scene/layer.h"

namespace eng {
class Sprite;
}

class SelectionScreen : public eng::Layer {
  public:
    static eng::Scene* createScene();
    static SelectionScreen* create();
    bool init() override;

  private:
    bool onTouchBegan(eng::Vec2 point);
    // Swings the sign towards and away from the viewer about its top edge.
    static void startRocking(eng::Sprite* sign);

    eng::Sprite* background_ = nullptr;
    eng::Sprite* houseSign_ = nullptr;
    eng::Sprite* schoolSign_ = nullptr;
    eng::Sprite* housePicture_ = nullptr;
    eng::Sprite* schoolPicture_ = nullptr;
    eng::Sprite* houseCaption_ = nullptr;
    eng::Sprite* schoolCaption_ = nullptr;
    eng::Sprite* houseShadow_ = nullptr;
    eng::Sprite* schoolShadow_ = nullptr;
    // The last touch point, in the layer's space.
    eng::Vec2 touchPoint_;
};
