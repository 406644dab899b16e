// A push button: pictures for normal, pressed and disabled, an optional zoom while pressed, a title.
#pragma once

#include <string>

#include "engine/resources/SpriteFrame.h"
#include "engine/ui/ImageRenderer.h"
#include "engine/ui/Widget.h"

namespace zen {

class Label;

class Button : public Widget {
public:
    static Button* create() { return createNode<Button>(); }
    // Missing pressed / disabled pictures fall back to the normal one.
    static Button* create(const std::string& normal, const std::string& pressed = "",
                          const std::string& disabled = "", TextureResType type = TextureResType::Local);

    bool init() override;

    void loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                      TextureResType type = TextureResType::Local);
    // Until a size is set, the button takes the size of its normal picture, and of each new
    // normal picture loaded later.
    bool loadTextureNormal(const std::string& name, TextureResType type = TextureResType::Local);
    bool loadTexturePressed(const std::string& name, TextureResType type = TextureResType::Local);
    bool loadTextureDisabled(const std::string& name, TextureResType type = TextureResType::Local);
    const std::string& getNormalTextureName() const { return states_[kNormal].name; }
    Size getNormalTextureSize() const;

    // A size set from outside stays when the pictures change.
    void setContentSize(const Size& size) override;

    void setScale9Enabled(bool on);
    bool isScale9Enabled() const { return renderer_->isScale9Enabled(); }
    void setCapInsets(const Rect& insets) { renderer_->setCapInsets(insets); }

    // While pressed the picture and title grow by `zoomScale` (0.1 = 10 %) in 0.05 s.
    void setPressedActionEnabled(bool on) { pressedAction_ = on; }
    bool isPressedActionEnabled() const { return pressedAction_; }
    void setZoomScale(float scale) { zoomScale_ = scale; }
    float getZoomScale() const { return zoomScale_; }

    void setTitleText(const std::string& text);
    const std::string& getTitleText() const;
    void setTitleFontName(const std::string& fontFile);
    const std::string& getTitleFontName() const { return titleFont_; }
    void setTitleFontSize(float size);
    float getTitleFontSize() const { return titleSize_; }
    void setTitleColor(const Color3B& color);
    Color3B getTitleColor() const;
    void enableTitleOutline(const Color4B& color, int width);
    Label* getTitleRenderer() const { return title_; }

    // Which picture shows now: 0 normal, 1 pressed, 2 disabled (for tests and the renderer).
    int getShownState() const { return shown_; }
    ImageRenderer* getRenderer() const { return renderer_; }

    static constexpr int kZoomActionTag = 0x7a00;

protected:
    Widget* createCloneInstance() const override { return Button::create(); }
    void copyProperties(const Widget* from) override;
    bool isProtectedChild(const Node* child) const override { return child == renderer_; }
    Size naturalContentSize() const override { return getNormalTextureSize(); }
    void onSizeChanged() override;
    void onPressStateChanged() override;

private:
    enum { kNormal = 0, kPressed = 1, kDisabled = 2 };
    struct StatePicture {
        std::string name;
        TextureResType type = TextureResType::Local;
        SpriteFramePtr frame;
    };

    bool loadState(int state, const std::string& name, TextureResType type);
    void showState(int state);
    void ensureTitle();

    StatePicture states_[3];
    ImageRenderer* renderer_ = nullptr;  // holds the title too, so the zoom scales both
    Label* title_ = nullptr;
    std::string titleFont_;
    float titleSize_ = 24;
    bool sizeFromPicture_ = true;  // no size set from outside yet
    bool pressedAction_ = false;
    float zoomScale_ = 0.1f;
    int shown_ = kNormal;
};

}  // namespace zen
