// Shows its children only inside (or, inverted, only outside) the shape drawn by a stencil node.
#pragma once

#include "engine/core/Node.h"

namespace zen {

class ClippingNode : public Node {
public:
    // The stencil is drawn in this node's space but is not one of its children. Without a
    // stencil the children draw unclipped.
    static ClippingNode* create(Node* stencil = nullptr);

    void setStencil(Node* stencil);
    Node* getStencil() const { return stencil_.get(); }

    // Inverted: content shows everywhere except where the stencil drew.
    void setInverted(bool inverted) { inverted_ = inverted; }
    bool isInverted() const { return inverted_; }

    // Stencil pixels whose alpha (0..1) is above the threshold count as drawn; 1 takes the
    // stencil's whole drawn area, as no pixel is tested.
    void setAlphaThreshold(float threshold) { alphaThreshold_ = clampf(threshold, 0.0f, 1.0f); }
    float getAlphaThreshold() const { return alphaThreshold_; }

    void visit(DrawContext& ctx, const AffineTransform& parentWorld,
               const DrawState& inherited) override;

    // The stencil's actions run while this node is in the running scene.
    void onEnter() override;
    void onExit() override;
    void cleanup() override;

    ClippingNode();
    ~ClippingNode() override;

private:
    RefPtr<Node> stencil_;
    bool inverted_ = false;
    float alphaThreshold_ = 1.0f;
};

}  // namespace zen
