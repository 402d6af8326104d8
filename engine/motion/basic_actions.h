// The plain actions: moves and jumps (which stack: each adds the change of
// its own curve since its previous step, so two moves on one node add up),
// scale, rotate, fade and progress (last write wins), delay, and the instant
// ones. "-to" actions end exactly on their target, "-by" actions exactly on
// start + delta.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/geometry.h"
#include "engine/motion/action.h"

namespace eng {

// Shared stepping of the stacked position actions.
class PositionCurveAction : public IntervalAction {
  public:
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    explicit PositionCurveAction(double d) : IntervalAction(d) {}
    // The absolute position the curve asks for at t; exact at t = 1.
    virtual Vec2 curve(float t) const = 0;
    Vec2 start_;
    Vec2 previous_;
};

class MoveBy : public PositionCurveAction {
  public:
    static MoveBy* create(float duration, Vec2 delta);

  protected:
    MoveBy(float d, Vec2 delta) : PositionCurveAction(d), delta_(delta) {}
    Vec2 curve(float t) const override;
    Vec2 delta_;
};

class MoveTo : public PositionCurveAction {
  public:
    static MoveTo* create(float duration, Vec2 target);
    void startWithTarget(Node* target) override;

  protected:
    MoveTo(float d, Vec2 to) : PositionCurveAction(d), to_(to) {}
    Vec2 curve(float t) const override;
    Vec2 to_;
    Vec2 delta_;
};

// pos = start + delta t + (0, 4 h f (1 - f)), f = frac(t n)
class JumpBy : public PositionCurveAction {
  public:
    static JumpBy* create(float duration, Vec2 delta, float height, int jumps);

  protected:
    JumpBy(float d, Vec2 delta, float h, int n)
        : PositionCurveAction(d), delta_(delta), height_(h), jumps_(n) {}
    Vec2 curve(float t) const override;
    Vec2 delta_;
    float height_;
    int jumps_;
    bool toTarget_ = false;
    Vec2 to_;
    friend class JumpTo;
};

class JumpTo : public JumpBy {
  public:
    static JumpTo* create(float duration, Vec2 target, float height, int jumps);
    void startWithTarget(Node* target) override;

  private:
    JumpTo(float d, Vec2 to, float h, int n) : JumpBy(d, {}, h, n) {
        toTarget_ = true;
        to_ = to;
    }
};

class ScaleTo : public IntervalAction {
  public:
    static ScaleTo* create(float duration, float s);
    static ScaleTo* create(float duration, float sx, float sy);
    void startWithTarget(Node* target) override;
    void update(float t) override;

  private:
    ScaleTo(float d, float sx, float sy) : IntervalAction(d), endX_(sx), endY_(sy) {}
    float startX_ = 1, startY_ = 1, endX_, endY_;
};

// The start angle becomes fmod(current, 360), sign kept; the turn is
// target - start, never folded to the shortest path.
class RotateTo : public IntervalAction {
  public:
    static RotateTo* create(float duration, float degrees);
    static RotateTo* create(float duration, Vec3 degrees3D);
    void startWithTarget(Node* target) override;
    void update(float t) override;

  private:
    RotateTo(float d, Vec3 to, bool is3D) : IntervalAction(d), to_(to), is3D_(is3D) {}
    Vec3 to_;
    Vec3 from_;
    bool is3D_;
};

class RotateBy : public IntervalAction {
  public:
    static RotateBy* create(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;

  private:
    RotateBy(float d, float by) : IntervalAction(d), by_(by) {}
    float by_;
    float from_ = 0;
};

class FadeTo : public IntervalAction {
  public:
    static FadeTo* create(float duration, std::uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    FadeTo(float d, std::uint8_t to) : IntervalAction(d), to_(to) {}
    std::uint8_t to_;
    std::uint8_t from_ = 255;
};

class FadeOut : public FadeTo {
  public:
    static FadeOut* create(float duration);

  private:
    explicit FadeOut(float d) : FadeTo(d, 0) {}
};

class FadeIn : public FadeTo {
  public:
    static FadeIn* create(float duration);

  private:
    explicit FadeIn(float d) : FadeTo(d, 255) {}
};

// Runs a progress bar from its current percentage to the given one.
class ProgressTo : public IntervalAction {
  public:
    static ProgressTo* create(float duration, float percent);
    void startWithTarget(Node* target) override;
    void update(float t) override;

  private:
    ProgressTo(float d, float to) : IntervalAction(d), to_(to) {}
    float to_;
    float from_ = 0;
};

class DelayTime : public IntervalAction {
  public:
    static DelayTime* create(float duration);
    void update(float) override {}

  private:
    explicit DelayTime(float d) : IntervalAction(d) {}
};

// Shows picture files one after the other, `delay` seconds each, `loops`
// times; frame k shows from (k - 1) * delay. The last frame stays.
class Animate : public IntervalAction {
  public:
    static Animate* create(std::vector<std::string> frames, float delay, unsigned loops = 1);
    void startWithTarget(Node* target) override;
    void update(float t) override;

  private:
    Animate(std::vector<std::string> f, float delay, unsigned loops);
    std::vector<std::string> frames_;
    float delay_;
    unsigned loops_;
    long shown_ = -1;
};

// --- instant ----------------------------------------------------------------

class Place : public InstantAction {
  public:
    static Place* create(Vec2 position);
    void execute() override;

  private:
    explicit Place(Vec2 p) : to_(p) {}
    Vec2 to_;
};

class Show : public InstantAction {
  public:
    static Show* create();
    void execute() override;
};

class Hide : public InstantAction {
  public:
    static Hide* create();
    void execute() override;
};

class FlipX : public InstantAction {
  public:
    static FlipX* create(bool flipped);
    void execute() override;

  private:
    explicit FlipX(bool f) : flip_(f) {}
    bool flip_;
};

class FlipY : public InstantAction {
  public:
    static FlipY* create(bool flipped);
    void execute() override;

  private:
    explicit FlipY(bool f) : flip_(f) {}
    bool flip_;
};

class CallFunc : public InstantAction {
  public:
    static CallFunc* create(std::function<void()> fn);
    void execute() override;

  private:
    explicit CallFunc(std::function<void()> fn) : fn_(std::move(fn)) {}
    std::function<void()> fn_;
};

}  // namespace eng
