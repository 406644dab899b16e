// Plane geometry and colour types: points, sizes, rectangles, affine transforms, colours.
#pragma once

#include <cmath>
#include <cstdint>

namespace zen {

// Supplies small value types with public fields that the scene graph and drawing interfaces pass
// around. A Rect is built from a Vec2 and a Size; an AffineTransform maps points and rectangles,
// and is combined by multiplication and undone by inversion. Colours exist as bytes and as floats,
// with explicit constructors between the two forms. Equality throughout compares fields exactly,
// so computed values that differ by a rounding error are unequal.
constexpr float kPi = 3.14159265358979323846f;
inline float degToRad(float deg) { return deg * kPi / 180.0f; }
inline float radToDeg(float rad) { return rad * 180.0f / kPi; }
// NaN fails both comparisons and is returned unchanged.
inline float clampf(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }

struct Vec2 {
    float x = 0, y = 0;

    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

    Vec2 operator+(const Vec2& o) const { return {x + o.x, y + o.y}; }
    Vec2 operator-(const Vec2& o) const { return {x - o.x, y - o.y}; }
    Vec2 operator-() const { return {-x, -y}; }
    Vec2 operator*(float s) const { return {x * s, y * s}; }
    // Multiplies nothing in advance and checks nothing: a zero divisor gives infinities or NaN
    // under IEEE floats.
    Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(const Vec2& o) { x += o.x; y += o.y; return *this; }
    Vec2& operator-=(const Vec2& o) { x -= o.x; y -= o.y; return *this; }
    Vec2& operator*=(float s) { x *= s; y *= s; return *this; }
    bool operator==(const Vec2& o) const { return x == o.x && y == o.y; }
    bool operator!=(const Vec2& o) const { return !(*this == o); }

    float length() const { return std::sqrt(x * x + y * y); }
    float distance(const Vec2& o) const { return (*this - o).length(); }
    float dot(const Vec2& o) const { return x * o.x + y * o.y; }
    // The tolerance applies to each axis separately, so points differing by just under eps on both
    // axes match although their distance is greater than eps.
    bool fuzzyEquals(const Vec2& o, float eps = 1e-4f) const {
        return std::fabs(x - o.x) <= eps && std::fabs(y - o.y) <= eps;
    }

    // These can only be declared here, because a type is incomplete inside its own body; Math.cpp
    // holds the definitions. Anchors are fractions of a size with y pointing up, so the top edge
    // is y = 1.
    static const Vec2 ZERO;
    static const Vec2 ANCHOR_MIDDLE;
    static const Vec2 ANCHOR_BOTTOM_LEFT;
    static const Vec2 ANCHOR_TOP_LEFT;
    static const Vec2 ANCHOR_MIDDLE_RIGHT;
    static const Vec2 ANCHOR_MIDDLE_LEFT;
    static const Vec2 ANCHOR_MIDDLE_TOP;
    static const Vec2 ANCHOR_MIDDLE_BOTTOM;
};
// Lets the factor stand on the left as well.
inline Vec2 operator*(float s, const Vec2& v) { return v * s; }

struct Size {
    float width = 0, height = 0;

    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}

    Size operator+(const Size& o) const { return {width + o.width, height + o.height}; }
    Size operator-(const Size& o) const { return {width - o.width, height - o.height}; }
    Size operator*(float s) const { return {width * s, height * s}; }
    Size operator/(float s) const { return {width / s, height / s}; }
    // Director's resizing relies on this exact match to recognise nodes that still have the old
    // window size.
    bool operator==(const Size& o) const { return width == o.width && height == o.height; }
    bool operator!=(const Size& o) const { return !(*this == o); }
    // Explicit, so that a size is not silently accepted where a point is expected.
    explicit operator Vec2() const { return {width, height}; }

    static const Size ZERO;
};

// The origin is the corner with the smallest x and y, and the size is expected to be non-negative.
// With a negative width getMaxX falls below getMinX, and containsPoint then accepts no point.
struct Rect {
    Vec2 origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(const Vec2& o, const Size& s) : origin(o), size(s) {}

    float getMinX() const { return origin.x; }
    float getMidX() const { return origin.x + size.width * 0.5f; }
    float getMaxX() const { return origin.x + size.width; }
    float getMinY() const { return origin.y; }
    float getMidY() const { return origin.y + size.height * 0.5f; }
    float getMaxY() const { return origin.y + size.height; }

    // Edges count as inside.
    bool containsPoint(const Vec2& p) const {
        // A point on the border shared by two neighbouring rectangles is therefore inside both,
        // and a zero-sized rectangle contains its own origin.
        return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
    }
    bool intersectsRect(const Rect& r) const {
        // Overlap is the absence of a gap on either axis. Touching counts: (0, 0, 10, 10) and (10,
        // 0, 5, 5) intersect, because 10 < 10 is false.
        return !(getMaxX() < r.getMinX() || r.getMaxX() < getMinX() || getMaxY() < r.getMinY() ||
                 r.getMaxY() < getMinY());
    }
    Rect unionWithRect(const Rect& r) const;
    bool operator==(const Rect& o) const { return origin == o.origin && size == o.size; }
    bool operator!=(const Rect& o) const { return !(*this == o); }

    static const Rect ZERO;
};

// Maps (x, y) to (a·x + c·y + tx, b·x + d·y + ty).
struct AffineTransform {
    // The defaults form the identity, which is why identity() can return empty braces. Brace
    // initialisers depend on this field order: first the image of the x axis (a, b), then that of
    // the y axis (c, d), then the translation.
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static AffineTransform identity() { return {}; }
    static AffineTransform translation(float x, float y) { return {1, 0, 0, 1, x, y}; }
    static AffineTransform scaling(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
    // Positive angles turn clockwise on screen (y points up).
    static AffineTransform rotationDegrees(float deg);

    // The transform that applies `first`, then this one.
    AffineTransform operator*(const AffineTransform& first) const;
    AffineTransform inverted() const;
    // Exact comparison: rotationDegrees(360) leaves a tiny sine behind and does not count as
    // identity.
    bool isIdentity() const { return a == 1 && b == 0 && c == 0 && d == 1 && tx == 0 && ty == 0; }

    // With {0, -1, 1, 0, 5, 0}, the point (2, 3) maps to (3 + 5, -2) = (8, -2).
    Vec2 apply(const Vec2& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // Vectors ignore the translation.
    Vec2 applyToVector(const Vec2& v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    // Axis-aligned bounds of the transformed rectangle.
    Rect apply(const Rect& r) const;
};

// Defaults to white, which leaves a picture unchanged when multiplied in as a tint.
struct Color3B {
    uint8_t r = 255, g = 255, b = 255;

    constexpr Color3B() = default;
    constexpr Color3B(uint8_t r_, uint8_t g_, uint8_t b_) : r(r_), g(g_), b(b_) {}
    bool operator==(const Color3B& o) const { return r == o.r && g == o.g && b == o.b; }
    bool operator!=(const Color3B& o) const { return !(*this == o); }

    static const Color3B WHITE;
    static const Color3B BLACK;
    static const Color3B GRAY;
    static const Color3B RED;
    static const Color3B GREEN;
    static const Color3B BLUE;
    static const Color3B YELLOW;
};

// Needed because the Color4B constructor below refers to Color4F before it is defined.
struct Color4F;

struct Color4B {
    uint8_t r = 255, g = 255, b = 255, a = 255;

    constexpr Color4B() = default;
    constexpr Color4B(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_) : r(r_), g(g_), b(b_), a(a_) {}
    // Joins a colour with a separately kept opacity, as DrawState::tint() does; here alpha is a
    // byte from 0 to 255.
    constexpr Color4B(const Color3B& c, uint8_t a_) : r(c.r), g(c.g), b(c.b), a(a_) {}
    // Explicit because it loses precision and clamps whatever lies outside 0 to 1.
    explicit Color4B(const Color4F& f);
    bool operator==(const Color4B& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    bool operator!=(const Color4B& o) const { return !(*this == o); }
    Color3B rgb() const { return {r, g, b}; }

    static const Color4B WHITE;
    static const Color4B BLACK;
    static const Color4B TRANSPARENT;
};

// Channels are nominally 0 to 1 but nothing here limits them, so intermediate results may go
// beyond that range until they are converted to bytes.
struct Color4F {
    float r = 1, g = 1, b = 1, a = 1;

    constexpr Color4F() = default;
    constexpr Color4F(float r_, float g_, float b_, float a_) : r(r_), g(g_), b(b_), a(a_) {}
    // Dividing by 255 maps the full byte to exactly 1. A byte survives the trip to float and back,
    // since toByte rounds away the small error: 128 becomes about 0.50196 and returns as 128.
    explicit Color4F(const Color4B& c)
        : r(c.r / 255.0f), g(c.g / 255.0f), b(c.b / 255.0f), a(c.a / 255.0f) {}
    // Only the colour bytes are scaled; a_ is already a fraction, so full opacity is 1, not 255.
    explicit Color4F(const Color3B& c, float a_ = 1.0f)
        : r(c.r / 255.0f), g(c.g / 255.0f), b(c.b / 255.0f), a(a_) {}
    bool operator==(const Color4F& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    bool operator!=(const Color4F& o) const { return !(*this == o); }

    static const Color4F WHITE;
    static const Color4F BLACK;
};

// Rounds and clamps a 0–255 value held as float.
inline uint8_t toByte(float v) { return static_cast<uint8_t>(clampf(std::round(v), 0.0f, 255.0f)); }

}  // namespace zen
