// The desktop stand-in for the host's gift-card exchange service, kept in one JSON file.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "data/Economy.h"

namespace Orvane {

// Requests live in the writable folder as {"requests":[{...}]}, each with the e-mail address it
// was made with; that file is the only place the address is kept (no log line, no list answer
// carries it). New requests are Redeeming; how they settle is decided when the service starts
// again, as a real service would have decided them meanwhile. Only the host thread touches a
// running service.
//
// Each request also carries "charged": whether the game has taken its price. A request is
// recorded before the game hears of it, so a kill (or a frame that never comes) can leave it
// uncharged; at the next start, before anything settles, the charge rule decides each uncharged
// one: charged now, found paid for already, or refused and removed (or left for a later start
// when the game cannot read its balance). A file written before the mark existed has none; its
// requests count as charged, since the game of that time took the price on the frame after the
// answer, and charging them again could take gems for a request already refunded.
class ExchangeService {
public:
    enum class Settlement { Success, Fail, Pending };
    // What the game did with an uncharged request's price; nothing when it cannot decide now.
    using ChargeRule =
        std::function<std::optional<MYGAMESAPCE::ExchangeCharge>(const std::string& productId)>;

    static constexpr const char* kFileName = "exchange-service.json";
    static constexpr int32_t kRedeeming = 1;
    static constexpr int32_t kSucceeded = 2;
    static constexpr int32_t kFailed = 3;

    // Loads the file in `folder` (with a trailing "/"), lets `charge` decide every uncharged
    // request (without a rule they stay as they are), and settles the charged ones still
    // Redeeming. A damaged file is kept aside under a time-stamped ".corrupt" name with one log
    // line; the service then starts empty.
    ExchangeService(std::string folder, Settlement settlement, ChargeRule charge = {});

    // Records a request for one shop option; false (one log line, nothing kept) for an option
    // the shop does not have, an empty address or a file that cannot be written.
    bool request(const std::string& email, const std::string& productId, double nowSeconds);

    // The game's word on the newest uncharged request for `productId`: marked charged, or
    // removed. False (one log line) when there is none or the file cannot be written.
    bool confirmCharge(const std::string& productId, bool charged);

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
        bool charged = true;
    };

    void load();
    void chargeUncharged(const ChargeRule& charge);
    void settle(Settlement settlement);
    // The newest request for `productId` the game has not charged; end() when none.
    std::vector<Request>::iterator newestUncharged(const std::string& productId);
    void setAside(const std::string& why);
    bool save() const;

    std::string path_;
    std::vector<Request> requests_;
    bool fileWritable_ = true;  // false when a damaged file could not be moved out of the way
};

}  // namespace Orvane
