// Sends a scene's event to the host's event log, with its values written as the host expects.
#pragma once

#include <string>
#include <string_view>

#include "platform/sdkEventData.h"

class SceneEventLog {
public:
    // What a chest opened by video granted.
    enum class RandomBoxReward { PP, Coin, Tools };

    // Sends event `stage` of `events` (a view may hold a copy of a scene's events) with its keys
    // and the given values. Main thread only.
    static void send(const SceneEvents& events, SceneStage stage,
                     const std::string& firstValue = {}, const std::string& secondValue = {});
    static void send(std::string_view scene, SceneStage stage, const std::string& firstValue = {});

    // The chest's success event is the one with two values: the kind, then the amount
    // ("pp" with the PP won, "coin" with "60", "tools" with "1").
    static void randomBoxOpened(RandomBoxReward reward, float ppAmount = 0.0f);

    // Values are text: integers in decimal, amounts in fixed notation with 7 decimals. A double
    // would print digits the float amount never had, so it must be narrowed on purpose.
    static std::string value(int number);
    static std::string value(float amount);
    static std::string value(double amount) = delete;
};
