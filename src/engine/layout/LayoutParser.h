// Reads the text of a layout file into a checked LayoutDocument, or says exactly what is wrong.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/layout/LayoutDocument.h"
#include "engine/layout/LayoutSchema.h"

namespace zen {

class LayoutParser {
public:
    // On failure returns nothing and sets `error` to one line naming the file and the place,
    // e.g. "FightLayer.json: /Root/BlockNode/children[2]: unknown type 'sprit'".
    static std::optional<LayoutDocument> parse(std::string_view text, std::string_view fileLabel,
                                               const LayoutSchema& schema, std::string& error);
};

}  // namespace zen
