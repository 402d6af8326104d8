// The desktop window mode of the velmora command: the game in a window,
// fitted into it as it is resized (the frame the game sees is the window's
// size in pixels at start, 540 x 720 unless --frame says otherwise), with
// sound, the ads as placeholders, mouse and touch as fingers, Escape and
// Backspace as the back key, and focus lost or minimising as the host's
// pause. With --script the script plays in the window on the simulated
// clock, one game frame per shown frame, and --screenshot or the script's
// `screenshot FILE` write PNGs of the frame.
#pragma once

#include "host/cli/options.h"

namespace desktop {

// Answers the exit status as the headless runner does (0, 1, or 2 for a
// bad script line). Without a display it says so in one line and answers 1.
int run(const cli::Options& options);

}  // namespace desktop
