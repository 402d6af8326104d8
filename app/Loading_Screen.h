// The first screen of every launch: the logo drops in letter by letter, a
// bar fills with a car riding along it, then a play button and a more-games
// button grow in. Play asks for the overlay ad and opens MainScreen.
#pragma once

#include "engine/core/geometry.h"
#include "engine/scene/layer.h"

namespace eng {
class ProgressBar;
class Sprite;
}  // namespace eng

class Loading_Screen : public eng::Layer {
  public:
    static eng::Scene* createScene();
    static Loading_Screen* create();
    bool init() override;

    // Every 0.5 s from the set-up until the second tick: the logo's sounds.
    void Sound_Play(float dt);
    // Called by the logo's last action: starts the bar and the car.
    void progressbar_fill_start();
    // Every 0.1 s: 2 % more, or, once full, grows the buttons.
    void progress_done(float dt);

  private:
    bool onTouchBegan(eng::Vec2 glPoint);

    eng::Size2 winSize_;
    float sx_ = 1.f;
    float sy_ = 1.f;

    eng::Sprite* background_ = nullptr;
    eng::Sprite* letterG_ = nullptr;
    eng::Sprite* letterO_ = nullptr;
    eng::Sprite* wordFirst_ = nullptr;
    eng::Sprite* wordSecond_ = nullptr;
    eng::Sprite* barFrame_ = nullptr;
    eng::ProgressBar* bar_ = nullptr;
    eng::Sprite* car_ = nullptr;
    eng::Sprite* moreGames_ = nullptr;
    eng::Sprite* play_ = nullptr;

    int soundTicks_ = 0;
};
