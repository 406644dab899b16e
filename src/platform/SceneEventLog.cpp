// Scene events to the host's event log.
#include "platform/SceneEventLog.h"

#include <charconv>

#include "engine/base/Log.h"
#include "platform/MoxuManager.h"
#include "platform/SceneEventTable.h"

// Turns a scene and a stage into one call of MoxuManager::eventLog. The overload that takes a
// scene name looks its row up in SceneEventTable and hands it to the overload that takes events,
// which picks the entry by stage and adds the entry's name and keys to the caller's values.
// randomBoxOpened takes the same path, with the value overloads turning its numbers into text.
void SceneEventLog::send(const SceneEvents& events, SceneStage stage, const std::string& firstValue,
                         const std::string& secondValue) {
    const auto index = static_cast<size_t>(stage);
    // A negative stage would wrap to a huge index, so this one comparison covers both ends.
    if (index >= events.size()) {
        zen::logError("analytics", "event stage " + std::to_string(index) + " does not exist");
        return;
    }
    const sdkEventData& event = events[index];
    MoxuManager::eventLog(event.eventName, event.firstKey, firstValue, event.secondKey,
                          secondValue);
}

void SceneEventLog::send(std::string_view scene, SceneStage stage, const std::string& firstValue) {
    send(SceneEventTable::events(scene), stage, firstValue);
}

void SceneEventLog::randomBoxOpened(RandomBoxReward reward, float ppAmount) {
    static constexpr int kCoinReward = 60;
    static constexpr int kToolReward = 1;
    const SceneEvents& events = SceneEventTable::events("OnRandomBox");
    switch (reward) {
        case RandomBoxReward::PP:
            send(events, VideoSucceeded, "pp", value(ppAmount));
            return;
        case RandomBoxReward::Coin:
            send(events, VideoSucceeded, "coin", value(kCoinReward));
            return;
        case RandomBoxReward::Tools:
            send(events, VideoSucceeded, "tools", value(kToolReward));
            return;
    }
}

std::string SceneEventLog::value(int number) { return std::to_string(number); }

std::string SceneEventLog::value(float amount) {
    // to_chars, unlike printf, ignores the process locale: the host always gets a point.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(amount),
                                      std::chars_format::fixed, 7);
    // to_chars writes no terminating zero, so the end comes from result.ptr: 12.5f gives
    // "12.5000000".
    return std::string(buffer, result.ptr);
}
