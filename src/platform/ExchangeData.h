// One cash-out request as the exchange service reports it, and the reader of its list answer.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct ExchangeData {
    std::string taskId;  // productId of the exchange option the request was made for
    std::string cashType;
    int32_t exchangeAmount = 0;
    int32_t exchangeStatus = 0;  // 0..5; 2 success and 3 failed settle a pending exchange
    double exchangeTime = 0;     // seconds since 1970 (the service sends milliseconds)

    // The records of an answer {"code":0,"data":[{...}, ...]}, in order. A non-zero code, a
    // missing "data" array, a text that is not JSON or a member of the wrong type gives an empty
    // list (the last two with one log line); absent or null members take their defaults.
    static std::vector<ExchangeData> listFromJson(std::string_view text);
};
