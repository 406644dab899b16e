// A percent bar: the picture shown up to `percent` of its width, from the left or from the right.
#pragma once

#include <string>

#include "engine/ui/ImageRenderer.h"
#include "engine/ui/Widget.h"

namespace zen {

class LoadingBar : public Widget {
public:
    enum class Direction { Left, Right };  // the edge the bar grows from

    static LoadingBar* create() { return createNode<LoadingBar>(); }
    static LoadingBar* create(const std::string& name, TextureResType type = TextureResType::Local,
                              float percent = 0);

    bool init() override;

    bool loadTexture(const std::string& name, TextureResType type = TextureResType::Local);
    // Kept within 0..100; anything else (NaN included) is clamped with no complaint.
    void setPercent(float percent);
    float getPercent() const { return percent_; }
    void setDirection(Direction direction);
    Direction getDirection() const { return direction_; }

    void setScale9Enabled(bool on);
    void setCapInsets(const Rect& insets) { renderer_->setCapInsets(insets); }

    // Progress actions drive the bar through the node's percentage hook.
    void setPercentage(float percent) override { setPercent(percent); }
    float getPercentage() const override { return percent_; }

    ImageRenderer* getRenderer() const { return renderer_; }

protected:
    Widget* createCloneInstance() const override { return LoadingBar::create(); }
    void copyProperties(const Widget* from) override;
    bool isProtectedChild(const Node* child) const override { return child == renderer_; }
    Size naturalContentSize() const override { return renderer_->getPictureSize(); }
    void onSizeChanged() override;

private:
    void updateBar();

    ImageRenderer* renderer_ = nullptr;
    float percent_ = 0;
    Direction direction_ = Direction::Left;
};

}  // namespace zen
