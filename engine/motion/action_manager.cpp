#include "engine/motion/action_manager.h"

#include <algorithm>

#include "engine/motion/action.h"
#include "engine/scene/node.h"

namespace eng {

ActionManager::~ActionManager() {
    clear();
}

ActionManager::Entry* ActionManager::find(const Node* target) {
    auto it = index_.find(target);
    return it == index_.end() ? nullptr : &entries_[it->second];
}

const ActionManager::Entry* ActionManager::find(const Node* target) const {
    auto it = index_.find(target);
    return it == index_.end() ? nullptr : &entries_[it->second];
}

void ActionManager::markForSweep(std::size_t at) {
    if (entries_[at].sweep) return;
    entries_[at].sweep = true;
    toSweep_.push_back(at);
}

void ActionManager::add(Action* action, Node* target, std::uint64_t frame) {
    if (!action || !target) return;
    action->retain();
    action->startedInFrame = frame;
    auto [it, fresh] = index_.try_emplace(target, entries_.size());
    const std::size_t at = it->second;
    if (fresh) entries_.emplace_back().target = target;
    entries_[at].dropped = false;
    entries_[at].actions.push_back(action);
    action->startWithTarget(target);
    // One that is already over never steps; the next sweep takes it.
    if (action->isStopped() || action->isDone()) markForSweep(at);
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
    Entry* e = find(action->getTarget());
    if (!e) return;
    auto& v = e->actions;
    if (std::find(v.begin(), v.end(), action) == v.end()) return;
    action->stop();
    if (!ticking_) compact(*find(action->getTarget()));
}

void ActionManager::removeAllFor(Node* target) {
    auto it = index_.find(target);
    if (it == index_.end()) return;
    const std::size_t at = it->second;
    for (Action* a : entries_[at].actions) a->stop();
    if (ticking_) {
        entries_[at].dropped = true;
        markForSweep(at);
        return;
    }
    compact(entries_[at]);
    // Letting go may free a node whose own end removed its entry and closed
    // the gaps, which moves the entries: this target's is looked up again.
    it = index_.find(target);
    if (it == index_.end()) return;
    Entry& e = entries_[it->second];
    index_.erase(it);
    e.target = nullptr;
    e.actions.clear();
    e.dropped = false;
    ++gaps_;
    // A tree taken down while the engine is paused leaves many gaps and no
    // step to close them. Not under a sweep, which walks by index.
    if (!sweeping_ && gaps_ * 2 > entries_.size()) closeGaps();
}

std::size_t ActionManager::count(const Node* target) const {
    const Entry* e = find(target);
    if (!e) return 0;
    return static_cast<std::size_t>(
        std::count_if(e->actions.begin(), e->actions.end(),
                      [](const Action* a) { return !a->isStopped() && !a->isDone(); }));
}

std::vector<const Node*> ActionManager::targets() const {
    std::vector<const Node*> out;
    for (const Entry& e : entries_) {
        if (e.target && count(e.target) > 0) out.push_back(e.target);
    }
    return out;
}

void ActionManager::sweep(std::size_t at) {
    entries_[at].sweep = false;
    if (!entries_[at].target) return;
    compact(entries_[at]);
    Entry& e = entries_[at];
    if (!e.actions.empty()) return;
    index_.erase(e.target);
    e.target = nullptr;
    e.dropped = false;
    ++gaps_;
}

void ActionManager::closeGaps() {
    std::size_t out = 0;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (!entries_[i].target) continue;
        if (out != i) {
            entries_[out] = std::move(entries_[i]);
            index_[entries_[out].target] = out;
        }
        ++out;
    }
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(out), entries_.end());
    gaps_ = 0;
}

void ActionManager::tick(double dt, std::uint64_t frame) {
    ticking_ = true;
    // Entries and action lists may grow under the steps, so both are
    // reached by index each time.
    const std::size_t targets = entries_.size();
    for (std::size_t ti = 0; ti < targets; ++ti) {
        Node* target = entries_[ti].target;
        if (!target || entries_[ti].dropped || !target->isRunning()) continue;
        const std::size_t n = entries_[ti].actions.size();
        for (std::size_t i = 0; i < n; ++i) {
            Action* a = entries_[ti].actions[i];
            if (a->isStopped() || a->isDone()) {
                markForSweep(ti);
                continue;
            }
            if (a->startedInFrame >= frame) continue;
            a->step(dt);
            if (a->isStopped() || a->isDone()) markForSweep(ti);
        }
    }
    ticking_ = false;
    // Drop what finished or was stopped, and targets left with nothing. A
    // stop anywhere since the last full sweep may have ended actions that
    // no step saw: then every entry is swept.
    // The releases may free nodes, whose ends remove their own entries.
    sweeping_ = true;
    if (Action::stops() != stopsSwept_) {
        stopsSwept_ = Action::stops();
        for (std::size_t at = 0; at < entries_.size(); ++at) sweep(at);
    }
    for (std::size_t i = 0; i < toSweep_.size(); ++i) {
        if (entries_[toSweep_[i]].sweep) sweep(toSweep_[i]);
    }
    sweeping_ = false;
    toSweep_.clear();
    if (gaps_ > 0) closeGaps();
}

void ActionManager::clear() {
    for (Entry& e : entries_) {
        for (Action* a : e.actions) a->release();
    }
    entries_.clear();
    index_.clear();
    toSweep_.clear();
    gaps_ = 0;
}

}  // namespace eng
