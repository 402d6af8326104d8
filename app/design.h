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

// A design point mapped, then lowered by `drop` raw points: a y written as
// "Y - drop", of which only Y is mapped.
eng::Vec2 loweredPoint(float x, float y, float drop);

// The plain portrait factors, width / 768 and height / 1024 whatever the
// orientation, that the loading screen maps with instead of the rule above.
float portraitFactorX();
float portraitFactorY();
// A design point mapped with the portrait factors.
eng::Vec2 portraitPoint(float x, float y);
// The same, then lowered by `drop` raw points.
eng::Vec2 loweredPortraitPoint(float x, float y, float drop);

}  // namespace design
