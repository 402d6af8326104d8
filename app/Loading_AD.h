// The loading screen between two levels, opened by every next button: an
// interstitial and the rectangle banner, a bar that fills for about ten
// seconds with its percentage, then a fade to the hidden-object scene of
// the level in whichLevelSelected.
#pragma once

#include <string>

#include "engine/core/geometry.h"
#include "engine/scene/layer.h"

namespace eng {
class Label;
class ProgressBar;
class Sprite;
}  // namespace eng

class Loading_AD : public eng::Layer {
  public:
    static eng::Scene* createScene();
    static Loading_AD* create();
    bool init() override;

    // Once, 2 s after the set-up: starts the bar tick.
    void progressbar_fill_start(float dt);
    // Every 0.1 s: 1 % more, or, once full, hides the labels and asks for
    // the change of scene.
    void progress_done(float dt);
    // Once, 0.5 s after the bar is full: banners, then the fade.
    void Open_Level(float dt);

    // The label's text for a percentage: the whole value right-aligned in
    // three characters, then "%" ("  1%", " 50%", "100%").
    static std::string percentText(float percent);

  private:
    bool onTouchBegan(eng::Vec2 point);

    eng::Sprite* background_ = nullptr;
    eng::Sprite* title_ = nullptr;
    eng::Sprite* barBack_ = nullptr;
    eng::ProgressBar* bar_ = nullptr;
    eng::Label* percentLabel_ = nullptr;
    eng::Label* loadingLabel_ = nullptr;
    eng::Sprite* moreGames_ = nullptr;
};
