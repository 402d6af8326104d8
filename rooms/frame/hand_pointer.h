// The hint hand of the scenes that carry their own (HiddenObject, the
// tool-tray rooms): one sprite that either slides along a path, over and
// over, or presses in place. Each form stops whatever the hand was doing
// first, so a caller never has to.
#pragma once

#include "engine/core/geometry.h"

namespace eng {
class Node;
}

namespace hand_pointer {

// The path form: at `start`, shown, then for as long as the room lives:
// to `end` in 1 s, a pause of 0.5 s, hidden, back to `start` in 0.1 s,
// 0.5 s hidden, shown, 0.5 s still.
void slide(eng::Node* hand, eng::Vec2 start, eng::Vec2 end);

// The tap form: at `start`, shown, then after 0.1 s it presses (to 0.8 and
// back to 1, 0.3 s each way) 10000 times.
void tap(eng::Node* hand, eng::Vec2 start);

// The hand stops and goes out of sight, where it is.
void hide(eng::Node* hand);

}  // namespace hand_pointer
