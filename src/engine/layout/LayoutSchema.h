// The node types a layout file may use and the fields each type accepts, with their shapes.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/layout/LayoutNodeDesc.h"

namespace zen {

struct LayoutField {
    std::string key;
    LayoutFieldKind kind = LayoutFieldKind::Number;
    std::vector<std::string> choices;  // the allowed words of a Choice field
    float min = 0.0f;                  // numeric range, checked when min < max
    float max = 0.0f;
};

class LayoutSchema {
public:
    // A schema with the common fields and no types.
    LayoutSchema();

    // Every built-in type with its fields; the loader has a builder for each of them.
    static const LayoutSchema& standard();

    // Fields shared by every type (name, position, anchor, size, ..., children).
    const std::vector<LayoutField>& commonFields() const { return common_; }

    // Adds a type (or replaces its own fields). The common fields are always accepted too.
    void addType(const std::string& type, std::vector<LayoutField> ownFields);

    bool hasType(const std::string& type) const { return types_.count(type) != 0; }
    std::vector<std::string> typeNames() const;

    // The field with this key for this type (own fields first, then common), or null.
    const LayoutField* field(const std::string& type, const std::string& key) const;

private:
    std::vector<LayoutField> common_;
    std::map<std::string, std::vector<LayoutField>> types_;

};

}  // namespace zen
