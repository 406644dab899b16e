// One node of a parsed layout file: its type, name, checked field values and children.
#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

namespace zen {

// The shape a layout field must have; the parser rejects a value of any other shape.
enum class LayoutFieldKind {
    Bool,
    Number,
    Integer,
    String,
    Vec2,      // [x, y]
    Scale,     // a number (both axes) or [sx, sy]
    Color3,    // [r, g, b], 0..255
    Color4,    // [r, g, b] or [r, g, b, a], 0..255; alpha defaults to 255
    Rect,      // [x, y, width, height]
    Choice,    // one of a fixed list of words
    Nodes,     // an array of child nodes (only "children")
};

// A checked field value. Numbers of every kind are kept in `numbers` (a scalar in [0], a pair in
// [0..1], colours and rectangles in [0..3]); words and texts in `text`.
struct LayoutValue {
    LayoutFieldKind kind = LayoutFieldKind::Number;
    std::array<float, 4> numbers{};
    std::string text;
    bool flag = false;
};

struct LayoutNodeDesc {
    std::string type;
    std::string name;
    // Where the node sits in its file, e.g. "/Root/BlockNode/children[2]"; used in messages.
    std::string path;
    std::map<std::string, LayoutValue> fields;
    std::vector<LayoutNodeDesc> children;

    bool has(const std::string& key) const { return fields.count(key) != 0; }
    const LayoutValue* find(const std::string& key) const;

    // Typed reads with a fallback for fields the file left out. The parser has already checked
    // the shapes, so these never fail.
    bool flag(const std::string& key, bool fallback) const;
    float number(const std::string& key, float fallback) const;
    int integer(const std::string& key, int fallback) const;
    std::string text(const std::string& key, const std::string& fallback = {}) const;
    std::array<float, 2> pair(const std::string& key, std::array<float, 2> fallback) const;
    std::array<float, 4> quad(const std::string& key, std::array<float, 4> fallback) const;
};

}  // namespace zen
