// Shows part of a sprite's picture by a percentage: a pie sweeping clockwise, or a growing bar.
#pragma once

#include "engine/core/Node.h"
#include "engine/nodes/Sprite.h"

namespace zen {

class ProgressTimer : public Node {
public:
    enum class Type { Radial, Bar };

    // Null when there is no sprite.
    static ProgressTimer* create(Sprite* sprite);

    void setSprite(Sprite* sprite);
    Sprite* getSprite() const { return sprite_.get(); }

    void setType(Type type) { type_ = type; }
    Type getType() const { return type_; }

    // 0..100; values outside are clamped (and a NaN counts as 0).
    void setPercentage(float percent) override;
    float getPercentage() const override { return percentage_; }

    // Radial: the pie's centre; bar: where the bar grows from, in 0..1 of the picture.
    void setMidpoint(const Vec2& midpoint);
    const Vec2& getMidpoint() const { return midpoint_; }
    // Bar: how much each axis grows with the percentage ((1, 0) = only across, (0, 1) = only up).
    void setBarChangeRate(const Vec2& rate);
    const Vec2& getBarChangeRate() const { return barChangeRate_; }
    // Radial: counter-clockwise instead of clockwise.
    void setReverseDirection(bool reverse) { reverse_ = reverse; }
    bool isReverseDirection() const { return reverse_; }

    // The visible region in 0..1 picture coordinates (y up): for a bar the rectangle, for a pie
    // the outline of the polygon (midpoint first, then the edge points in sweep order).
    Rect barRect() const;
    std::vector<Vec2> radialPolygon() const;

    void draw(DrawContext& ctx, const AffineTransform& world, const DrawState& state) override;

    ProgressTimer();

private:
    RefPtr<Sprite> sprite_;
    Type type_ = Type::Radial;
    float percentage_ = 0;
    Vec2 midpoint_{0.5f, 0.5f};
    Vec2 barChangeRate_{1, 1};
    bool reverse_ = false;
    std::vector<Vertex> vertices_;
};

}  // namespace zen
