// The headless run of the command line: launch the game on the simulated
// clock, play the script, write the trace.
#pragma once

#include <functional>
#include <ostream>
#include <string>

#include "engine/render/draw_list.h"
#include "host/cli/options.h"

namespace cli {

// Exit statuses of the command.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitScriptError = 2;

// Writes a picture of a frame's draw list at the frame size.
using ScreenshotWriter = std::function<bool(const eng::DrawList& list, eng::Size2 framePixels,
                                            const std::string& file, std::string& error)>;

// Runs options.script headless and answers the exit status: 0 when it ran
// to its end, 2 for a bad script line ("FILE:LINE: what is wrong" on err,
// nothing run), 1 for any other failure (one line on err). The trace goes
// to options.trace, or to out when that is empty. Without a screenshot
// writer, screenshots fail.
int runHeadless(const Options& options, std::ostream& out, std::ostream& err,
                const ScreenshotWriter& screenshot = {});

}  // namespace cli
