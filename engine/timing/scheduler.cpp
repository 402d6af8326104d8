/*
 * Fires the timers that are due and then updates the nodes, once per tick. Callbacks may schedule
 * and unschedule while tick walks the lists, so removal only marks an entry: a timer loses its
 * alive flag and an update slot becomes null. Tick sweeps both out at its end. The frame number
 * stamped on a timer holds it back until a later frame.
 */
#include "engine/timing/scheduler.h"

#include <algorithm>

namespace eng {

// Retired timers are passed over, so a one-shot that asks for itself again gets a fresh entry.
Scheduler::Timer* Scheduler::find(const Node* target, Selector fn) {
    for (Timer& t : timers_) {
        if (t.alive && t.target == target && t.fn == fn) return &t;
    }
    return nullptr;
}

const Scheduler::Timer* Scheduler::find(const Node* target, Selector fn) const {
    for (const Timer& t : timers_) {
        if (t.alive && t.target == target && t.fn == fn) return &t;
    }
    return nullptr;
}

void Scheduler::schedule(Node* target, Selector fn, float interval, unsigned repeat, float delay) {
    if (!target || !fn) return;
    Timer* t = find(target, fn);
    if (t) {
        t->interval = std::max(0.f, interval);
        t->delay = std::max(0.f, delay);
        t->elapsed = 0.0;
        t->first = true;
        t->repeat = repeat;
        t->fired = 0;
        t->madeInFrame = frame_;
        return;
    }
    timers_.push_back(Timer{target, fn, std::max(0.0, double(interval)),
                            std::max(0.0, double(delay)), 0.0, true, repeat, 0, frame_, true});
}

void Scheduler::unschedule(Node* target, Selector fn) {
    if (Timer* t = find(target, fn)) t->alive = false;
}

bool Scheduler::isScheduled(const Node* target, Selector fn) const {
    return find(target, fn) != nullptr;
}

void Scheduler::scheduleUpdate(Node* target) {
    if (std::find(updates_.begin(), updates_.end(), target) == updates_.end()) {
        updates_.push_back(target);
    }
}

void Scheduler::unscheduleUpdate(Node* target) {
    std::replace(updates_.begin(), updates_.end(), target, static_cast<Node*>(nullptr));
}

// Nodes are held as raw pointers and tick calls into them, so this must run before a node is
// destroyed.
void Scheduler::unscheduleAllFor(Node* target) {
    for (Timer& t : timers_) {
        if (t.target == target) t.alive = false;
    }
    unscheduleUpdate(target);
}

std::size_t Scheduler::timerCount() const {
    return static_cast<std::size_t>(
        std::count_if(timers_.begin(), timers_.end(), [](const Timer& t) { return t.alive; }));
}

// Empties the lists at once instead of marking, so it belongs outside tick, whose iterators it
// would invalidate.
void Scheduler::clear() {
    timers_.clear();
    updates_.clear();
    frame_ = 0;
}

void Scheduler::tick(float dt, std::uint64_t frame) {
    // Timers made from here on belong to this frame and wait for the next.
    frame_ = frame;
    // Timers added by callbacks go behind this count and are not visited; a list keeps the
    // iterator valid as it grows.
    const std::size_t count = timers_.size();
    auto it = timers_.begin();
    for (std::size_t i = 0; i < count && it != timers_.end(); ++i, ++it) {
        Timer& t = *it;
        if (!t.alive || t.madeInFrame >= frame || !t.target->isRunning()) continue;
        t.elapsed += dt;
        // Catches up after a long frame: with delay and interval 0.25 and a dt of 0.625 it fires
        // twice and carries 0.125 over. The callback is given the time that was due, not dt.
        while (t.alive) {
            const double due = t.first ? t.delay : t.interval;
            if (t.elapsed < due) break;
            t.elapsed -= due;
            // Here fired counts the earlier calls. With repeat 2 the calls see 0, 1 and 2, and the
            // third is the last.
            const bool oneShot =
                t.repeat == 0 || (t.repeat != Node::kRepeatForever && t.fired >= t.repeat);
            t.first = false;
            ++t.fired;
            Node* target = t.target;
            Selector fn = t.fn;
            const float arg = static_cast<float>(due);
            if (oneShot) t.alive = false;
            (target->*fn)(arg);
            // Re-timed from its own callback: it starts again next frame.
            if (t.madeInFrame >= frame) break;
            // A zero interval fires once a frame, never in a burst.
            if (t.interval <= 0.0) {
                t.elapsed = 0.0;
                break;
            }
        }
    }
    // Walked by index with the size read anew, since an update may add nodes and move the vector's
    // storage; nodes added this way are updated in the same pass.
    for (std::size_t i = 0; i < updates_.size(); ++i) {
        Node* n = updates_[i];
        if (n && n->isRunning()) n->update(dt);
    }
    timers_.remove_if([](const Timer& t) { return !t.alive; });
    updates_.erase(std::remove(updates_.begin(), updates_.end(), nullptr), updates_.end());
}

}  // namespace eng
