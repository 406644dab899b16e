// Cuts triangles into pieces small enough for SDL's software rasteriser to set up without overflow.
#include "engine/sdl/TriangleSplitter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace zen {
namespace {

// Kept a factor of two below INT_MAX, so the rounding of vertices to whole pixels cannot tip a
// triangle over.
constexpr double kIntBudget = double(1 << 30);
// Vertices beyond this many pixels cannot be shifted into fixed point.
constexpr double kMaxCoordinate = double(1 << 28);
// Each cut halves a triangle's sides; once cut to the output (at most 16384 pixels a side) a
// few levels are enough even for the largest picture, so deeper than this is a degenerate one.
constexpr int kMaxDepth = 16;
// A bound on the work for one call whatever the texture coordinates say: a million pieces cover
// the largest output many times over at any sane texture size.
constexpr size_t kMaxVertices = size_t(3) << 20;

struct Box {
    double minX, minY, maxX, maxY;
};

Box boxOf(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c) {
    return {std::min({double(a.position.x), double(b.position.x), double(c.position.x)}),
            std::min({double(a.position.y), double(b.position.y), double(c.position.y)}),
            std::max({double(a.position.x), double(b.position.x), double(c.position.x)}),
            std::max({double(a.position.y), double(b.position.y), double(c.position.y)})};
}

bool finite(const SDL_Vertex& v) {
    return std::isfinite(v.position.x) && std::isfinite(v.position.y) &&
           std::isfinite(v.tex_coord.x) && std::isfinite(v.tex_coord.y);
}

SDL_Vertex midpoint(const SDL_Vertex& a, const SDL_Vertex& b) {
    auto mix = [](Uint8 x, Uint8 y) { return Uint8((int(x) + int(y) + 1) / 2); };
    return SDL_Vertex{
        {(a.position.x + b.position.x) * 0.5f, (a.position.y + b.position.y) * 0.5f},
        {mix(a.color.r, b.color.r), mix(a.color.g, b.color.g), mix(a.color.b, b.color.b),
         mix(a.color.a, b.color.a)},
        {(a.tex_coord.x + b.tex_coord.x) * 0.5f, (a.tex_coord.y + b.tex_coord.y) * 0.5f}};
}

bool sameColor(const SDL_Color& a, const SDL_Color& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// Two triangles covering an axis-aligned rectangle in one colour, with texture coordinates inside
// the picture: what SDL's software renderer copies as a rectangle instead of rasterising, when
// their shared diagonal runs from the top-left corner to the bottom-right one. The copy goes from
// the top-left corner's texel to the bottom-right one's: right for a picture that sits straight
// (mirrored or not), wrong for one turned a quarter. (The quads the renderer builds have the other
// diagonal, so they are rasterised like everything else and look the same at every angle.)
struct RectanglePair {
    const SDL_Vertex* corner[4] = {nullptr, nullptr, nullptr, nullptr};  // clockwise from top-left
    bool copiedBySdl = false;  // the diagonal SDL looks for
    bool straight = false;     // the copy shows what the triangles would
};

bool rectanglePair(const SDL_Vertex* v, RectanglePair& r) {
    float minX = v[0].position.x, maxX = minX, minY = v[0].position.y, maxY = minY;
    for (int i = 0; i < 6; ++i) {
        if (!finite(v[i]) || !sameColor(v[i].color, v[0].color)) return false;
        if (v[i].tex_coord.x < 0 || v[i].tex_coord.x > 1 || v[i].tex_coord.y < 0 ||
            v[i].tex_coord.y > 1)
            return false;
        minX = std::min(minX, v[i].position.x);
        maxX = std::max(maxX, v[i].position.x);
        minY = std::min(minY, v[i].position.y);
        maxY = std::max(maxY, v[i].position.y);
    }
    if (!(minX < maxX && minY < maxY)) return false;
    bool oneTexelPerCorner = true;
    int omitted[2];
    for (int t = 0; t < 2; ++t) {
        bool seen[4] = {false, false, false, false};
        for (int i = 3 * t; i < 3 * t + 3; ++i) {
            const float x = v[i].position.x, y = v[i].position.y;
            if ((x != minX && x != maxX) || (y != minY && y != maxY)) return false;
            const int k = y == minY ? (x == minX ? 0 : 1) : (x == maxX ? 2 : 3);
            if (seen[k]) return false;
            seen[k] = true;
            if (r.corner[k] && (r.corner[k]->tex_coord.x != v[i].tex_coord.x ||
                                r.corner[k]->tex_coord.y != v[i].tex_coord.y))
                oneTexelPerCorner = false;
            r.corner[k] = &v[i];
        }
        omitted[t] = int(std::find(seen, seen + 4, false) - seen);
    }
    if ((omitted[0] + 2) % 4 != omitted[1]) return false;  // they must share a diagonal
    r.copiedBySdl = omitted[0] == 1 || omitted[0] == 3;
    const SDL_Vertex* const* c = r.corner;
    r.straight = oneTexelPerCorner && c[0]->tex_coord.x == c[3]->tex_coord.x &&
                 c[1]->tex_coord.x == c[2]->tex_coord.x && c[0]->tex_coord.y == c[1]->tex_coord.y &&
                 c[3]->tex_coord.y == c[2]->tex_coord.y;
    return true;
}

// Cuts the triangle to the output (one pixel beyond each side, so no visible edge moves), fans
// the polygon left into triangles and halves those until each is safe. Cutting first keeps the
// work to the pixels drawn however far a vertex lies.
class Cutter {
public:
    Cutter(int texW, int texH, int outW, int outH, std::vector<SDL_Vertex>& out)
        : texW_(texW), texH_(texH), outW_(outW), outH_(outH), out_(out) {}

    void add(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c) {
        if (!finite(a) || !finite(b) || !finite(c)) return;
        if (TriangleSplitter::safe(a, b, c, texW_, texH_)) {
            const Box box = boxOf(a, b, c);
            if (box.maxX < 0 || box.maxY < 0 || box.minX > outW_ || box.minY > outH_) return;
            out_.insert(out_.end(), {a, b, c});
            return;
        }
        std::vector<Point> poly = {point(a), point(b), point(c)};
        poly = clip(
            poly, [](const Point& p) { return p.x; }, -1.0, false);
        poly = clip(
            poly, [](const Point& p) { return p.x; }, outW_ + 1.0, true);
        poly = clip(
            poly, [](const Point& p) { return p.y; }, -1.0, false);
        poly = clip(
            poly, [](const Point& p) { return p.y; }, outH_ + 1.0, true);
        for (size_t i = 1; i + 1 < poly.size(); ++i)
            halve(vertex(poly[0]), vertex(poly[i]), vertex(poly[i + 1]), 0);
    }

private:
    struct Point {
        double x, y, u, v, r, g, b, a;
    };

    static Point point(const SDL_Vertex& s) {
        return {s.position.x,      s.position.y,      s.tex_coord.x,     s.tex_coord.y,
                double(s.color.r), double(s.color.g), double(s.color.b), double(s.color.a)};
    }
    static SDL_Vertex vertex(const Point& p) {
        auto channel = [](double c) { return Uint8(std::clamp(std::lround(c), 0L, 255L)); };
        return SDL_Vertex{{float(p.x), float(p.y)},
                          {channel(p.r), channel(p.g), channel(p.b), channel(p.a)},
                          {float(p.u), float(p.v)}};
    }
    static Point lerp(const Point& p, const Point& q, double t) {
        auto m = [t](double a, double b) { return a + (b - a) * t; };
        return {m(p.x, q.x), m(p.y, q.y), m(p.u, q.u), m(p.v, q.v),
                m(p.r, q.r), m(p.g, q.g), m(p.b, q.b), m(p.a, q.a)};
    }

    // One side of the output: keeps the part of the polygon where coord <= limit (or >= when
    // `keepBelow` is false), cutting the edges that cross it.
    template <typename Coord>
    static std::vector<Point> clip(const std::vector<Point>& in, Coord coord, double limit,
                                   bool keepBelow) {
        std::vector<Point> out;
        auto inside = [&](const Point& p) {
            return keepBelow ? coord(p) <= limit : coord(p) >= limit;
        };
        for (size_t i = 0; i < in.size(); ++i) {
            const Point& p = in[i];
            const Point& q = in[(i + 1) % in.size()];
            if (inside(p)) out.push_back(p);
            if (inside(p) != inside(q))
                out.push_back(lerp(p, q, (limit - coord(p)) / (coord(q) - coord(p))));
        }
        return out;
    }

    void halve(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, int depth) {
        if (TriangleSplitter::safe(a, b, c, texW_, texH_)) {
            out_.insert(out_.end(), {a, b, c});
            return;
        }
        if (depth >= kMaxDepth || out_.size() >= kMaxVertices) return;
        const SDL_Vertex ab = midpoint(a, b), bc = midpoint(b, c), ca = midpoint(c, a);
        halve(a, ab, ca, depth + 1);
        halve(ab, b, bc, depth + 1);
        halve(ca, bc, c, depth + 1);
        halve(ab, bc, ca, depth + 1);
    }

    int texW_, texH_, outW_, outH_;
    std::vector<SDL_Vertex>& out_;
};

}  // namespace

bool TriangleSplitter::safe(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, int texW,
                            int texH) {
    if (!finite(a) || !finite(b) || !finite(c)) return false;
    const Box box = boxOf(a, b, c);
    if (box.minX < -kMaxCoordinate || box.minY < -kMaxCoordinate || box.maxX > kMaxCoordinate ||
        box.maxY > kMaxCoordinate)
        return false;
    // Spans in whole pixels, one more on each side for the rounding to integers.
    const double w = std::floor(box.maxX) - std::floor(box.minX) + 2;
    const double h = std::floor(box.maxY) - std::floor(box.minY) + 2;
    // Edge functions over the bounding box, in half-pixel units: at most 2w × 2h per product,
    // and two products are subtracted.
    if (8 * w * h > kIntBudget) return false;
    const double cross =
        std::fabs(double(b.position.x - a.position.x) * (c.position.y - a.position.y) -
                  double(b.position.y - a.position.y) * (c.position.x - a.position.x));
    // The setup multiplies the fixed-point area (4 × cross) by a whole texel coordinate.
    double texel = 1;
    for (const SDL_Vertex* v : {&a, &b, &c})
        texel = std::max({texel, std::fabs(double(v->tex_coord.x)) * texW + 1,
                          std::fabs(double(v->tex_coord.y)) * texH + 1});
    return 4 * (cross + 2 * (w + h)) * texel <= kIntBudget;
}

bool TriangleSplitter::split(const SDL_Vertex* vertices, int count, int texW, int texH, int outW,
                             int outH, std::vector<SDL_Vertex>& out) {
    count -= count % 3;
    std::vector<SDL_Vertex> cut;
    cut.reserve(size_t(count));
    Cutter cutter(texW, texH, outW, outH, cut);
    RectanglePair r;
    for (int i = 0; i < count;) {
        if (i + 6 <= count && rectanglePair(vertices + i, r = {}) && r.copiedBySdl && r.straight) {
            cut.insert(cut.end(), vertices + i, vertices + i + 6);  // copied, never rasterised
            i += 6;
            continue;
        }
        cutter.add(vertices[i], vertices[i + 1], vertices[i + 2]);
        i += 3;
    }

    // Neighbours SDL would take for a rectangle it cannot copy right are kept apart by an empty
    // triangle, which shares no vertex with them and draws nothing.
    out.clear();
    out.reserve(cut.size());
    for (size_t i = 0; i < cut.size(); i += 3) {
        out.insert(out.end(), cut.begin() + long(i), cut.begin() + long(i) + 3);
        if (i + 6 <= cut.size() && rectanglePair(&cut[i], r = {}) && r.copiedBySdl && !r.straight) {
            SDL_Vertex gap = cut[i];
            gap.color.a = uint8_t(gap.color.a ^ 1);
            out.insert(out.end(), {gap, gap, gap});
        }
    }
    const bool same = out.size() == size_t(count) &&
                      std::memcmp(out.data(), vertices, sizeof(SDL_Vertex) * size_t(count)) == 0;
    if (same) out.clear();
    return !same;
}

}  // namespace zen
