// The headless run of the command line: launch the game on the simulated
// clock, play the script, write the trace. The steps a run of a script
// shares with the window mode are here too.
#pragma once

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>

#include "engine/render/draw_list.h"
#include "host/cli/options.h"
#include "host/headless/driver.h"
#include "host/headless/script.h"

namespace cli {

// Exit statuses of the command.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitScriptError = 2;  // and bad arguments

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

// --- the shared steps; each failure is one line on err ---------------------

// Writes "velmora: what" and answers kExitFailure.
int fail(std::ostream& err, const std::string& what);

// Reads the whole script first, so that a bad line runs nothing. When it
// cannot, answers nothing and sets status (kExitScriptError for a bad line).
std::optional<script::Script> readScript(const std::string& path, std::ostream& err, int& status);

// Why the path cannot be written ("cannot write FILE: reason"); empty when
// it can. Nothing is left behind by the check.
std::string unwritableProblem(const std::string& path);

// What stops a run before it starts: the asset folder, or a --screenshot
// that cannot be written. Empty when nothing does.
std::string startProblem(const Options& options);

// Whether the trace goes to standard output ("-" or no --trace).
bool tracesToOutput(const std::string& path);

// Opens the trace file when one is named; false when it cannot.
bool openTrace(const std::string& path, std::ofstream& file, std::ostream& err);

// The driver's launch options for a run: frame, seed, the assets' folder,
// the application's end when the driver ends, and a warning line on err
// for each missing or unreadable file.
headless::Options launchOptions(const Options& options, eng::Size2 framePixels, std::ostream& err);

// The warning line for a file the game could not load.
std::string missingFileWarning(const std::string& file, const std::string& why = {});

// Writes the --screenshot picture when one is asked for; answers kExitOk or
// kExitFailure.
int lastScreenshot(const std::string& file, const script::Hooks& hooks, std::ostream& err);

// Ends a script run and answers the exit status: the failed command's
// message, or the --screenshot picture, then the end of the application
// (the music's end is recorded too) and the trace's last lines.
int finishScript(const script::Result& result, const Options& options, headless::Driver& driver,
                 trace::Writer& writer, const script::Hooks& hooks, std::ostream& err);

}  // namespace cli
