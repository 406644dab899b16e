// Log lines to standard error or to a sink installed by a test.
#include "engine/base/Log.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace zen {
namespace {

// A function-local static is built on first use, so logging also works from other files' static
// initialisers.
std::mutex& logMutex() {
    static std::mutex m;
    return m;
}

LogSink& currentSink() {
    static LogSink sink;
    return sink;
}

// The environment is read once, on the first call; a level set later through setMinLogLevel
// replaces it.
LogLevel& minLevel() {
    static LogLevel level = std::getenv("ZINTRA_DEBUG") ? LogLevel::Debug : LogLevel::Info;
    return level;
}

const char* levelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "debug";
        case LogLevel::Info: return "info";
        case LogLevel::Warn: return "warn";
        case LogLevel::Error: return "error";
    }
    return "?";
}

}  // namespace

void log(LogLevel level, std::string_view tag, std::string_view message) {
    // Held while the sink runs, which keeps lines from overlapping. The mutex is not recursive, so
    // a sink must not call log, setLogSink or setMinLogLevel.
    std::lock_guard lock(logMutex());
    if (level < minLevel()) return;
    if (currentSink()) {
        currentSink()(level, tag, message);
        return;
    }
    // A string_view need not end in a null byte, so each length is passed along.
    std::fprintf(stderr, "[%s] %.*s: %.*s\n", levelName(level), static_cast<int>(tag.size()),
                 tag.data(), static_cast<int>(message.size()), message.data());
}

void fatal(std::string_view tag, std::string_view message) {
    // No lock: the failing thread may be the one holding it inside a sink.
    std::fprintf(stderr, "[fatal] %.*s: %.*s\n", static_cast<int>(tag.size()), tag.data(),
                 static_cast<int>(message.size()), message.data());
    std::fflush(stderr);
    std::abort();
}

// Handing back the old sink lets a caller put it back afterwards.
LogSink setLogSink(LogSink sink) {
    std::lock_guard lock(logMutex());
    LogSink previous = std::move(currentSink());
    currentSink() = std::move(sink);
    return previous;
}

void setMinLogLevel(LogLevel level) {
    std::lock_guard lock(logMutex());
    minLevel() = level;
}

}  // namespace zen
