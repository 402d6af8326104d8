// Hands touches and keys to listeners.
//
// Priority follows the running scene: the listener of a node drawn later is
// asked first, and every one-by-one listener is asked before any batch
// listener. The global switch turns all delivery off; it is separate from
// the block that a scene fade puts on input.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/geometry.h"
#include "engine/input/listeners.h"

namespace eng {

class Node;
class Scene;

enum class TouchPhase { Began, Moved, Ended, Cancelled };

class EventDispatcher {
  public:
    ~EventDispatcher();
    // Retains the listener; it follows the node's life.
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(Node* node);

    void setEnabled(bool on) { enabled_ = on; }
    bool isEnabled() const { return enabled_; }

    // Delivers one host event to the listeners of the given scene. The
    // touches carry view points (design units, y down).
    void dispatchTouches(Scene* scene, TouchPhase phase, const std::vector<Touch*>& touches);
    void dispatchKey(Scene* scene, int keyCode, bool pressed);

    std::size_t listenerCount() const { return listeners_.size(); }
    void clear();

  private:
    using Listeners = std::vector<EventListener*>;
    // The live listeners of one kind in the order they are asked. The list
    // is kept until the tree or the listeners change; a dispatch holds on
    // to the one it started with while handlers change things.
    std::shared_ptr<const Listeners> ordered(Scene* scene, EventListener::Kind kind) const;
    struct Order {
        const Scene* scene = nullptr;
        std::uint64_t treeChanges = 0;
        std::uint64_t listenerChanges = 0;
        std::uint64_t enabledChanges = 0;
        std::shared_ptr<const Listeners> list;
    };
    mutable Order orders_[3];
    std::uint64_t listenerChanges_ = 0;
    void purgeRemoved();
    std::vector<EventListener*> listeners_;
    int dispatching_ = 0;
    bool enabled_ = true;
};

}  // namespace eng
