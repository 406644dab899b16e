// Loads a view's layout by the name the game gives it: the node tree and its timeline.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Node.h"
#include "engine/core/RefPtr.h"
#include "engine/layout/LayoutDocument.h"
#include "engine/layout/Timeline.h"

namespace zen {

struct LayoutResult {
    RefPtr<Node> root;
    // Never null when root is set; not started (nothing plays until a name is played).
    RefPtr<Timeline> timeline;

    explicit operator bool() const { return root != nullptr; }
};

class LayoutLoader {
public:
    // "FightLayer.csb" (or "FightLayer.json", "layouts/FightLayer.json") is read from
    // "layouts/FightLayer.json" through the file search paths. A missing or broken file gives an
    // empty result and one error line naming the file and the place in it; a missing picture in
    // an otherwise sound file is one warning and an empty image.
    static LayoutResult load(const std::string& layoutName);

    // The same from text already in memory; `fileLabel` names it in messages.
    static LayoutResult loadFromString(std::string_view text, const std::string& fileLabel);

    // The relative path a layout name is looked up under: "layouts/FightLayer.json".
    static std::string resolveFileName(const std::string& layoutName);

    // Finds, reads and checks a layout file without building it. On failure nothing is logged:
    // `error` holds the one line that says what and where.
    static std::optional<LayoutDocument> readDocument(const std::string& layoutName,
                                                      std::string& error);

    // The words a layout shows (label and text strings, button titles, entry placeholders) pass
    // through this on their way to the nodes, so a game can show them in the player's language.
    // None by default: they show as written.
    using TextTranslator = std::function<std::string(const std::string&)>;
    static void setTextTranslator(TextTranslator translate);
    static std::string translateText(const std::string& text);
};

}  // namespace zen
