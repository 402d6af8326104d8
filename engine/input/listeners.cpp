/*
 * Each factory hands the new listener's first reference to the pending pool, so it must be
 * registered or retained before the next drain.
 */
#include "engine/input/listeners.h"

namespace eng {

TouchOneByOneListener* TouchOneByOneListener::create() {
    auto* l = new TouchOneByOneListener();
    l->autorelease();
    return l;
}

TouchAllAtOnceListener* TouchAllAtOnceListener::create() {
    auto* l = new TouchAllAtOnceListener();
    l->autorelease();
    return l;
}

KeyboardListener* KeyboardListener::create() {
    auto* l = new KeyboardListener();
    l->autorelease();
    return l;
}

}  // namespace eng
