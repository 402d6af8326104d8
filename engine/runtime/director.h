// The frame loop and what it drives: the running scene, scene replacement
// with or without a fade, pause, the input queue, and the managers of
// actions, timers and listeners. There is one director per process, as the
// game reaches it from everywhere.
//
// One frame: deliver queued input; switch point; unless paused, step
// actions, timers, updates, emitters and the fade; switch point; draw;
// drain the pending pool.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/geometry.h"
#include "engine/input/event_dispatcher.h"
#include "engine/motion/action_manager.h"
#include "engine/render/draw_list.h"
#include "engine/runtime/render_view.h"
#include "engine/timing/scheduler.h"

namespace eng {

class Scene;
class Node;

// Something stepped once a frame while the engine runs (particle emitters).
class FrameStepper {
  public:
    virtual ~FrameStepper() = default;
    virtual void stepFrame(float dt) = 0;
};

class Director {
  public:
    static Director& instance();

    // Drops every scene, timer, action, listener, the view and queued input,
    // as a fresh process would have them. Hosts and tests call it between
    // runs.
    void reset();

    // --- display --------------------------------------------------------
    RenderView* getOpenGLView() const { return view_.get(); }
    void setOpenGLView(std::unique_ptr<RenderView> view) { view_ = std::move(view); }
    // Frame pixels until a design resolution is set, design units after.
    Size2 getWinSize() const;
    Size2 getVisibleSize() const { return getWinSize(); }
    Vec2 getVisibleOrigin() const { return {}; }
    // View points (y down) to world points (y up), and back.
    Vec2 convertToGL(Vec2 view) const;
    Vec2 convertToUI(Vec2 gl) const;

    void setDisplayStats(bool on) { displayStats_ = on; }
    bool isDisplayStats() const { return displayStats_; }
    void setAnimationInterval(double seconds) { interval_ = seconds; }
    double getAnimationInterval() const { return interval_; }

    // --- scenes -----------------------------------------------------------
    // Requests take effect at the next switch point; the last request made
    // before it wins. The old scene is released after the switch.
    void runWithScene(Scene* scene);
    void replaceScene(Scene* scene);
    // The old scene freezes and fades to black over half the time, then the
    // new one comes up from black. Input is blocked for the whole fade, and
    // from any replace request on until its switch point.
    void replaceScene(Scene* scene, float fadeSeconds);
    Scene* getRunningScene() const { return running_; }
    // The request waiting for the switch point, and the old scene frozen in
    // the first half of a fade; each null when there is none.
    Scene* getPendingScene() const { return pending_; }
    Scene* getFadingOutScene() const { return fadeOld_; }
    bool isFading() const { return fadeOld_ != nullptr || fadeIn_; }
    // Whether the node's scene is the running one and no change of scene is
    // under way. A scene being left hears no more input (see above), but its
    // timers still fire until its fade is over; a scene change a timer starts
    // then would be a second one.
    bool isSettled(const Node* node) const;

    // --- engine state ---------------------------------------------------------
    // While paused no time passes for actions, timers, emitters and fades;
    // drawing and the delivery of input go on.
    void pause();
    void resume();
    bool isPaused() const { return paused_; }
    // While stopped there are no frames at all.
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }
    void end() { ended_ = true; }
    bool hasEnded() const { return ended_; }

    // --- frames -----------------------------------------------------------
    void mainLoop(double dt);
    std::uint64_t frameCount() const { return frame_; }
    double gameTime() const { return time_; }

    // --- input, from the host (kept until the next frame) -------------------
    struct Pointer {
        int id;
        Vec2 pixels;  // host pixels, y down
    };
    void postTouches(TouchPhase phase, std::vector<Pointer> pointers);
    void postKey(int keyCode, bool pressed);

    // --- parts ------------------------------------------------------------
    Scheduler& getScheduler() { return scheduler_; }
    ActionManager& getActionManager() { return actions_; }
    EventDispatcher& getEventDispatcher() { return dispatcher_; }
    void addStepper(FrameStepper* s);
    void removeStepper(FrameStepper* s);

    void setRenderer(Renderer* renderer) { renderer_ = renderer; }
    // Builds the draw list of what the screen shows now. A frame builds one
    // only for a renderer that wants it.
    void buildDrawList(DrawList& out);
    // The list of the last frame that built one.
    const DrawList& lastDrawList() const { return drawList_; }

    // Told when a replacement takes effect (scene, fade seconds) and when
    // the engine pauses or resumes.
    std::function<void(Scene*, float)> onSceneChanged;
    std::function<void(bool paused)> onPauseChanged;

  private:
    Director() = default;
    void switchPoint();
    void deliverInput();
    void advanceFade(double dt);
    void dropActiveTouches();

    std::unique_ptr<RenderView> view_;
    Scene* running_ = nullptr;
    Scene* pending_ = nullptr;  // the request waiting for the switch point
    float pendingFade_ = 0.f;

    Scene* fadeOld_ = nullptr;  // frozen old scene during the first half
    bool fadeIn_ = false;       // second half running
    double fadeDuration_ = 0.0;
    double fadeElapsed_ = 0.0;

    bool paused_ = false;
    bool animating_ = true;
    bool ended_ = false;
    bool displayStats_ = false;
    double interval_ = 1.0 / 60.0;
    std::uint64_t frame_ = 0;
    double time_ = 0.0;

    struct QueuedInput {
        bool isKey;
        TouchPhase phase;
        std::vector<Pointer> pointers;
        int keyCode;
        bool pressed;
    };
    std::deque<QueuedInput> queue_;
    std::map<int, Touch*> active_;

    Scheduler scheduler_;
    ActionManager actions_;
    EventDispatcher dispatcher_;
    std::vector<FrameStepper*> steppers_;
    Renderer* renderer_ = nullptr;
    DrawList drawList_;
};

}  // namespace eng
