// Fills a turned textured quad (any parallelogram) straight into a 32-bit surface, row by row.
#include "engine/sdl/TurnedQuadFiller.h"

#include <SDL2/SDL_pixels.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace zen {
namespace {

// x / 255 rounded down, exact for 0 <= x <= 65535 (every product of two channel levels).
inline uint32_t div255(uint32_t x) { return (x + 1 + (x >> 8)) >> 8; }

// What every pixel of one quad shares.
struct Shading {
    const uint32_t* src = nullptr;
    int pitch = 0;
    int uMin = 0, uMax = 0, vMin = 0, vMax = 0;
    uint32_t mr = 255, mg = 255, mb = 255, ma = 255;
    int rs = 16, gs = 8, bs = 0, as = 24;
    bool dstAlpha = false;
    uint32_t keepBits = 0;  // bits of a pixel that are no channel (padding), kept as they are
};

// One row's run: where it starts, how long, and the texel position (16.16) with its step.
struct Span {
    uint32_t* out;
    int count;
    int64_t u, v, du, dv;
};

// SDL's arithmetic: the tint multiplied in, the colour multiplied by its alpha, then over (or
// added to) the pixel below.
template <bool Additive, bool ModColour, bool ModAlpha, bool Xrgb>
void fillSpan(const Shading& sh, const Span& sp) {
    const int rs = Xrgb ? 16 : sh.rs, gs = Xrgb ? 8 : sh.gs, bs = Xrgb ? 0 : sh.bs;
    uint32_t* out = sp.out;
    int64_t u = sp.u, v = sp.v;
    for (int i = 0; i < sp.count; ++i, ++out, u += sp.du, v += sp.dv) {
        const int tu = std::clamp(int(u >> 16), sh.uMin, sh.uMax);
        const int tv = std::clamp(int(v >> 16), sh.vMin, sh.vMax);
        const uint32_t texel = sh.src[size_t(tv) * size_t(sh.pitch) + size_t(tu)];
        uint32_t sa = texel >> 24;
        if (ModAlpha) sa = div255(sa * sh.ma);
        if (sa == 0) continue;  // no change, in either blend
        uint32_t sr = (texel >> 16) & 0xff, sg = (texel >> 8) & 0xff, sb = texel & 0xff;
        if (ModColour) {
            sr = div255(sr * sh.mr);
            sg = div255(sg * sh.mg);
            sb = div255(sb * sh.mb);
        }
        if (!Additive && sa == 255 && Xrgb) {
            *out = (*out & 0xff000000u) | (sr << 16) | (sg << 8) | sb;
            continue;
        }
        if (sa < 255) {
            sr = div255(sr * sa);
            sg = div255(sg * sa);
            sb = div255(sb * sa);
        }
        const uint32_t px = *out;
        uint32_t dr = (px >> rs) & 0xff, dg = (px >> gs) & 0xff, db = (px >> bs) & 0xff;
        const bool dstAlpha = !Xrgb && sh.dstAlpha;
        uint32_t da = dstAlpha ? (px >> sh.as) & 0xff : 0;
        if (Additive) {
            dr = std::min(255u, sr + dr);
            dg = std::min(255u, sg + dg);
            db = std::min(255u, sb + db);
        } else {
            const uint32_t keep = 255 - sa;
            dr = sr + div255(keep * dr);
            dg = sg + div255(keep * dg);
            db = sb + div255(keep * db);
            da = sa + div255(keep * da);
        }
        uint32_t result = (dr << rs) | (dg << gs) | (db << bs);
        if (dstAlpha) result |= da << sh.as;
        result |= px & (Xrgb ? 0xff000000u : sh.keepBits);
        *out = result;
    }
}

bool near(float a, float b, float tolerance) { return std::fabs(a - b) <= tolerance; }

bool sameColour(const SDL_Color& a, const SDL_Color& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

}  // namespace

bool TurnedQuadFiller::fromTriangles(const SDL_Vertex* t, SDL_Vertex corners[3]) {
    // (a, b, c) and (a, c, d), as a sprite's quad is cut.
    const SDL_Vertex &a = t[0], &b = t[1], &c = t[2], &d = t[5];
    if (std::memcmp(&t[3], &a, sizeof(SDL_Vertex)) != 0 || std::memcmp(&t[4], &c, sizeof(SDL_Vertex)) != 0)
        return false;
    for (int i = 1; i < 6; ++i)
        if (!sameColour(t[i].color, a.color)) return false;
    // The fourth corner opposite the first, to float rounding of the transform.
    constexpr float kPixel = 1.f / 64, kTexel = 1.f / 65536;
    if (!near(b.position.x + d.position.x - a.position.x, c.position.x, kPixel) ||
        !near(b.position.y + d.position.y - a.position.y, c.position.y, kPixel) ||
        !near(b.tex_coord.x + d.tex_coord.x - a.tex_coord.x, c.tex_coord.x, kTexel) ||
        !near(b.tex_coord.y + d.tex_coord.y - a.tex_coord.y, c.tex_coord.y, kTexel))
        return false;
    for (const SDL_Vertex* v : {&a, &b, &d})
        if (!std::isfinite(v->position.x) || !std::isfinite(v->position.y) ||
            !std::isfinite(v->tex_coord.x) || !std::isfinite(v->tex_coord.y))
            return false;
    corners[0] = a;
    corners[1] = b;
    corners[2] = d;
    return true;
}

bool TurnedQuadFiller::fill(SDL_Surface* dst, const SDL_Rect& clip, const Texels& texels,
                            const SDL_Vertex corners[3], bool additive) {
    if (!dst || !dst->pixels || !dst->format) return false;
    const SDL_PixelFormat& f = *dst->format;
    if (f.BytesPerPixel != 4 || f.Rloss || f.Gloss || f.Bloss || (f.Amask && f.Aloss)) return false;
    if (texels.width <= 0 || texels.height <= 0 ||
        texels.pixels.size() < size_t(texels.width) * size_t(texels.height))
        return true;  // nothing to draw from

    const SDL_Vertex &a = corners[0], &b = corners[1], &d = corners[2];
    const double ax = a.position.x, ay = a.position.y;
    const double e1x = b.position.x - ax, e1y = b.position.y - ay;
    const double e2x = d.position.x - ax, e2y = d.position.y - ay;
    const double det = e1x * e2y - e1y * e2x;
    if (!(std::fabs(det) > 1e-6)) return true;  // no area

    const double W = texels.width, H = texels.height;
    const double ua = a.tex_coord.x * W, va = a.tex_coord.y * H;
    const double dus = (b.tex_coord.x - a.tex_coord.x) * W, dvs = (b.tex_coord.y - a.tex_coord.y) * H;
    const double dut = (d.tex_coord.x - a.tex_coord.x) * W, dvt = (d.tex_coord.y - a.tex_coord.y) * H;

    // The picture's region: texels outside it are never read, however the edges round.
    const auto texelRange = [](double p, double q, double r, double s, int size, int& lo, int& hi) {
        const double mn = std::min(std::min(p, q), std::min(r, s));
        const double mx = std::max(std::max(p, q), std::max(r, s));
        lo = std::clamp(int(std::floor(mn + 1e-4)), 0, size - 1);
        hi = std::clamp(int(std::ceil(mx - 1e-4)) - 1, lo, size - 1);
    };
    int uMin, uMax, vMin, vMax;
    texelRange(ua, ua + dus, ua + dut, ua + dus + dut, texels.width, uMin, uMax);
    texelRange(va, va + dvs, va + dvt, va + dvs + dvt, texels.height, vMin, vMax);

    // Quad coordinates (s along b - a, t along d - a) of an output point, and their steps.
    const double dsdx = e2y / det, dtdx = -e1y / det;
    const double dsdy = -e2x / det, dtdy = e1x / det;
    const double dudx = dsdx * dus + dtdx * dut, dvdx = dsdx * dvs + dtdx * dvt;

    const double minY = std::min({ay, double(b.position.y), double(d.position.y), double(b.position.y) + e2y});
    const double maxY = std::max({ay, double(b.position.y), double(d.position.y), double(b.position.y) + e2y});
    const int rowFirst = std::max(clip.y, int(std::floor(minY)));
    const int rowEnd = std::min(clip.y + clip.h, int(std::ceil(maxY)) + 1);
    const int clipX0 = clip.x, clipX1 = clip.x + clip.w;

    Shading sh;
    sh.src = texels.pixels.data();
    sh.pitch = texels.width;
    sh.uMin = uMin, sh.uMax = uMax, sh.vMin = vMin, sh.vMax = vMax;
    sh.mr = a.color.r, sh.mg = a.color.g, sh.mb = a.color.b, sh.ma = a.color.a;
    sh.rs = f.Rshift, sh.gs = f.Gshift, sh.bs = f.Bshift, sh.as = f.Ashift;
    sh.dstAlpha = f.Amask != 0;
    sh.keepBits = ~(f.Rmask | f.Gmask | f.Bmask | f.Amask);
    const bool modColour = sh.mr != 255 || sh.mg != 255 || sh.mb != 255, modAlpha = sh.ma != 255;
    // The window's own layout (x8r8g8b8) with its shifts known to the compiler.
    const bool xrgb = !sh.dstAlpha && sh.rs == 16 && sh.gs == 8 && sh.bs == 0;
    void (*spanFn)(const Shading&, const Span&) = nullptr;
    const int key = (additive ? 8 : 0) | (modColour ? 4 : 0) | (modAlpha ? 2 : 0) | (xrgb ? 1 : 0);
    static constexpr void (*kSpans[16])(const Shading&, const Span&) = {
        fillSpan<false, false, false, false>, fillSpan<false, false, false, true>,
        fillSpan<false, false, true, false>,  fillSpan<false, false, true, true>,
        fillSpan<false, true, false, false>,  fillSpan<false, true, false, true>,
        fillSpan<false, true, true, false>,   fillSpan<false, true, true, true>,
        fillSpan<true, false, false, false>,  fillSpan<true, false, false, true>,
        fillSpan<true, false, true, false>,   fillSpan<true, false, true, true>,
        fillSpan<true, true, false, false>,   fillSpan<true, true, false, true>,
        fillSpan<true, true, true, false>,    fillSpan<true, true, true, true>,
    };
    spanFn = kSpans[key];
    const auto span = [&](const Span& sp) { spanFn(sh, sp); };
    constexpr double kOne = 65536.0;

    for (int y = rowFirst; y < rowEnd; ++y) {
        const double qy = y + 0.5 - ay;
        // At the centre of pixel column 0.
        const double s0 = (0.5 - ax) * dsdx + qy * dsdy;
        const double t0 = (0.5 - ax) * dtdx + qy * dtdy;
        double lo = -1e30, hi = 1e30;
        bool empty = false;
        for (const auto& [at0, k] : {std::pair<double, double>{s0, dsdx}, {t0, dtdx}}) {
            if (std::fabs(k) < 1e-12) {
                if (at0 < 0 || at0 >= 1) empty = true;
                continue;
            }
            const double r0 = -at0 / k, r1 = (1 - at0) / k;
            lo = std::max(lo, std::min(r0, r1));
            hi = std::min(hi, std::max(r0, r1));
        }
        if (empty || !(lo < hi)) continue;
        // Column x's centre lies at x + 0.5 columns from column 0's: inside when lo <= x < hi.
        const double spanStart = std::clamp(std::ceil(lo), -1e6, 1e6);
        const int xFirst = int(std::max(double(clipX0), spanStart));
        const int xEnd = int(std::min(double(clipX1), std::ceil(hi)));
        if (xFirst >= xEnd) continue;

        // Stepped from the span's own start, not the clipped one, so that a pixel gets the same
        // texel whichever area is being drawn again.
        const double s = s0 + spanStart * dsdx, t = t0 + spanStart * dtdx;
        const int64_t du = int64_t(std::llround(dudx * kOne)), dv = int64_t(std::llround(dvdx * kOne));
        const int64_t skipped = int64_t(xFirst) - int64_t(spanStart);
        int64_t u = int64_t(std::floor((ua + s * dus + t * dut) * kOne)) + skipped * du;
        int64_t v = int64_t(std::floor((va + s * dvs + t * dvt) * kOne)) + skipped * dv;
        auto* out = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(dst->pixels) + size_t(y) * size_t(dst->pitch)) + xFirst;

        span(Span{out, xEnd - xFirst, u, v, du, dv});
    }
    return true;
}

}  // namespace zen
