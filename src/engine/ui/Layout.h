// A panel: a container widget with an optional background colour or picture and clipping.
#pragma once

#include <string>

#include "engine/ui/ImageRenderer.h"
#include "engine/ui/Widget.h"

namespace zen {

class Layout : public Widget {
public:
    enum class BackGroundColorType { None, Solid };

    static Layout* create() { return createNode<Layout>(); }

    bool init() override;

    void setBackGroundColorType(BackGroundColorType type) { colorType_ = type; }
    BackGroundColorType getBackGroundColorType() const { return colorType_; }
    // Setting a colour also turns the solid background on.
    void setBackGroundColor(const Color3B& color);
    const Color3B& getBackGroundColor() const { return backColor_; }
    void setBackGroundColorOpacity(uint8_t opacity) { backOpacity_ = opacity; }
    uint8_t getBackGroundColorOpacity() const { return backOpacity_; }

    // A picture stretched (or nine-sliced) over the whole panel; an empty name removes it.
    bool setBackGroundImage(const std::string& name, TextureResType type = TextureResType::Local);
    void setBackGroundImageScale9Enabled(bool on);
    void setBackGroundImageCapInsets(const Rect& insets);
    const std::string& getBackGroundImageName() const;

    // Children show only inside the panel's rectangle, and cannot be touched outside it.
    void setClippingEnabled(bool on) { clipping_ = on; }
    bool isClippingEnabled() const { return clipping_; }

    void visit(DrawContext& ctx, const AffineTransform& parentWorld, const DrawState& inherited) override;
    void draw(DrawContext& ctx, const AffineTransform& world, const DrawState& state) override;

protected:
    Widget* createCloneInstance() const override { return Layout::create(); }
    void copyProperties(const Widget* from) override;
    bool isProtectedChild(const Node* child) const override { return child == background_; }
    bool clipsChildren() const override { return clipping_; }
    void onSizeChanged() override;

private:
    BackGroundColorType colorType_ = BackGroundColorType::None;
    Color3B backColor_;
    uint8_t backOpacity_ = 255;
    ImageRenderer* background_ = nullptr;
    bool clipping_ = false;
};

}  // namespace zen
