// The engine's log function: one line per call to standard error, with a level and a tag.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace zen {

enum class LogLevel { Debug, Info, Warn, Error };

// Writes one line, e.g. "[warn] save: file cut short". Thread-safe.
void log(LogLevel level, std::string_view tag, std::string_view message);

inline void logDebug(std::string_view tag, std::string_view m) { log(LogLevel::Debug, tag, m); }
inline void logInfo(std::string_view tag, std::string_view m) { log(LogLevel::Info, tag, m); }
inline void logWarn(std::string_view tag, std::string_view m) { log(LogLevel::Warn, tag, m); }
inline void logError(std::string_view tag, std::string_view m) { log(LogLevel::Error, tag, m); }

// For a broken invariant that leaves nothing safe to do: writes one "[fatal]" line straight to
// standard error (a test's sink would hide why the process died) and aborts.
[[noreturn]] void fatal(std::string_view tag, std::string_view message);

// Tests capture log lines through a sink; returns the previous one. An empty sink restores stderr.
using LogSink = std::function<void(LogLevel, std::string_view tag, std::string_view message)>;
LogSink setLogSink(LogSink sink);

// Lines below this level are dropped (Debug lines are off unless ZINTRA_DEBUG is set).
void setMinLogLevel(LogLevel level);

}  // namespace zen
