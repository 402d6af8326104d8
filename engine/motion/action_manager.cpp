#include "engine/motion/action_manager.h"

#include <algorithm>
#include <iterator>

#include "engine/motion/action.h"
#include "engine/scene/node.h"

namespace eng {

ActionManager::~ActionManager() {
    clear();
}

void ActionManager::add(Action* action, Node* target, std::uint64_t frame) {
    if (!action || !target) return;
    action->retain();
    action->startedInFrame = frame;
    auto [it, fresh] = entries_.try_emplace(target);
    if (fresh) order_.push_back(target);
    it->second.dropped = false;
    it->second.actions.push_back(action);
    action->startWithTarget(target);
}

void ActionManager::compact(Entry& e) {
    auto& v = e.actions;
    auto keep = std::stable_partition(v.begin(), v.end(),
                                      [](Action* a) { return !a->isStopped() && !a->isDone(); });
    std::vector<Action*> gone(keep, v.end());
    v.erase(keep, v.end());
    for (Action* a : gone) a->release();
}

void ActionManager::remove(Action* action) {
    if (!action) return;
    auto it = entries_.find(action->getTarget());
    if (it == entries_.end()) return;
    auto& v = it->second.actions;
    if (std::find(v.begin(), v.end(), action) == v.end()) return;
    action->stop();
    if (!ticking_) compact(it->second);
}

void ActionManager::removeAllFor(Node* target) {
    auto it = entries_.find(target);
    if (it == entries_.end()) return;
    for (Action* a : it->second.actions) a->stop();
    if (ticking_) {
        it->second.dropped = true;
        return;
    }
    compact(it->second);
    entries_.erase(it);
    order_.erase(std::remove(order_.begin(), order_.end(), target), order_.end());
}

std::size_t ActionManager::count(const Node* target) const {
    auto it = entries_.find(target);
    if (it == entries_.end()) return 0;
    return static_cast<std::size_t>(
        std::count_if(it->second.actions.begin(), it->second.actions.end(),
                      [](const Action* a) { return !a->isStopped() && !a->isDone(); }));
}

std::vector<const Node*> ActionManager::targets() const {
    std::vector<const Node*> out;
    for (const Node* n : order_) {
        if (count(n) > 0) out.push_back(n);
    }
    return out;
}

void ActionManager::tick(double dt, std::uint64_t frame) {
    ticking_ = true;
    const std::size_t targets = order_.size();
    for (std::size_t ti = 0; ti < targets; ++ti) {
        Node* target = order_[ti];
        auto it = entries_.find(target);
        if (it == entries_.end() || it->second.dropped || !target->isRunning()) continue;
        Entry* e = &it->second;
        const std::size_t n = e->actions.size();
        for (std::size_t i = 0; i < n; ++i) {
            Action* a = e->actions[i];
            if (a->isStopped() || a->isDone() || a->startedInFrame >= frame) continue;
            a->step(dt);
        }
    }
    ticking_ = false;
    // Drop what finished or was stopped, and targets left with nothing.
    for (auto it = entries_.begin(); it != entries_.end();) {
        compact(it->second);
        it = it->second.actions.empty() ? entries_.erase(it) : std::next(it);
    }
    std::erase_if(order_, [this](const Node* n) { return !entries_.contains(n); });
}

void ActionManager::clear() {
    for (auto& [node, e] : entries_) {
        for (Action* a : e.actions) a->release();
    }
    entries_.clear();
    order_.clear();
}

}  // namespace eng
