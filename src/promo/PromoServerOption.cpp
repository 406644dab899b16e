// The desktop program's --promo-server flag: where the more-games catalogue is downloaded from.
#include "promo/PromoServerOption.h"

#include <cctype>
#include <optional>

#include "promo/AppsManager.h"

namespace {

// The cast matters: std::isalnum is undefined for negative values other than EOF, and a non-ASCII
// byte is negative where char is signed.
bool isAsciiAlnum(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A host name ("promo.example.org", "localhost"), an IPv4 address, or an IPv6 one in brackets.
bool isHost(const std::string& host) {
    if (host.empty()) return false;
    if (host.front() == '[') {
        // Four characters is the shortest bracketed form, "[::]". The loop then skips both
        // brackets and admits hex digits, colons and the dots of an embedded IPv4 tail.
        if (host.size() < 4 || host.back() != ']') return false;
        for (size_t i = 1; i + 1 < host.size(); ++i) {
            const char c = host[i];
            if (!(std::isxdigit(static_cast<unsigned char>(c)) || c == ':' || c == '.')) return false;
        }
        return true;
    }
    // Labels of letters, digits and inner hyphens, joined by single dots (a trailing dot is the
    // root and fine).
    size_t labelStart = 0;
    // Runs one step past the last character so that the final label is closed by the same code as
    // one ended by a dot: in "a.bc", i = 1 closes "a" and i = 4 closes "bc".
    for (size_t i = 0; i <= host.size(); ++i) {
        if (i < host.size() && host[i] != '.') {
            if (!(isAsciiAlnum(host[i]) || host[i] == '-')) return false;
            continue;
        }
        const size_t length = i - labelStart;
        // An empty label passes only at the very end and after an earlier label; ".org" and "a..b"
        // fail here, and so does a lone ".".
        if (length == 0) {
            if (i == host.size() && labelStart > 0) break;  // "example.org."
            return false;
        }
        if (length > 63 || host[labelStart] == '-' || host[i - 1] == '-') return false;
        labelStart = i + 1;
    }
    return host.size() <= 253;
}

bool isPort(const std::string& port) {
    // Five digits at most keep value at or below 99999, so it cannot overflow before the range
    // test. "0" fails, while "00080" counts as 80.
    if (port.empty() || port.size() > 5) return false;
    unsigned value = 0;
    for (char c : port) {
        if (!isDigit(c)) return false;
        value = value * 10 + unsigned(c - '0');
    }
    return value >= 1 && value <= 65535;
}

}  // namespace

std::optional<std::string> PromoServerOption::checkAddress(const std::string& address,
                                                           std::string& problem) {
    const size_t schemeEnd = address.find("://");
    std::string scheme = schemeEnd == std::string::npos ? "" : address.substr(0, schemeEnd);
    for (char& c : scheme) c = char(std::tolower(static_cast<unsigned char>(c)));
    if (scheme != "http" && scheme != "https") {
        problem = "is not an http:// or https:// address";
        return std::nullopt;
    }
    for (char c : address) {
        if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f) {
            problem = "has a space or a control character in it";
            return std::nullopt;
        }
    }
    // The scheme test has already turned away an address without "://", so schemeEnd is a real
    // position here and not npos.
    const size_t authorityStart = schemeEnd + 3;
    const size_t authorityEnd = address.find_first_of("/?#", authorityStart);
    std::string authority = address.substr(authorityStart, authorityEnd == std::string::npos
                                                                ? std::string::npos
                                                                : authorityEnd - authorityStart);
    if (authority.find('@') != std::string::npos) {
        problem = "has a user name in it; give the host alone";
        return std::nullopt;
    }
    std::string host = authority;
    // A colon marks a port only when it stands after the last bracket. "[::1]:8080" has its last
    // colon at 5 and the bracket at 4, giving host "[::1]" and port 8080; in plain "[::1]" the
    // last colon is at 2, so the whole text is the host. An unbracketed "::1" splits into ":" and
    // "1", and isHost then refuses ":".
    const size_t colon = authority.rfind(':');
    const size_t bracket = authority.rfind(']');
    if (colon != std::string::npos && (bracket == std::string::npos || colon > bracket)) {
        host = authority.substr(0, colon);
        if (!isPort(authority.substr(colon + 1))) {
            problem = "has a port that is not a number from 1 to 65535";
            return std::nullopt;
        }
    }
    if (host.empty()) {
        problem = "names no host";
        return std::nullopt;
    }
    if (!isHost(host)) {
        problem = "has a host that is not a host name or an IP address";
        return std::nullopt;
    }
    if (address.find_first_of("?#", authorityStart) != std::string::npos) {
        problem = "has a query or fragment, but catalogue paths are added to its end";
        return std::nullopt;
    }
    // The scheme is spelt the usual way; the rest is kept as given.
    return scheme + address.substr(schemeEnd);
}

bool PromoServerOption::take(std::vector<std::string>& args, std::string& error) {
    std::optional<std::string> server;
    // The index moves on only past arguments that are not the flag. After a flag and its value are
    // erased, the next argument already sits at i, so advancing would skip it.
    for (size_t i = 0; i < args.size();) {
        if (args[i] != kFlag) {
            ++i;
            continue;
        }
        if (server) {
            error = std::string(kFlag) + " given twice";
            return false;
        }
        if (i + 1 >= args.size()) {
            error = std::string(kFlag) + " needs an http:// or https:// address";
            return false;
        }
        std::string problem;
        server = checkAddress(args[i + 1], problem);
        if (!server) {
            error = std::string(kFlag) + " " + args[i + 1] + " " + problem +
                    " (for example http://promo.example.org:8080)";
            return false;
        }
        args.erase(args.begin() + static_cast<std::ptrdiff_t>(i),
                   args.begin() + static_cast<std::ptrdiff_t>(i) + 2);
    }
    // Applied only once the whole list has passed, so a bad address or a second flag leaves the
    // catalogue's server as it was. Without the flag nothing is set.
    if (server) AppsManager::getInstance()->setServerBase(*server);
    return true;
}

std::string PromoServerOption::usage() {
    return "  --promo-server URL    download the more-games catalogue from this server\n";
}
