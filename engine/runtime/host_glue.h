// The part of a host that stands between its window and the engine: every
// host (headless, desktop) goes through these steps, in this order, as the
// Android glue would: load (the game's init entry), surface attributes,
// surface created (the first time: the view and the launch; later: only a
// reload of drawing resources), frames, input and life-cycle events.
#pragma once

#include <string>
#include <vector>

#include "engine/core/geometry.h"
#include "engine/input/event_dispatcher.h"
#include "engine/runtime/application.h"
#include "engine/runtime/director.h"

namespace eng {

// The game's initialisation entry, given the host's environment handle.
using InitEntry = void (*)(void* env);

class HostGlue {
  public:
    // Stores the environment and calls the game's init entry with it.
    void load(InitEntry entry, void* env = nullptr);
    SurfaceAttributes surfaceAttributes();
    // The name the host gives the view it builds on the first surface.
    void setViewName(std::string name) { viewName_ = std::move(name); }
    // The first call builds the view with the frame size and launches the
    // application; later calls only reload drawing resources. False when
    // there is no application or its launch failed.
    bool surfaceCreated(Size2 framePixels, Renderer* renderer = nullptr);
    void surfaceChanged(Size2 framePixels);
    void drawFrame(double dt);

    void touches(TouchPhase phase, const std::vector<Director::Pointer>& pointers);
    void backKey(bool pressed);
    // Host pause and resume: the application's background and foreground.
    void pause();
    void resume();

    bool launched() const { return launched_; }
    void* environment() const { return env_; }

  private:
    std::string viewName_ = "view";
    void* env_ = nullptr;
    bool launched_ = false;
    bool paused_ = false;
    Renderer* renderer_ = nullptr;
};

}  // namespace eng
