// The pointer layer a cleaning room puts over itself: a hand that presses on
// or slides from a tool, a round marker, and fifteen bobbing arrows over the
// targets still to clean. Every pointer is always present; a hidden one is
// parked far outside the window. The layer has no logic of its own and does
// not react to touches: rooms drive it only through the operations below.
//
// The hand and round-marker operations leave running actions in place, so a
// caller clears the hand (HideHandHint or HideAllHints) before starting a new
// hand hint. The arrow operations restart cleanly.
#pragma once

#include <vector>

#include "engine/core/geometry.h"
#include "engine/scene/layer.h"

namespace eng {
class Event;
class Sprite;
class Touch;
}  // namespace eng

class Hint : public eng::Layer {
  public:
    static constexpr int kArrowCount = 15;  // valid arrow indices are 1..15

    static Hint* create();
    static eng::Scene* scene();
    bool init() override;

    // The hand: after `delay`, jumps to the point and pulses there.
    void pressHint(float delay, eng::Vec2 position);
    // The hand: after `delay`, slides from `from` to `to` in 2 s, jumps back
    // and slides again.
    void OneWayHint(float delay, eng::Vec2 from, eng::Vec2 to);
    // As OneWayHint, with a 0.5 s rest at `from` between slides.
    void TwoWayHint(float delay, eng::Vec2 from, eng::Vec2 to);
    void HideHandHint();

    // The round marker: after `delay`, jumps to the point and pulses there.
    void ShowRoundHint(float delay, eng::Vec2 position);
    void HideRoundHint();

    // Arrow `index` (1..15) bobs 20 points up and down over the point,
    // restarted from the point on every call; other indices do nothing.
    void ShowMultiArrowHint(int index, eng::Vec2 position);
    void HideMultiArrowHint(int index);
    // Arrow 15; the first argument is not used.
    void ShowArrowHint(float unused, eng::Vec2 position);
    void HideArrowHint();
    void HideAllMultiArrowHint();
    // Every arrow, then the hand, then the round marker.
    void HideAllHints();

    // Touch handlers that store the first touch; no listener is bound to them.
    void onTouchesBegan(const std::vector<eng::Touch*>& touches, eng::Event* event);
    void onTouchesMoved(const std::vector<eng::Touch*>& touches, eng::Event* event);
    void onTouchesEnded(const std::vector<eng::Touch*>& touches, eng::Event* event);

  private:
    eng::Sprite* arrow(int index) const;
    void storeTouch(const std::vector<eng::Touch*>& touches);

    eng::Sprite* roundMarker_ = nullptr;
    eng::Sprite* hand_ = nullptr;
    // Entry 0 stays empty so that the arrows keep their 1-based numbers.
    eng::Sprite* arrows_[kArrowCount + 1] = {};
    eng::Vec2 lastTouch_;
};
