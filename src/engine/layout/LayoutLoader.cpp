// Layout loading: name resolution, reading through FileUtils, parsing, building and the timeline.
#include "engine/layout/LayoutLoader.h"

#include "engine/base/Log.h"
#include "engine/layout/LayoutNodeFactory.h"
#include "engine/layout/LayoutParser.h"
#include "engine/services/FileUtils.h"

namespace zen {

namespace {

constexpr std::string_view kFolder = "layouts/";

bool endsWith(std::string_view s, std::string_view tail) {
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

std::string baseName(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::string LayoutLoader::resolveFileName(const std::string& layoutName) {
    if (!layoutName.empty() && layoutName[0] == '/') return layoutName;
    std::string stem = layoutName;
    for (std::string_view ext : {std::string_view(".csb"), std::string_view(".json")})
        if (endsWith(stem, ext)) stem.resize(stem.size() - ext.size());
    if (stem.rfind(kFolder, 0) != 0) stem.insert(0, kFolder);
    return stem + ".json";
}

LayoutResult LayoutLoader::load(const std::string& layoutName) {
    const std::string file = resolveFileName(layoutName);
    const std::string label = baseName(file);
    FileUtils* files = FileUtils::getInstance();
    const std::string full = files->fullPathForFilename(file);
    if (full.empty()) {
        logError("layout", label + ": layout '" + layoutName + "' not found (looked for " + file +
                               ")");
        return {};
    }
    const std::string text = files->getStringFromFile(full);
    if (text.empty()) {
        logError("layout", label + ": file is empty or unreadable");
        return {};
    }
    return loadFromString(text, label);
}

LayoutResult LayoutLoader::loadFromString(std::string_view text, const std::string& fileLabel) {
    LayoutNodeFactory& factory = LayoutNodeFactory::shared();
    std::string error;
    std::optional<LayoutDocument> doc =
        LayoutParser::parse(text, fileLabel, factory.schema(), error);
    if (!doc) {
        logError("layout", error);
        return {};
    }
    LayoutBuildContext context{fileLabel};
    RefPtr<Node> root = factory.buildTree(doc->root, context);
    if (!root) return {};
    LayoutResult result;
    result.timeline = Timeline::create(std::move(doc->timeline), root.get());
    result.root = std::move(root);
    return result;
}

}  // namespace zen
