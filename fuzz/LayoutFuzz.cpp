// Fuzz target: the layout file parser and its schema checks on arbitrary text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/base/Log.h"
#include "engine/layout/LayoutParser.h"
#include "engine/layout/LayoutSchema.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    zen::setLogSink([](zen::LogLevel, std::string_view, std::string_view) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto document =
        zen::LayoutParser::parse(text, "fuzz.json", zen::LayoutSchema::standard(), error);
    // Exactly one of a document and a message, and the message names the file it is about.
    if (document.has_value() != error.empty()) __builtin_trap();
    if (!document && error.rfind("fuzz.json: ", 0) != 0) __builtin_trap();
    return 0;
}
