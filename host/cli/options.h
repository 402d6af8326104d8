#pragma once

// Command line of the velmora executable, shared by the headless runner and
// the desktop host.

#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/geometry.h"

namespace cli {

struct Options {
    bool headless = false;
    std::string script;      // --script FILE
    std::string trace;       // --trace FILE; empty: standard output
    std::string assets;      // --assets DIR; empty: the generated folder
    std::string screenshot;  // --screenshot FILE: picture of the last frame
    std::optional<std::uint32_t> seed;
    std::optional<eng::Size2> frame;  // --frame WxH, in pixels
};

// Parses argv; on error returns std::nullopt and sets error to a one-line
// message.
std::optional<Options> parse(int argc, char** argv, std::string& error);

}  // namespace cli
