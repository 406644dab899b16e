// Fills a turned textured quad (any parallelogram) straight into a 32-bit surface, row by row.
#pragma once

#include <SDL2/SDL_rect.h>
#include <SDL2/SDL_render.h>
#include <SDL2/SDL_surface.h>

#include <cstdint>
#include <vector>

namespace zen {

// SDL's software renderer fills a textured triangle by testing every pixel of its bounding box
// with 64-bit divisions per pixel, through a generic per-pixel blender. A picture turned by an
// action is a parallelogram with one affine mapping from the output to the picture, so each row
// is one span whose texel steps by a constant: this walks those spans with fixed-point steps.
// Nearest texel and the same integer blending as SDL's (straight alpha, colour modulation), so
// the pixels match its own to a level or two, without its whole-pixel snapping of corners.
class TurnedQuadFiller {
public:
    // A picture's texels, each packed as ARGB8888 (alpha in the top byte), straight alpha.
    struct Texels {
        std::vector<uint32_t> pixels;
        int width = 0, height = 0;
    };

    // The quad as drawn: the corners at the picture's bottom-left, bottom-right and top-left;
    // the fourth lies opposite the first. From two triangles (a, b, c) and (a, c, d) of one
    // colour, as a sprite is sent, when they form a parallelogram in position and texture
    // coordinate alike; false otherwise (a mesh, a perspective-like quad, per-corner colours).
    static bool fromTriangles(const SDL_Vertex* six, SDL_Vertex corners[3]);

    // Draws the quad into `dst` within `clip` (already inside the surface). False when the
    // surface is not one this can write (not 32-bit with 8-bit channels); nothing drawn then.
    static bool fill(SDL_Surface* dst, const SDL_Rect& clip, const Texels& texels,
                     const SDL_Vertex corners[3], bool additive);
};

}  // namespace zen
