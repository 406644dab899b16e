// The local exchange service: its request file, settlement on start and the list answer.
#include "platform/desktop/ExchangeService.h"

#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <type_traits>

#include "data/ShopConfig.h"
#include "engine/base/Log.h"
#include "engine/services/FileUtils.h"

namespace Orvane {

namespace {

using nlohmann::json;

// Far above what a player's history can reach; a bigger file is not ours.
constexpr std::size_t kMaxFileBytes = 4 * 1024 * 1024;

// Takes the first row whose id matches; null means the shop has no such option, which request()
// turns into a refusal.
const ShopConfig* findOption(const std::string& productId) {
    for (const ShopConfig& row : MYGAMESAPCE::getShopConfigs()) {
        if (row.productId == productId) return &row;
    }
    return nullptr;
}

// T comes from the field being filled, so the member's declared type decides which JSON type is
// accepted. A missing key or a wrong type returns false and leaves `out` untouched, and load()
// then treats the whole file as damaged.
template <class T>
bool readMember(const json& object, const char* key, T& out) {
    const auto it = object.find(key);
    if (it == object.end()) return false;
    if constexpr (std::is_same_v<T, std::string>) {
        if (!it->is_string()) return false;
    } else {
        // A number written with a fraction is refused even when it is whole: 5 passes, 5.0 does
        // not.
        if (!it->is_number_integer()) return false;
    }
    out = it->get<T>();
    return true;
}

// Absent in files written before the game confirmed its charges: those count as charged.
bool readCharged(const json& object, bool& out) {
    const auto it = object.find("charged");
    if (it == object.end()) {
        out = true;
        return true;
    }
    // A mark that is present but not a boolean counts as damage, unlike an absent one.
    if (!it->is_boolean()) return false;
    out = it->get<bool>();
    return true;
}

}  // namespace

// The three steps depend on their order: charging needs the loaded list, and settling skips
// uncharged requests, so one charged here can still settle in the same start. An empty rule skips
// the middle step.
ExchangeService::ExchangeService(std::string folder, Settlement settlement, ChargeRule charge)
    : path_(std::move(folder) + kFileName) {
    load();
    if (charge) chargeUncharged(charge);
    settle(settlement);
}

const char* ExchangeService::settlementName(Settlement settlement) {
    switch (settlement) {
        case Settlement::Success:
            return "success";
        case Settlement::Fail:
            return "fail";
        case Settlement::Pending:
            return "pending";
    }
    return "?";
}

// Fills requests_ only at the very end, so each early return leaves the service with an empty
// list. A missing file is a normal first start and is not logged.
void ExchangeService::load() {
    std::error_code ec;
    if (!std::filesystem::exists(path_, ec)) return;
    bool tooBig = false;
    const std::optional<std::string> text =
        zen::FileUtils::getInstance()->getStringFromFileCapped(path_, kMaxFileBytes, &tooBig);
    if (!text) {
        setAside(tooBig ? "it is too big" : "it cannot be read");
        return;
    }
    // With exceptions off, a syntax error gives a discarded value, which ends in the same branch
    // as a root of the wrong kind.
    const json doc = json::parse(*text, nullptr, /*allow_exceptions=*/false);
    const auto list = doc.is_object() ? doc.find("requests") : doc.end();
    if (doc.is_discarded() || !doc.is_object() || list == doc.end() || !list->is_array()) {
        setAside("it holds no request list");
        return;
    }
    std::vector<Request> requests;
    for (const json& element : *list) {
        Request r;
        const bool ok = element.is_object() && readMember(element, "email", r.email) &&
                        readMember(element, "taskId", r.taskId) &&
                        readMember(element, "cashType", r.cashType) &&
                        readMember(element, "exchangeAmount", r.exchangeAmount) &&
                        readMember(element, "exchangeStatus", r.exchangeStatus) &&
                        readMember(element, "exchangeTime", r.exchangeTimeMs);
        // Reading stops at the first bad member. Members not named here are ignored and vanish
        // with the next save, which writes known keys only.
        if (!ok || !readCharged(element, r.charged)) {
            // The number counts from zero, being the count of requests accepted so far: if the
            // second element is bad, the log names request 1.
            setAside("request " + std::to_string(requests.size()) + " is incomplete");
            return;
        }
        requests.push_back(std::move(r));
    }
    requests_ = std::move(requests);
}

// All or nothing: a half-read file would be overwritten by the next save, so the whole file
// goes aside untouched and can still be looked at.
void ExchangeService::setAside(const std::string& why) {
    std::string failure;
    const std::string aside = zen::FileUtils::setAside(path_, "corrupt", &failure);
    if (aside.empty()) {
        // From here on save() fails at once, which keeps the damaged file from being overwritten
        // and makes request() refuse new requests.
        fileWritable_ = false;
        zen::logError("exchange", std::string(kFileName) + " is damaged (" + why +
                                      ") and could not be kept aside (" + failure +
                                      "); requests of this run are not stored");
        return;
    }
    zen::logWarn("exchange", std::string(kFileName) + " is damaged (" + why + "); kept aside as " +
                                 aside + ", starting with no requests");
}

// Before any settling, so no card is settled that nobody paid for.
void ExchangeService::chargeUncharged(const ChargeRule& charge) {
    bool changed = false;
    // The iterator advances inside the branches, because erase() already returns the element after
    // the removed one.
    for (auto it = requests_.begin(); it != requests_.end();) {
        if (it->charged) {
            ++it;
            continue;
        }
        const std::optional<MYGAMESAPCE::ExchangeCharge> decided = charge(it->taskId);
        // No decision leaves this request uncharged, so settle() passes over it and a later start
        // asks again.
        if (!decided) {
            ++it;
            continue;
        }
        const std::string what = "recorded request for " + it->taskId + " was never charged; ";
        changed = true;
        switch (*decided) {
            case MYGAMESAPCE::ExchangeCharge::Charged:
                zen::logWarn("exchange", what + "its price is taken now");
                it->charged = true;
                ++it;
                break;
            case MYGAMESAPCE::ExchangeCharge::AlreadyPending:
                zen::logWarn("exchange", what + "the game had taken its price; marked charged");
                it->charged = true;
                ++it;
                break;
            case MYGAMESAPCE::ExchangeCharge::Refused:
                zen::logWarn("exchange", what + "the gems are no longer there; removed");
                it = requests_.erase(it);
                break;
        }
    }
    // One write covers the whole pass, and none happens when nothing was decided.
    if (changed) save();
}

// request() appends at the end, so the last match is the newest; the loop therefore runs through
// without stopping early. With uncharged requests for one product at positions 0 and 2, it returns
// position 2.
std::vector<ExchangeService::Request>::iterator ExchangeService::newestUncharged(
    const std::string& productId) {
    auto found = requests_.end();
    for (auto it = requests_.begin(); it != requests_.end(); ++it)
        if (!it->charged && it->taskId == productId) found = it;
    return found;
}

// Second half of an exchange: request() records it uncharged, then the game's word arrives here
// through DesktopHost::exchangeCharged on the host thread.
bool ExchangeService::confirmCharge(const std::string& productId, bool charged) {
    const auto it = newestUncharged(productId);
    if (it == requests_.end()) {
        zen::logWarn("exchange", "charge of " + productId + " confirmed, but no request waits");
        return false;
    }
    if (charged) {
        it->charged = true;
    } else {
        requests_.erase(it);
    }
    // On failure the file still holds the request as uncharged, so the next start's charge rule
    // decides it. The change stays in memory, and a later save that succeeds writes it.
    if (!save()) {
        zen::logWarn("exchange", "charge of " + productId +
                                     " could not be stored; the next start settles it again");
        return false;
    }
    if (!charged) zen::logInfo("exchange", "request for " + productId + " withdrawn unpaid");
    return true;
}

// Runs only from the constructor, so a request made in this run stays Redeeming until the service
// is built again. With Success, a charged 1, an uncharged 1 and a charged 3 become 2, 1 and 3, and
// one is counted as settled.
void ExchangeService::settle(Settlement settlement) {
    if (settlement == Settlement::Pending) return;
    const int32_t outcome = settlement == Settlement::Success ? kSucceeded : kFailed;
    int settled = 0;
    for (Request& r : requests_) {
        if (r.exchangeStatus != kRedeeming || !r.charged) continue;
        r.exchangeStatus = outcome;
        ++settled;
    }
    if (settled == 0) return;
    zen::logInfo("exchange", "settled " + std::to_string(settled) + " redeeming request(s) as " +
                                 settlementName(settlement));
    save();
}

// The result is the answer the game receives, so true is returned only once the request is in the
// file.
bool ExchangeService::request(const std::string& email, const std::string& productId,
                              double nowSeconds) {
    const ShopConfig* option = findOption(productId);
    if (!option) {
        zen::logWarn("exchange", "request for unknown option \"" + productId + "\" refused");
        return false;
    }
    if (email.empty()) {
        zen::logWarn("exchange", "request for " + productId + " without an address refused");
        return false;
    }
    Request r;
    r.email = email;
    r.taskId = productId;
    // Card name and amount are copied into the record, so listing it later needs no shop lookup.
    r.cashType = MYGAMESAPCE::getShopCardName(option->cardType);
    r.exchangeAmount = option->dollarValue;
    r.exchangeStatus = kRedeeming;
    // Rounded to the nearest millisecond: 12.3456 s gives 12346. DesktopHost reads the clock when
    // the call arrives, so its answer delay is not included.
    r.exchangeTimeMs = static_cast<int64_t>(std::llround(nowSeconds * 1000.0));
    r.charged = false;  // until the game says it has taken the price
    // Added before saving because save() writes the list as it stands in memory.
    requests_.push_back(std::move(r));
    if (!save()) {
        requests_.pop_back();  // the player is told it failed, so nothing may stay behind
        zen::logWarn("exchange", "request for " + productId + " refused: it could not be stored");
        return false;
    }
    zen::logInfo("exchange", "request for " + productId + " recorded as Redeeming");
    return true;
}

// Rewrites the whole file from requests_; callers change the list first and then call this.
bool ExchangeService::save() const {
    if (!fileWritable_) return false;
    json list = json::array();
    for (const Request& r : requests_) {
        // These keys and types must match what load() reads: if one of the first six were missing,
        // the next start would set the whole file aside. A missing "charged" would instead read as
        // charged.
        list.push_back({{"email", r.email},
                        {"taskId", r.taskId},
                        {"cashType", r.cashType},
                        {"exchangeAmount", r.exchangeAmount},
                        {"exchangeStatus", r.exchangeStatus},
                        {"exchangeTime", r.exchangeTimeMs},
                        {"charged", r.charged}});
    }
    const json doc = {{"requests", std::move(list)}};
    // Text that is not valid UTF-8 gets replacement characters; the default handler would throw
    // instead.
    return zen::FileUtils::getInstance()->writeStringToFile(
        doc.dump(2, ' ', false, json::error_handler_t::replace) + "\n", path_);
}

// Lists requests in stored order, uncharged ones included and without their mark. Starting from an
// array makes an empty list appear as [] and not null.
std::string ExchangeService::listJson() const {
    json data = json::array();
    for (const Request& r : requests_) {
        data.push_back({{"taskId", r.taskId},
                        {"cashType", r.cashType},
                        {"exchangeAmount", r.exchangeAmount},
                        {"exchangeStatus", r.exchangeStatus},
                        {"exchangeTime", r.exchangeTimeMs}});
    }
    // An indent of -1 puts the answer on a single line, unlike the indented file.
    return json{{"code", 0}, {"data", std::move(data)}}.dump(-1, ' ', false,
                                                             json::error_handler_t::replace);
}

}  // namespace Orvane
