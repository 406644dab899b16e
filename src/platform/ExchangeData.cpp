// Reading the exchange service's list answer.
#include "platform/ExchangeData.h"

#include <limits>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/base/Log.h"

namespace {

using nlohmann::json;

// Each reader leaves `out` alone when the member is absent or null (the default stays) and
// returns false when the member is there with a type the record cannot hold.
bool readText(const json& object, const char* key, std::string& out) {
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) return true;
    if (!it->is_string()) return false;
    out = it->get<std::string>();
    return true;
}

bool readInt32(const json& object, const char* key, int32_t& out) {
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) return true;
    // Unsigned values are taken first because is_number_integer is true for them too. Read as
    // int64_t, 18446744073709551615 would turn into -1 and pass the range check below.
    if (it->is_number_unsigned()) {
        const auto v = it->get<uint64_t>();
        if (v > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return false;
        out = static_cast<int32_t>(v);
        return true;
    }
    // Refuses strings and booleans, and also floating-point numbers: 3.0 is not accepted as 3.
    if (!it->is_number_integer()) return false;
    const auto v = it->get<int64_t>();
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) {
        return false;
    }
    out = static_cast<int32_t>(v);
    return true;
}

bool readMillisAsSeconds(const json& object, const char* key, double& out) {
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) return true;
    if (!it->is_number()) return false;
    // The division is done in double, so the milliseconds survive as a fraction: 1766482125431
    // becomes 1766482125.431.
    out = it->get<double>() / 1000.0;
    return true;
}

std::optional<ExchangeData> readRecord(const json& element) {
    if (!element.is_object()) return std::nullopt;
    ExchangeData record;
    // The chain stops at the first member that fails. The half-filled record is then dropped, so
    // callers never see one.
    const bool ok = readText(element, "taskId", record.taskId) &&
                    readText(element, "cashType", record.cashType) &&
                    readInt32(element, "exchangeAmount", record.exchangeAmount) &&
                    readInt32(element, "exchangeStatus", record.exchangeStatus) &&
                    readMillisAsSeconds(element, "exchangeTime", record.exchangeTime);
    if (!ok) return std::nullopt;
    return record;
}

}  // namespace

std::vector<ExchangeData> ExchangeData::listFromJson(std::string_view text) {
    // With exceptions off, malformed text yields a discarded value, which the next check catches,
    // instead of a throw on the host's thread.
    const json answer = json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (answer.is_discarded() || !answer.is_object()) {
        zen::logWarn("exchange", "exchange list answer is not a JSON object; no records");
        return {};
    }
    // Starts at 0 so that an answer without a code, or with a null one, counts as a success.
    int32_t code = 0;
    if (!readInt32(answer, "code", code)) {
        zen::logWarn("exchange", "exchange list answer has a code that is not an integer");
        return {};
    }
    const auto data = answer.find("data");
    if (code != 0 || data == answer.end() || !data->is_array()) return {};

    std::vector<ExchangeData> records;
    records.reserve(data->size());
    for (const json& element : *data) {
        std::optional<ExchangeData> record = readRecord(element);
        if (!record) {
            // Each earlier element was pushed, so records.size() is the zero-based position of the
            // bad one: a faulty third element is reported as record 2.
            zen::logWarn("exchange", "exchange list record " + std::to_string(records.size()) +
                                         " has a member of the wrong type; no records");
            // One bad element discards the records already read, so the caller gets the whole list
            // or an empty one, never a part.
            return {};
        }
        records.push_back(std::move(*record));
    }
    return records;
}
