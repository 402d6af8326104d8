// Actions change a node's properties over time. An action is started on one
// node (capturing its start values then) and stepped once a frame; it ends
// exactly on its end value, whatever the easing and float rounding.
#pragma once

#include <cstdint>

#include "engine/core/ref.h"

namespace eng {

class Node;

class Action : public Ref {
  public:
    // Captures start values from the target. Composites call it again for
    // each cycle, so it must reset all progress.
    virtual void startWithTarget(Node* target);
    // Advances by dt seconds. Answers the time left over once the action is
    // done (0 or more), or a negative value while it still runs.
    virtual double step(double dt) = 0;
    // Stops the action where it stands; a stopped action never steps again.
    virtual void stop();
    bool isDone() const { return done_; }
    bool isStopped() const { return stopped_; }
    Node* getTarget() const { return target_; }
    // Seconds from start to end; 0 for instant actions; for endless
    // repeats, the duration of one cycle.
    virtual double getDuration() const { return 0.0; }

    // Set by the action runner: the frame in which it was started.
    std::uint64_t startedInFrame = 0;

    // Bumped by every stop of any action, so the runner knows when an
    // action it did not step may have to go.
    static std::uint64_t stops() { return stops_; }

  protected:
    Action() = default;
    Node* target_ = nullptr;
    bool done_ = false;
    bool stopped_ = false;

  private:
    static inline std::uint64_t stops_ = 0;
};

// An action that spans a duration and maps elapsed time to t in [0, 1].
class IntervalAction : public Action {
  public:
    void startWithTarget(Node* target) override;
    double step(double dt) override;
    double getDuration() const override { return duration_; }
    // Applies progress t: 0 at the start, exactly 1 at the end. Eased
    // values may lie outside [0, 1] in between.
    virtual void update(float t) = 0;

  protected:
    explicit IntervalAction(double duration) : duration_(duration < 0 ? 0 : duration) {}
    double duration_;
    double elapsed_ = 0.0;
};

// An action that does its work at once and is done in the same step.
class InstantAction : public Action {
  public:
    double step(double dt) override;
    virtual void execute() = 0;

  protected:
    InstantAction() = default;
};

}  // namespace eng
