// The three pictures of a promoted app: their file names in the writable folder and server paths.
#pragma once

#include <string>

#include "promo/AppDetail.h"

// File names are built from the app's title, which comes from the network: a title that is not a
// plain file-name part gets no file at all, so nothing is ever written or read outside the
// writable folder under its name.
class PromoPicture {
public:
    enum class Kind { Icon, Gif, Banner };
    static constexpr Kind kAllKinds[] = {Kind::Icon, Kind::Gif, Kind::Banner};
    // Longer titles would make names the file system refuses.
    static constexpr size_t kMaxTitleBytes = 128;

    // True for a non-empty title of at most kMaxTitleBytes without path separators, control
    // characters, and other than "." and "..".
    static bool isSafeTitle(const std::string& title);
    // "icon_%s.png", "icon_%s.gif" or "icon_banner_%s.png"; empty for an unsafe title.
    static std::string fileName(Kind kind, const std::string& title);
    // The file name under the writable folder; empty for an unsafe title.
    static std::string fullPath(Kind kind, const std::string& title);
    // The path of that picture on the promotion server, as the catalogue gives it.
    static const std::string& serverPath(Kind kind, const AppDetail& app);
    static const char* kindName(Kind kind);
};
