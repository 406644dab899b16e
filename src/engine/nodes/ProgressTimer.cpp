// Progress timers: bar rectangles and pie polygons cut from a sprite's frame.
#include "engine/nodes/ProgressTimer.h"

#include <algorithm>
#include <cmath>

namespace zen {
namespace {

// Angle of a direction, clockwise from straight up, in [0, 2π).
float sweepAngle(const Vec2& d) {
    // The arguments are swapped from the usual order so that up is zero and right is a quarter
    // turn. Left gives -π/2, which becomes 3π/2.
    float a = std::atan2(d.x, d.y);
    return a < 0 ? a + 2 * kPi : a;
}

// Where a ray from `from` (inside the unit square) along `dir` leaves the square.
Vec2 edgePoint(const Vec2& from, const Vec2& dir) {
    // Finds the distance to each side the direction faces and keeps the nearest. From (0.5, 0.5)
    // straight up only the top side counts, t is 0.5 and the result is (0.5, 1). Components near
    // zero are skipped, as they would divide by almost nothing.
    float t = 1e9f;
    if (dir.x > 1e-6f) t = std::min(t, (1 - from.x) / dir.x);
    if (dir.x < -1e-6f) t = std::min(t, -from.x / dir.x);
    if (dir.y > 1e-6f) t = std::min(t, (1 - from.y) / dir.y);
    if (dir.y < -1e-6f) t = std::min(t, -from.y / dir.y);
    return from + dir * t;
}

}  // namespace

ProgressTimer::ProgressTimer() { setAnchorPoint(Vec2::ANCHOR_MIDDLE); }

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    if (!sprite) return nullptr;
    ProgressTimer* timer = createNode<ProgressTimer>();
    if (timer) timer->setSprite(sprite);
    return timer;
}

void ProgressTimer::setSprite(Sprite* sprite) {
    sprite_ = sprite;
    // The size is taken once, here; if the sprite's size changes later, set the sprite again to
    // pick it up.
    setContentSize(sprite_ ? sprite_->getContentSize() : Size::ZERO);
}

void ProgressTimer::setPercentage(float percent) {
    percentage_ = std::isnan(percent) ? 0.0f : clampf(percent, 0.0f, 100.0f);
}

void ProgressTimer::setMidpoint(const Vec2& midpoint) {
    midpoint_ = Vec2(clampf(midpoint.x, 0, 1), clampf(midpoint.y, 0, 1));
}

void ProgressTimer::setBarChangeRate(const Vec2& rate) {
    barChangeRate_ = Vec2(clampf(rate.x, 0, 1), clampf(rate.y, 0, 1));
}

Rect ProgressTimer::barRect() const {
    float alpha = percentage_ / 100.0f;
    // An axis that does not change stays whole; one that does grows away from the midpoint.
    Size size(1 - barChangeRate_.x * (1 - alpha), 1 - barChangeRate_.y * (1 - alpha));
    // The midpoint divides the uncovered part between both sides. At 25 percent with rate (1, 0)
    // the width is 0.25, and a midpoint x of 0.5 puts the left edge at 0.375, while x of 0 keeps
    // it at 0.
    Vec2 origin(midpoint_.x * (1 - size.width), midpoint_.y * (1 - size.height));
    return Rect(origin, size);
}

std::vector<Vec2> ProgressTimer::radialPolygon() const {
    std::vector<Vec2> poly;
    float sweep = percentage_ / 100.0f * 2 * kPi;
    if (sweep <= 0) return poly;
    // Reversal mirrors directions left to right. Corners are mirrored only to measure their angle
    // and are stored unmirrored, while the closing ray is measured clockwise and mirrored back
    // into the picture.
    auto mirror = [this](Vec2 v) { return reverse_ ? Vec2(-v.x, v.y) : v; };
    const Vec2 m = midpoint_;
    poly.push_back(m);
    poly.push_back(edgePoint(m, Vec2(0, 1)));
    // Corners passed by the sweep, in sweep order.
    std::vector<std::pair<float, Vec2>> corners;
    for (Vec2 c : {Vec2(0, 0), Vec2(1, 0), Vec2(0, 1), Vec2(1, 1)}) {
        Vec2 d = mirror(c - m);
        // A midpoint lying on a corner has no direction to it, so that corner cannot be sorted by
        // angle.
        if (d.length() < 1e-6f) continue;
        float a = sweepAngle(d);
        // Both ends are left out because the points at the start and end of the sweep are added
        // separately. From the centre at 25 percent only (1, 1) passes, giving (0.5, 0.5), (0.5,
        // 1), (1, 1), (1, 0.5).
        if (a > 1e-6f && a < sweep) corners.emplace_back(a, c);
    }
    std::sort(corners.begin(), corners.end(),
              [](const auto& l, const auto& r) { return l.first < r.first; });
    for (const auto& c : corners) poly.push_back(c.second);
    poly.push_back(edgePoint(m, mirror(Vec2(std::sin(sweep), std::cos(sweep)))));
    return poly;
}

void ProgressTimer::draw(DrawContext& ctx, const AffineTransform& world, const DrawState& state) {
    if (!sprite_ || !sprite_->getSpriteFrame() || percentage_ <= 0) return;
    const auto& frame = sprite_->getSpriteFrame();
    const Texture* texture = frame->texture().get();
    if (!texture) return;
    const Size size = getContentSize();
    const Rect& src = frame->rect();
    // At least 1, because the pie's texture coordinates are divided by these.
    const float tw = float(std::max(1, texture->pixelsWide()));
    const float th = float(std::max(1, texture->pixelsHigh()));
    Color4B tint = state.tint();

    if (type_ == Type::Bar) {
        Rect r = barRect();
        QuadDraw quad;
        quad.texture = texture;
        // Texture rows run top-down, picture coordinates bottom-up.
        quad.sourceRect = Rect(src.origin.x + r.origin.x * src.size.width,
                               src.origin.y + (1 - r.getMaxY()) * src.size.height,
                               r.size.width * src.size.width, r.size.height * src.size.height);
        quad.world = world;
        quad.contentSize = size;
        quad.destRect = Rect(r.origin.x * size.width, r.origin.y * size.height,
                             r.size.width * size.width, r.size.height * size.height);
        quad.tint = tint;
        quad.flipX = sprite_->isFlippedX();
        quad.flipY = sprite_->isFlippedY();
        ctx.drawQuad(quad);
        return;
    }

    auto poly = radialPolygon();
    vertices_.clear();
    // Maps one point of the unit square to both the node's area and the frame's part of the
    // texture, so the picture stays in place while the pie uncovers it.
    auto vertex = [&](const Vec2& p) {
        Vertex v;
        v.position = world.apply(Vec2(p.x * size.width, p.y * size.height));
        v.color = tint;
        v.uv = Vec2((src.origin.x + p.x * src.size.width) / tw,
                    (src.origin.y + (1 - p.y) * src.size.height) / th);
        return v;
    };
    // Fans out from the midpoint, which must stay first in the outline: four points make two
    // triangles. Writing the test as i + 1 also keeps an empty outline from wrapping the unsigned
    // size.
    for (size_t i = 1; i + 1 < poly.size(); ++i) {
        vertices_.push_back(vertex(poly[0]));
        vertices_.push_back(vertex(poly[i]));
        vertices_.push_back(vertex(poly[i + 1]));
    }
    ctx.drawTriangles(texture, vertices_, sprite_->getBlendMode());
}

}  // namespace zen
