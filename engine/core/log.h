// One place where the engine and the game write log lines. By default lines
// go to standard error; a host or a test may install its own sink.
#pragma once

#include <functional>
#include <string>

namespace eng {

enum class LogLevel { Debug, Warning, Error };

using LogSink = std::function<void(LogLevel, const std::string& tag, const std::string& text)>;

// Replaces the sink; an empty function restores standard error.
void setLogSink(LogSink sink);
void logLine(LogLevel level, const std::string& tag, const std::string& text);
inline void logDebug(const std::string& tag, const std::string& text) {
    logLine(LogLevel::Debug, tag, text);
}
inline void logWarning(const std::string& tag, const std::string& text) {
    logLine(LogLevel::Warning, tag, text);
}

}  // namespace eng
