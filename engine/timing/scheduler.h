// Per-node timers keyed by (node, member function), and per-frame updates.
//
// Rules the game leans on:
// - asking for a timer that exists re-times it (new interval and delay,
//   counted from now) instead of adding a second one;
// - a timer made while timers fire, or in the frame it is made, waits for a
//   later frame;
// - a one-shot is retired before its callback runs, so it may ask for itself
//   again; unscheduling inside a callback stops repeats at once.
// No time passes for nodes that are not running.
#pragma once

#include <cstdint>
#include <list>
#include <unordered_map>
#include <vector>

#include "engine/scene/node.h"

namespace eng {

class Scheduler {
  public:
    void schedule(Node* target, Selector fn, float interval, unsigned repeat, float delay);
    void unschedule(Node* target, Selector fn);
    bool isScheduled(const Node* target, Selector fn) const;
    void scheduleUpdate(Node* target);
    void unscheduleUpdate(Node* target);
    // Timers and update of one node.
    void unscheduleAllFor(Node* target);

    // The frame the loop is in. Timers made or re-timed during it (by input,
    // actions or other timers) take their first time step in the next one.
    void beginFrame(std::uint64_t frame) { frame_ = frame; }
    // One pass: timers, then per-frame updates, of running nodes only.
    void tick(float dt, std::uint64_t frame);
    std::size_t timerCount() const;
    void clear();

  private:
    struct Timer {
        Node* target;
        Selector fn;
        double interval;
        double delay;     // time before the first call
        double elapsed;   // since the last call (or since made)
        bool first;       // still waiting for the first call
        unsigned repeat;  // further calls after the first; forever when max
        unsigned fired;
        std::uint64_t madeInFrame;
        bool alive;
    };
    Timer* find(const Node* target, Selector fn);
    const Timer* find(const Node* target, Selector fn) const;

    std::list<Timer> timers_;  // in order of making
    std::vector<Node*> updates_;
    std::uint64_t frame_ = 0;
};

}  // namespace eng
