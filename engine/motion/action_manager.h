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
        std::vector<Action*> actions;
        // Emptied while the actions were stepping, perhaps by the target's
        // own destruction: the step must not touch the target again.
        bool dropped = false;
    };
    void compact(Entry& e);
    std::unordered_map<const Node*, Entry> entries_;
    std::vector<Node*> order_;
    bool ticking_ = false;
};

}  // namespace eng
