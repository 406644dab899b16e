// The desktop program's --promo-server flag: where the more-games catalogue is downloaded from.
#include "promo/PromoServerOption.h"

#include <optional>

#include "promo/AppsManager.h"

namespace {
// Scans the whole argument list, cuts out the flag together with its value, and hands the address
// to the manager only once the scan has ended without an error.
bool startsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }
}  // namespace

bool PromoServerOption::take(std::vector<std::string>& args, std::string& error) {
    std::optional<std::string> server;
    for (size_t i = 0; i < args.size();) {
        if (args[i] != kFlag) {
            ++i;
            continue;
        }
        // When the flag comes twice, the first pair has already been erased from args by now, but
        // the server base is still untouched.
        if (server) {
            error = std::string(kFlag) + " given twice";
            return false;
        }
        // The bounds test comes first, so a flag in last place is reported without reading past
        // the end.
        if (i + 1 >= args.size() ||
            !(startsWith(args[i + 1], "http://") || startsWith(args[i + 1], "https://"))) {
            error = std::string(kFlag) + " needs an http:// or https:// address";
            return false;
        }
        server = args[i + 1];
        // The index stays put after the erase, because the argument that followed the pair has
        // moved into its place.
        args.erase(args.begin() + static_cast<std::ptrdiff_t>(i),
                   args.begin() + static_cast<std::ptrdiff_t>(i) + 2);
    }
    if (server) AppsManager::getInstance()->setServerBase(*server);
    return true;
}

std::string PromoServerOption::usage() {
    return "  --promo-server URL    download the more-games catalogue from this server\n";
}
