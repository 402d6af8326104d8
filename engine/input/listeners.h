// Event listeners. A listener is attached to a node (scene-graph priority):
// it is active while its node runs and dropped when the node goes.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/ref.h"
#include "engine/input/touch.h"

namespace eng {

class Node;

class EventListener : public Ref {
  public:
    enum class Kind { TouchOneByOne, TouchAllAtOnce, Keyboard };
    Kind kind() const { return kind_; }
    void setEnabled(bool e) {
        if (e != enabled_) ++enabledChanges_;
        enabled_ = e;
    }
    bool isEnabled() const { return enabled_; }
    Node* node() const { return node_; }
    // Bumped whenever any listener is switched on or off.
    static std::uint64_t enabledChanges() { return enabledChanges_; }

  protected:
    explicit EventListener(Kind k) : kind_(k) {}
    Kind kind_;
    bool enabled_ = true;
    Node* node_ = nullptr;
    bool removed_ = false;
    static inline std::uint64_t enabledChanges_ = 0;
    friend class EventDispatcher;
};

// Touches one at a time. began answers whether the listener claims the
// touch; only the claimant gets that touch's later phases. A swallowing
// listener keeps what it claims from every listener below it.
class TouchOneByOneListener : public EventListener {
  public:
    static TouchOneByOneListener* create();
    void setSwallowTouches(bool s) { swallow_ = s; }
    bool isSwallowTouches() const { return swallow_; }

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    // Unbound: a cancelled touch does nothing.
    std::function<void(Touch*, Event*)> onTouchCancelled;

    // The pointer ids claimed: one or two at a time, so a plain list.
    using Claims = std::vector<int>;

  private:
    TouchOneByOneListener() : EventListener(Kind::TouchOneByOne) {}
    bool swallow_ = false;
    Claims claimed_;
    friend class EventDispatcher;
};

// Touches as lists, in the host's pointer order: the ones nobody swallowed.
class TouchAllAtOnceListener : public EventListener {
  public:
    static TouchAllAtOnceListener* create();
    using Handler = std::function<void(const std::vector<Touch*>&, Event*)>;
    Handler onTouchesBegan;
    Handler onTouchesMoved;
    Handler onTouchesEnded;
    Handler onTouchesCancelled;

  private:
    TouchAllAtOnceListener() : EventListener(Kind::TouchAllAtOnce) {}
};

// Every running key listener gets every key; none swallows.
class KeyboardListener : public EventListener {
  public:
    static KeyboardListener* create();
    std::function<void(int keyCode, Event*)> onKeyPressed;
    std::function<void(int keyCode, Event*)> onKeyReleased;

  private:
    KeyboardListener() : EventListener(Kind::Keyboard) {}
};

}  // namespace eng
