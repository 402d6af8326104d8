/*
 * Turns progress into positions, scales, angles, opacities and pictures on a node. startWithTarget
 * reads the values to blend from, and the inherited step then calls update with the share of time
 * passed, or execute for the kinds that take no time. Starting therefore has to come before
 * stepping, and a restarted action blends from wherever the node stands by then.
 */
#include "engine/motion/basic_actions.h"

#include <cmath>

#include "engine/scene/node.h"
#include "engine/scene/progress_bar.h"
#include "engine/scene/sprite.h"

namespace eng {

namespace {
// Gives up the creator's reference through autorelease, so whoever keeps the action must retain
// it, as ActionManager::add and the composites do.
template <class T>
T* pooled(T* t) {
    t->autorelease();
    return t;
}
float lerp(float a, float b, float t) {
    // a + (b - a) may round to a neighbour of b, so the end value itself is returned.
    return t == 1.f ? b : a + (b - a) * t;
}
}  // namespace

// --- stacked positions --------------------------------------------------------

void PositionCurveAction::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    start_ = target->getPosition();
    previous_ = start_;
}

void PositionCurveAction::update(float t) {
    if (!target_) return;
    const Vec2 now = curve(t);
    // With previous_ at x 10, the curve now at 14 and the node pushed to 13 by another action, the
    // node goes to 13 - 10 + 14 = 17.
    const Vec2 cur = target_->getPosition();
    // What others moved since our last step stays; we add our own change.
    target_->setPosition((cur - previous_) + now);
    previous_ = now;
}

MoveBy* MoveBy::create(float duration, Vec2 delta) {
    return pooled(new MoveBy(duration, delta));
}

Vec2 MoveBy::curve(float t) const {
    if (t == 1.f) return start_ + delta_;
    return start_ + delta_ * t;
}

MoveTo* MoveTo::create(float duration, Vec2 target) {
    return pooled(new MoveTo(duration, target));
}

void MoveTo::startWithTarget(Node* target) {
    PositionCurveAction::startWithTarget(target);
    // Needs start_, so the base start runs first. When restarted at its end point the difference
    // is zero and the action adds no movement.
    delta_ = to_ - start_;
}

Vec2 MoveTo::curve(float t) const {
    if (t == 1.f) return to_;
    return start_ + delta_ * t;
}

JumpBy* JumpBy::create(float duration, Vec2 delta, float height, int jumps) {
    return pooled(new JumpBy(duration, delta, height, jumps));
}

Vec2 JumpBy::curve(float t) const {
    if (t == 1.f) return toTarget_ ? to_ : start_ + delta_;
    // The fraction is the place within the current jump: t = 0.25 with 2 jumps gives 0.5, the
    // peak, where 4 * 0.5 * 0.5 yields the full height. Easing may push t below 0, where fmod
    // turns negative, hence the added 1.
    const double f = std::fmod(double(t) * jumps_, 1.0);
    const double fr = f < 0 ? f + 1.0 : f;
    const float y = static_cast<float>(4.0 * height_ * fr * (1.0 - fr));
    Vec2 p = start_ + delta_ * t;
    p.y += y;
    return p;
}

JumpTo* JumpTo::create(float duration, Vec2 target, float height, int jumps) {
    return pooled(new JumpTo(duration, target, height, jumps));
}

void JumpTo::startWithTarget(Node* target) {
    JumpBy::startWithTarget(target);
    // The constructor passes an empty delta, since the way to go depends on where the node is at
    // the start.
    delta_ = to_ - start_;
}

// --- last write wins ------------------------------------------------------------

ScaleTo* ScaleTo::create(float duration, float s) {
    return pooled(new ScaleTo(duration, s, s));
}
ScaleTo* ScaleTo::create(float duration, float sx, float sy) {
    return pooled(new ScaleTo(duration, sx, sy));
}

void ScaleTo::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}

void ScaleTo::update(float t) {
    if (target_) target_->setScale(lerp(startX_, endX_, t), lerp(startY_, endY_, t));
}

RotateTo* RotateTo::create(float duration, float degrees) {
    return pooled(new RotateTo(duration, Vec3{0, 0, degrees}, false));
}
RotateTo* RotateTo::create(float duration, Vec3 degrees3D) {
    return pooled(new RotateTo(duration, degrees3D, true));
}

void RotateTo::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    const Vec3 r = target->getRotation3D();
    // 750 degrees starts as 30, so a turn to 90 covers 60; from 350 to 10 it goes back 340.
    from_ = {std::fmod(r.x, 360.f), std::fmod(r.y, 360.f), std::fmod(r.z, 360.f)};
}

void RotateTo::update(float t) {
    if (!target_) return;
    if (is3D_) {
        target_->setRotation3D(
            {lerp(from_.x, to_.x, t), lerp(from_.y, to_.y, t), lerp(from_.z, to_.z, t)});
    } else {
        target_->setRotation(lerp(from_.z, to_.z, t));
    }
}

RotateBy* RotateBy::create(float duration, float degrees) {
    return pooled(new RotateBy(duration, degrees));
}

void RotateBy::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    // Unlike in RotateTo, the angle is not folded here, so a repeated turn builds on the last one.
    from_ = target->getRotation();
}

void RotateBy::update(float t) {
    if (target_) target_->setRotation(t == 1.f ? from_ + by_ : from_ + by_ * t);
}

FadeTo* FadeTo::create(float duration, std::uint8_t opacity) {
    return pooled(new FadeTo(duration, opacity));
}

void FadeTo::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    from_ = target->getOpacity();
}

void FadeTo::update(float t) {
    if (!target_) return;
    if (t == 1.f) {
        target_->setOpacity(to_);
        return;
    }
    const float v = float(from_) + (float(to_) - float(from_)) * t;
    // An eased t can carry v past the byte's range, and casting such a float is undefined, so it
    // is clamped first. Fractions are cut: 127.5 becomes 127.
    target_->setOpacity(static_cast<std::uint8_t>(v < 0.f ? 0.f : (v > 255.f ? 255.f : v)));
}

FadeOut* FadeOut::create(float duration) {
    return pooled(new FadeOut(duration));
}
FadeIn* FadeIn::create(float duration) {
    return pooled(new FadeIn(duration));
}

ProgressTo* ProgressTo::create(float duration, float percent) {
    return pooled(new ProgressTo(duration, percent));
}

void ProgressTo::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    auto* bar = dynamic_cast<ProgressBar*>(target);
    from_ = bar ? bar->getPercentage() : 0.f;
}

void ProgressTo::update(float t) {
    if (auto* bar = dynamic_cast<ProgressBar*>(target_)) bar->setPercentage(lerp(from_, to_, t));
}

DelayTime* DelayTime::create(float duration) {
    return pooled(new DelayTime(duration));
}

Animate::Animate(std::vector<std::string> f, float delay, unsigned loops)
    : IntervalAction(double(delay) * double(f.size()) * double(loops)),
      frames_(std::move(f)),
      delay_(delay),
      loops_(loops) {}

Animate* Animate::create(std::vector<std::string> frames, float delay, unsigned loops) {
    return pooled(new Animate(std::move(frames), delay, loops));
}

void Animate::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    shown_ = -1;
}

void Animate::update(float t) {
    auto* sprite = dynamic_cast<Sprite*>(target_);
    if (!sprite || frames_.empty()) return;
    const long total = static_cast<long>(frames_.size()) * static_cast<long>(loops_);
    long k;
    if (t >= 1.f) {
        // Zero loops make total 0 and k -1, which equals the reset shown_, so the return below
        // comes before a frame is indexed.
        k = total - 1;
    } else {
        // Frame index from elapsed time, not from the float t, so frame
        // changes land on whole multiples of the delay.
        // Compared as a double first: a slot past the end may lie beyond long.
        const double slot = delay_ > 0.f ? elapsed_ / delay_ : static_cast<double>(total);
        // With 3 frames, 2 loops and a delay of 0.5, 2.2 seconds give slot 4.4, so k is 4 and the
        // picture is 4 % 3 = 1.
        k = slot >= static_cast<double>(total) ? total - 1 : static_cast<long>(slot);
    }
    if (k == shown_) return;
    shown_ = k;
    sprite->setTexture(frames_[static_cast<std::size_t>(k) % frames_.size()]);
}

// --- instant ----------------------------------------------------------------

Place* Place::create(Vec2 position) {
    return pooled(new Place(position));
}
void Place::execute() {
    if (target_) target_->setPosition(to_);
}

Show* Show::create() {
    return pooled(new Show());
}
void Show::execute() {
    if (target_) target_->setVisible(true);
}

Hide* Hide::create() {
    return pooled(new Hide());
}
void Hide::execute() {
    if (target_) target_->setVisible(false);
}

FlipX* FlipX::create(bool flipped) {
    return pooled(new FlipX(flipped));
}
void FlipX::execute() {
    if (auto* s = dynamic_cast<Sprite*>(target_)) s->setFlippedX(flip_);
}

FlipY* FlipY::create(bool flipped) {
    return pooled(new FlipY(flipped));
}
void FlipY::execute() {
    if (auto* s = dynamic_cast<Sprite*>(target_)) s->setFlippedY(flip_);
}

CallFunc* CallFunc::create(std::function<void()> fn) {
    return pooled(new CallFunc(std::move(fn)));
}
void CallFunc::execute() {
    // Calling an empty std::function would throw, so an empty one does nothing.
    if (fn_) fn_();
}

}  // namespace eng
