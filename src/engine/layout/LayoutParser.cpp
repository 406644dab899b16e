// Layout file parsing: JSON syntax, node types, field shapes and the timeline, checked in one pass.
#include "engine/layout/LayoutParser.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <set>

namespace zen {

namespace {

using json = nlohmann::json;

// Thrown by fail() at whatever depth a check goes wrong and caught only in LayoutParser::parse,
// which joins label, place and reason into the one error line. The first problem found ends the
// parse, so a file with several mistakes reports one at a time.
struct ParseFailure {
    std::string place;
    std::string what;
};

// Since this never returns, code after a failed-check branch may rely on the tested condition, as
// track() does when it dereferences `property`.
[[noreturn]] void fail(const std::string& place, std::string what) {
    throw ParseFailure{place, std::move(what)};
}

// Keys starting with '_' are the file author's notes and are skipped everywhere.
bool isNote(const std::string& key) { return !key.empty() && key[0] == '_'; }

// A float with no fraction counts as whole, so 3.0 and 1e3 pass while 3.5 does not. Float values
// of 2e9 and beyond are refused.
bool isIntegral(const json& v) {
    if (v.is_number_integer()) return true;
    if (!v.is_number_float()) return false;
    const double d = v.get<double>();
    return std::isfinite(d) && std::floor(d) == d && std::fabs(d) < 2.0e9;
}

// Reads an array of `minCount`..`maxCount` numbers into out; false when the shape is wrong.
bool readNumbers(const json& v, size_t minCount, size_t maxCount, std::array<float, 4>& out,
                 bool integers) {
    // maxCount must stay within the four slots of `out`. Slots past the end of a shorter array
    // keep what the caller put there, which the colour fields use for their default alpha. After a
    // false return `out` may be partly overwritten.
    if (!v.is_array() || v.size() < minCount || v.size() > maxCount) return false;
    for (size_t i = 0; i < v.size(); ++i) {
        if (!v[i].is_number() || (integers && !isIntegral(v[i]))) return false;
        out[i] = v[i].get<float>();
    }
    return true;
}

// Finishes the sentence "field 'x' must be ...", so the wording for a kind has to follow what
// readValue accepts for it; change the two together.
std::string describe(const LayoutField& field) {
    switch (field.kind) {
        case LayoutFieldKind::Bool: return "true or false";
        case LayoutFieldKind::Number: return "a number";
        case LayoutFieldKind::Integer: return "a whole number";
        case LayoutFieldKind::String: return "a text";
        case LayoutFieldKind::Vec2: return "[x, y] numbers";
        case LayoutFieldKind::Scale: return "a number or [sx, sy]";
        case LayoutFieldKind::Color3: return "[r, g, b] whole numbers 0..255";
        case LayoutFieldKind::Color4: return "[r, g, b] or [r, g, b, a] whole numbers 0..255";
        case LayoutFieldKind::Rect: return "[x, y, width, height] numbers";
        case LayoutFieldKind::Choice: {
            std::string words;
            // The first word gets just an opening quote and later ones a comma before it, giving
            // 'left', 'center', 'right'.
            for (const auto& c : field.choices) words += (words.empty() ? "'" : ", '") + c + "'";
            return "one of " + words;
        }
        case LayoutFieldKind::Nodes: return "an array of nodes";
    }
    return "?";
}

// Checks one field value against its declared shape; false when it does not fit.
bool readValue(const LayoutField& field, const json& v, LayoutValue& out) {
    out.kind = field.kind;
    switch (field.kind) {
        case LayoutFieldKind::Bool:
            if (!v.is_boolean()) return false;
            out.flag = v.get<bool>();
            // The flag is mirrored as 1 or 0, so numbers[0] is set for a switch as well.
            out.numbers[0] = out.flag ? 1.0f : 0.0f;
            return true;
        case LayoutFieldKind::Number:
            if (!v.is_number()) return false;
            out.numbers[0] = v.get<float>();
            // JSON numbers are parsed as doubles, so one like 1e300 is valid text but becomes
            // infinity as a float; it is refused here.
            return std::isfinite(out.numbers[0]);
        case LayoutFieldKind::Integer:
            if (!isIntegral(v)) return false;
            out.numbers[0] = static_cast<float>(v.get<double>());
            return true;
        case LayoutFieldKind::String:
            if (!v.is_string()) return false;
            out.text = v.get<std::string>();
            return true;
        case LayoutFieldKind::Vec2: return readNumbers(v, 2, 2, out.numbers, false);
        case LayoutFieldKind::Scale:
            if (v.is_number()) {
                // One number stands for both axes: 2 gives the same result as [2, 2].
                out.numbers[0] = out.numbers[1] = v.get<float>();
                return true;
            }
            return readNumbers(v, 2, 2, out.numbers, false);
        case LayoutFieldKind::Color3:
        case LayoutFieldKind::Color4: {
            const size_t most = field.kind == LayoutFieldKind::Color3 ? 3 : 4;
            // Set before reading, because readNumbers leaves the fourth slot alone when three
            // components are given: [255, 0, 0] stays opaque, [255, 0, 0, 128] overwrites it.
            out.numbers[3] = 255.0f;
            if (!readNumbers(v, 3, most, out.numbers, true)) return false;
            // This covers all four slots; with three components the last one is the 255 set above
            // and passes.
            for (float c : out.numbers)
                if (c < 0 || c > 255) return false;
            return true;
        }
        case LayoutFieldKind::Rect: return readNumbers(v, 4, 4, out.numbers, false);
        case LayoutFieldKind::Choice:
            if (!v.is_string()) return false;
            out.text = v.get<std::string>();
            // The match is exact, including case: "Left" is refused where the schema lists "left".
            for (const auto& c : field.choices)
                if (c == out.text) return true;
            return false;
        // Only the array itself is checked here. Its elements are checked when Reader::node
        // descends into them.
        case LayoutFieldKind::Nodes: return v.is_array();
    }
    return false;
}

// std::to_string writes six decimals, so there is always a point and only zeros after it are cut:
// 255 goes "255.000000", "255.", "255", and 0.5 ends as "0.5". Without the point, 100 would shrink
// to 1.
std::string formatNumber(float x) {
    std::string s = std::to_string(x);
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

// Walks one parsed file. names_ and hasIncludes_ gather up during the walk, so each file needs a
// fresh Reader, and the schema must outlive it because only a reference is kept.
class Reader {
public:
    explicit Reader(const LayoutSchema& schema) : schema_(schema) {}

    LayoutDocument document(const json& top) {
        if (!top.is_object()) fail("/", "the file must hold one object with a 'root' node");
        for (const auto& [key, value] : top.items()) {
            if (isNote(key) || key == "root" || key == "timeline") continue;
            if (key == "version") {
                // 1 and 1.0 both pass, and a file without a version is accepted too.
                if (!isIntegral(value) || value.get<double>() != 1)
                    fail("/", "field 'version' must be 1");
                continue;
            }
            fail("/", "unknown field '" + key + "'");
        }
        if (!top.contains("root")) fail("/", "missing 'root' node");
        LayoutDocument doc;
        // The node tree must be read before the timeline: track() looks its targets up in names_
        // and hasIncludes_, which are complete only once every node has been visited.
        doc.root = node(top["root"], "/root", "");
        if (top.contains("timeline")) doc.timeline = timeline(top["timeline"]);
        return doc;
    }

private:
    // `place` names this node in messages; `parentPath` is the named path of its parent.
    LayoutNodeDesc node(const json& j, const std::string& place, const std::string& parentPath) {
        if (!j.is_object()) fail(place, "a node must be an object");
        LayoutNodeDesc desc;
        // The type comes first because every other field is looked up by it. The contains() test
        // also has to precede j["type"], since operator[] on a const json object requires the key
        // to exist; the same order is kept throughout this class.
        if (!j.contains("type")) fail(place, "missing 'type'");
        if (!j["type"].is_string()) fail(place, "field 'type' must be a text");
        desc.type = j["type"].get<std::string>();
        if (!schema_.hasType(desc.type)) fail(place, "unknown type '" + desc.type + "'");

        for (const auto& [key, value] : j.items()) {
            if (isNote(key) || key == "type") continue;
            const LayoutField* field = schema_.field(desc.type, key);
            if (!field) fail(place, "unknown field '" + key + "' for type '" + desc.type + "'");
            LayoutValue v;
            if (!readValue(*field, value, v))
                fail(place, "field '" + key + "' must be " + describe(*field));
            // A field without a range has min and max both 0 and skips this. Both ends are
            // allowed, so an opacity of 255 passes and 256 fails. Only the first number is
            // compared, which suits single-number kinds.
            if (field->min < field->max && (v.numbers[0] < field->min || v.numbers[0] > field->max))
                fail(place, "field '" + key + "' must be between " + formatNumber(field->min) +
                                " and " + formatNumber(field->max));
            // Child nodes are not kept as a field value; they are read further down, once this
            // node's path is known.
            if (field->kind != LayoutFieldKind::Nodes) desc.fields[key] = std::move(v);
        }
        if (desc.type == "include") {
            if (desc.text("file").empty()) fail(place, "an include needs a 'file' to include");
            // The schema lets every type have "children", so the loop above has already accepted
            // the key and the include has to refuse it itself.
            if (j.contains("children"))
                fail(place, "an include takes no children; put them in the included file");
            // Stays set for the rest of the file: from here on a track may name a node that this
            // file does not contain.
            hasIncludes_ = true;
        }
        desc.name = desc.text("name");
        // Names need not be unique. Two nodes with the same name share one entry, and Timeline
        // later settles which of them a track moves.
        if (!desc.name.empty()) names_.insert(desc.name);
        // An unnamed node is known by the last part of its place. The third child of "/Root" gets
        // the path "/Root/children[2]", or "/Root/BlockNode" if it has that name, and its own
        // children's places build on that path.
        const std::string ownSegment =
            desc.name.empty() ? place.substr(place.rfind('/') + 1) : desc.name;
        desc.path = parentPath + "/" + ownSegment;

        if (j.contains("children")) {
            const json& kids = j["children"];
            // readValue has already made sure that this is an array, so indexing is valid; an
            // empty one simply adds no children.
            for (size_t i = 0; i < kids.size(); ++i)
                desc.children.push_back(
                    node(kids[i], desc.path + "/children[" + std::to_string(i) + "]", desc.path));
        }
        return desc;
    }

    TimelineDesc timeline(const json& j) {
        const std::string place = "/timeline";
        if (!j.is_object()) fail(place, "the timeline must be an object");
        TimelineDesc t;
        for (const auto& [key, value] : j.items()) {
            if (isNote(key)) continue;
            if (key == "frameRate") {
                // Timeline::advance multiplies the elapsed time by this rate, so at 0 an animation
                // would never move and below 0 it would run backwards. Exactly 1000 is still
                // accepted.
                if (!value.is_number() || !(value.get<double>() > 0) || value.get<double>() > 1000)
                    fail(place, "field 'frameRate' must be a number above 0 and at most 1000");
                t.frameRate = value.get<double>();
            } else if (key == "animations") {
                if (!value.is_array()) fail(place, "field 'animations' must be an array");
                // `t` is passed along with the animations read so far, which lets animation() spot
                // a name that is used twice.
                for (size_t i = 0; i < value.size(); ++i)
                    t.animations.push_back(
                        animation(value[i], place + "/animations[" + std::to_string(i) + "]", t));
            } else if (key == "tracks") {
                if (!value.is_array()) fail(place, "field 'tracks' must be an array");
                for (size_t i = 0; i < value.size(); ++i)
                    t.tracks.push_back(track(value[i], place + "/tracks[" + std::to_string(i) + "]"));
            } else {
                fail(place, "unknown field '" + key + "'");
            }
        }
        return t;
    }

    // Reads a required frame: 12 and 12.0 give 12, while 12.5, -1 and a missing key fail.
    static int frameField(const json& j, const char* key, const std::string& place) {
        if (!j.contains(key)) fail(place, std::string("missing '") + key + "'");
        const json& v = j[key];
        if (!isIntegral(v) || v.get<double>() < 0)
            fail(place, std::string("field '") + key + "' must be a whole frame number, 0 or more");
        return static_cast<int>(v.get<double>());
    }

    // Refuses keys outside the list, so a misspelt one is reported instead of being ignored. `j`
    // must already be known to be an object.
    static void onlyKeys(const json& j, std::initializer_list<const char*> keys,
                         const std::string& place) {
        for (const auto& [key, value] : j.items()) {
            if (isNote(key)) continue;
            bool known = false;
            for (const char* k : keys) known = known || key == k;
            if (!known) fail(place, "unknown field '" + key + "'");
        }
    }

    static TimelineAnimation animation(const json& j, const std::string& place,
                                       const TimelineDesc& sofar) {
        if (!j.is_object()) fail(place, "an animation must be an object");
        onlyKeys(j, {"name", "start", "end"}, place);
        TimelineAnimation a;
        if (!j.contains("name") || !j["name"].is_string() || j["name"].get<std::string>().empty())
            fail(place, "field 'name' must be a non-empty text");
        a.name = j["name"].get<std::string>();
        // Names have to be unique because Timeline files its tracks and end callbacks under the
        // animation name.
        if (sofar.animation(a.name)) fail(place, "animation '" + a.name + "' is defined twice");
        a.start = frameField(j, "start", place);
        a.end = frameField(j, "end", place);
        // Equal start and end frames are allowed; Timeline::advance has a case for zero-length
        // loops.
        if (a.end < a.start) fail(place, "animation '" + a.name + "' ends before it starts");
        return a;
    }

    TimelineTrack track(const json& j, const std::string& place) {
        if (!j.is_object()) fail(place, "a track must be an object");
        onlyKeys(j, {"node", "property", "keys"}, place);
        TimelineTrack tr;
        if (!j.contains("node") || !j["node"].is_string()) fail(place, "field 'node' must be a text");
        tr.node = j["node"].get<std::string>();
        // Names inside included files are not known yet; the loader checks those once it has
        // built the tree.
        if (!names_.count(tr.node) && !hasIncludes_)
            fail(place, "no node named '" + tr.node + "' in the layout");
        if (!j.contains("property") || !j["property"].is_string())
            fail(place, "field 'property' must be a text");
        const auto property = TimelineDesc::propertyFromName(j["property"].get<std::string>());
        if (!property)
            fail(place, "unknown property '" + j["property"].get<std::string>() +
                            "' (position, scale, rotation, opacity or visible)");
        tr.property = *property;
        if (!j.contains("keys") || !j["keys"].is_array() || j["keys"].empty())
            fail(place, "field 'keys' must be a non-empty array");
        const json& keys = j["keys"];
        for (size_t i = 0; i < keys.size(); ++i) {
            const std::string keyPlace = place + "/keys[" + std::to_string(i) + "]";
            tr.keys.push_back(key(keys[i], tr.property, keyPlace));
            // Comparing neighbours is enough to prove the whole list strictly rising. Frames 0,
            // 10, 10 fail at keys[2], since equal frames are refused too.
            if (i > 0 && tr.keys[i].frame <= tr.keys[i - 1].frame)
                fail(keyPlace, "keyframes must be in rising frame order");
        }
        return tr;
    }

    // The track's property decides the shape of `value`. Properties with a single number put it in
    // the first slot and 0 in the second.
    static TimelineKey key(const json& j, TimelineProperty property, const std::string& place) {
        if (!j.is_object()) fail(place, "a keyframe must be an object");
        onlyKeys(j, {"frame", "value", "ease"}, place);
        TimelineKey k;
        k.frame = frameField(j, "frame", place);
        if (!j.contains("value")) fail(place, "missing 'value'");
        const json& v = j["value"];
        std::array<float, 4> n{};
        switch (property) {
            case TimelineProperty::Position:
                if (!readNumbers(v, 2, 2, n, false)) fail(place, "a position value must be [x, y]");
                k.value = {n[0], n[1]};
                break;
            case TimelineProperty::Scale:
                if (v.is_number()) {
                    k.value = {v.get<float>(), v.get<float>()};
                } else {
                    if (!readNumbers(v, 2, 2, n, false))
                        fail(place, "a scale value must be a number or [sx, sy]");
                    k.value = {n[0], n[1]};
                }
                break;
            case TimelineProperty::Rotation:
                if (!v.is_number()) fail(place, "a rotation value must be a number");
                k.value = {v.get<float>(), 0};
                break;
            case TimelineProperty::Opacity:
                // Fractions such as 127.5 are allowed. The limit holds for the keys alone: easing
                // between them can overshoot, and Timeline::applyFrame clamps the result.
                if (!v.is_number() || v.get<double>() < 0 || v.get<double>() > 255)
                    fail(place, "an opacity value must be a number from 0 to 255");
                k.value = {v.get<float>(), 0};
                break;
            case TimelineProperty::Visible:
                if (!v.is_boolean()) fail(place, "a visible value must be true or false");
                // Stored as 1 or 0; Timeline::applyFrame shows the node when the value at a frame
                // is above 0.5.
                k.value = {v.get<bool>() ? 1.0f : 0.0f, 0};
                break;
        }
        if (j.contains("ease")) {
            const json& e = j["ease"];
            // A value that is not a text becomes an empty result here, so it ends in the same
            // message as an unknown name. Without "ease" the key keeps its default.
            const auto ease = e.is_string() ? TimelineEasing::fromName(e.get<std::string>())
                                            : std::nullopt;
            if (!ease)
                fail(place, "field 'ease' must be one of " + std::string(TimelineEasing::names()));
            k.ease = *ease;
        }
        return k;
    }

    const LayoutSchema& schema_;
    // Non-empty node names of this file, filled by node() and read by track().
    std::set<std::string> names_;
    bool hasIncludes_ = false;
};

// nlohmann's messages open with "[json.exception.parse_error.101] "; the rest is what matters.
std::string plainJsonMessage(const std::string& what) {
    // Only the first "] " ends the prefix, so brackets later in the message survive. A message
    // without one is returned whole.
    const auto close = what.find("] ");
    return close == std::string::npos ? what : what.substr(close + 2);
}

}  // namespace

std::optional<LayoutDocument> LayoutParser::parse(std::string_view text,
                                                  std::string_view fileLabel,
                                                  const LayoutSchema& schema, std::string& error) {
    // Cleared first, so a string reused from an earlier failed call is empty after a success.
    error.clear();
    json top;
    try {
        top = json::parse(text.begin(), text.end());
    } catch (const json::exception& e) {
        error = std::string(fileLabel) + ": bad JSON: " + plainJsonMessage(e.what());
        return std::nullopt;
    }
    // Only ParseFailure is caught here. Reader therefore has to test a value's type before calling
    // get<>(), because a json exception thrown in this step would escape to the caller.
    try {
        return Reader(schema).document(top);
    } catch (const ParseFailure& f) {
        error = std::string(fileLabel) + ": " + f.place + ": " + f.what;
        return std::nullopt;
    }
}

}  // namespace zen
