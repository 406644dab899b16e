// Layout loading: name resolution, reading through FileUtils, parsing, building and the timeline.
#include "engine/layout/LayoutLoader.h"

#include "engine/base/Log.h"
#include "engine/layout/LayoutNodeFactory.h"
#include "engine/layout/LayoutParser.h"
#include "engine/services/FileUtils.h"

namespace zen {

namespace {

constexpr std::string_view kFolder = "layouts/";

// The length test must come first: with a shorter s, the subtraction would wrap around and substr
// would throw.
bool endsWith(std::string_view s, std::string_view tail) {
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

std::string baseName(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The root is compared separately so that a track can name it too. Gives null when no node
// matches.
Node* firstNamed(Node* root, const std::string& name) {
    return root->getName() == name ? root : root->findDescendantByName(name);
}

// Tracks may name nodes that only included files hold, which the parser could not see.
bool tracksFindTheirNodes(const TimelineDesc& timeline, Node* root, const std::string& label) {
    for (size_t i = 0; i < timeline.tracks.size(); ++i) {
        const std::string& name = timeline.tracks[i].node;
        if (firstNamed(root, name)) continue;
        // Stops at the first track without a node. The index counts from 0, so tracks[2] is the
        // third track.
        logError("layout", label + ": /timeline/tracks[" + std::to_string(i) +
                               "]: no node named '" + name + "' in the layout");
        return false;
    }
    return true;
}

LayoutResult build(LayoutDocument doc, const std::string& label, const std::string& file) {
    // The chain starts with the file itself, so a layout that includes itself is refused at the
    // first step.
    LayoutBuildContext context{label, {file}};
    RefPtr<Node> root = LayoutNodeFactory::shared().buildTree(doc.root, context);
    if (!root || !tracksFindTheirNodes(doc.timeline, root.get(), label)) return {};
    LayoutResult result;
    // The timeline is created while root still holds the tree; the move into the result has to
    // come after it.
    result.timeline = Timeline::create(std::move(doc.timeline), root.get());
    result.root = std::move(root);
    return result;
}

}  // namespace

namespace {
LayoutLoader::TextTranslator& textTranslator() {
    // Created on first use, so a translator can be set during start-up regardless of the order in
    // which files are initialised.
    static LayoutLoader::TextTranslator translate;
    return translate;
}
}  // namespace

void LayoutLoader::setTextTranslator(TextTranslator translate) { textTranslator() = std::move(translate); }

std::string LayoutLoader::translateText(const std::string& text) {
    const TextTranslator& translate = textTranslator();
    // Empty text is not sent to the translator, and without a translator the text comes back
    // unchanged.
    return translate && !text.empty() ? translate(text) : text;
}

// Brings the accepted spellings to one name: "menu", "menu.csb" and "layouts/menu.json" all give
// "layouts/menu.json". A path that starts with a slash is returned untouched.
std::string LayoutLoader::resolveFileName(const std::string& layoutName) {
    if (!layoutName.empty() && layoutName[0] == '/') return layoutName;
    std::string stem = layoutName;
    for (std::string_view ext : {std::string_view(".csb"), std::string_view(".json")})
        if (endsWith(stem, ext)) stem.resize(stem.size() - ext.size());
    // Searching backwards from position 0 can only match at the very start, so this tests for the
    // prefix and avoids adding the folder twice.
    if (stem.rfind(kFolder, 0) != 0) stem.insert(0, kFolder);
    return stem + ".json";
}

// Reports failure through error and does not log, so that load and the include builder can each
// add their own context.
std::optional<LayoutDocument> LayoutLoader::readDocument(const std::string& layoutName,
                                                         std::string& error) {
    const std::string file = resolveFileName(layoutName);
    const std::string label = baseName(file);
    FileUtils* files = FileUtils::getInstance();
    const std::string full = files->fullPathForFilename(file);
    if (full.empty()) {
        error = label + ": layout '" + layoutName + "' not found (looked for " + file + ")";
        return std::nullopt;
    }
    const std::string text = files->getStringFromFile(full);
    if (text.empty()) {
        error = label + ": file is empty or unreadable";
        return std::nullopt;
    }
    return LayoutParser::parse(text, label, LayoutNodeFactory::shared().schema(), error);
}

LayoutResult LayoutLoader::load(const std::string& layoutName) {
    std::string error;
    std::optional<LayoutDocument> doc = readDocument(layoutName, error);
    if (!doc) {
        logError("layout", error);
        return {};
    }
    const std::string file = resolveFileName(layoutName);
    // Logs use the short name, while the include chain needs the resolved one.
    return build(std::move(*doc), baseName(file), file);
}

LayoutResult LayoutLoader::loadFromString(std::string_view text, const std::string& fileLabel) {
    std::string error;
    std::optional<LayoutDocument> doc =
        LayoutParser::parse(text, fileLabel, LayoutNodeFactory::shared().schema(), error);
    if (!doc) {
        logError("layout", error);
        return {};
    }
    // The label is resolved like a layout name, so text labelled "menu" counts as
    // "layouts/menu.json" and cannot include that file.
    return build(std::move(*doc), fileLabel, resolveFileName(fileLabel));
}

}  // namespace zen
