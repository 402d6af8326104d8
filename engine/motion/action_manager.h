// Steps the actions of running nodes, in the order each node's actions were
// started. Actions started during a frame take their first step in the next.
// A finished action leaves the count in the step in which it ends.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace eng {

class Action;
class Node;

class ActionManager {
  public:
    ~ActionManager();
    // Retains the action and starts it on the target.
    void add(Action* action, Node* target, std::uint64_t frame);
    void remove(Action* action);
    void removeAllFor(Node* target);
    std::size_t count(const Node* target) const;
    // The nodes with at least one live action, in the order they first got one.
    std::vector<const Node*> targets() const;
    void tick(double dt, std::uint64_t frame);
    void clear();

  private:
    struct Entry {
        Node* target = nullptr;  // null once the entry has gone
        std::vector<Action*> actions;
        // Emptied while the actions were stepping, perhaps by the target's
        // own destruction: the step must not touch the target again.
        bool dropped = false;
        // Holds, or may hold, an action that is over.
        bool sweep = false;
    };
    Entry* find(const Node* target);
    const Entry* find(const Node* target) const;
    // Marks the entry at `at` for the sweep at the end of the step.
    void markForSweep(std::size_t at);
    void compact(Entry& e);
    // Drops the entry's finished actions, and the entry when none is left.
    void sweep(std::size_t at);
    // Closes the gaps that gone entries left, keeping the order.
    void closeGaps();

    // In the order the targets first got an action; the step walks it
    // without a look-up per target.
    std::vector<Entry> entries_;
    std::unordered_map<const Node*, std::size_t> index_;
    std::vector<std::size_t> toSweep_;
    std::size_t gaps_ = 0;
    // Action::stops() when the last full sweep began: a stop since then may
    // have ended an action that no step saw.
    std::uint64_t stopsSwept_ = 0;
    bool ticking_ = false;
    bool sweeping_ = false;
};

}  // namespace eng
