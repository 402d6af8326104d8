// Easing curves and the action that applies one to an interval action.
// Every curve answers exactly 0 at t = 0 and exactly 1 at t = 1.
#pragma once

#include "engine/motion/action.h"

namespace eng {

namespace ease {
// The back curves leave the 0 to 1 range between their ends: backIn goes below 0, backOut above 1,
// and backInOut does both. Inputs outside the range give the nearer end value.
float backIn(float t);
float backOut(float t);
float backInOut(float t);
// The period is the length of one oscillation in units of t; a smaller one swings more often.
float elasticOut(float t, float period);
float elasticInOut(float t, float period);
}  // namespace ease

class EaseAction : public IntervalAction {
  public:
    enum class Curve { BackIn, BackOut, BackInOut, ElasticOut, ElasticInOut };
    // The result is autoreleased, so a caller that keeps it must retain it. Only the elastic
    // curves read the period.
    static EaseAction* create(Curve curve, IntervalAction* inner, float period = 0.3f);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    ~EaseAction() override;

  private:
    EaseAction(Curve c, IntervalAction* inner, float period);
    Curve curve_;
    // Retained from construction to destruction; may be null, and then updates do nothing.
    IntervalAction* inner_;
    float period_;
};

inline EaseAction* EaseBackIn(IntervalAction* a) {
    return EaseAction::create(EaseAction::Curve::BackIn, a);
}
inline EaseAction* EaseBackOut(IntervalAction* a) {
    return EaseAction::create(EaseAction::Curve::BackOut, a);
}
inline EaseAction* EaseBackInOut(IntervalAction* a) {
    return EaseAction::create(EaseAction::Curve::BackInOut, a);
}
inline EaseAction* EaseElasticOut(IntervalAction* a, float period = 0.3f) {
    return EaseAction::create(EaseAction::Curve::ElasticOut, a, period);
}
inline EaseAction* EaseElasticInOut(IntervalAction* a, float period = 0.3f) {
    return EaseAction::create(EaseAction::Curve::ElasticInOut, a, period);
}

}  // namespace eng
