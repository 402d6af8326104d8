/*
 * Translates a host's surface, frame, input and lifecycle events into calls on the director and
 * the application. load() comes first, since its entry is expected to create the application that
 * surfaceCreated needs. The first successful surfaceCreated sets up the view and launches the
 * game; later ones only renew the renderer's resources.
 */
#include "engine/runtime/host_glue.h"

#include "engine/core/log.h"
#include "engine/input/touch.h"

namespace eng {

void HostGlue::load(InitEntry entry, void* env) {
    env_ = env;
    if (entry) entry(env);
}

SurfaceAttributes HostGlue::surfaceAttributes() {
    // The application gets to set its attributes before they are read; without one, the current
    // values are returned.
    if (Application* app = Application::getInstance()) app->initGLContextAttrs();
    return Application::getSurfaceAttributes();
}

bool HostGlue::surfaceCreated(Size2 framePixels, Renderer* renderer) {
    Director& d = Director::instance();
    // A null renderer keeps the one given earlier.
    if (renderer) renderer_ = renderer;
    d.setRenderer(renderer_);
    if (launched_) {
        if (renderer_) renderer_->reloadResources();
        return true;
    }
    Application* app = Application::getInstance();
    if (!app) {
        logLine(LogLevel::Error, "host", "no application object; the init entry did not run");
        return false;
    }
    // The view has to exist before launching so that the application can ask for the window size.
    if (!d.getOpenGLView()) d.setOpenGLView(std::make_unique<RenderView>(viewName_, framePixels));
    // Set before the call, so launching is attempted once, whatever it answers.
    launched_ = true;
    return app->applicationDidFinishLaunching();
}

void HostGlue::surfaceChanged(Size2 framePixels) {
    if (RenderView* v = Director::instance().getOpenGLView()) v->setFrameSize(framePixels);
}

void HostGlue::drawFrame(double dt) {
    Director::instance().mainLoop(dt);
}

void HostGlue::touches(TouchPhase phase, const std::vector<Director::Pointer>& pointers) {
    Director::instance().postTouches(phase, pointers);
}

void HostGlue::backKey(bool pressed) {
    Director::instance().postKey(kKeyBack, pressed);
}

void HostGlue::pause() {
    // Repeated host events are dropped, so the application hears background and foreground
    // strictly in turn.
    if (paused_) return;
    paused_ = true;
    if (Application* app = Application::getInstance()) app->applicationDidEnterBackground();
}

void HostGlue::resume() {
    if (!paused_) return;
    paused_ = false;
    if (Application* app = Application::getInstance()) app->applicationWillEnterForeground();
}

}  // namespace eng
