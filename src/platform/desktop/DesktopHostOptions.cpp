// The simulated host's command-line flags.
#include "platform/desktop/DesktopHostOptions.h"

#include <utility>

namespace Orvane {

namespace {

// Reads the simulated host's flags from the argument list and leaves the rest for the program.
// parse walks the arguments once: a known flag consumes the argument after it, and an unknown one
// goes to rest. Flags with fixed words are checked by pick against a table of Choice entries,
// while --installed is cut up by splitPackages. The first bad value stops the walk with an error
// and no options.
template <class T>
struct Choice {
    const char* word;
    T value;
};

// The value of `flag` among `choices`; on anything else `error` lists the accepted words.
template <class T, size_t N>
bool pick(const std::string& flag, const std::string& word, const Choice<T> (&choices)[N], T& out,
          std::string& error) {
    std::string accepted;
    for (size_t i = 0; i < N; ++i) {
        if (word == choices[i].word) {
            out = choices[i].value;
            return true;
        }
        // Builds the list as a reader would write it: for the three ad words the separators are
        // "", ", " and " or ", giving "ok, notready or fail"; two words give "on or off".
        accepted += (i == 0 ? "" : i + 1 == N ? " or " : ", ");
        accepted += choices[i].word;
    }
    error = flag + " wants " + accepted + ", got \"" + word + "\"";
    return false;
}

std::set<std::string> splitPackages(const std::string& list) {
    std::set<std::string> out;
    size_t start = 0;
    while (start <= list.size()) {
        size_t comma = list.find(',', start);
        // Treating the end of the text as a comma handles the last name like the others and then
        // moves start past the end, which stops the loop.
        if (comma == std::string::npos) comma = list.size();
        // Empty pieces are skipped and repeats collapse in the set: "a,,b,a" gives a and b. Spaces
        // are kept as part of a name.
        if (comma > start) out.insert(list.substr(start, comma - start));
        start = comma + 1;
    }
    return out;
}

// pick takes its array size from these tables, so a new word needs only an entry here and a line
// in usage, whose text is written by hand.
constexpr Choice<bool> kPp[] = {{"on", true}, {"off", false}};
constexpr Choice<DesktopHostOptions::Ads> kAds[] = {{"ok", DesktopHostOptions::Ads::Ok},
                                                    {"notready", DesktopHostOptions::Ads::NotReady},
                                                    {"fail", DesktopHostOptions::Ads::Fail}};
constexpr Choice<ExchangeService::Settlement> kExchange[] = {
    {"success", ExchangeService::Settlement::Success},
    {"fail", ExchangeService::Settlement::Fail},
    {"pending", ExchangeService::Settlement::Pending}};

}  // namespace

DesktopHostArgs DesktopHostOptions::parse(const std::vector<std::string>& args) {
    DesktopHostArgs result;
    DesktopHostOptions o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& flag = args[i];
        const bool ours =
            flag == "--pp" || flag == "--ads" || flag == "--exchange" || flag == "--installed";
        if (!ours) {
            result.rest.push_back(flag);
            continue;
        }
        // An empty value counts as missing. A flag in the value's place is read as the value, so
        // "--pp --ads" fails with: --pp wants on or off, got "--ads".
        if (i + 1 >= args.size() || args[i + 1].empty()) {
            result.error = flag + " needs a value";
            return result;
        }
        // Steps over the value so that the loop doesn't see it as an argument of its own.
        const std::string& value = args[++i];
        bool ok = true;
        if (flag == "--pp") {
            ok = pick(flag, value, kPp, o.ppEnabled, result.error);
        } else if (flag == "--ads") {
            ok = pick(flag, value, kAds, o.ads, result.error);
        } else if (flag == "--exchange") {
            ok = pick(flag, value, kExchange, o.exchange, result.error);
        } else {
            // Replaces the whole set, so when the flag is repeated the last list wins, as it does
            // for the other flags.
            o.installedApps = splitPackages(value);
            if (o.installedApps.empty()) {
                result.error =
                    "--installed wants package names separated by commas, got \"" + value + "\"";
                ok = false;
            }
        }
        if (!ok) return result;
    }
    // Set only here, after every argument passed, so on an error options stays empty.
    result.options = std::move(o);
    return result;
}

std::string DesktopHostOptions::usage() {
    return "simulated host:\n"
           "  --pp on|off           cash features switched on by the ad SDK (default on)\n"
           "  --ads ok|notready|fail  every ad is shown, not ready, or fails (default ok)\n"
           "  --exchange success|fail|pending\n"
           "                        how gift-card requests settle at the next start\n"
           "                        (default success)\n"
           "  --installed PKG,PKG   apps the device reports as installed\n";
}

}  // namespace Orvane
