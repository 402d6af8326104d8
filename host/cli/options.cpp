#include "host/cli/options.h"

#include <charconv>
#include <cstring>

namespace cli {

namespace {

constexpr long kMaxFrameSide = 16384;

bool parseWhole(const std::string& s, unsigned long long max, unsigned long long& out) {
    if (s.empty()) return false;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size() && out <= max;
}

std::optional<eng::Size2> parseFrame(const std::string& s) {
    const std::size_t x = s.find_first_of("xX");
    if (x == std::string::npos) return std::nullopt;
    unsigned long long w = 0, h = 0;
    if (!parseWhole(s.substr(0, x), kMaxFrameSide, w) ||
        !parseWhole(s.substr(x + 1), kMaxFrameSide, h) || w == 0 || h == 0) {
        return std::nullopt;
    }
    return eng::Size2(static_cast<float>(w), static_cast<float>(h));
}

}  // namespace

std::optional<Options> parse(int argc, char** argv, std::string& error) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--headless") {
            o.headless = true;
            continue;
        }
        std::string* text = nullptr;
        if (arg == "--script") text = &o.script;
        if (arg == "--trace") text = &o.trace;
        if (arg == "--assets") text = &o.assets;
        if (arg == "--screenshot") text = &o.screenshot;
        const bool numeric = arg == "--seed" || arg == "--frame";
        if (!text && !numeric) {
            error = arg.rfind("-", 0) == 0 ? "unknown option '" + arg + "'"
                                           : "unexpected argument '" + arg + "'";
            return std::nullopt;
        }
        if (i + 1 >= argc || std::strlen(argv[i + 1]) == 0) {
            error = arg + (arg == "--seed"     ? " needs a number"
                           : arg == "--frame"  ? " needs WxH"
                           : arg == "--assets" ? " needs a folder"
                                               : " needs a file");
            return std::nullopt;
        }
        const std::string value = argv[++i];
        if (text) {
            *text = value;
        } else if (arg == "--seed") {
            unsigned long long seed = 0;
            if (!parseWhole(value, 0xffffffffULL, seed)) {
                error = "--seed needs a whole number from 0 to 4294967295, got '" + value + "'";
                return std::nullopt;
            }
            o.seed = static_cast<std::uint32_t>(seed);
        } else {
            o.frame = parseFrame(value);
            if (!o.frame) {
                error = "--frame needs WxH in pixels, each from 1 to " +
                        std::to_string(kMaxFrameSide) + " (e.g. 1080x1920), got '" + value + "'";
                return std::nullopt;
            }
        }
    }
    return o;
}

}  // namespace cli
