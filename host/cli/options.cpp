/*
 * Turns the command line into Options, or into one line saying what is wrong. Parse splits an
 * argument, finds its row in the option table and lets the row's kind decide whether setFlag or
 * setValue stores it. Rules between options wait until all arguments are read, so their order on
 * the command line does not matter. The help text comes from the same table, but a new row also
 * needs its place in setFlag or setValue.
 */
#include "host/cli/options.h"

#include <charconv>
#include <cstring>
#include <string_view>

namespace cli {

namespace {

// Bounds both sides of --frame and the height of --banner.
constexpr long kMaxFrameSide = 16384;

// Takes digits only, to the end of the text: "12px" stops early and fails, as do a sign, a space
// and a number too big for the type. On failure out may already hold a value, as with 20000
// against 16384, so use it only after true.
bool parseWhole(const std::string& s, unsigned long long max, unsigned long long& out) {
    if (s.empty()) return false;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size() && out <= max;
}

std::optional<eng::Size2> parseFrame(const std::string& s) {
    // Splits at the first x: "1080x1920" gives 1080 and 1920. In "1x2x3" the second part is "2x3",
    // which parseWhole refuses, and a missing side is refused as empty.
    const std::size_t x = s.find_first_of("xX");
    if (x == std::string::npos) return std::nullopt;
    unsigned long long w = 0, h = 0;
    if (!parseWhole(s.substr(0, x), kMaxFrameSide, w) ||
        !parseWhole(s.substr(x + 1), kMaxFrameSide, h) || w == 0 || h == 0) {
        return std::nullopt;
    }
    return eng::Size2(static_cast<float>(w), static_cast<float>(h));
}

enum class Kind { Flag, Text, Seed, Frame, Banner };

// The names are compared again as text in setFlag and setValue, and needs() looks for the value
// DIR, so renaming here means renaming there.
struct OptionRow {
    const char* name;
    Kind kind;
    const char* value;  // what the value is, for the messages and the help
    const char* help;
};

// The one table the parser and the help text are both made from.
constexpr OptionRow kOptionTable[] = {
    {"--headless", Kind::Flag, "",
     "play without a window on the simulated clock (needs --script); default: in a window"},
    {"--script", Kind::Text, "FILE",
     "play the input script FILE (scripts/README.md); default: none, played by hand"},
    {"--trace", Kind::Text, "FILE",
     "with --script: write the JSON-lines trace to FILE, - for standard output; default: -"},
    {"--assets", Kind::Text, "DIR",
     "the asset folder; default: $VELMORA_ASSETS, else the one installed beside velmora"},
    {"--seed", Kind::Seed, "N",
     "seed both random sources, 0 to 4294967295; default: the game's own seeding"},
    {"--frame", Kind::Frame, "WxH",
     "the frame in pixels; default: 540x720 in the window, 1080x1920 headless"},
    {"--banner", Kind::Banner, "N|none",
     "in the window by hand: the top banner N pixels tall, or none; default: a phone's "
     "(56 at 720 high); a script uses 'answer bannerHeight N'"},
    {"--screenshot", Kind::Text, "FILE", "write a PNG of the last frame to FILE; default: none"},
    {"--fast", Kind::Flag, "",
     "in the window with --script: frames as fast as they draw, not at the game's pace; "
     "default: off"},
    {"--help", Kind::Flag, "", "print this help and exit"},
    {"--version", Kind::Flag, "", "print the version and exit"},
};

const OptionRow* optionNamed(std::string_view name) {
    // The short form has no row of its own; helpText adds it to the --help line by hand.
    if (name == "-h") name = "--help";
    for (const OptionRow& s : kOptionTable) {
        if (name == s.name) return &s;
    }
    return nullptr;
}

std::string needs(const OptionRow& s) {
    switch (s.kind) {
        case Kind::Seed:
            return std::string(s.name) + " needs a number";
        case Kind::Frame:
            return std::string(s.name) + " needs WxH";
        case Kind::Banner:
            return std::string(s.name) + " needs a height in pixels or none";
        default:
            return std::string(s.name) +
                   (std::string_view(s.value) == "DIR" ? " needs a folder" : " needs a file");
    }
}

// Called for Flag rows only. A flag that is not named here would be accepted and change nothing.
bool setFlag(Options& o, std::string_view name) {
    if (name == "--headless") o.headless = true;
    if (name == "--fast") o.fast = true;
    if (name == "--help") o.help = true;
    if (name == "--version") o.version = true;
    return true;
}

// A repeated option overwrites its earlier value, except --script, which is refused the second
// time.
bool setValue(Options& o, const OptionRow& s, const std::string& value, std::string& error) {
    const std::string_view name = s.name;
    if (s.kind == Kind::Seed) {
        unsigned long long seed = 0;
        // The limit is the largest 32-bit value, so the cast below loses nothing.
        if (!parseWhole(value, 0xffffffffULL, seed)) {
            error = "--seed needs a whole number from 0 to 4294967295, got '" + value + "'";
            return false;
        }
        o.seed = static_cast<std::uint32_t>(seed);
    } else if (s.kind == Kind::Frame) {
        o.frame = parseFrame(value);
        if (!o.frame) {
            error = "--frame needs WxH in pixels, each from 1 to " + std::to_string(kMaxFrameSide) +
                    " (e.g. 1080x1920), got '" + value + "'";
            return false;
        }
    } else if (s.kind == Kind::Banner) {
        unsigned long long pixels = 0;
        if (value == "none") {
            // None is stored as a height of 0, which is different from leaving the option out: the
            // field is then set, and modeProblem treats it as given.
            o.banner = 0;
        } else if (parseWhole(value, kMaxFrameSide, pixels)) {
            o.banner = static_cast<int>(pixels);
        } else {
            error = "--banner needs a height in pixels from 0 to " + std::to_string(kMaxFrameSide) +
                    ", or none, got '" + value + "'";
            return false;
        }
    } else if (name == "--script" && !o.script.empty()) {
        // Taking the last one silently would play a script nobody meant.
        error = "--script given twice: a run plays one script";
        return false;
    } else {
        // Any other Text option ends up in the screenshot field, so a new one needs its own branch
        // before that.
        std::string* text = name == "--script"   ? &o.script
                            : name == "--trace"  ? &o.trace
                            : name == "--assets" ? &o.assets
                                                 : &o.screenshot;
        *text = value;
    }
    return true;
}

// What makes no sense with the mode the options chose.
std::string modeProblem(const Options& o) {
    // The first problem found is the one reported, so later checks may rely on earlier ones having
    // passed.
    if (o.headless && o.script.empty()) return "--headless needs --script FILE";
    if (!o.trace.empty() && o.script.empty()) {
        return "--trace goes with --script: without a script there is nothing to trace";
    }
    // Tests whether a banner was given, not its height: --banner 0 with a script is refused too.
    if (o.banner && (o.headless || !o.script.empty())) {
        return "--banner is for play by hand in the window; a script sets the banner with "
               "'answer bannerHeight N'";
    }
    // Without --frame the window's default height is the measure. With --frame 540x600 a banner of
    // 599 passes and 600 does not.
    if (o.banner && *o.banner >= static_cast<int>(o.frame.value_or(kWindowFrame).height)) {
        return "--banner must be lower than the frame's height";
    }
    if (o.fast && (o.headless || o.script.empty())) {
        return "--fast goes with --script in the window (headless runs are always unpaced)";
    }
    return {};
}

}  // namespace

std::optional<Options> parse(int argc, char** argv, std::string& error) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Only arguments starting with two dashes are split, at the first equals sign: --seed=5
        // gives --seed and 5, and --trace=a=b keeps a=b whole. With no sign the position is npos,
        // and substr then returns the whole argument.
        const std::size_t equals = arg.rfind("--", 0) == 0 ? arg.find('=') : std::string::npos;
        const std::string name = arg.substr(0, equals);
        const OptionRow* row = optionNamed(name);
        if (!row) {
            // A lone dash is reported as a stray argument, not as an option.
            error = arg.rfind("-", 0) == 0 && arg != "-" ? "unknown option '" + name + "'"
                                                         : "unexpected argument '" + arg + "'";
            return std::nullopt;
        }
        if (row->kind == Kind::Flag) {
            // Even --fast= with nothing after the sign is refused.
            if (equals != std::string::npos) {
                error = std::string(row->name) + " takes no value, got '" + arg + "'";
                return std::nullopt;
            }
            setFlag(o, row->name);
            continue;
        }
        std::string value;
        if (equals != std::string::npos) {
            value = arg.substr(equals + 1);
        } else if (i + 1 < argc) {
            // The next argument is taken as it stands, which lets --trace - pass the dash as its
            // value; the step forward keeps it from being read as an option.
            value = argv[++i];
        }
        // Covers a missing last argument, --seed= and an empty string alike.
        if (value.empty()) {
            error = needs(*row);
            return std::nullopt;
        }
        if (!setValue(o, *row, value, error)) return std::nullopt;
    }
    // Help and version skip the rules between options, so --headless --help works without a
    // script. A bad argument anywhere on the line has already failed by now.
    if (o.help || o.version) return o;
    if (const std::string why = modeProblem(o); !why.empty()) {
        error = why;
        return std::nullopt;
    }
    return o;
}

std::string helpText() {
    std::string text =
        "usage: velmora [OPTION]...                          the game in a window\n"
        "       velmora --headless --script FILE [OPTION]... a script played without a screen\n"
        "\n";
    for (const OptionRow& s : kOptionTable) {
        std::string left = std::string("  ") + s.name;
        if (*s.value) left += std::string(" ") + s.value;
        if (std::string_view(s.name) == "--help") left = "  -h, --help";
        // Pads the left part to 21 characters so the descriptions line up: "  --headless" has 12
        // and gains 9 spaces. A longer part is not cut and still gets one space.
        left.resize(std::max<std::size_t>(left.size() + 1, 21), ' ');
        text += left + s.help + "\n";
    }
    text +=
        "\n"
        "Options take their value as --opt VALUE or --opt=VALUE.\n"
        "\n"
        "in the window:\n"
        "  left mouse button    a finger\n"
        "  Escape, Backspace    the back key\n"
        "  F11, Alt+Enter       fullscreen on and off\n"
        "  M                    sound (music and effects) off and on\n"
        "  Ctrl+Q               quit\n"
        "\n"
        "exit status:\n"
        "  0  the run ended as it should\n"
        "  1  something failed at run time (a file that cannot be read or written, no display,\n"
        "     a script command that failed, the window closed early)\n"
        "  2  bad arguments, or a bad script line (FILE:LINE: what is wrong); nothing ran\n";
    return text;
}

}  // namespace cli
