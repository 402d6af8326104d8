/*
 * Routes touches and keys from the host to listeners attached to the nodes of a scene. ordered()
 * turns the registered listeners of one kind into a front-to-back list, cached per kind, and the
 * dispatch methods walk that list. Touches go to the one-by-one listeners first, and what those
 * leave unswallowed goes to the batch listeners. Removal marks a listener; purgeRemoved, held back
 * while the dispatch depth is above zero, then releases it.
 */
#include "engine/input/event_dispatcher.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/log.h"
#include "engine/scene/layer.h"

namespace eng {

namespace {
// Children with a negative z come before their parent, the rest after it: z values -1, 0 and 2
// give child -1, the node, child 0, child 2. The loop stops at the first z that is not negative,
// so the children must already be sorted by z.
void collectInDrawOrder(Node* node, std::vector<Node*>& out) {
    const auto& kids = node->getChildren();
    std::size_t i = 0;
    for (; i < kids.size() && kids[i]->getLocalZOrder() < 0; ++i) collectInDrawOrder(kids[i], out);
    out.push_back(node);
    for (; i < kids.size(); ++i) collectInDrawOrder(kids[i], out);
}

// A handler may drop the last reference to its own node (a button that
// closes its panel); the node, and with it what the handler captured, lives
// until the handler returns.
template <class Call>
void callHoldingNode(EventListener* listener, Call&& call) {
    Node* owner = listener->node();
    owner->retain();
    call();
    owner->release();
}
}  // namespace

EventDispatcher::~EventDispatcher() {
    clear();
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (!listener || !node) {
        logWarning("input", "listener or node missing; nothing registered");
        return;
    }
    // A listener removed during a dispatch keeps node_ until the purge, so adding it again before
    // then is refused here too.
    if (listener->node_) {
        logWarning("input", "listener already registered; ignored");
        return;
    }
    listener->retain();
    // A plain pointer: the node is not retained, so its listeners have to be removed before it is
    // destroyed.
    listener->node_ = node;
    listeners_.push_back(listener);
    ++listenerChanges_;
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    for (EventListener* l : listeners_) {
        if (l == listener && !l->removed_) {
            l->removed_ = true;
            ++listenerChanges_;
        }
    }
    purgeRemoved();
}

void EventDispatcher::removeEventListenersForTarget(Node* node) {
    for (EventListener* l : listeners_) {
        if (l->node_ == node && !l->removed_) {
            l->removed_ = true;
            ++listenerChanges_;
        }
    }
    purgeRemoved();
}

void EventDispatcher::purgeRemoved() {
    // A running dispatch walks a list of plain pointers, and releasing a listener now could leave
    // one of them dangling. The outermost dispatch purges when it ends.
    if (dispatching_ > 0) return;
    // Stable, because registration order decides which of several listeners on one node is asked
    // first.
    auto keep = std::stable_partition(listeners_.begin(), listeners_.end(),
                                      [](EventListener* l) { return !l->removed_; });
    // The list is made consistent before the first release, because destroying a listener also
    // destroys what its handlers captured, and that may call back into the dispatcher.
    std::vector<EventListener*> gone(keep, listeners_.end());
    listeners_.erase(keep, listeners_.end());
    for (EventListener* l : gone) {
        l->node_ = nullptr;
        l->release();
    }
}

void EventDispatcher::clear() {
    for (EventListener* l : listeners_) l->removed_ = true;
    ++listenerChanges_;
    const int saved = dispatching_;
    dispatching_ = 0;
    purgeRemoved();
    dispatching_ = saved;
}

std::shared_ptr<const EventDispatcher::Listeners> EventDispatcher::ordered(
    Scene* scene, EventListener::Kind kind) const {
    Order& order = orders_[static_cast<int>(kind)];
    // The counters stand in for comparing the tree and the listeners themselves: a run of move
    // events with no change between them reuses the list without walking the scene.
    if (order.list && order.scene == scene && order.treeChanges == Node::treeChanges() &&
        order.listenerChanges == listenerChanges_ &&
        order.enabledChanges == EventListener::enabledChanges()) {
        return order.list;
    }
    auto result = std::make_shared<Listeners>();
    if (scene) {
        std::unordered_map<const Node*, std::vector<EventListener*>> byNode;
        for (EventListener* l : listeners_) {
            if (l->kind_ == kind && !l->removed_ && l->enabled_) byNode[l->node_].push_back(l);
        }
        if (!byNode.empty()) {
            std::vector<Node*> nodes;
            collectInDrawOrder(scene, nodes);
            for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
                if (!(*it)->isRunning()) continue;
                auto found = byNode.find(*it);
                if (found == byNode.end()) continue;
                // Both walks run backwards, so on one node the listener added last is asked first.
                // With a1 and a2 on node A, and b on node B drawn after A, the order is b, a2, a1.
                for (auto l = found->second.rbegin(); l != found->second.rend(); ++l) {
                    result->push_back(*l);
                }
            }
        }
    }
    order.scene = scene;
    order.treeChanges = Node::treeChanges();
    order.listenerChanges = listenerChanges_;
    order.enabledChanges = EventListener::enabledChanges();
    order.list = std::move(result);
    return order.list;
}

namespace {
bool hasClaim(const TouchOneByOneListener::Claims& claims, int id) {
    return std::find(claims.begin(), claims.end(), id) != claims.end();
}
void dropClaim(TouchOneByOneListener::Claims& claims, int id) {
    auto it = std::find(claims.begin(), claims.end(), id);
    if (it != claims.end()) claims.erase(it);
}
}  // namespace

void EventDispatcher::dispatchTouches(Scene* scene, TouchPhase phase,
                                      const std::vector<Touch*>& touches) {
    if (!enabled_ || touches.empty()) return;
    ++dispatching_;
    Event event(Event::Type::Touch);
    const auto single = ordered(scene, EventListener::Kind::TouchOneByOne);
    if (phase == TouchPhase::Began) {
        // A pointer that begins again has ended, whether or not its end was
        // delivered (dispatch was off, or a fade dropped it): no listener may
        // keep a claim on its new touch.
        for (EventListener* base : listeners_) {
            if (base->kind_ != EventListener::Kind::TouchOneByOne) continue;
            auto* l = static_cast<TouchOneByOneListener*>(base);
            for (Touch* t : touches) dropClaim(l->claimed_, t->getId());
        }
    }
    // Most events swallow nothing: then the batch listeners get the host's
    // list itself.
    std::vector<Touch*> unswallowed;
    bool anySwallowed = false;
    for (std::size_t ti = 0; ti < touches.size(); ++ti) {
        Touch* t = touches[ti];
        bool swallowed = false;
        for (EventListener* base : *single) {
            auto* l = static_cast<TouchOneByOneListener*>(base);
            // The list was fixed when the dispatch began, so it can still hold a listener that an
            // earlier handler removed.
            if (l->removed_) continue;
            if (phase == TouchPhase::Began) {
                bool claimed = false;
                if (l->onTouchBegan) {
                    callHoldingNode(l, [&] { claimed = l->onTouchBegan(t, &event); });
                }
                if (claimed) {
                    // One entry per pointer id, so that a single dropClaim at the end of the touch
                    // clears it.
                    if (!hasClaim(l->claimed_, t->getId())) l->claimed_.push_back(t->getId());
                    if (l->swallow_) swallowed = true;
                }
            } else if (hasClaim(l->claimed_, t->getId())) {
                // Dropped before the handler runs, so a dispatch started from inside the handler
                // finds the touch already given up. A move keeps the claim.
                if (phase != TouchPhase::Moved) dropClaim(l->claimed_, t->getId());
                auto& handler = phase == TouchPhase::Moved   ? l->onTouchMoved
                                : phase == TouchPhase::Ended ? l->onTouchEnded
                                                             : l->onTouchCancelled;
                if (handler) callHoldingNode(l, [&] { handler(t, &event); });
                if (l->swallow_) swallowed = true;
            }
            if (swallowed) break;
        }
        // The copy starts at the first swallowed touch and takes over the ones before it. If only
        // t1 of t0, t1, t2 is swallowed, t0 is copied here, t2 is appended below, and the batch is
        // t0, t2.
        if (swallowed && !anySwallowed) {
            anySwallowed = true;
            unswallowed.assign(touches.begin(), touches.begin() + static_cast<std::ptrdiff_t>(ti));
        } else if (!swallowed && anySwallowed) {
            unswallowed.push_back(t);
        }
    }
    const std::vector<Touch*>& batch = anySwallowed ? unswallowed : touches;
    if (!batch.empty()) {
        // Fetched only now, so it reflects nodes and listeners that the one-by-one handlers added,
        // removed or switched.
        const auto all = ordered(scene, EventListener::Kind::TouchAllAtOnce);
        for (EventListener* base : *all) {
            auto* l = static_cast<TouchAllAtOnceListener*>(base);
            if (l->removed_) continue;
            auto& handler = phase == TouchPhase::Began   ? l->onTouchesBegan
                            : phase == TouchPhase::Moved ? l->onTouchesMoved
                            : phase == TouchPhase::Ended ? l->onTouchesEnded
                                                         : l->onTouchesCancelled;
            if (handler) callHoldingNode(l, [&] { handler(batch, &event); });
        }
    }
    --dispatching_;
    purgeRemoved();
}

void EventDispatcher::dispatchKey(Scene* scene, int keyCode, bool pressed) {
    if (!enabled_) return;
    ++dispatching_;
    Event event(Event::Type::Keyboard);
    const auto keys = ordered(scene, EventListener::Kind::Keyboard);
    for (EventListener* base : *keys) {
        auto* l = static_cast<KeyboardListener*>(base);
        // A key cannot be claimed or stopped; a listener is passed over only if it was removed
        // earlier in this round.
        if (l->removed_) continue;
        auto& handler = pressed ? l->onKeyPressed : l->onKeyReleased;
        if (handler) callHoldingNode(l, [&] { handler(keyCode, &event); });
    }
    --dispatching_;
    purgeRemoved();
}

}  // namespace eng
