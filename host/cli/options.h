#pragma once

// Command line of the velmora executable, shared by the headless runner and
// the desktop host.

#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/geometry.h"

namespace cli {

// The window's frame unless --frame says otherwise.
inline constexpr eng::Size2 kWindowFrame{540, 720};

struct Options {
    bool help = false;
    bool version = false;
    bool headless = false;
    bool fast = false;       // --fast: a window script on the simulated clock, unpaced
    std::string script;      // --script FILE
    std::string trace;       // --trace FILE; empty or "-": standard output
    std::string assets;      // --assets DIR; empty: found beside the program
    std::string screenshot;  // --screenshot FILE: picture of the last frame
    std::optional<std::uint32_t> seed;
    std::optional<eng::Size2> frame;  // --frame WxH, in pixels
    // --banner N|none, in the window by hand: the banner's height in frame
    // pixels (none is 0); unset, the phone-like banner of the ads host.
    std::optional<int> banner;
};

// Parses argv, both "--opt value" and "--opt=value"; on error returns
// std::nullopt and sets error to a one-line message. An option that means
// nothing in the mode the others choose is an error too.
std::optional<Options> parse(int argc, char** argv, std::string& error);

// The text of --help: every option on one line with its default, and the
// exit statuses.
std::string helpText();

}  // namespace cli
