// The analytics sink: one JSON line per call.
#include "platform/MobClickCpp.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/base/Clock.h"
#include "engine/services/FileUtils.h"

namespace umeng {

namespace {

std::string text(const char* s) { return s ? std::string(s) : std::string(); }

void append(const char* call, nlohmann::ordered_json args) {
    const nlohmann::ordered_json line = {
        {"time", zen::Clock::now()}, {"call", call}, {"args", std::move(args)}};
    const std::string path = MobClickCpp::logPath();
    std::ofstream out(path, std::ios::app | std::ios::binary);
    // Texts come from the game, but a label with invalid UTF-8 must not stop the report.
    out << line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
    if (!out) zen::logWarn("analytics", std::string("could not append to ") + path);
}

}  // namespace

void MobClickCpp::event(const char* eventId, const char* label) {
    nlohmann::ordered_json args = nlohmann::ordered_json::array({text(eventId)});
    if (label) args.push_back(label);
    append("event", std::move(args));
}

void MobClickCpp::startLevel(const char* level) {
    append("startLevel", nlohmann::ordered_json::array({text(level)}));
}
void MobClickCpp::finishLevel(const char* level) {
    append("finishLevel", nlohmann::ordered_json::array({text(level)}));
}
void MobClickCpp::failLevel(const char* level) {
    append("failLevel", nlohmann::ordered_json::array({text(level)}));
}

void MobClickCpp::use(const char* item, int amount, double price) {
    append("use", nlohmann::ordered_json::array({text(item), amount, price}));
}

void MobClickCpp::bonus(double coin, int source) {
    append("bonus", nlohmann::ordered_json::array({coin, source}));
}

void MobClickCpp::eventLog(const char* eventName, const char* firstKey, const char* firstValue,
                           const char* secondKey, const char* secondValue) {
    append("eventLog",
           nlohmann::ordered_json::array({text(eventName), text(firstKey), text(firstValue),
                                          text(secondKey), text(secondValue)}));
}

std::string MobClickCpp::logPath() {
    return zen::FileUtils::getInstance()->getWritablePath() + "analytics.log";
}

}  // namespace umeng
