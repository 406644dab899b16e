// Usage counters for the analytics service: each call becomes one JSON line in "analytics.log".
#pragma once

#include <cstddef>
#include <string>

namespace umeng {

// Lines look like {"time":1766482125.431,"call":"event","args":["Continue","4 Color Mode"]}, in
// the writable folder, appended in call order. The log is for the analytics service to pick up.
// A line is written whole or not at all (a full disk never leaves a torn one); lines that cannot
// be written are dropped, said once per run of drops, and play goes on. The log is never written
// through a link. Past kRotateBytes it moves to previousLogPath(), replacing the one there.
class MobClickCpp {
public:
    static constexpr std::size_t kRotateBytes = 1 << 20;

    // A named event with an optional label (omitted from the line when null).
    static void event(const char* eventId, const char* label = nullptr);
    static void startLevel(const char* level);
    static void finishLevel(const char* level);
    static void failLevel(const char* level);
    // A booster used: its item name, how many, and its price in gems.
    static void use(const char* item, int amount, double price);
    // Gems granted by the game, with the source number (4 sign-in, 3 other rewards).
    static void bonus(double coin, int source);
    // A host event-log entry: the event name and two key/value pairs (null texts become empty).
    static void eventLog(const char* eventName, const char* firstKey, const char* firstValue,
                         const char* secondKey, const char* secondValue);

    // Full path of the log file, and of the one before it.
    static std::string logPath();
    static std::string previousLogPath();
};

}  // namespace umeng
