/*
 * Sends a log line to the installed sink or, when none is set, to standard error as level letter,
 * tag and text, such as "W/input: text".
 */
#include "engine/core/log.h"

#include <cstdio>

namespace eng {

namespace {
// Built on first use, so logging works even from another file's static initializers.
LogSink& sink() {
    static LogSink s;
    return s;
}
const char* levelName(LogLevel l) {
    switch (l) {
        case LogLevel::Debug:
            return "D";
        case LogLevel::Warning:
            return "W";
        case LogLevel::Error:
            return "E";
    }
    return "?";
}
}  // namespace

void setLogSink(LogSink s) {
    sink() = std::move(s);
}

void logLine(LogLevel level, const std::string& tag, const std::string& text) {
    if (sink()) {
        sink()(level, tag, text);
        return;
    }
    std::fprintf(stderr, "%s/%s: %s\n", levelName(level), tag.c_str(), text.c_str());
}

}  // namespace eng
