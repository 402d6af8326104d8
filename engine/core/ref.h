// Reference-counted base of every engine object, and the pending pool.
//
// A factory's product starts with one reference that the pending pool holds
// (autorelease). Whoever keeps the object (a parent node, the director)
// retains it; whatever nobody took is freed when the frame ends and the pool
// is drained. Game code never deletes an engine object by hand.
#pragma once

#include <new>
#include <vector>

namespace eng {

class Ref {
  public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

    void retain();
    // Drops one reference; the object is deleted when none is left.
    void release();
    // Hands the creator's reference to the pending pool.
    Ref* autorelease();
    unsigned referenceCount() const { return refs_; }

  protected:
    Ref() = default;
    virtual ~Ref();

  private:
    unsigned refs_ = 1;
};

// The pool of objects waiting for an owner. There is one per process.
class PendingPool {
  public:
    static PendingPool& instance();
    void add(Ref* object);
    // Releases every pending object once. Objects added while draining wait
    // for the next drain.
    void drain();
    std::size_t size() const { return pending_.size(); }

  private:
    std::vector<Ref*> pending_;
};

// Builds T, runs its init(), hands it to the pool; deletes it and answers
// null when init() fails. The factories of engine nodes are made with it.
template <class T, class... Args>
T* makeNode(Args&&... args) {
    T* obj = new (std::nothrow) T();
    if (!obj) return nullptr;
    if (!obj->init(static_cast<Args&&>(args)...)) {
        obj->release();
        return nullptr;
    }
    obj->autorelease();
    return obj;
}

}  // namespace eng
