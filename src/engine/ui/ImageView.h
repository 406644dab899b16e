// A picture widget: a file or a sprite frame, optionally nine-sliced to any size.
#pragma once

#include <string>

#include "engine/ui/ImageRenderer.h"
#include "engine/ui/Widget.h"

namespace zen {

class ImageView : public Widget {
public:
    static ImageView* create() { return createNode<ImageView>(); }
    static ImageView* create(const std::string& name, TextureResType type = TextureResType::Local);

    bool init() override;

    // Replaces the picture; the content size follows it while "ignore content size" is on.
    // A missing picture logs once and leaves the view empty.
    bool loadTexture(const std::string& name, TextureResType type = TextureResType::Local);
    const std::string& getTextureName() const { return renderer_->getTextureName(); }
    Size getPictureSize() const { return renderer_->getPictureSize(); }

    // Turning nine-slice on lets a set content size rule (it turns "ignore" off).
    void setScale9Enabled(bool on);
    bool isScale9Enabled() const { return renderer_->isScale9Enabled(); }
    void setCapInsets(const Rect& insets) { renderer_->setCapInsets(insets); }
    const Rect& getCapInsets() const { return renderer_->getCapInsets(); }

    ImageRenderer* getRenderer() const { return renderer_; }

protected:
    Widget* createCloneInstance() const override { return ImageView::create(); }
    void copyProperties(const Widget* from) override;
    bool isProtectedChild(const Node* child) const override { return child == renderer_; }
    Size naturalContentSize() const override { return renderer_->getPictureSize(); }
    void onSizeChanged() override;

private:
    ImageRenderer* renderer_ = nullptr;
};

}  // namespace zen
