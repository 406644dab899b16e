// The built-in layout node types and their fields.
#include "engine/layout/LayoutSchema.h"

namespace zen {

namespace {

using K = LayoutFieldKind;

// Leaves min and max at 0. A range is checked only when min < max, so these fields have no numeric
// limit beyond what their kind implies.
LayoutField f(std::string key, K kind) { return LayoutField{std::move(key), kind, {}, 0, 0}; }

// Needs min < max: equal or reversed bounds switch the check off without any message.
LayoutField ranged(std::string key, K kind, float min, float max) {
    return LayoutField{std::move(key), kind, {}, min, max};
}

// The allowed words travel with the field, so the same key can accept different words in different
// types.
LayoutField choice(std::string key, std::vector<std::string> words) {
    return LayoutField{std::move(key), K::Choice, std::move(words), 0, 0};
}

// Text look shared by the text widget, the plain label and the edit box.
std::vector<LayoutField> textLook() {
    // Used by "label" and "text", each getting its own copy. "editBox" and "textField" take their
    // fields from the entry list in standard(), so a field added here does not reach them.
    return {f("text", K::String),
            f("font", K::String),
            ranged("fontSize", K::Number, 1, 1000),
            f("textColor", K::Color4),
            f("outlineColor", K::Color4),
            ranged("outlineWidth", K::Number, 0, 100),
            f("shadowColor", K::Color4),
            f("shadowOffset", K::Vec2),
            ranged("shadowBlur", K::Number, 0, 100),
            ranged("areaWidth", K::Number, 0, 100000),
            f("shrink", K::Bool),
            ranged("lineHeight", K::Number, 0, 1000),
            choice("hAlign", {"left", "center", "right"}),
            choice("vAlign", {"top", "center", "bottom"})};
}

// Touch switches of the widget kinds.
std::vector<LayoutField> widget() { return {f("touchEnabled", K::Bool), f("enabled", K::Bool)}; }

// Takes `a` by value, so a named list passed in stays unchanged, and nested calls can build on
// each other's result. Duplicate keys are not removed; field() returns the first match, so one
// from `a` would win.
std::vector<LayoutField> join(std::vector<LayoutField> a, const std::vector<LayoutField>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

}  // namespace

LayoutSchema::LayoutSchema() {
    // These belong to the schema, not to a type, so types added later through addType() accept
    // them as well.
    common_ = {f("type", K::String),
               f("name", K::String),
               f("tag", K::Integer),
               f("position", K::Vec2),
               f("anchor", K::Vec2),
               f("size", K::Vec2),
               f("scale", K::Scale),
               f("rotation", K::Number),
               ranged("opacity", K::Integer, 0, 255),
               f("color", K::Color3),
               f("visible", K::Bool),
               f("zOrder", K::Integer),
               f("cascadeOpacity", K::Bool),
               f("cascadeColor", K::Bool),
               f("children", K::Nodes)};
}

// Built on the first call and shared from then on. The reference is const, so a caller that wants
// more types has to add them to its own copy.
const LayoutSchema& LayoutSchema::standard() {
    static const LayoutSchema schema = [] {
        LayoutSchema s;
        const auto scale9 = std::vector<LayoutField>{f("scale9", K::Bool), f("capInsets", K::Rect)};
        // Shared by "editBox" and "textField"; a change here alters both. The range of maxLength
        // starts at 0 because 0 means no limit.
        const auto entry = std::vector<LayoutField>{
            f("text", K::String), f("placeholder", K::String), f("font", K::String),
            ranged("fontSize", K::Number, 1, 1000), f("textColor", K::Color4),
            f("placeholderColor", K::Color4), ranged("maxLength", K::Integer, 0, 100000)};

        // An empty own list still registers the type: hasType() is true and field() finds the
        // common fields for it.
        s.addType("node", {});
        // Another layout file's tree in this place; the common fields set on the include
        // override those of the included root.
        s.addType("include", {f("file", K::String)});
        s.addType("sprite", {f("image", K::String), f("flipX", K::Bool), f("flipY", K::Bool)});
        s.addType("label", textLook());
        s.addType("colorLayer", {});
        // "atlasText" repeats these five fields and adds the touch switches, so a change to one
        // list usually belongs in the other too.
        s.addType("labelAtlas",
                  {f("text", K::String), f("charMap", K::String),
                   ranged("itemWidth", K::Integer, 1, 4096), ranged("itemHeight", K::Integer, 1, 4096),
                   f("startChar", K::String)});
        s.addType("particle", {f("file", K::String)});
        s.addType("progressTimer",
                  {f("image", K::String), choice("kind", {"radial", "bar"}),
                   ranged("percent", K::Number, 0, 100), f("midpoint", K::Vec2),
                   f("barChangeRate", K::Vec2), f("reverse", K::Bool)});
        // The separate key "skeletonScale" leaves the common "scale" usable; an own field called
        // "scale" would hide it for this type.
        s.addType("skeleton",
                  {f("file", K::String), f("atlas", K::String),
                   ranged("skeletonScale", K::Number, 0, 1000), f("animation", K::String),
                   f("loop", K::Bool)});

        s.addType("image", join(join({f("image", K::String)}, scale9), widget()));
        // The inner join adds the two scale9 fields to the button's ten, the outer one adds the
        // two touch switches: 14 own fields in all.
        s.addType("button",
                  join(join({f("normal", K::String), f("pressed", K::String),
                             f("disabled", K::String), f("title", K::String),
                             f("titleFont", K::String), ranged("titleFontSize", K::Number, 1, 1000),
                             f("titleColor", K::Color3), f("titleOutlineColor", K::Color4),
                             ranged("titleOutlineWidth", K::Number, 0, 100), f("bright", K::Bool)},
                            scale9),
                       widget()));
        s.addType("text", join(textLook(), widget()));
        s.addType("atlasText",
                  join({f("text", K::String), f("charMap", K::String),
                        ranged("itemWidth", K::Integer, 1, 4096),
                        ranged("itemHeight", K::Integer, 1, 4096), f("startChar", K::String)},
                       widget()));
        s.addType("loadingBar",
                  join(join({f("image", K::String), ranged("percent", K::Number, 0, 100),
                             choice("direction", {"left", "right"})},
                            scale9),
                       widget()));
        // "direction" also occurs in "loadingBar" and "scrollView" with other words. Lookup goes
        // by type first, so "both" is a choice for a scroll view but not here.
        s.addType("listView",
                  join({choice("direction", {"vertical", "horizontal"}),
                        ranged("itemsMargin", K::Number, -10000, 10000), f("bounce", K::Bool),
                        f("clipping", K::Bool)},
                       widget()));
        s.addType("scrollView",
                  join({f("innerSize", K::Vec2),
                        choice("direction", {"vertical", "horizontal", "both"}),
                        f("bounce", K::Bool), f("clipping", K::Bool)},
                       widget()));
        s.addType("panel", join(join({f("backgroundColor", K::Color4),
                                      f("backgroundImage", K::String), f("clipping", K::Bool)},
                                     scale9),
                                widget()));
        s.addType("richText", join({ranged("wrapWidth", K::Number, 0, 100000)}, widget()));
        s.addType("editBox", join(join({f("background", K::String)}, entry), widget()));
        // A placeholder that never takes touches, so the touch switches have no place on it.
        s.addType("textField", entry);
        return s;
    }();
    return schema;
}

// Replaces the whole own list of an existing type rather than merging into it. Pointers that
// field() gave out earlier for that type's own fields are then no longer valid.
void LayoutSchema::addType(const std::string& type, std::vector<LayoutField> ownFields) {
    types_[type] = std::move(ownFields);
}

// Names come out in the map's sorted order, not in order of registration: "atlasText" precedes
// "button".
std::vector<std::string> LayoutSchema::typeNames() const {
    std::vector<std::string> names;
    for (const auto& [name, fields] : types_) names.push_back(name);
    return names;
}

// An unknown type gives null even for a common key: with type "sprit", "name" is not found. Null
// alone therefore doesn't tell a bad type from a bad key; hasType() does. The pointer refers into
// this schema and must not outlive it.
const LayoutField* LayoutSchema::field(const std::string& type, const std::string& key) const {
    auto it = types_.find(type);
    if (it == types_.end()) return nullptr;
    // Own fields are searched first, so a type can redefine a common key for itself without
    // affecting the others. For "panel", "position" matches no own field and is found in the
    // common list.
    for (const LayoutField& own : it->second)
        if (own.key == key) return &own;
    for (const LayoutField& shared : common_)
        if (shared.key == key) return &shared;
    return nullptr;
}

}  // namespace zen
