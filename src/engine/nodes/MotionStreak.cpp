// Motion streaks: trail points laid as the node moves, drawn as a fading triangle strip.
#include "engine/nodes/MotionStreak.h"

#include <algorithm>

#include "engine/resources/TextureCache.h"

namespace zen {

// Records where the node has been and draws that path as a ribbon whose alpha falls with age.
// Entering the scene schedules updates, which age the stored points, drop the expired ones and add
// the current position once it is far enough away. Drawing works on a copy of those points, so it
// never alters the trail that the next update sees.
MotionStreak::MotionStreak() = default;

MotionStreak* MotionStreak::create(float fade, float minSegment, float stroke, const Color3B& color,
                                   const std::string& textureFile) {
    return create(fade, minSegment, stroke, color, TextureCache::getInstance()->addImage(textureFile));
}

MotionStreak* MotionStreak::create(float fade, float minSegment, float stroke, const Color3B& color,
                                   TexturePtr texture) {
    MotionStreak* streak = createNode<MotionStreak>();
    if (!streak) return nullptr;
    // A zero fade would divide by zero in the alpha ramp; a tiny one shows no trail instead.
    streak->fade_ = std::max(fade, 1e-3f);
    streak->minSegment_ = std::max(0.0f, minSegment);
    streak->stroke_ = stroke;
    streak->texture_ = std::move(texture);
    streak->setColor(color);
    return streak;
}

void MotionStreak::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void MotionStreak::update(float dt) {
    for (auto& p : points_) p.age += dt;
    while (!points_.empty() && points_.front().age >= fade_) points_.pop_front();
    const Vec2 here = getPosition();
    // With a minimum segment of 0 this holds even for a still node, so each update adds a point.
    if (points_.empty() || points_.back().position.distance(here) >= minSegment_) {
        points_.push_back({here, 0});
    }
}

void MotionStreak::draw(DrawContext& ctx, const AffineTransform& world, const DrawState& state) {
    // The trail lies in the parent's space: undo this node's own placement.
    const AffineTransform parentWorld = world * getParentToNodeTransform();
    std::vector<Point> trail(points_.begin(), points_.end());
    // Carries the ribbon up to the node itself, which may have moved less than a full segment
    // since the last stored point.
    if (trail.empty() || trail.back().position != getPosition()) trail.push_back({getPosition(), 0});
    if (trail.size() < 2) return;

    const float half = stroke_ * 0.5f;
    std::vector<Vec2> left(trail.size()), right(trail.size());
    for (size_t i = 0; i < trail.size(); ++i) {
        // Uses the neighbours on both sides so that joints bend smoothly; the two ends use
        // themselves in place of the missing neighbour.
        Vec2 dir = trail[std::min(i + 1, trail.size() - 1)].position -
                   trail[i == 0 ? 0 : i - 1].position;
        float len = dir.length();
        // A quarter turn of the unit direction: (3, 4) gives (-0.8, 0.6). Coinciding points have
        // no direction and take a fixed normal instead of dividing by zero.
        Vec2 normal = len > 1e-6f ? Vec2(-dir.y / len, dir.x / len) : Vec2(0, 1);
        left[i] = parentWorld.apply(trail[i].position + normal * half);
        right[i] = parentWorld.apply(trail[i].position - normal * half);
    }
    vertices_.clear();
    Color4B base = state.tint();
    auto vertex = [&](const Vec2& pos, size_t i, float v) {
        Color4B c = base;
        c.a = toByte(base.a * (1 - std::min(trail[i].age / fade_, 1.0f)));
        // The divisor is at least 1, since trails under two points returned earlier.
        return Vertex{pos, c, Vec2(float(i) / float(trail.size() - 1), v)};
    };
    for (size_t i = 0; i + 1 < trail.size(); ++i) {
        Vertex l0 = vertex(left[i], i, 0), r0 = vertex(right[i], i, 1);
        Vertex l1 = vertex(left[i + 1], i + 1, 0), r1 = vertex(right[i + 1], i + 1, 1);
        vertices_.insert(vertices_.end(), {l0, r0, r1, l0, r1, l1});
    }
    ctx.drawTriangles(texture_.get(), vertices_, BlendMode::Normal);
}

}  // namespace zen
