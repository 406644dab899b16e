// Layouts that include other layout files: copies, overrides, names, timelines and bad includes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "LayoutFixture.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/nodes/Sprite.h"
#include "engine/ui/Text.h"

namespace zen {
namespace {

using LayoutIncludeTest = LayoutTest;

// Row.csb includes the same cell file three times: with many overrides, with other overrides, and
// with none. The third copy therefore shows the file's own values, and the first two are compared
// field by field against what the include changes.
TEST_F(LayoutIncludeTest, EachIncludeIsACopyOfTheFileWithTheIncludesOwnFieldsOnTop) {
    LayoutResult layout = LayoutLoader::load("Row.csb");
    ASSERT_TRUE(layout);
    EXPECT_TRUE(linesAtLeast(LogLevel::Warn).empty());
    Node* root = layout.root.get();
    // Stops the test here if the count is wrong, because the next lines index children 0 to 2
    // directly.
    ASSERT_EQ(root->getChildrenCount(), 3u);
    Node* first = root->getChildren()[0].get();
    Node* second = root->getChildren()[1].get();
    Node* third = root->getChildren()[2].get();

    // Given fields win; the rest stay as the included file has them.
    EXPECT_EQ(first->getName(), "Cell1");
    EXPECT_EQ(first->getPosition(), Vec2(100, 200));
    EXPECT_EQ(first->getTag(), 11);
    EXPECT_EQ(first->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(first->getContentSize(), Size(100, 120));
    EXPECT_FLOAT_EQ(first->getRotation(), 10.0f);

    EXPECT_EQ(second->getName(), "Cell2");
    EXPECT_EQ(second->getAnchorPoint(), Vec2(0, 0));
    EXPECT_FLOAT_EQ(second->getScaleX(), 0.5f);
    EXPECT_FLOAT_EQ(second->getScaleY(), 2.0f);
    EXPECT_FALSE(second->isVisible());
    EXPECT_EQ(second->getLocalZOrder(), 2);
    EXPECT_EQ(second->getTag(), 1);

    // Without overrides the copy is the file's root as it is.
    EXPECT_EQ(third->getName(), "Cell");
    // (5, 6) comes from the included file, whereas the first copy, whose include gives a position,
    // stands at (100, 200).
    EXPECT_EQ(third->getPosition(), Vec2(5, 6));

    // Every copy holds its own controls under their own names, nested includes included.
    for (Node* cell : {first, second, third}) {
        EXPECT_TRUE(dynamic_cast<Sprite*>(cell->getChildByName("Icon"))) << cell->getName();
        EXPECT_TRUE(dynamic_cast<Text*>(cell->getChildByName("Label"))) << cell->getName();
        Node* badge = cell->getChildByName("Badge");
        // A null badge would be dereferenced by the checks below, so this one ends the test
        // instead of only recording a failure.
        ASSERT_TRUE(badge) << cell->getName();
        EXPECT_EQ(badge->getPosition(), Vec2(90, 110));
        EXPECT_EQ(badge->getLocalZOrder(), 4);
        EXPECT_TRUE(badge->getChildByName("Count"));
    }
    // Different pointers show that each include builds its own nodes; changing one cell's icon
    // cannot touch another's.
    EXPECT_NE(first->getChildByName("Icon"), second->getChildByName("Icon"));
    // A look-up by name over the whole layout finds the first copy's control.
    EXPECT_EQ(root->findDescendantByName("Label"), first->getChildByName("Label"));
}

// Plays the including file's "show" and then looks at both kinds of target: Cell2, a node named in
// Row itself, and Count, which exists only inside the included files and so appears once per copy.
TEST_F(LayoutIncludeTest, TheIncludingTimelineMovesCopiesAndIncludedTimelinesAreNotTaken) {
    LayoutResult layout = LayoutLoader::load("Row.csb");
    ASSERT_TRUE(layout);
    scene_->addChild(layout.root.get());
    Node* second = layout.root->getChildByName("Cell2");
    Node* firstCount =
        layout.root->getChildByName("Cell1")->getChildByName("Badge")->getChildByName("Count");
    ASSERT_TRUE(layout.timeline->play("show", false));
    // Moves time on by ten sixtieths of a second in one step; the checks below read the state at
    // that moment.
    Director::getInstance()->advance(10.0 / 60.0);
    EXPECT_EQ(second->getOpacity(), 255);
    // A name only an included file holds is tracked like a duplicate: the first copy moves.
    EXPECT_EQ(firstCount->getPosition(), Vec2(7, 8));
    // The twin in the second copy stays at (0, 0) while the first copy's Count has moved to (7,
    // 8), so one track drives one node and not each node of that name.
    EXPECT_EQ(second->getChildByName("Badge")->getChildByName("Count")->getPosition(), Vec2(0, 0));

    lines_.clear();
    // The timeline that has just played "show" does not know "pulse": play answers false for a
    // name it lacks, and an included file's animations are not merged into the including one.
    EXPECT_FALSE(layout.timeline->play("pulse", false));
}

// Each message is built from the outside in: the including file, the path of the include node,
// then the reason, which for a nested failure is the inner file's own full message. For
// IncludeMissing that gives "IncludeMissing.json: /Root/Hole: cannot include 'Nowhere.csb': "
// followed by the same text a direct load of Nowhere.csb logs.
TEST_F(LayoutIncludeTest, BadIncludesFailTheLoadWithOneErrorLine) {
    struct Case {
        std::string layout;
        std::string message;
    };
    // In the cycle case the load starts at CycleA, yet the line names CycleB, since that file
    // holds the include that closes the loop. The chain lists the files in the order they were
    // entered and ends with the repeated one: A, B, A.
    const Case cases[] = {
        {"IncludeMissing.csb",
         "IncludeMissing.json: /Root/Hole: cannot include 'Nowhere.csb': Nowhere.json: layout "
         "'Nowhere.csb' not found (looked for layouts/Nowhere.json)"},
        {"IncludeBroken.csb",
         "IncludeBroken.json: /Root/children[0]: cannot include 'Broken.csb': Broken.json: "
         "/Root/BlockNode/children[2]: unknown type 'sprit'"},
        {"CycleA.csb",
         "CycleB.json: /B/BackToA: cannot include 'CycleA.csb': include cycle layouts/CycleA.json "
         "-> layouts/CycleB.json -> layouts/CycleA.json"},
    };
    for (const Case& c : cases) {
        // Lines add up over the whole test, so they are dropped before each load; the count of one
        // below then belongs to this case alone.
        lines_.clear();
        LayoutResult layout = LayoutLoader::load(c.layout);
        EXPECT_FALSE(layout) << c.layout;
        const auto lines = linesAtLeast(LogLevel::Warn);
        // Counting from Warn upwards also rules out a warning logged beside the error, or a second
        // error added by the including file.
        ASSERT_EQ(lines.size(), 1u) << c.layout;
        EXPECT_EQ(lines[0].level, LogLevel::Error);
        EXPECT_EQ(lines[0].text, c.message);
    }
}

TEST_F(LayoutIncludeTest, IncludeFieldsAndTrackNamesAreChecked) {
    struct Case {
        std::string text;
        std::string message;
    };
    // An include without a name is reported as /root, and even an empty children array is refused.
    // The last case puts an include beside a timeline track, so the track's name is looked up in a
    // layout that is partly filled from another file and still has to be found missing.
    const Case cases[] = {
        {R"({"root": {"type": "include", "name": "X"}})",
         "T.json: /root: an include needs a 'file' to include"},
        {R"({"root": {"type": "include", "file": "Cell.csb", "children": []}})",
         "T.json: /root: an include takes no children; put them in the included file"},
        {R"({"root": {"type": "include", "file": "Cell.csb", "image": "a.png"}})",
         "T.json: /root: unknown field 'image' for type 'include'"},
        {R"({"root": {"type": "node", "children": [{"type": "include", "file": "Cell.csb"}]},
             "timeline": {"tracks": [{"node": "Nobody", "property": "opacity",
                                      "keys": [{"frame": 0, "value": 0}]}]}})",
         "T.json: /timeline/tracks[0]: no node named 'Nobody' in the layout"},
    };
    for (const Case& c : cases) {
        lines_.clear();
        // The second argument stands in for the file name, which is why the expected messages
        // start with "T.json".
        EXPECT_FALSE(LayoutLoader::loadFromString(c.text, "T.json")) << c.text;
        const auto lines = linesAtLeast(LogLevel::Warn);
        ASSERT_EQ(lines.size(), 1u) << c.text;
        EXPECT_EQ(lines[0].text, c.message);
    }
}

// File N reaches Deep10 through 10 - N includes. Starting at Deep2 gives 8, which must load, and
// starting at Deep1 gives 9, which must fail, so the two loads sit on either side of the limit.
TEST_F(LayoutIncludeTest, IncludesNestEightDeepAndNoDeeper) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / "zintra-layout-include-depth";
    // Clears what an earlier run may have left, as a failed ASSERT returns before the removal at
    // the end of the test.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "layouts");
    // Deep0 includes Deep1, ..., Deep9 includes Deep10, a plain node.
    for (int i = 0; i <= 10; ++i) {
        // The stream is closed at the end of each pass, so every file is fully written before the
        // first load reads it.
        std::ofstream out(dir / "layouts" / ("Deep" + std::to_string(i) + ".json"));
        // For i = 3 this yields an include of "Deep4.csb", which the loader looks up as
        // layouts/Deep4.json.
        const std::string node =
            i == 10 ? R"({"type": "node", "name": "Bottom"})"
                    : R"({"type": "include", "file": "Deep)" + std::to_string(i + 1) + R"(.csb"})";
        out << R"({"root": {"type": "node", "name": "D)" << i << R"(", "children": [)" << node
            << "]}}";
    }
    // The folder added is the parent of "layouts", because resolved layout names already carry
    // that prefix.
    FileUtils::getInstance()->addSearchPath(dir.string(), true);

    // Deep2 reaches Deep10 through eight includes.
    LayoutResult deepest = LayoutLoader::load("Deep2.csb");
    ASSERT_TRUE(deepest);
    EXPECT_TRUE(deepest.root->findDescendantByName("Bottom"));
    EXPECT_TRUE(linesAtLeast(LogLevel::Warn).empty());

    // Deep1 to Deep9 uses up the eight allowed includes, so the ninth, from Deep9 to Deep10, is
    // refused and the error is placed in Deep9.json.
    LayoutResult tooDeep = LayoutLoader::load("Deep1.csb");
    EXPECT_FALSE(tooDeep);
    // No line was present after the first load, so the single line counted here comes from the
    // second.
    const auto lines = linesAtLeast(LogLevel::Warn);
    ASSERT_EQ(lines.size(), 1u);
    // rfind with start position 0 can match only at the very beginning, which makes this a "starts
    // with" test; the rest of the include chain after Deep1 is left unchecked.
    EXPECT_EQ(lines[0].text.rfind("Deep9.json: /D9/children[0]: cannot include 'Deep10.csb': "
                                  "includes nest more than 8 deep: layouts/Deep1.json -> ",
                                  0),
              0u)
        << lines[0].text;
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace zen
