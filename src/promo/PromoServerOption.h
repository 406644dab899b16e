// The desktop program's --promo-server flag: where the more-games catalogue is downloaded from.
#pragma once

#include <optional>
#include <string>
#include <vector>

class PromoServerOption {
public:
    static constexpr const char* kFlag = "--promo-server";

    // Takes "--promo-server URL" out of the arguments and hands URL to the catalogue. False, with
    // one line in error, when the flag is given twice or its value is missing or not a usable
    // address (checkAddress).
    static bool take(std::vector<std::string>& args, std::string& error);
    // The address as the catalogue will use it (scheme in lower case), or nullopt with what is
    // wrong in `problem`: the scheme is http or https in any case, and a host is required.
    static std::optional<std::string> checkAddress(const std::string& address,
                                                   std::string& problem);
    static std::string usage();
};
