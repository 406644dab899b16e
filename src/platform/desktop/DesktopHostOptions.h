// How the simulated desktop host behaves, chosen on the command line.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/desktop/ExchangeService.h"

namespace Orvane {

struct DesktopHostArgs;

class DesktopHostOptions {
public:
    // What every ad request meets: shown, not ready (302, no overlay) or a load failure.
    enum class Ads { Ok, NotReady, Fail };

    bool ppEnabled = true;  // the init answer: cash features on or off
    Ads ads = Ads::Ok;
    ExchangeService::Settlement exchange = ExchangeService::Settlement::Success;
    std::set<std::string> installedApps;

    // Takes the host's flags (--pp, --ads, --exchange, --installed, each followed by its value)
    // out of the arguments after the program name; everything else is handed back in order.
    static DesktopHostArgs parse(const std::vector<std::string>& args);

    // Lines for the program's --help.
    static std::string usage();
};

// What DesktopHostOptions::parse found.
struct DesktopHostArgs {
    std::optional<DesktopHostOptions> options;  // empty on an error
    std::string error;                          // one line naming the bad argument
    std::vector<std::string> rest;              // arguments for the program's own parser
};

}  // namespace Orvane
