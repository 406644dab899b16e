// Typed reads of a parsed layout node's fields.
#include "engine/layout/LayoutNodeDesc.h"

namespace zen {

// Gives typed access to a node's fields: each getter looks its key up through find and returns the
// caller's fallback when that gives null. The pointer refers into the map, so it must not outlive
// the entry. The getters don't test the value's kind, so a key has to be read with the getter that
// fits its field.
const LayoutValue* LayoutNodeDesc::find(const std::string& key) const {
    auto it = fields.find(key);
    return it == fields.end() ? nullptr : &it->second;
}

bool LayoutNodeDesc::flag(const std::string& key, bool fallback) const {
    const LayoutValue* v = find(key);
    return v ? v->flag : fallback;
}

float LayoutNodeDesc::number(const std::string& key, float fallback) const {
    const LayoutValue* v = find(key);
    return v ? v->numbers[0] : fallback;
}

// The cast cuts toward zero: 2.9 reads as 2 and -2.9 as -2.
int LayoutNodeDesc::integer(const std::string& key, int fallback) const {
    const LayoutValue* v = find(key);
    return v ? static_cast<int>(v->numbers[0]) : fallback;
}

std::string LayoutNodeDesc::text(const std::string& key, const std::string& fallback) const {
    const LayoutValue* v = find(key);
    return v ? v->text : fallback;
}

std::array<float, 2> LayoutNodeDesc::pair(const std::string& key,
                                          std::array<float, 2> fallback) const {
    const LayoutValue* v = find(key);
    return v ? std::array<float, 2>{v->numbers[0], v->numbers[1]} : fallback;
}

std::array<float, 4> LayoutNodeDesc::quad(const std::string& key,
                                          std::array<float, 4> fallback) const {
    const LayoutValue* v = find(key);
    return v ? v->numbers : fallback;
}

}  // namespace zen
