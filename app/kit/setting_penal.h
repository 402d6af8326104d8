// The in-scene panel every ViewPlay room and HiddenObjectViewPlay puts on
// top of itself (z 100): the level button (opens the exit popup), the next
// button UI_next_top (opens Loading_AD), a more-games button, the progress
// bar the rooms drive, the rooms' sound operations and the hand-over from a
// hidden-object scene to its cleaning scene.
//
// Of its nodes a room touches only UI_next_top, which it hides at set-up and
// shows when the level is done; a hidden next button answers nothing.
//
// Every sound operation except stopAnimEffectSound does nothing while
// soundPlay is off; the panel's set-up turns it on (stopping every running
// effect first when an earlier panel had already turned it on).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/geometry.h"
#include "engine/scene/layer.h"

namespace eng {
class Event;
class ProgressBar;
class Ref;
class Sprite;
class Touch;
}  // namespace eng

class setting_penal : public eng::Layer {
  public:
    static setting_penal* create();
    static eng::Scene* createScene();
    bool init() override;

    // Opens the cleaning scene of whichLevelSelected inside a 0.5 s fade;
    // levels without one (6, 7, anything else) change nothing, and so does a
    // call once the panel's scene is no longer the running one or a change
    // of scene is already under way. Schedulable.
    void level_btn_effect(float dt = 0.f);

    // The bar's frame stops its actions, waits `delay`, then moves to the
    // point in 0.5 s.
    void Moveprogressbar(eng::Vec2 position, float delay);
    // 0..100, at once.
    void setprogressbar(float percent);

    // --- sounds -------------------------------------------------------------
    void PlaySound(const std::string& file);
    // Keeps the effect's id for stopSound.
    void PlaySound(const std::string& file, bool loop);
    // Timed: plays only while no timed sound runs, and stops it after
    // `seconds`; requests in between are ignored. This paces rubbing sounds
    // that are asked for on every move.
    void PlaySound(const std::string& file, float seconds);
    void PlaySound(const std::string& file, bool loop, float seconds);
    // Stops the kept effect and ends the timed period. Schedulable.
    void stopSound(float dt = 0.f);
    // Stops every effect and ends the timed period.
    void stopAllSound();
    void TapSound();
    void ToolPickSound();
    void ToolDropSound();
    // The sound of a room's own popup opening or closing.
    void popupOpenClose(bool open);
    void appreciationSound();
    void CrySound(bool loop);
    void LaughSound(bool loop);
    void SleepingSound(bool loop);
    // Not gated by soundPlay.
    void stopAnimEffectSound();

    // --- members that nothing in the game calls -------------------------------
    void hideUibuttons();
    void ShowNextButton();
    void progressbarAction(eng::Vec2 position, float delay);
    void Home_page();
    // Replaces the running scene with SelectionScreen. Schedulable.
    void Level_page(float dt = 0.f);
    // Would schedule Level_page 0.5 s after the back key; no key listener is
    // bound to it.
    void onBackKey();
    void menuCloseCallback(eng::Ref* sender);
    void more_app() {}
    void NextButtonEffect() {}

    // The next button at the top right.
    eng::Sprite* UI_next_top = nullptr;

  private:
    void onTouchesBegan(const std::vector<eng::Touch*>& touches, eng::Event* event);
    void onTouchesMoved(const std::vector<eng::Touch*>& touches, eng::Event* event);
    void onTouchesEnded(const std::vector<eng::Touch*>& touches, eng::Event* event);
    void bounce(eng::Sprite* button);

    eng::Size2 window_;
    float scaleX_ = 1.f;
    float scaleY_ = 1.f;
    float scale_ = 1.f;

    eng::Sprite* levelButton_ = nullptr;
    eng::Sprite* UI_next_bottom = nullptr;
    eng::Sprite* moreGames_ = nullptr;
    eng::Sprite* progressFrame_ = nullptr;
    eng::ProgressBar* progressBar_ = nullptr;

    eng::Vec2 touchPoint_;
    // The last effect of a looping or timed PlaySound.
    std::uint32_t keptEffect_ = 0;
    // The last cry, laugh or sleeping sound.
    std::uint32_t animationEffect_ = 0;
    // True while a timed sound plays.
    bool timedSound_ = false;
};
