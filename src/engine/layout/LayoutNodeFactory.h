// The registry that turns each layout node type into an engine node, and knows each type's fields.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "engine/core/RefPtr.h"
#include "engine/layout/LayoutNodeDesc.h"
#include "engine/layout/LayoutSchema.h"

namespace zen {

// What a builder may need besides the node's own description.
struct LayoutBuildContext {
    // The layout file's name as it appears in messages ("FightLayer.json").
    std::string fileLabel;
    // The files being built, outermost first, as resolved names ("layouts/SignLayer.json"): an
    // include of one of them would never end.
    std::vector<std::string> includeChain;
    // Set once a builder has logged why it failed, so the failure is not reported twice.
    mutable bool failureLogged = false;
    // One warning naming the file, the node and the missing picture; the caller falls back to an
    // empty image.
    void warnMissing(const LayoutNodeDesc& desc, const std::string& what,
                     const std::string& file) const;
};

class LayoutNodeFactory {
public:
    // Makes the node of one description with its type's own fields applied. The loader sets the
    // common fields (name, position, ...) afterwards and adds the children. Null means the type
    // could not be built, which fails the whole load.
    using Builder = std::function<RefPtr<Node>(const LayoutNodeDesc&, const LayoutBuildContext&)>;
    // Puts a built child into its parent; the default adds it with its z-order. List views and
    // scroll views take their children as items or into their inner container instead. False
    // when the parent cannot hold that kind of child, which fails the load.
    using Adopter = std::function<bool(Node* parent, Node* child, const LayoutNodeDesc& childDesc)>;
    // Runs once the node has its common fields and children (sizes that depend on both).
    using Finisher = std::function<void(Node* node, const LayoutNodeDesc& desc)>;

    struct Entry {
        Builder build;
        Adopter adopt;               // empty: parent->addChild(child, z)
        bool sizedByContent = false; // the common "size" is not applied (texts measure themselves)
        Finisher finish;             // optional
    };

    // The factory with every built-in type.
    static LayoutNodeFactory& shared();

    // Adds a type or replaces one, with the fields its builder reads.
    void registerType(const std::string& type, std::vector<LayoutField> ownFields, Entry entry);

    const LayoutSchema& schema() const { return schema_; }
    const Entry* find(const std::string& type) const;

    // Builds a whole tree; null (and one error line) when a node cannot be made.
    RefPtr<Node> buildTree(const LayoutNodeDesc& root, const LayoutBuildContext& context) const;

    // Gives a type of the standard schema its builder, keeping the standard fields.
    void registerBuilder(const std::string& type, Entry entry);

private:
    LayoutNodeFactory();

    RefPtr<Node> buildNode(const LayoutNodeDesc& desc, const LayoutBuildContext& context) const;

    LayoutSchema schema_;
    std::map<std::string, Entry> entries_;
};

}  // namespace zen
