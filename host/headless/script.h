// Input scripts: a plain-text list of commands (time, touches at design
// points, keys, life-cycle events, host answers, state dumps) that a host
// plays against the headless driver, writing a trace of what the game did.
//
// A script is parsed whole before anything runs, so a bad line stops it
// before its first frame.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "host/headless/driver.h"

namespace trace {
class Writer;
}

namespace script {

struct Command {
    enum class Op {
        Wait,         // seconds
        Frames,       // count
        Down,         // x y pointer
        Move,         // x y pointer
        Up,           // x y pointer
        Cancel,       // x y pointer
        Tap,          // x y
        Drag,         // x1 y1 x2 y2 count
        Rub,          // x y count
        BackKey,      // delivered in a frame of its own
        Background,   //
        Foreground,   //
        Answer,       // word = method, text = answer
        Dump,         //
        Seed,         // count = seed
        Screenshot,   // text = file
        ExpectScene,  // text = the layer class name
    };
    Op op = Op::Frames;
    int line = 0;
    std::vector<float> points;  // design points: x y, or x1 y1 x2 y2
    double seconds = 0.0;
    std::int64_t count = 0;
    int pointer = 0;
    std::string word;
    std::string text;
};

struct Script {
    std::string file;  // as named in messages
    std::vector<Command> commands;
};

// Parses script text. On a bad line answers nothing and sets error to
// "FILE:LINE: what is wrong".
std::optional<Script> parse(const std::string& text, const std::string& file, std::string& error);

// The largest script file read: far beyond any script a person writes, far
// below what would strain memory.
inline constexpr std::uintmax_t kMaxScriptBytes = 16u << 20;

// Reads and parses a script file. `readFailed` tells a file that could not
// be read (a failure of its own) from a bad line.
std::optional<Script> load(const std::string& path, std::string& error, bool& readFailed);

struct Hooks {
    // Writes a picture of the last frame; answers false with a message when
    // it cannot. Without it the `screenshot` command fails.
    std::function<bool(const std::string& file, std::string& error)> screenshot;
};

struct Result {
    bool ok = true;
    std::string error;  // one line, "FILE:LINE: ..." for a command that failed
};

// Plays the commands in order, writing every driver event to the trace as
// it happens. Stops at the first command that fails.
Result run(const Script& script, headless::Driver& driver, trace::Writer& trace,
           const Hooks& hooks = {});

}  // namespace script
