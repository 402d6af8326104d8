/*
 * Runs other actions in a row, side by side or over and over. Each composite steps its children
 * itself and reads their state: a negative answer means a child still runs, while zero or more is
 * unused time that a row or a repeat spends at once on what follows. Starting resets the progress,
 * so it must come before the first step, and composites can be nested because they answer in the
 * same way.
 */
#include "engine/motion/composites.h"

#include <algorithm>

namespace eng {

namespace {
// Nulls go first, so the loops over children need no check. The retain here is paired with the
// release in each destructor.
void retainAll(std::vector<Action*>& v) {
    v.erase(std::remove(v.begin(), v.end(), nullptr), v.end());
    for (Action* a : v) a->retain();
}
}  // namespace

// --- Sequence -------------------------------------------------------------

Sequence* Sequence::create(std::initializer_list<Action*> actions) {
    return create(std::vector<Action*>(actions));
}

Sequence* Sequence::create(const std::vector<Action*>& actions) {
    auto* s = new Sequence();
    s->children_ = actions;
    retainAll(s->children_);
    s->autorelease();
    return s;
}

Sequence::~Sequence() {
    for (Action* a : children_) a->release();
}

void Sequence::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    current_ = 0;
    if (!children_.empty()) children_[0]->startWithTarget(target);
}

double Sequence::step(double dt) {
    if (children_.empty()) {
        done_ = true;
        return dt;
    }
    while (true) {
        const double left = children_[current_]->step(dt);
        // A child's step may stop this sequence, for example from a CallFunc; the next child must
        // then not start.
        if (stopped_) return -1.0;
        if (left < 0.0) return -1.0;
        if (++current_ >= children_.size()) {
            done_ = true;
            return left;
        }
        // Started only now, so it captures the values the previous child left. If that child
        // needed 0.2 of a 0.5 step, this one gets the other 0.3.
        children_[current_]->startWithTarget(target_);
        dt = left;
    }
}

void Sequence::stop() {
    Action::stop();
    // A restart does not clear stopped_, so the children stay stopped as well.
    for (Action* a : children_) a->stop();
}

double Sequence::getDuration() const {
    double d = 0.0;
    for (const Action* a : children_) d += a->getDuration();
    return d;
}

// --- Spawn ----------------------------------------------------------------

Spawn* Spawn::create(std::initializer_list<Action*> actions) {
    auto* s = new Spawn();
    s->children_ = actions;
    retainAll(s->children_);
    s->autorelease();
    return s;
}

Spawn::~Spawn() {
    for (Action* a : children_) a->release();
}

void Spawn::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0.0;
    // All children capture the same starting state, before the first of them steps.
    for (Action* a : children_) a->startWithTarget(target);
}

double Spawn::step(double dt) {
    elapsed_ += dt;
    bool all = true;
    for (Action* a : children_) {
        if (!a->isDone()) a->step(dt);
        if (stopped_) return -1.0;
        if (!a->isDone()) all = false;
    }
    if (!all) return -1.0;
    done_ = true;
    // The longest child decides: with children of 1 and 2 seconds, 2.1 elapsed leaves 0.1.
    return std::max(0.0, elapsed_ - getDuration());
}

void Spawn::stop() {
    Action::stop();
    for (Action* a : children_) a->stop();
}

double Spawn::getDuration() const {
    double d = 0.0;
    for (const Action* a : children_) d = std::max(d, a->getDuration());
    return d;
}

// --- Repeat ---------------------------------------------------------------

Repeat* Repeat::create(Action* body, std::uint32_t times) {
    auto* r = new Repeat();
    r->body_ = body;
    if (body) body->retain();
    r->times_ = times;
    r->autorelease();
    return r;
}

Repeat::~Repeat() {
    if (body_) body_->release();
}

void Repeat::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    cycles_ = 0;
    if (body_) body_->startWithTarget(target);
}

double Repeat::step(double dt) {
    if (!body_ || (!forever_ && times_ == 0)) {
        done_ = true;
        return dt;
    }
    while (true) {
        const double left = body_->step(dt);
        if (stopped_) return -1.0;
        if (left < 0.0) return -1.0;
        ++cycles_;
        if (!forever_ && cycles_ >= times_) {
            done_ = true;
            return left;
        }
        // Comes before the return below, so the next frame meets a body that is reset.
        body_->startWithTarget(target_);
        // A body that takes no time runs one cycle a frame.
        if (body_->getDuration() <= 0.0) return -1.0;
        // Passing the rest on keeps cycles from drifting: a 0.5 second body given 1.2 runs two
        // cycles and 0.2 of a third.
        dt = left;
    }
}

void Repeat::stop() {
    Action::stop();
    if (body_) body_->stop();
}

double Repeat::getDuration() const {
    const double d = body_ ? body_->getDuration() : 0.0;
    return forever_ ? d : d * static_cast<double>(times_);
}

RepeatForever* RepeatForever::create(Action* body) {
    auto* r = new RepeatForever();
    r->body_ = body;
    if (body) body->retain();
    r->forever_ = true;
    r->autorelease();
    return r;
}

}  // namespace eng
