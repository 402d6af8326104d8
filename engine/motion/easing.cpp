/*
 * Bends an interval action's progress with curves that overshoot or oscillate on their way from 0
 * to 1. EaseAction takes its duration from the inner action, holds a reference to it and forwards
 * start and stop. On each update it picks the curve by curve_ and hands the eased value to the
 * inner action's update.
 */
#include "engine/motion/easing.h"

#include <cmath>

namespace eng {

namespace ease {

namespace {
constexpr double kBack = 1.70158;
constexpr double kTwoPi = 6.283185307179586;
}  // namespace

// The curve dips below 0 before it rises: at 0.5 it gives 0.25 * (1.35079 - 1.70158), about
// -0.088.
float backIn(float tf) {
    if (tf <= 0.f) return 0.f;
    if (tf >= 1.f) return 1.f;
    const double t = tf;
    return static_cast<float>(t * t * ((kBack + 1) * t - kBack));
}

float backOut(float tf) {
    if (tf <= 0.f) return 0.f;
    if (tf >= 1.f) return 1.f;
    const double u = double(tf) - 1.0;
    return static_cast<float>(u * u * ((kBack + 1) * u + kBack) + 1.0);
}

// The halves meet at 0.5: at v = 1 the first formula gives 0.5 * (s + 1 - s), and the second, with
// w = -1, gives 0.5 * (-1 + 2).
float backInOut(float tf) {
    if (tf <= 0.f) return 0.f;
    if (tf >= 1.f) return 1.f;
    const double s = kBack * 1.525;
    const double v = double(tf) * 2.0;
    if (v < 1.0) return static_cast<float>(0.5 * v * v * ((s + 1) * v - s));
    const double w = v - 2.0;
    return static_cast<float>(0.5 * (w * w * ((s + 1) * w + s) + 2.0));
}

// The quarter-period shift makes the formula start at 0, but at 1 with a period of 0.3 it would
// give about 1.0005, so the guard returns the exact end. The period is a divisor and must not be
// zero.
float elasticOut(float tf, float period) {
    if (tf <= 0.f) return 0.f;
    if (tf >= 1.f) return 1.f;
    const double t = tf, p = period;
    return static_cast<float>(std::pow(2.0, -10.0 * t) * std::sin((t - p / 4) * kTwoPi / p) + 1.0);
}

float elasticInOut(float tf, float period) {
    if (tf <= 0.f) return 0.f;
    if (tf >= 1.f) return 1.f;
    const double p = period;
    const double u = 2.0 * tf - 1.0;
    const double s = std::sin((u - p / 4) * kTwoPi / p);
    if (u < 0.0) return static_cast<float>(-0.5 * std::pow(2.0, 10.0 * u) * s);
    return static_cast<float>(0.5 * std::pow(2.0, -10.0 * u) * s + 1.0);
}

}  // namespace ease

EaseAction::EaseAction(Curve c, IntervalAction* inner, float period)
    : IntervalAction(inner ? inner->getDuration() : 0.0),
      curve_(c),
      inner_(inner),
      period_(period) {
    // Paired with the release in the destructor; a null inner action is accepted and gives a
    // duration of zero.
    if (inner_) inner_->retain();
}

EaseAction::~EaseAction() {
    if (inner_) inner_->release();
}

EaseAction* EaseAction::create(Curve curve, IntervalAction* inner, float period) {
    auto* a = new EaseAction(curve, inner, period);
    a->autorelease();
    return a;
}

void EaseAction::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    if (inner_) inner_->startWithTarget(target);
}

void EaseAction::stop() {
    IntervalAction::stop();
    if (inner_) inner_->stop();
}

void EaseAction::update(float t) {
    if (!inner_) return;
    float e = t;
    switch (curve_) {
        case Curve::BackIn:
            e = ease::backIn(t);
            break;
        case Curve::BackOut:
            e = ease::backOut(t);
            break;
        case Curve::BackInOut:
            e = ease::backInOut(t);
            break;
        case Curve::ElasticOut:
            e = ease::elasticOut(t, period_);
            break;
        case Curve::ElasticInOut:
            e = ease::elasticInOut(t, period_);
            break;
    }
    // The eased value can lie below 0 or above 1, so the inner update has to cope with both.
    inner_->update(e);
}

}  // namespace eng
