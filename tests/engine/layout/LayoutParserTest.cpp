// Parsing layout text: field shapes, the timeline, and one exact message per kind of mistake.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/layout/LayoutParser.h"

namespace zen {
namespace {

// Checks how layout text becomes a LayoutDocument, with a tree of node descriptions and a
// timeline, and how mistakes become a message in error with no document returned. Tests go through
// parse, which fixes the standard schema and the file name "T.json" that expected messages start
// with. No nodes are built, so neither a scene nor the fixture is needed. One test reads back
// values from good text, a table tries one mistake at a time, and the last parses the example in
// the format document.
std::optional<LayoutDocument> parse(const std::string& text, std::string& error) {
    return LayoutParser::parse(text, "T.json", LayoutSchema::standard(), error);
}

// Covers the shorthand forms a file may use and what they turn into, so that code reading a
// description meets one shape only: pairs for scale, four numbers for a colour.
TEST(LayoutParser, ReadsFieldsChildrenPathsAndTimeline) {
    std::string error;
    const auto doc = parse(R"({
      "version": 1,
      "_note": "notes are skipped",
      "root": {"type": "node", "name": "Root", "size": [720, 1280], "children": [
        {"type": "sprite", "name": "Logo", "position": [1.5, -2], "scale": 2, "color": [1, 2, 3]},
        {"type": "text", "scale": [0.5, 3], "textColor": [9, 8, 7], "hAlign": "center",
         "children": [{"type": "node", "name": "Deep"}]}
      ]},
      "timeline": {"frameRate": 30,
        "animations": [{"name": "ani0", "start": 0, "end": 45}],
        "tracks": [{"node": "Deep", "property": "scale",
                    "keys": [{"frame": 0, "value": 1}, {"frame": 10, "value": [2, 3], "ease": "backOut"}]}]}
    })", error);
    ASSERT_TRUE(doc) << error;
    const LayoutNodeDesc& root = doc->root;
    EXPECT_EQ(root.path, "/Root");
    // The children are indexed directly below, so a wrong count ends the test.
    ASSERT_EQ(root.children.size(), 2u);
    const LayoutNodeDesc& logo = root.children[0];
    EXPECT_EQ(logo.path, "/Root/Logo");
    EXPECT_EQ(logo.pair("position", {}), (std::array<float, 2>{1.5f, -2.0f}));
    // The file gives the single number 2, which stands for both axes.
    EXPECT_EQ(logo.pair("scale", {}), (std::array<float, 2>{2.0f, 2.0f}));
    // Three numbers in the file become four, with an alpha of 255, fully opaque.
    EXPECT_EQ(logo.quad("color", {}), (std::array<float, 4>{1, 2, 3, 255}));
    // has tells a field that was left out from one given with its default value; the accessors
    // alone would just return the fallback passed to them.
    EXPECT_FALSE(logo.has("anchor"));
    const LayoutNodeDesc& text = root.children[1];
    EXPECT_EQ(text.quad("textColor", {}), (std::array<float, 4>{9, 8, 7, 255}));
    EXPECT_EQ(text.pair("scale", {}), (std::array<float, 2>{0.5f, 3.0f}));
    // An unnamed node appears in paths by its index in the parent, a named one by its name, so the
    // text node is "children[1]" and its child "Deep".
    EXPECT_EQ(text.children.at(0).path, "/Root/children[1]/Deep");

    EXPECT_DOUBLE_EQ(doc->timeline.frameRate, 30.0);
    ASSERT_TRUE(doc->timeline.animation("ani0"));
    // Start and end are frame numbers, not seconds: 45 frames at 30 per second last 1.5 seconds.
    EXPECT_EQ(doc->timeline.animation("ani0")->end, 45);
    const TimelineTrack& track = doc->timeline.tracks.at(0);
    // A key's value follows the same rule as the scale field, so 1 becomes {1, 1}.
    EXPECT_EQ(track.keys[0].value, (std::array<float, 2>{1, 1}));
    EXPECT_EQ(track.keys[1].ease, TimelineEase::BackOut);
}

// Every entry holds text with one mistake and the message expected for it. The path in the message
// is the part an author needs to find the mistake, so it is checked together with the wording.
TEST(LayoutParser, RejectsMistakesWithOneLineNamingThePlace) {
    // CHILD marks the third place in BlockNode's children, after two plain nodes. Whatever is put
    // there is therefore reported as /Root/BlockNode/children[2].
    const std::string tree =
        R"({"type": "node", "name": "Root", "children": [{"type": "node", "name": "BlockNode",
            "children": [{"type": "node"}, {"type": "node"}, CHILD]}]})";
    auto withChild = [&](const std::string& child) {
        // Works on a copy, so the marker is still in tree for the next case; 5 is the length of
        // "CHILD".
        std::string t = tree;
        t.replace(t.find("CHILD"), 5, child);
        return R"({"root": )" + t + "}";
    };
    auto withTimeline = [](const std::string& timeline) {
        // The root is named so that tracks can aim at "Root" and get past the name check to the
        // mistake being tested.
        return R"({"root": {"type": "node", "name": "Root"}, "timeline": )" + timeline + "}";
    };
    struct Case {
        std::string text;
        std::string message;
    };
    // Some entries sit right at a limit: opacity 256 is one above the highest value, and two keys
    // that are both at frame 3 fail because frames must rise strictly. The track for "Nobody" also
    // has no keys, yet the unknown node is what gets reported.
    const Case cases[] = {
        {R"({"root": {"type": "node",})", "T.json: bad JSON: "},
        {"[]", "T.json: /: the file must hold one object with a 'root' node"},
        {R"({"root": {"type": "node"}, "extra": 1})", "T.json: /: unknown field 'extra'"},
        {R"({"version": 2, "root": {"type": "node"}})", "T.json: /: field 'version' must be 1"},
        {R"({"timeline": {}})", "T.json: /: missing 'root' node"},
        {R"({"root": {"name": "x"}})", "T.json: /root: missing 'type'"},
        {withChild(R"({"type": "sprit"})"),
         "T.json: /Root/BlockNode/children[2]: unknown type 'sprit'"},
        {withChild(R"({"type": "sprite", "postion": [0, 0]})"),
         "T.json: /Root/BlockNode/children[2]: unknown field 'postion' for type 'sprite'"},
        {withChild(R"({"type": "node", "image": "a.png"})"),
         "T.json: /Root/BlockNode/children[2]: unknown field 'image' for type 'node'"},
        {withChild(R"({"type": "node", "position": [1]})"),
         "T.json: /Root/BlockNode/children[2]: field 'position' must be [x, y] numbers"},
        {withChild(R"({"type": "node", "visible": 1})"),
         "T.json: /Root/BlockNode/children[2]: field 'visible' must be true or false"},
        {withChild(R"({"type": "node", "zOrder": 1.5})"),
         "T.json: /Root/BlockNode/children[2]: field 'zOrder' must be a whole number"},
        {withChild(R"({"type": "node", "opacity": 256})"),
         "T.json: /Root/BlockNode/children[2]: field 'opacity' must be between 0 and 255"},
        {withChild(R"({"type": "node", "color": [0, 0, 300]})"),
         "T.json: /Root/BlockNode/children[2]: field 'color' must be [r, g, b] whole numbers 0..255"},
        {withChild(R"({"type": "loadingBar", "direction": "up"})"),
         "T.json: /Root/BlockNode/children[2]: field 'direction' must be one of 'left', 'right'"},
        {withChild(R"({"type": "node", "children": {}})"),
         "T.json: /Root/BlockNode/children[2]: field 'children' must be an array of nodes"},
        {withChild(R"({"type": "node", "name": "Bad", "children": [7]})"),
         "T.json: /Root/BlockNode/Bad/children[0]: a node must be an object"},
        {withTimeline(R"({"frameRate": 0})"),
         "T.json: /timeline: field 'frameRate' must be a number above 0 and at most 1000"},
        {withTimeline(R"({"animations": [{"name": "a", "start": 5, "end": 4}]})"),
         "T.json: /timeline/animations[0]: animation 'a' ends before it starts"},
        {withTimeline(R"({"animations": [{"name": "a", "start": 0, "end": 1},
                                         {"name": "a", "start": 2, "end": 3}]})"),
         "T.json: /timeline/animations[1]: animation 'a' is defined twice"},
        {withTimeline(R"({"tracks": [{"node": "Nobody", "property": "scale", "keys": []}]})"),
         "T.json: /timeline/tracks[0]: no node named 'Nobody' in the layout"},
        {withTimeline(R"({"tracks": [{"node": "Root", "property": "skew",
                                      "keys": [{"frame": 0, "value": 1}]}]})"),
         "T.json: /timeline/tracks[0]: unknown property 'skew' (position, scale, rotation, "
         "opacity or visible)"},
        {withTimeline(R"({"tracks": [{"node": "Root", "property": "opacity",
                  "keys": [{"frame": 3, "value": 1}, {"frame": 3, "value": 2}]}]})"),
         "T.json: /timeline/tracks[0]/keys[1]: keyframes must be in rising frame order"},
        {withTimeline(R"({"tracks": [{"node": "Root", "property": "visible",
                  "keys": [{"frame": 0, "value": 1}]}]})"),
         "T.json: /timeline/tracks[0]/keys[0]: a visible value must be true or false"},
        {withTimeline(R"({"tracks": [{"node": "Root", "property": "position",
                  "keys": [{"frame": 0, "value": [0, 0], "ease": "wobble"}]}]})"),
         "T.json: /timeline/tracks[0]/keys[0]: field 'ease' must be one of linear, step, "},
    };
    for (const Case& c : cases) {
        // A fresh string for each case keeps an earlier message from satisfying the check.
        std::string error;
        EXPECT_FALSE(parse(c.text, error)) << c.text;
        // Only the beginning is compared, since some expected texts stop early: the JSON case
        // leaves out the detail after "bad JSON: " and the ease case lists only the first names.
        EXPECT_EQ(error.substr(0, c.message.size()), c.message) << c.text;
        // The message is meant for a single log line, so it must not contain a line break even
        // when the text it complains about does.
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
}

TEST(LayoutParser, JsonSyntaxErrorsSayWhere) {
    std::string error;
    EXPECT_FALSE(parse("{\n  \"root\": {\"type\": \"node\",}\n}", error));
    EXPECT_NE(error.find("line 2"), std::string::npos) << error;
    // The JSON library starts its messages with its own "json.exception" tag, which must not reach
    // the reader.
    EXPECT_EQ(error.find("json.exception"), std::string::npos) << error;
}

// Takes the first json block out of the README and parses it with the standard schema, so a change
// to the format that leaves the documented example behind fails here.
TEST(LayoutParser, TheFormatDocumentsExampleIsAValidLayout) {
    std::ifstream in(ZINTRA_ASSET_DIR "/layouts/README.md");
    ASSERT_TRUE(in);
    std::stringstream all;
    all << in.rdbuf();
    const std::string doc = all.str();
    const auto open = doc.find("```json\n");
    ASSERT_NE(open, std::string::npos);
    // The opening mark is 8 characters long: three backticks, "json" and the line break.
    const auto body = open + 8;
    // The search starts at the body; from the beginning of the file it would find the opening
    // backticks again.
    const auto close = doc.find("```", body);
    ASSERT_NE(close, std::string::npos);
    std::string error;
    const auto parsed = parse(doc.substr(body, close - body), error);
    ASSERT_TRUE(parsed) << error;
    // The example has to keep an animation called "ani0", so renaming it in the README means
    // changing this check too.
    EXPECT_TRUE(parsed->timeline.animation("ani0"));
}

}  // namespace
}  // namespace zen
