// Skeleton animations: files, tracks overriding each other and the completion listener.
#include "engine/nodes/SkeletonNode.h"

#include "NodeTestSupport.h"

namespace {

using nodetest::NodeTest;

// Plays a chest skeleton's animations on numbered tracks and checks which frame is shown, which
// completions are reported and what is drawn. The fixture puts the node into the scene and
// installs a listener that appends to a list, so a test sets a track, advances virtual time and
// then reads the shown size and that list. Sizes stand in for frames, as the test data gives them
// different pictures. The last test works on nodes and parsed texts of its own, without the
// fixture.
struct Completion {
    int track;
    std::string name;
    bool operator==(const Completion& o) const { return track == o.track && name == o.name; }
};

class SkeletonTest : public NodeTest {
protected:
    void SetUp() override {
        NodeTest::SetUp();
        chest = zen::SkeletonNode::createWithJsonFile("chest.json", "chest.atlas", 1.0f);
        ASSERT_TRUE(chest);
        scene->addChild(chest);
        chest->setCompleteListener(
            [this](int track, const std::string& name) { completions.push_back({track, name}); });
    }
    // Gives an empty size when no frame is shown or the frame has no picture, so a test fails on
    // the comparison and not on a null pointer.
    zen::Size shownSize() const {
        auto* f = chest->currentFrame();
        return f && f->frame ? f->frame->rect().size : zen::Size();
    }

    zen::SkeletonNode* chest = nullptr;
    std::vector<Completion> completions;
};

TEST_F(SkeletonTest, LoopingTrackCyclesItsFramesAndReportsEveryLoop) {
    ASSERT_TRUE(chest->setAnimation(0, "idle", true));
    EXPECT_EQ(shownSize(), zen::Size(20, 20));
    // A loop of "idle" lasts 0.2 s: at 0.15 s its second frame is up, and at 0.25 s the first one
    // is back.
    advance(0.15);
    EXPECT_EQ(shownSize(), zen::Size(22, 22));
    advance(0.1);
    EXPECT_EQ(shownSize(), zen::Size(20, 20));
    advance(0.2);  // 0.45 s: two loops of 0.2 s have ended
    EXPECT_EQ(completions, (std::vector<Completion>{{0, "idle"}, {0, "idle"}}));
}

TEST_F(SkeletonTest, HigherTrackOverridesAndTheListenerChainsTheNextAnimation) {
    chest->setAnimation(0, "idle", true);
    // This replaces the fixture's listener, so it has to record completions itself. It also starts
    // an animation from inside the callback, which means the node must cope with its tracks
    // changing while it reports.
    chest->setCompleteListener([this](int track, const std::string& name) {
        completions.push_back({track, name});
        if (name == "open") chest->setAnimation(2, "opened", true);
    });
    chest->setAnimation(1, "open", false);
    // Track 1 hides "idle" on track 0 at once, before any time has passed.
    EXPECT_EQ(shownSize(), zen::Size(30, 24));
    advance(0.3);
    EXPECT_EQ(shownSize(), zen::Size(32, 26));
    advance(0.25);  // 0.55 s: "open" (0.5 s) is done; "opened" plays on track 2
    EXPECT_EQ(chest->getAnimationName(2), "opened");
    // The "opened" frame is 32 × 26, just like the last frame of "open", so the size could not
    // tell which track is on top. The offset is read instead.
    EXPECT_FLOAT_EQ(chest->currentFrame()->offset.x, 2);
    EXPECT_NE(std::find(completions.begin(), completions.end(), Completion{1, "open"}),
              completions.end());
    // "open" does not loop: it completes once and holds its last frame underneath.
    advance(1);
    EXPECT_EQ(std::count(completions.begin(), completions.end(), Completion{1, "open"}), 1);
    chest->clearTrack(2);
    // With track 2 empty the next lower one shows through: the held end of "open", not the "idle"
    // still looping on track 0.
    EXPECT_EQ(shownSize(), zen::Size(32, 26));

    // Frames with a listener (and completions) leave no hold behind: removed, it can be freed.
    zen::RefPtr<zen::SkeletonNode> watch(chest);
    chest->removeFromParent();
    // One more frame passes before the count is read, so that holds lasting only for a frame have
    // ended.
    advance(1.0 / 60);
    EXPECT_EQ(watch->getReferenceCount(), 1u);
}

TEST_F(SkeletonTest, UnknownAnimationChangesNothing) {
    chest->setAnimation(0, "idle", true);
    nodetest::LogCatcher log;
    // The refusal is reported by the return value and one log line, and the track keeps the
    // animation it had.
    EXPECT_FALSE(chest->setAnimation(0, "dance", true));
    EXPECT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(chest->getAnimationName(0), "idle");
}

TEST_F(SkeletonTest, DrawsTheShownFrameCentredAndScaled) {
    auto* big = zen::SkeletonNode::createWithJsonFile("chest.json", "chest.atlas", 2.0f);
    big->setAnimation(0, "opened", true);
    nodetest::RecordingContext ctx;
    big->draw(ctx, zen::AffineTransform::identity(), zen::DrawState{});
    // Twice the size is 64 × 52, so centring starts it at (-32, -26); the doubled offset (4, -6)
    // moves that to (-28, -32).
    ASSERT_EQ(ctx.calls.size(), 1u);
    // 32 × 26 at scale 2, centred on the origin and moved by (2, -3) × 2.
    EXPECT_EQ(ctx.calls[0].quad.destRect, zen::Rect(-28, -32, 64, 52));
}

TEST(SkeletonFiles, BrokenOrMissingFilesGiveANodeThatShowsNothing) {
    zen::FileUtils::getInstance()->addSearchPath(nodetest::kFixtures, true);
    {
        nodetest::LogCatcher log;
        auto* node = zen::SkeletonNode::createWithJsonFile("animation/none.json", "chest.atlas");
        ASSERT_TRUE(node);
        EXPECT_FALSE(node->hasAnimation("idle"));
        EXPECT_EQ(log.lines.size(), 1u);
    }
    // In the "unknown region" row both texts are well formed on their own. The fault lies between
    // them: the frame asks for region b and the atlas defines only a.
    struct Case {
        const char* why;
        std::string json, atlas;
    } cases[] = {
        {"not json", "{oops", "a = skel_1.png"},
        {"no animations", "{}", "a = skel_1.png"},
        {"unknown region", R"({"animations":{"x":{"frames":[{"region":"b","duration":1}]}}})",
         "a = skel_1.png"},
        {"atlas line without =", R"({"animations":{}})", "a skel_1.png"},
    };
    for (const auto& c : cases) {
        // Fresh for each row, so a message left by an earlier case cannot satisfy the check below.
        std::string error;
        EXPECT_FALSE(zen::SkeletonData::parse(c.json, c.atlas, nodetest::kFixtures, error)) << c.why;
        EXPECT_FALSE(error.empty()) << c.why;
    }
}

}  // namespace
