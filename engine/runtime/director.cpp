/*
 * Runs the game frame by frame and holds the state that frames change: the scenes, the input
 * queue, the live touches and the fade. Input and scene requests are only stored when they arrive;
 * mainLoop delivers the former, and switchPoint, called before and after the stepping, carries out
 * the latter. A scene's reference moves from pending_ to running_ and, when it is faded out, to
 * fadeOld_, which advanceFade releases halfway. A waiting request or a running fade blocks input,
 * and a fade also holds back the next switch.
 */
#include "engine/runtime/director.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/ref.h"
#include "engine/input/touch.h"
#include "engine/scene/layer.h"

namespace eng {

Director& Director::instance() {
    // Never destroyed, like the other engine singletons: the application
    // object may outlive every function-local static at process exit.
    static auto* director = new Director;
    return *director;
}

void Director::reset() {
    dropActiveTouches();
    queue_.clear();
    // This scene had its onExit at the switch point, so it is only released; the running scene
    // still needs both calls.
    if (fadeOld_) {
        fadeOld_->release();
        fadeOld_ = nullptr;
    }
    fadeIn_ = false;
    if (running_) {
        running_->onExit();
        running_->release();
        running_ = nullptr;
    }
    // A pending scene was never entered, so it gets no onExit.
    if (pending_) pending_->release();
    pending_ = nullptr;
    PendingPool::instance().drain();
    actions_.clear();
    scheduler_.clear();
    dispatcher_.clear();
    dispatcher_.setEnabled(true);
    steppers_.clear();
    view_.reset();
    paused_ = false;
    animating_ = true;
    ended_ = false;
    displayStats_ = false;
    interval_ = 1.0 / 60.0;
    frame_ = 0;
    time_ = 0.0;
    // The renderer and both callbacks are forgotten too, so a host has to set them again after a
    // reset.
    renderer_ = nullptr;
    drawList_.clear();
    onSceneChanged = nullptr;
    onPauseChanged = nullptr;
}

Size2 Director::getWinSize() const {
    if (!view_) return {};
    return view_->hasDesignResolution() ? view_->getDesignResolutionSize() : view_->getFrameSize();
}

// With a height of 640, y = 100 becomes 540. The flip is its own inverse, which is why convertToUI
// uses the same formula.
Vec2 Director::convertToGL(Vec2 v) const {
    return {v.x, getWinSize().height - v.y};
}
Vec2 Director::convertToUI(Vec2 g) const {
    return {g.x, getWinSize().height - g.y};
}

void Director::runWithScene(Scene* scene) {
    replaceScene(scene);
}

void Director::replaceScene(Scene* scene) {
    replaceScene(scene, 0.f);
}

void Director::replaceScene(Scene* scene, float fadeSeconds) {
    if (!scene) {
        logWarning("director", "replace with no scene ignored");
        return;
    }
    // Retaining comes before releasing, because asking again for the scene already pending could
    // otherwise destroy it.
    scene->retain();
    if (pending_) pending_->release();
    pending_ = scene;
    pendingFade_ = fadeSeconds > 0.f ? fadeSeconds : 0.f;
}

// Climbs to the topmost ancestor and compares it with the running scene; the node must not be
// null.
bool Director::isSettled(const Node* node) const {
    if (pending_ || isFading()) return false;
    while (node->getParent()) node = node->getParent();
    return node == running_;
}

void Director::pause() {
    if (paused_) return;
    // The flag changes before the callback, so isPaused() already gives the new state there.
    // Repeated calls do not notify again.
    paused_ = true;
    if (onPauseChanged) onPauseChanged(true);
}

void Director::resume() {
    if (!paused_) return;
    paused_ = false;
    if (onPauseChanged) onPauseChanged(false);
}

void Director::addStepper(FrameStepper* s) {
    // A stepper added twice still runs once per frame. The list holds plain pointers, so a stepper
    // must be removed before it is destroyed.
    if (std::find(steppers_.begin(), steppers_.end(), s) == steppers_.end()) steppers_.push_back(s);
}

void Director::removeStepper(FrameStepper* s) {
    // The slot is nulled instead of erased so that a removal made during mainLoop's stepping does
    // not shift the entries after it; mainLoop erases the nulls afterwards.
    std::replace(steppers_.begin(), steppers_.end(), s, static_cast<FrameStepper*>(nullptr));
}

void Director::postTouches(TouchPhase phase, std::vector<Pointer> pointers) {
    queue_.push_back(QueuedInput{false, phase, std::move(pointers), 0, false});
}

void Director::postKey(int keyCode, bool pressed) {
    queue_.push_back(QueuedInput{true, TouchPhase::Began, {}, keyCode, pressed});
}

void Director::dropActiveTouches() {
    for (auto& [id, t] : active_) t->release();
    active_.clear();
}

void Director::deliverInput() {
    while (!queue_.empty()) {
        // The item leaves the queue before it is dispatched, so input posted by a handler is
        // delivered in this same loop. The check below runs for each item, so a handler that
        // requests a scene also cuts off the input queued behind it.
        QueuedInput in = std::move(queue_.front());
        queue_.pop_front();
        // A fade blocks input, and so does a change of scene asked for and
        // not yet made: input that came after the request belongs to no
        // scene the child still sees. Touches that began before are
        // forgotten.
        if (isFading() || pending_ || !running_) {
            dropActiveTouches();
            continue;
        }
        if (in.isKey) {
            dispatcher_.dispatchKey(running_, in.keyCode, in.pressed);
            continue;
        }
        std::vector<Touch*> touches;
        for (const Pointer& p : in.pointers) {
            // Without a view the host pixels are used unchanged.
            const Vec2 viewPoint = view_ ? view_->pixelsToView(p.pixels) : p.pixels;
            auto it = active_.find(p.id);
            if (in.phase == TouchPhase::Began) {
                // A new press with an id still in use replaces the old touch.
                if (it != active_.end()) {
                    it->second->release();
                    active_.erase(it);
                }
                Touch* t = Touch::create(p.id, viewPoint);
                // This reference belongs to active_ and is given back when the touch ends, is
                // replaced or is dropped.
                t->retain();
                active_[p.id] = t;
                touches.push_back(t);
            } else if (it != active_.end()) {
                it->second->moveTo(viewPoint);
                touches.push_back(it->second);
            }
        }
        // Ended touches stay alive until the handlers are done with them.
        std::vector<Touch*> finished;
        if (in.phase == TouchPhase::Ended || in.phase == TouchPhase::Cancelled) {
            for (Touch* t : touches) {
                t->retain();
                finished.push_back(t);
                auto it = active_.find(t->getId());
                // An id listed twice in one batch is already gone from active_ the second time.
                if (it != active_.end()) {
                    it->second->release();
                    active_.erase(it);
                }
            }
        }
        dispatcher_.dispatchTouches(running_, in.phase, touches);
        for (Touch* t : finished) t->release();
    }
}

void Director::switchPoint() {
    // A request made during a fade stays pending until the fade is over.
    if (!pending_ || isFading()) return;
    Scene* next = pending_;
    const float fade = pendingFade_;
    // Cleared before onExit and onEnter run, so a replacement requested inside them counts as a
    // new request and is kept for a later switch point.
    pending_ = nullptr;
    Scene* old = running_;
    running_ = next;  // the pending reference becomes the running one
    if (old) old->onExit();
    // The first scene has nothing to fade from, so it appears at once and is reported below with a
    // fade of 0.
    if (fade > 0.f && old) {
        dropActiveTouches();
        fadeOld_ = old;  // drawn, frozen, during the first half
        fadeDuration_ = fade;
        fadeElapsed_ = 0.0;
        fadeIn_ = false;
    } else if (old) {
        old->release();
    }
    // The new scene is entered at the start of the fade, although it is not drawn until the second
    // half.
    next->onEnter();
    if (onSceneChanged) onSceneChanged(next, old ? fade : 0.f);
}

void Director::advanceFade(double dt) {
    if (!isFading()) return;
    fadeElapsed_ += dt;
    const double half = fadeDuration_ / 2.0;
    // With a fade of 1 second, the old scene goes at 0.5 and the fade ends at 1.0. A single step
    // of 1.2 passes through both conditions in one call.
    if (fadeOld_ && fadeElapsed_ >= half) {
        fadeOld_->release();
        fadeOld_ = nullptr;
        fadeIn_ = true;
    }
    if (fadeIn_ && fadeElapsed_ >= fadeDuration_) fadeIn_ = false;
}

void Director::mainLoop(double dt) {
    if (!animating_ || ended_) return;
    ++frame_;
    // Counts paused frames as well, unlike the time given to actions and timers.
    time_ += dt;
    scheduler_.beginFrame(frame_);
    deliverInput();
    // Scenes requested since the last frame, or by the input just delivered, take over before
    // anything is stepped.
    switchPoint();
    if (!paused_) {
        actions_.tick(dt, frame_);
        scheduler_.tick(static_cast<float>(dt), frame_);
        // The size is read on every turn and entries are reached by index, so a stepper may add or
        // remove others while it runs.
        for (std::size_t i = 0; i < steppers_.size(); ++i) {
            if (steppers_[i]) steppers_[i]->stepFrame(static_cast<float>(dt));
        }
        steppers_.erase(std::remove(steppers_.begin(), steppers_.end(), nullptr), steppers_.end());
        advanceFade(dt);
    }
    // A scene requested by an action, timer or stepper is switched in here and so can be drawn in
    // this same frame.
    switchPoint();
    if (renderer_ && renderer_->wantsDrawList()) {
        buildDrawList(drawList_);
        renderer_->render(drawList_);
    } else if (renderer_) {
        renderer_->frameWithoutList();
    }
    // Drained last, so objects autoreleased during the frame survive until drawing is done.
    PendingPool::instance().drain();
}

void Director::buildDrawList(DrawList& out) {
    out.clear();
    out.designSize = getWinSize();
    DrawContext ctx;
    ctx.list = &out;
    ctx.screen = out.designSize;
    const Transform identity;
    Scene* shown = fadeOld_ ? fadeOld_ : running_;
    if (shown) shown->visit(ctx, identity, 0);
    if (isFading()) {
        const double half = fadeDuration_ / 2.0;
        // Added after the scene's own commands so that the overlay covers them.
        DrawCommand& fade = ctx.list->commands.next();
        fade.kind = DrawCommand::Kind::Fade;
        // With a fade of 1 second, 0.25 gives 0.25 / 0.5 = 0.5 on the way to black, and 0.75 gives
        // 1 - 0.25 / 0.5 = 0.5 on the way back. The clamp covers steps that run past an end.
        const double a = fadeOld_ ? fadeElapsed_ / half : 1.0 - (fadeElapsed_ - half) / half;
        fade.fade = static_cast<float>(std::clamp(a, 0.0, 1.0));
    }
}

}  // namespace eng
