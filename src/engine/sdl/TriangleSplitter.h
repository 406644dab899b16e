// Cuts triangles into pieces small enough for SDL's software rasteriser to set up without overflow.
#pragma once

#include <SDL2/SDL_render.h>

#include <vector>

namespace zen {

// SDL's software renderer sets each triangle up in 32-bit fixed point (half-pixel steps): twice
// the area in those units, multiplied by a texel coordinate, must fit an int. A rotated picture
// a few hundred pixels across, cut from a 1024-texel sheet, already overflows it, and the
// rasteriser then reads far outside the texture. Large off-screen pictures get there sooner.
// It also copies two triangles that form an upright rectangle as a plain rectangle, which shows
// a picture turned a quarter unturned.
class TriangleSplitter {
public:
    // Rewrites a triangle list (count a multiple of 3) for an output of outW × outH pixels and a
    // texture of texW × texH texels (0 × 0 untextured): triangles that are already safe are kept
    // as they are, the others are cut to the output and then at their edge midpoints until they
    // are, pieces wholly outside the output are dropped, and an empty triangle keeps apart two
    // that SDL would copy as an unturned rectangle. False, with `out` cleared, when nothing had
    // to change.
    static bool split(const SDL_Vertex* vertices, int count, int texW, int texH, int outW, int outH,
                      std::vector<SDL_Vertex>& out);

    // True when the rasteriser can set this triangle up without overflowing.
    static bool safe(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, int texW,
                     int texH);
};

}  // namespace zen
