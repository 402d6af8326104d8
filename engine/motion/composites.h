// Actions made of actions: sequence, spawn, repeat and repeat-forever.
// Long frames are spent across children and cycles: every child, instant
// ones included, runs exactly once per cycle, in order. A body of zero
// duration runs one cycle per frame.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "engine/motion/action.h"

namespace eng {

class Sequence : public Action {
  public:
    static Sequence* create(std::initializer_list<Action*> actions);
    static Sequence* create(const std::vector<Action*>& actions);
    void startWithTarget(Node* target) override;
    double step(double dt) override;
    void stop() override;
    double getDuration() const override;
    ~Sequence() override;

  private:
    std::vector<Action*> children_;
    std::size_t current_ = 0;
};

// Runs its children together; lasts as long as the longest.
class Spawn : public Action {
  public:
    static Spawn* create(std::initializer_list<Action*> actions);
    void startWithTarget(Node* target) override;
    double step(double dt) override;
    void stop() override;
    double getDuration() const override;
    ~Spawn() override;

  private:
    std::vector<Action*> children_;
    double elapsed_ = 0.0;
};

// Runs its body `times` cycles; the count is an unsigned 32-bit number, so
// 4294967295 means practically for ever.
class Repeat : public Action {
  public:
    static Repeat* create(Action* body, std::uint32_t times);
    void startWithTarget(Node* target) override;
    double step(double dt) override;
    void stop() override;
    double getDuration() const override;
    std::uint64_t cyclesDone() const { return cycles_; }
    ~Repeat() override;

  protected:
    Action* body_ = nullptr;
    std::uint64_t times_ = 1;
    bool forever_ = false;
    std::uint64_t cycles_ = 0;
};

class RepeatForever : public Repeat {
  public:
    static RepeatForever* create(Action* body);
};

}  // namespace eng
