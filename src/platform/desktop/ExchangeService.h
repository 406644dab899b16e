// The desktop stand-in for the host's gift-card exchange service, kept in one JSON file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Orvane {

// Requests live in the writable folder as {"requests":[{...}]}, each with the e-mail address it
// was made with; that file is the only place the address is kept (no log line, no list answer
// carries it). New requests are Redeeming; how they settle is decided when the service starts
// again, as a real service would have decided them meanwhile. Only the host thread touches a
// running service.
class ExchangeService {
public:
    enum class Settlement { Success, Fail, Pending };

    static constexpr const char* kFileName = "exchange-service.json";
    static constexpr int32_t kRedeeming = 1;
    static constexpr int32_t kSucceeded = 2;
    static constexpr int32_t kFailed = 3;

    // Loads the file in `folder` (with a trailing "/") and settles what is still Redeeming. A
    // damaged file is kept aside as kFileName + ".corrupt" with one log line; the service then
    // starts empty.
    ExchangeService(std::string folder, Settlement settlement);

    // Records a request for one shop option; false (one log line, nothing kept) for an option
    // the shop does not have, an empty address or a file that cannot be written.
    bool request(const std::string& email, const std::string& productId, double nowSeconds);

    // The list answer, {"code":0,"data":[...]}, oldest request first.
    std::string listJson() const;

    static const char* settlementName(Settlement settlement);

private:
    struct Request {
        std::string email;
        std::string taskId;
        std::string cashType;
        int32_t exchangeAmount = 0;
        int32_t exchangeStatus = kRedeeming;
        int64_t exchangeTimeMs = 0;
    };

    void load();
    void settle(Settlement settlement);
    void setAside(const std::string& why);
    bool save() const;

    std::string path_;
    std::vector<Request> requests_;
    bool fileWritable_ = true;  // false when a damaged file could not be moved out of the way
};

}  // namespace Orvane
