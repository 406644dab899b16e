// Clipping: a stencil group around the children's drawing.
#include "engine/nodes/ClippingNode.h"

namespace zen {

// Clips children by bracketing their drawing with a stencil pass, and forwards enter, exit and
// cleanup to the stencil by hand because it is not a child. The isRunning checks keep those enter
// and exit calls from being doubled.
ClippingNode::ClippingNode() = default;

ClippingNode::~ClippingNode() {
    if (stencil_ && stencil_->isRunning()) stencil_->onExit();
}

ClippingNode* ClippingNode::create(Node* stencil) {
    ClippingNode* node = createNode<ClippingNode>();
    if (node) node->setStencil(stencil);
    return node;
}

void ClippingNode::setStencil(Node* stencil) {
    if (stencil == stencil_.get()) return;
    // The old stencil must exit before the assignment, which may release the last reference to it.
    if (stencil_ && stencil_->isRunning()) stencil_->onExit();
    stencil_ = stencil;
    // A stencil set while this node is already running would otherwise miss its onEnter.
    if (stencil_ && isRunning() && !stencil_->isRunning()) stencil_->onEnter();
}

void ClippingNode::onEnter() {
    Node::onEnter();
    if (stencil_ && !stencil_->isRunning()) stencil_->onEnter();
}

void ClippingNode::onExit() {
    if (stencil_ && stencil_->isRunning()) stencil_->onExit();
    Node::onExit();
}

void ClippingNode::cleanup() {
    if (stencil_) stencil_->cleanup();
    Node::cleanup();
}

void ClippingNode::visit(DrawContext& ctx, const AffineTransform& parentWorld,
                         const DrawState& inherited) {
    if (!isVisible()) return;
    if (!stencil_) {
        Node::visit(ctx, parentWorld, inherited);
        return;
    }
    // Needed for the stencil alone; Node::visit below is given the parent's transform.
    AffineTransform world = parentWorld * getNodeToParentTransform();
    ctx.beginClipStencil(inverted_, alphaThreshold_);
    // Only the stencil's shape matters, so it draws at full opacity whatever fades this node.
    stencil_->visit(ctx, world, DrawState{});
    ctx.beginClipContent();
    Node::visit(ctx, parentWorld, inherited);
    ctx.endClip();
}

}  // namespace zen
