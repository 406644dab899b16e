// Fuzz target: the promotion catalogue reader and the picture names built from its titles.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/base/Log.h"
#include "promo/AppsXMLParser.h"
#include "promo/PromoPicture.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    zen::setLogSink([](zen::LogLevel, std::string_view, std::string_view) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    AppsXMLParser parser;
    parser.parseWithString(std::string_view(reinterpret_cast<const char*>(data), size));
    for (const AppDetail& app : parser.getInfo()) {
        for (PromoPicture::Kind kind : PromoPicture::kAllKinds) {
            const std::string name = PromoPicture::fileName(kind, app.title);
            // A name that is given must be one plain file name in the folder.
            if (!name.empty() && (name.find('/') != std::string::npos || name == ".." ||
                                  name.find('\\') != std::string::npos))
                __builtin_trap();
        }
    }
    return 0;
}
