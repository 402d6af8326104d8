// The window's events as the game's input and life cycle: the left mouse
// button is finger 0 (down, moves while held, up), touch-screen fingers are
// fingers 1, 2, ... (several at once), Escape and Backspace are the back
// key, and losing focus or being minimised is the host's pause, coming back
// its resume. A press on an ad the host shows is the ad's, with the rest of
// that touch. The desktop's own keys: Ctrl+Q quits, F11 and Alt+Enter turn
// fullscreen on and off, M turns the sound off and on.
#pragma once

#include <SDL.h>

#include <map>
#include <optional>
#include <set>

#include "engine/core/geometry.h"
#include "host/desktop/window.h"
#include "host/headless/driver.h"

namespace desktop {

class WindowInput {
  public:
    WindowInput(Window& window, headless::Driver& driver) : window_(window), driver_(driver) {}

    // Reads every waiting event. With `play` false (a script is playing)
    // only closing the window, the desktop's own keys and the window's
    // need to be shown again count.
    void poll(bool play);
    void handle(const SDL_Event& e);

    bool quit = false;
    bool inBackground() const { return background_; }
    bool mutedByKey() const { return mutedByKey_; }

  private:
    void press(int pointer, float x, float y);
    void drag(int pointer, float x, float y);
    void release(int pointer, float x, float y);
    void windowEvent(Uint8 event);
    // Quit, fullscreen or mute; true when the key was one of them.
    bool desktopKey(const SDL_KeyboardEvent& key);
    void applyMute();
    int fingerPointer(SDL_FingerID finger);
    // Window points to the design point the driver takes.
    std::optional<eng::Vec2> toDesign(float x, float y, bool clampToFrame) const;

    Window& window_;
    headless::Driver& driver_;
    std::map<SDL_FingerID, int> fingers_;
    std::set<int> down_;       // pointers the game saw go down
    std::set<int> swallowed_;  // pointers whose touch an ad took
    bool focused_ = true;
    bool minimised_ = false;
    bool background_ = false;
    bool mutedByKey_ = false;
};

}  // namespace desktop
