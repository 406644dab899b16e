// Fuzz target: the session script parser on arbitrary text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/sdl/SessionScript.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    zen::SessionScript script;
    std::string error;
    if (!zen::SessionScript::parse(text, script, error, "fuzz")) {
        // A refusal says where: "fuzz:<line>: ..." and leaves the script as it was.
        if (error.rfind("fuzz:", 0) != 0 || !script.commands().empty()) __builtin_trap();
        return 0;
    }
    if (!error.empty()) __builtin_trap();
    // Commands keep the order and the line numbers of the text.
    int previous = 0;
    for (const zen::ScriptCommand& command : script.commands()) {
        if (command.line <= previous) __builtin_trap();
        previous = command.line;
    }
    return 0;
}
