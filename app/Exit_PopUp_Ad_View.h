// The quit-level popup, added over the running scene by a level button:
// yes leaves for SelectionScreen after asking for an interstitial, no closes
// the popup (its nodes are parked off screen; the layer stays where it was
// added), more opens the host's more-games page. The buttons act the moment
// a touch goes down on them. While it is open a full-screen transparent
// button takes every other touch, so nothing reaches the scene beneath.
//
// Every opener (the in-scene panel, HiddenObject and the tool-tray scenes)
// goes through openExitPopUp below, which holds the opening steps.
#pragma once

#include "engine/core/geometry.h"
#include "engine/scene/button.h"
#include "engine/scene/layer.h"

namespace eng {
class Event;
class Ref;
class Sprite;
class Touch;
}  // namespace eng

class Exit_PopUp_Ad_View : public eng::Layer {
  public:
    static Exit_PopUp_Ad_View* create();
    static eng::Scene* scene();
    bool init() override;

    void Yes_touchEvent(eng::Ref* sender, eng::Button::TouchEventType type);
    void No_touchEvent(eng::Ref* sender, eng::Button::TouchEventType type);
    void More_touchEvent(eng::Ref* sender, eng::Button::TouchEventType type);
    // The background button's handler: takes the touch and does nothing.
    void touchEvent(eng::Ref* sender, eng::Button::TouchEventType type);

    void bg_METHOD() {}
    // Ends the engine.
    void menuCloseCallback(eng::Ref* sender);

  private:
    bool onTouchBegan(eng::Touch* touch, eng::Event* event);
    void onTouchMoved(eng::Touch* touch, eng::Event* event);
    void onTouchEnded(eng::Touch* touch, eng::Event* event);
    void storeTouch(eng::Touch* touch);

    eng::Vec2 lastTouch_;
    eng::Size2 window_;
    eng::Sprite* board_ = nullptr;
    eng::Button* background_ = nullptr;
    eng::Button* yes_ = nullptr;
    eng::Button* no_ = nullptr;
    eng::Button* more_ = nullptr;
};

// Opens the exit popup over a scene, as every level button does, in this
// order: nothing at all while a popup is open (open_check is not 0); else
// pause all effects, the effect player's music channel and the engine, and
// add a popup from `factory` to `opener` at z 100. The start music is left
// playing. When the factory gives no popup the pauses are undone and
// open_check stays 0. Answers the new popup, or null when none was added.
using ExitPopUpFactory = Exit_PopUp_Ad_View* (*)();
Exit_PopUp_Ad_View* openExitPopUp(eng::Node* opener,
                                  ExitPopUpFactory factory = &Exit_PopUp_Ad_View::create);
