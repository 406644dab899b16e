// Plane geometry and colour types: points, sizes, rectangles, affine transforms, colours.
#include "engine/core/Math.h"

#include <algorithm>

namespace zen {

// Defines the shared constants and the operations too long to sit inline in the header. The
// constants use constexpr constructors with literal arguments, so they are ready before dynamic
// initialisers in other source files run. The rectangle operations reduce their input to minimum
// and maximum edges and rebuild a rectangle from those, while the transform operations work
// directly on the six matrix fields.
const Vec2 Vec2::ZERO{0, 0};
const Vec2 Vec2::ANCHOR_MIDDLE{0.5f, 0.5f};
const Vec2 Vec2::ANCHOR_BOTTOM_LEFT{0, 0};
const Vec2 Vec2::ANCHOR_TOP_LEFT{0, 1};
const Vec2 Vec2::ANCHOR_MIDDLE_RIGHT{1, 0.5f};
const Vec2 Vec2::ANCHOR_MIDDLE_LEFT{0, 0.5f};
const Vec2 Vec2::ANCHOR_MIDDLE_TOP{0.5f, 1};
const Vec2 Vec2::ANCHOR_MIDDLE_BOTTOM{0.5f, 0};
const Size Size::ZERO{0, 0};
const Rect Rect::ZERO{0, 0, 0, 0};

const Color3B Color3B::WHITE{255, 255, 255};
const Color3B Color3B::BLACK{0, 0, 0};
const Color3B Color3B::GRAY{166, 166, 166};
const Color3B Color3B::RED{255, 0, 0};
const Color3B Color3B::GREEN{0, 255, 0};
const Color3B Color3B::BLUE{0, 0, 255};
const Color3B Color3B::YELLOW{255, 255, 0};
const Color4B Color4B::WHITE{255, 255, 255, 255};
const Color4B Color4B::BLACK{0, 0, 0, 255};
const Color4B Color4B::TRANSPARENT{0, 0, 0, 0};
const Color4F Color4F::WHITE{1, 1, 1, 1};
const Color4F Color4F::BLACK{0, 0, 0, 1};

// Rounds to nearest and clamps: 0.5 becomes 127.5 and then 128, while 1.2 becomes 306 and then
// 255.
Color4B::Color4B(const Color4F& f)
    : r(toByte(f.r * 255.0f)), g(toByte(f.g * 255.0f)), b(toByte(f.b * 255.0f)), a(toByte(f.a * 255.0f)) {}

// An empty rectangle still counts as a point: Rect::ZERO joined with (10, 10, 5, 5) gives (0, 0,
// 15, 15). Start an accumulation from the first real rectangle, not from ZERO.
Rect Rect::unionWithRect(const Rect& o) const {
    float minX = std::min(getMinX(), o.getMinX()), minY = std::min(getMinY(), o.getMinY());
    float maxX = std::max(getMaxX(), o.getMaxX()), maxY = std::max(getMaxY(), o.getMaxY());
    return {minX, minY, maxX - minX, maxY - minY};
}

AffineTransform AffineTransform::rotationDegrees(float deg) {
    // Clockwise with y up: (1, 0) turns towards (0, -1).
    const double rad = static_cast<double>(deg) * 3.14159265358979323846 / 180.0;
    const float s = static_cast<float>(std::sin(rad)), c = static_cast<float>(std::cos(rad));
    // At 90 degrees s is 1 and c about 0, so b is -1 and c is 1: (0, 1) turns to (1, 0).
    return {c, -s, s, c, 0, 0};
}

AffineTransform AffineTransform::operator*(const AffineTransform& f) const {
    // this ∘ f: p ↦ this(f(p)).
    return {a * f.a + c * f.b,       b * f.a + d * f.b,       a * f.c + c * f.d,
            b * f.c + d * f.d,       a * f.tx + c * f.ty + tx, b * f.tx + d * f.ty + ty};
}

AffineTransform AffineTransform::inverted() const {
    const float det = a * d - b * c;
    // The test is for exactly zero, so a tiny determinant still yields an inverse with very large
    // factors.
    if (det == 0) return identity();  // a collapsed node (scale 0) maps nothing back
    const float k = 1.0f / det;
    // The translation is undone in the source space: with scale (2, 4) and tx = 6, det is 8 and
    // the new tx is -24 / 8 = -3, so 10 maps back to 5 - 3 = 2.
    return {k * d, -k * b, -k * c, k * a, k * (c * ty - d * tx), k * (b * tx - a * ty)};
}

Rect AffineTransform::apply(const Rect& r) const {
    // All four corners are needed, since after a rotation any of them may be the extreme one.
    const Vec2 p[4] = {apply(Vec2(r.getMinX(), r.getMinY())), apply(Vec2(r.getMaxX(), r.getMinY())),
                       apply(Vec2(r.getMinX(), r.getMaxY())), apply(Vec2(r.getMaxX(), r.getMaxY()))};
    float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
    for (const Vec2& q : p) {
        minX = std::min(minX, q.x);
        maxX = std::max(maxX, q.x);
        minY = std::min(minY, q.y);
        maxY = std::max(maxY, q.y);
    }
    // Taking minima and maxima keeps the size non-negative under mirroring: scaling(-1, 1) turns
    // (0, 0, 2, 1) into (-2, 0, 2, 1).
    return {minX, minY, maxX - minX, maxY - minY};
}

}  // namespace zen
