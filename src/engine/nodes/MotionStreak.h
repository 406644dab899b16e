// A fading ribbon that trails behind the node as it moves (e.g. a flying coin's trail).
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "engine/resources/Texture.h"

namespace zen {

class MotionStreak : public Node {
public:
    // `fade`: seconds a trail point lives; `minSegment`: distance the node must travel before a new
    // point is laid; `stroke`: ribbon width. A missing texture draws the ribbon in plain colour.
    static MotionStreak* create(float fade, float minSegment, float stroke, const Color3B& color,
                                const std::string& textureFile);
    static MotionStreak* create(float fade, float minSegment, float stroke, const Color3B& color,
                                TexturePtr texture);

    float getFadeTime() const { return fade_; }
    float getMinSegment() const { return minSegment_; }
    float getStroke() const { return stroke_; }
    void setStroke(float stroke) { stroke_ = stroke; }
    const TexturePtr& getTexture() const { return texture_; }

    // Trail points in the parent's space, oldest first (the node's current position is the head).
    struct Point {
        Vec2 position;
        float age = 0;
    };
    const std::deque<Point>& getPoints() const { return points_; }
    // Drops the trail.
    void reset() { points_.clear(); }

    void update(float dt) override;
    void onEnter() override;
    void draw(DrawContext& ctx, const AffineTransform& world, const DrawState& state) override;

    MotionStreak();

private:
    float fade_ = 1;
    float minSegment_ = 0;
    float stroke_ = 1;
    TexturePtr texture_;
    std::deque<Point> points_;
    std::vector<Vertex> vertices_;
};

}  // namespace zen
