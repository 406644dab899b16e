// Digits (or any run of characters) drawn from a character-map picture of equal cells.
#pragma once

#include <string>

#include "engine/core/Node.h"
#include "engine/resources/Texture.h"

namespace zen {

class LabelAtlas : public Node {
public:
    // The map holds cells of itemWidth × itemHeight pixels, left to right then top to bottom,
    // the first showing `startChar`. Null when the picture cannot be found.
    static LabelAtlas* create(const std::string& text, const std::string& charMapFile,
                              int itemWidth, int itemHeight, int startChar);

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }

    const std::string& getCharMapFile() const { return charMapFile_; }
    int getItemWidth() const { return itemWidth_; }
    int getItemHeight() const { return itemHeight_; }
    int getStartChar() const { return startChar_; }
    const TexturePtr& getTexture() const { return texture_; }

    // The cell of a character in texture pixels; false when the map has no such cell.
    bool cellFor(char c, Rect& out) const;

    void draw(DrawContext& ctx, const AffineTransform& world, const DrawState& state) override;

    LabelAtlas();

private:
    std::string text_;
    std::string charMapFile_;
    TexturePtr texture_;
    int itemWidth_ = 0;
    int itemHeight_ = 0;
    int startChar_ = '0';
};

}  // namespace zen
