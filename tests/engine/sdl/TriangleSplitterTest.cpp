// Cutting triangles for SDL's software rasteriser: every piece fits its fixed-point set-up, the
// pieces cover what the triangle covered on screen, and SDL's rectangle copy only gets rectangles
// it shows right.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/sdl/TriangleSplitter.h"

using zen::TriangleSplitter;

namespace {

SDL_Vertex vtx(float x, float y, float u = 0, float v = 0) {
    return SDL_Vertex{{x, y}, {255, 255, 255, 255}, {u, v}};
}

double area(const SDL_Vertex* t) {
    return std::fabs(
               double(t[1].position.x - t[0].position.x) * (t[2].position.y - t[0].position.y) -
               double(t[1].position.y - t[0].position.y) * (t[2].position.x - t[0].position.x)) /
           2;
}

}  // namespace

TEST(TriangleSplitter, CutsOversizedTrianglesIntoSafePiecesCoveringTheSameArea) {
    struct Case {
        const char* what;
        SDL_Vertex tri[3];
        int tex;
        bool onScreen;  // wholly inside the output, so the pieces add up to its area
    };
    constexpr float kFar = 1e12f;
    const Case cases[] = {
        // About 500 000 px² with a 1024-texel picture: SDL's set-up overflows and reads wild.
        {"turned picture",
         {vtx(1, 1, 0, 0), vtx(1000, 100, 1, 0), vtx(100, 1000, 1, 1)},
         1024,
         true},
        {"untextured, larger than the output",
         {vtx(-30000, -30000), vtx(30000, 0), vtx(0, 30000)},
         0,
         false},
        {"one vertex far away",
         {vtx(10, 10, 0, 0), vtx(kFar, 20, 1, 0), vtx(20, 1500, 1, 1)},
         256,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(TriangleSplitter::safe(c.tri[0], c.tri[1], c.tri[2], c.tex, c.tex));
        std::vector<SDL_Vertex> out;
        ASSERT_TRUE(TriangleSplitter::split(c.tri, 3, c.tex, c.tex, 2000, 2000, out));
        ASSERT_FALSE(out.empty());
        ASSERT_EQ(out.size() % 3, 0u);
        double total = 0;
        for (size_t i = 0; i < out.size(); i += 3) {
            EXPECT_TRUE(TriangleSplitter::safe(out[i], out[i + 1], out[i + 2], c.tex, c.tex)) << i;
            total += area(&out[i]);
            float maxX = -1, maxY = -1, minX = 1e30f, minY = 1e30f;
            for (size_t k = i; k < i + 3; ++k) {
                minX = std::min(minX, out[k].position.x), maxX = std::max(maxX, out[k].position.x);
                minY = std::min(minY, out[k].position.y), maxY = std::max(maxY, out[k].position.y);
            }
            EXPECT_TRUE(maxX >= 0 && maxY >= 0 && minX <= 2000 && minY <= 2000)
                << "a piece off the output";
        }
        if (c.onScreen) {
            EXPECT_NEAR(total, area(c.tri), 1.0);
        }
    }
}

TEST(TriangleSplitter, LeavesSafeTrianglesAndDropsUnusableOnes) {
    const SDL_Vertex small[3] = {vtx(10, 10, 0, 0), vtx(60, 10, 1, 0), vtx(10, 60, 0, 1)};
    std::vector<SDL_Vertex> out;
    EXPECT_FALSE(TriangleSplitter::split(small, 3, 1024, 1024, 450, 800, out)) << "nothing to do";
    EXPECT_TRUE(out.empty());

    const float nan = std::numeric_limits<float>::quiet_NaN();
    const SDL_Vertex mixed[6] = {vtx(nan, 10), vtx(60, 10), vtx(10, 60),  // dropped
                                 small[0],     small[1],    small[2]};
    ASSERT_TRUE(TriangleSplitter::split(mixed, 6, 1024, 1024, 450, 800, out));
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0].position.x, 10.f);
}

TEST(TriangleSplitter, RectanglesReachSdlsRectangleCopyOnlyWhenItShowsThemRight) {
    // A straight picture's quad in the order SDL copies whole (the diagonal from top-left to
    // bottom-right, y down), however large: nothing to change.
    const SDL_Vertex tl = vtx(0, 0, 0, 0), tr = vtx(2000, 0, 1, 0), br = vtx(2000, 2000, 1, 1),
                     bl = vtx(0, 2000, 0, 1);
    const SDL_Vertex copied[6] = {tl, tr, br, tl, br, bl};
    std::vector<SDL_Vertex> out;
    EXPECT_FALSE(TriangleSplitter::split(copied, 6, 1024, 1024, 2000, 2000, out));

    // The renderer's own order (the other diagonal) is rasterised, so a large one is cut.
    const SDL_Vertex drawn[6] = {bl, br, tr, bl, tr, tl};
    ASSERT_TRUE(TriangleSplitter::split(drawn, 6, 1024, 1024, 2000, 2000, out));
    EXPECT_GT(out.size(), 6u);

    // Turned a quarter (the picture's left edge along the top) SDL would copy it unturned: a
    // small one stays as it is, but an empty triangle keeps its halves from pairing up.
    const SDL_Vertex turned[6] = {vtx(0, 0, 0, 1), vtx(50, 0, 0, 0),  vtx(50, 50, 1, 0),
                                  vtx(0, 0, 0, 1), vtx(50, 50, 1, 0), vtx(0, 50, 1, 1)};
    ASSERT_TRUE(TriangleSplitter::split(turned, 6, 64, 64, 450, 800, out));
    ASSERT_EQ(out.size(), 9u);
    EXPECT_EQ(out[3].position.x, out[4].position.x);
    EXPECT_EQ(out[4].position.x, out[5].position.x);
    EXPECT_EQ(out[6].tex_coord.y, 1.f) << "then the second half as it was";
}
