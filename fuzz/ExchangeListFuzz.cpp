// Fuzz target: the exchange service's list answer through the record reader, and each record's
// date and state as the history shows them.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "cashout/ExchangeListView.h"
#include "platform/ExchangeData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::vector<ExchangeData> records = ExchangeData::listFromJson(text);
    // Every record comes from one JSON object of the answer.
    if (records.size() > static_cast<size_t>(std::count(text.begin(), text.end(), '{')))
        __builtin_trap();
    for (const ExchangeData& record : records) {
        const std::string date = ExchangeListView::dateText(record.exchangeTime);
        // Either no date at all or a whole one: "dd/mm/yyyy".
        if (!date.empty() && (date.size() != 10 || date[2] != '/' || date[5] != '/'))
            __builtin_trap();
        const std::string status = ExchangeListView::statusText(record.exchangeStatus);
        if (status.empty() != (record.exchangeStatus < 0 || record.exchangeStatus > 5))
            __builtin_trap();
    }
    return 0;
}
