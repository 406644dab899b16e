// Building engine node trees from layout descriptions through the type registry.
#include "engine/layout/LayoutNodeFactory.h"

#include "engine/base/Log.h"
#include "engine/layout/LayoutBuilders.h"

namespace zen {

namespace {

// Builds a node tree depth first by looking up each description's type in a registry of entries.
// The entry's build function creates the node, the shared fields are applied over it, then the
// children are built and attached, and an optional finish step sees the node with its children in
// place. A failure anywhere returns null up through the recursion, so a caller gets a whole tree
// or none.
Vec2 vec(const std::array<float, 2>& p) { return Vec2(p[0], p[1]); }

// The fields every type shares; the type's own builder has already run.
void applyCommon(Node* node, const LayoutNodeDesc& d, bool sizedByContent) {
    // Each setter runs only when the file gave the field, so whatever the type's builder set stays
    // otherwise, and the fallbacks passed below are not reached.
    if (d.has("name")) node->setName(d.name);
    if (d.has("tag")) node->setTag(d.integer("tag", Node::kInvalidTag));
    // A type sized by its content keeps the size its builder produced, even if the file gives one.
    if (d.has("size") && !sizedByContent) {
        const auto s = d.pair("size", {});
        node->setContentSize(Size(s[0], s[1]));
    }
    if (d.has("anchor")) node->setAnchorPoint(vec(d.pair("anchor", {})));
    if (d.has("position")) node->setPosition(vec(d.pair("position", {})));
    if (d.has("scale")) {
        const auto s = d.pair("scale", {1, 1});
        node->setScale(s[0], s[1]);
    }
    if (d.has("rotation")) node->setRotation(d.number("rotation", 0));
    if (d.has("color")) {
        const auto c = d.quad("color", {255, 255, 255, 255});
        node->setColor(Color3B(static_cast<uint8_t>(c[0]), static_cast<uint8_t>(c[1]),
                               static_cast<uint8_t>(c[2])));
    }
    if (d.has("opacity")) node->setOpacity(static_cast<uint8_t>(d.integer("opacity", 255)));
    if (d.has("visible")) node->setVisible(d.flag("visible", true));
    if (d.has("cascadeOpacity")) node->setCascadeOpacityEnabled(d.flag("cascadeOpacity", true));
    if (d.has("cascadeColor")) node->setCascadeColorEnabled(d.flag("cascadeColor", true));
    if (d.has("zOrder")) node->setLocalZOrder(d.integer("zOrder", 0));
}

}  // namespace

void LayoutBuildContext::warnMissing(const LayoutNodeDesc& desc, const std::string& what,
                                     const std::string& file) const {
    logWarn("layout", fileLabel + ": " + desc.path + ": missing " + what + " '" + file +
                          "', left empty");
}

LayoutNodeFactory& LayoutNodeFactory::shared() {
    static LayoutNodeFactory factory;
    return factory;
}

// The schema has to exist before the body runs, since registerType adds to it. Registration must
// use the reference passed here: calling shared() from inside it would re-enter the static's own
// initialization.
LayoutNodeFactory::LayoutNodeFactory() : schema_(LayoutSchema::standard()) {
    LayoutBuilders::registerAll(*this);
}

void LayoutNodeFactory::registerType(const std::string& type, std::vector<LayoutField> ownFields,
                                     Entry entry) {
    schema_.addType(type, std::move(ownFields));
    entries_[type] = std::move(entry);
}

// Leaves the schema alone, unlike registerType, so it suits a type whose fields the schema already
// knows. An existing entry for the type is replaced.
void LayoutNodeFactory::registerBuilder(const std::string& type, Entry entry) {
    entries_[type] = std::move(entry);
}

const LayoutNodeFactory::Entry* LayoutNodeFactory::find(const std::string& type) const {
    auto it = entries_.find(type);
    return it == entries_.end() ? nullptr : &it->second;
}

RefPtr<Node> LayoutNodeFactory::buildTree(const LayoutNodeDesc& root,
                                          const LayoutBuildContext& context) const {
    return buildNode(root, context);
}

RefPtr<Node> LayoutNodeFactory::buildNode(const LayoutNodeDesc& desc,
                                          const LayoutBuildContext& context) const {
    const Entry* entry = find(desc.type);
    if (!entry || !entry->build) {
        logError("layout", context.fileLabel + ": " + desc.path + ": type '" + desc.type +
                               "' cannot be built");
        return nullptr;
    }
    RefPtr<Node> node = entry->build(desc, context);
    if (!node) {
        // The flag keeps one fault to one message: if a failure was already logged through this
        // context, only the null is passed on.
        if (!context.failureLogged)
            logError("layout", context.fileLabel + ": " + desc.path + ": could not create a '" +
                                   desc.type + "'");
        context.failureLogged = true;
        return nullptr;
    }
    applyCommon(node.get(), desc, entry->sizedByContent);
    for (const LayoutNodeDesc& childDesc : desc.children) {
        RefPtr<Node> child = buildNode(childDesc, context);
        // The nested call has dealt with the logging, so nothing is added here.
        if (!child) return nullptr;
        if (!entry->adopt) {
            // The child's zOrder field was applied inside its own buildNode call, so the value
            // read here is the final one.
            node->addChild(child.get(), child->getLocalZOrder());
        } else if (!entry->adopt(node.get(), child.get(), childDesc)) {
            logError("layout", context.fileLabel + ": " + childDesc.path + ": a '" + desc.type +
                                   "' cannot hold a '" + childDesc.type + "'");
            return nullptr;
        }
    }
    if (entry->finish) entry->finish(node.get(), desc);
    return node;
}

}  // namespace zen
