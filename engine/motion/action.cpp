/*
 * Adds up frame time, passes its share of the duration to update, and answers any time left so a
 * composite can spend it.
 */
#include "engine/motion/action.h"

#include <algorithm>

namespace eng {

void Action::startWithTarget(Node* target) {
    target_ = target;
    done_ = false;
}

void Action::stop() {
    stopped_ = true;
    ++stops_;
}

void IntervalAction::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0.0;
}

double IntervalAction::step(double dt) {
    elapsed_ += dt;
    if (duration_ <= 0.0 || elapsed_ >= duration_) {
        update(1.f);
        done_ = true;
        // A duration of 1 reached at 1.2 leaves 0.2; with no duration the whole step is left.
        return duration_ <= 0.0 ? std::max(0.0, dt) : elapsed_ - duration_;
    }
    update(static_cast<float>(elapsed_ / duration_));
    return -1.0;
}

double InstantAction::step(double dt) {
    execute();
    done_ = true;
    return std::max(0.0, dt);
}

}  // namespace eng
