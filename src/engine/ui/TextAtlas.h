// A text widget drawn from a character-map picture (score digits and the like).
#pragma once

#include <string>

#include "engine/ui/Widget.h"

namespace zen {

class LabelAtlas;

class TextAtlas : public Widget {
public:
    static TextAtlas* create() { return createNode<TextAtlas>(); }
    // `startChar` is the character of the map's first cell, e.g. "0".
    static TextAtlas* create(const std::string& text, const std::string& charMapFile, int itemWidth,
                             int itemHeight, const std::string& startChar);

    bool init() override;

    // Returns false when the map picture cannot be found (one log line); the widget then shows nothing.
    bool setProperty(const std::string& text, const std::string& charMapFile, int itemWidth, int itemHeight,
                     const std::string& startChar);
    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    const std::string& getCharMapFile() const { return charMapFile_; }
    LabelAtlas* getRenderer() const { return renderer_; }

protected:
    Widget* createCloneInstance() const override { return TextAtlas::create(); }
    void copyProperties(const Widget* from) override;
    bool isProtectedChild(const Node* child) const override;
    Size naturalContentSize() const override;
    void onSizeChanged() override;

private:
    LabelAtlas* renderer_ = nullptr;
    std::string text_;
    std::string charMapFile_;
    int itemWidth_ = 0;
    int itemHeight_ = 0;
    std::string startChar_ = "0";
};

}  // namespace zen
