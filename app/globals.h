// The process-wide level globals through which the screens hand a level to
// one another. Zero at load; written and read on the frame-loop thread.
#pragma once

#include <cstdint>

#include "engine/core/geometry.h"

// The level chosen on a level screen, or the next level once one is done.
extern std::int32_t whichLevelSelected;
// 6 or 7: which school level the classroom/bus hidden-object scene opens.
extern std::int32_t WhichLevel;
// A copy of whichLevelSelected written by the level screens; read by nobody.
extern std::int32_t WhichLevelLoad;
// 1 while the exit popup is open.
extern std::int32_t open_check;
// Gates the panel's and the celebration layer's sounds; set by the first panel.
extern bool soundPlay;
// Never written, never read.
extern std::int32_t soundbg;
// The render view's size and height in pixels, taken once at start-up.
extern eng::Size2 ResolutionSize;
extern float Device_Resosultion_Height;

// Puts every global back to its value at load (hosts that run the game more
// than once in one process, such as the tests, call it before a launch).
void resetGlobals();
