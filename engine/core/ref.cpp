/*
 * Counts references and deletes an object when the last one goes; the pending pool holds creators'
 * references until it is drained.
 */
#include "engine/core/ref.h"

#include <cassert>

#include "engine/core/log.h"

namespace eng {

Ref::~Ref() = default;

void Ref::retain() {
    ++refs_;
}

void Ref::release() {
    if (refs_ == 0) {
        logWarning("engine", "release of an object that has no reference left");
        return;
    }
    if (--refs_ == 0) delete this;
}

Ref* Ref::autorelease() {
    PendingPool::instance().add(this);
    return this;
}

PendingPool& PendingPool::instance() {
    static auto* pool = new PendingPool;  // never destroyed, see Director::instance
    return *pool;
}

void PendingPool::add(Ref* object) {
    pending_.push_back(object);
}

void PendingPool::drain() {
    std::vector<Ref*> batch;
    // Swapping first lets a destructor that runs in the loop add to pending_ without disturbing
    // the iteration.
    batch.swap(pending_);
    for (Ref* r : batch) r->release();
}

}  // namespace eng
