// The three pictures of a promoted app: their file names in the writable folder and server paths.
#include "promo/PromoPicture.h"

#include "engine/services/FileUtils.h"

// Derives a picture's local file name from the app's title and picks the matching server path from
// its details. A title refused by isSafeTitle makes fileName return an empty string, which
// fullPath passes on, so callers can test either result for empty.
bool PromoPicture::isSafeTitle(const std::string& title) {
    if (title.empty() || title.size() > kMaxTitleBytes || title == "." || title == "..")
        return false;
    // Read as unsigned because UTF-8 bytes from 0x80 up would be negative in a signed char and be
    // refused as control characters.
    for (unsigned char c : title)
        if (c < 0x20 || c == 0x7f || c == '/' || c == '\\') return false;
    return true;
}

std::string PromoPicture::fileName(Kind kind, const std::string& title) {
    if (!isSafeTitle(title)) return {};
    switch (kind) {
        case Kind::Icon: return "icon_" + title + ".png";
        case Kind::Gif: return "icon_" + title + ".gif";
        case Kind::Banner: return "icon_banner_" + title + ".png";
    }
    return {};
}

std::string PromoPicture::fullPath(Kind kind, const std::string& title) {
    const std::string name = fileName(kind, title);
    // An empty name is returned as it is; with the folder put in front, it would look like a
    // usable path.
    return name.empty() ? name : zen::FileUtils::getInstance()->getWritablePath() + name;
}

const std::string& PromoPicture::serverPath(Kind kind, const AppDetail& app) {
    switch (kind) {
        case Kind::Icon: return app.icon_imagePath;
        case Kind::Gif: return app.icon_gifPath;
        case Kind::Banner: return app.icon_bannerPath;
    }
    return app.icon_imagePath;
}

const char* PromoPicture::kindName(Kind kind) {
    switch (kind) {
        case Kind::Icon: return "icon";
        case Kind::Gif: return "animated icon";
        case Kind::Banner: return "banner";
    }
    return "picture";
}
