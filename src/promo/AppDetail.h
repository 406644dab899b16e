// One promoted app of the downloaded catalogue.
#pragma once

#include <cstdint>
#include <string>

struct AppDetail {
    std::string title;
    std::string icon_imagePath;
    std::string packagename;
    std::string icon_gifPath;
    std::string icon_bannerPath;
    std::string info;
    int32_t appid = 0;

    bool operator==(const AppDetail&) const = default;
};
