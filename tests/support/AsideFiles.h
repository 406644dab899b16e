// The copies of a damaged file that were set aside beside it, oldest first.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace zintra::test {

// Files named "<path>.<tag>-<time>[-n]", ordered as they were made: by time, then by number.
inline std::vector<std::string> asideFiles(const std::string& path,
                                           const std::string& tag = "corrupt") {
    const std::filesystem::path p(path);
    const std::string prefix = p.filename().string() + "." + tag + "-";
    std::vector<std::string> found;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(p.parent_path(), ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.compare(0, prefix.size(), prefix) == 0 &&
            name.find("-wal", prefix.size()) == std::string::npos &&
            name.find("-shm", prefix.size()) == std::string::npos)
            found.push_back(it->path().string());
    }
    // "<time>" is the first of its second, "<time>-2" the next: by time, then by that number.
    auto order = [&](const std::string& file) {
        const std::string rest =
            std::filesystem::path(file).filename().string().substr(prefix.size());
        const auto dash = rest.find('-');
        const int n = dash == std::string::npos ? 1 : std::atoi(rest.c_str() + dash + 1);
        return std::make_pair(rest.substr(0, dash), n);
    };
    std::sort(found.begin(), found.end(),
              [&](const std::string& a, const std::string& b) { return order(a) < order(b); });
    return found;
}

}  // namespace zintra::test
