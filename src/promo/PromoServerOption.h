// The desktop program's --promo-server flag: where the more-games catalogue is downloaded from.
#pragma once

#include <string>
#include <vector>

class PromoServerOption {
public:
    static constexpr const char* kFlag = "--promo-server";

    // Takes "--promo-server URL" out of the arguments and hands URL to the catalogue. False, with
    // one line in error, when the flag is given twice or its value is missing or not http(s).
    static bool take(std::vector<std::string>& args, std::string& error);
    static std::string usage();
};
