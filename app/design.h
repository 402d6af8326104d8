// The design-space rule every scene applies when it places a node: a point
// written for the 768 x 1024 portrait screen is mapped to the window, and a
// uniform scale is the mean of the two factors. Under the game's exact-fit
// design resolution both factors are 1.
#pragma once

#include "engine/core/geometry.h"

namespace design {

// x: window width / (768 if width < height, else 1024).
float factorX();
// y: window height / (768 if width > height, else 1024).
float factorY();
// The mean of the two factors.
float uniform();
// A design point mapped to the window.
eng::Vec2 point(float x, float y);
eng::Size2 window();

}  // namespace design
