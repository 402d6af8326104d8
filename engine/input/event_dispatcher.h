// Hands touches and keys to listeners.
//
// Priority follows the running scene: the listener of a node drawn later is
// asked first, and every one-by-one listener is asked before any batch
// listener. The global switch turns all delivery off; it is separate from
// the block that a scene fade puts on input.
#pragma once

#include <map>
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
    std::vector<EventListener*> ordered(Scene* scene, EventListener::Kind kind) const;
    void purgeRemoved();
    std::vector<EventListener*> listeners_;
    int dispatching_ = 0;
    bool enabled_ = true;
};

}  // namespace eng
