// Atlas labels: one quad per character cell.
#include "engine/nodes/LabelAtlas.h"

#include "engine/base/Log.h"
#include "engine/resources/TextureCache.h"

namespace zen {

// Lays out a string as a row of fixed-size cells copied from one texture. The factory checks the
// cell size and fills the fields before it sets the text, because the content size is computed
// from them. Drawing asks for each byte's source cell and sends one quad for each cell found.
LabelAtlas::LabelAtlas() { setAnchorPoint(Vec2::ANCHOR_MIDDLE); }

LabelAtlas* LabelAtlas::create(const std::string& text, const std::string& charMapFile,
                               int itemWidth, int itemHeight, int startChar) {
    auto texture = TextureCache::getInstance()->addImage(charMapFile);
    if (!texture) return nullptr;
    if (itemWidth <= 0 || itemHeight <= 0) {
        logWarn("label", "character map \"" + charMapFile + "\" needs a positive cell size");
        return nullptr;
    }
    LabelAtlas* label = createNode<LabelAtlas>();
    if (!label) return nullptr;
    label->charMapFile_ = charMapFile;
    label->texture_ = std::move(texture);
    label->itemWidth_ = itemWidth;
    label->itemHeight_ = itemHeight;
    label->startChar_ = startChar;
    // Comes last because setString multiplies by the cell size; with the sizes still at zero the
    // label would measure nothing.
    label->setString(text);
    return label;
}

void LabelAtlas::setString(const std::string& text) {
    text_ = text;
    setContentSize(Size(float(itemWidth_) * text_.size(), text_.empty() ? 0.0f : float(itemHeight_)));
}

bool LabelAtlas::cellFor(char c, Rect& out) const {
    // Also guards the divisions below: create stores a texture only after both cell sizes proved
    // positive.
    if (!texture_) return false;
    int index = int(static_cast<unsigned char>(c)) - startChar_;
    int columns = texture_->pixelsWide() / itemWidth_;
    int rows = texture_->pixelsHigh() / itemHeight_;
    if (index < 0 || columns <= 0 || index >= columns * rows) return false;
    // With startChar 48, '7' (55) gives index 7; in five columns of 10 × 12 cells that is column
    // 2, row 1, so the cell starts at (20, 12).
    out = Rect(float(index % columns * itemWidth_), float(index / columns * itemHeight_),
               float(itemWidth_), float(itemHeight_));
    return true;
}

void LabelAtlas::draw(DrawContext& ctx, const AffineTransform& world, const DrawState& state) {
    QuadDraw quad;
    quad.texture = texture_.get();
    quad.world = world;
    quad.contentSize = getContentSize();
    quad.tint = state.tint();
    for (size_t i = 0; i < text_.size(); ++i) {
        // A character the map lacks leaves its cell empty rather than shifting the rest.
        if (!cellFor(text_[i], quad.sourceRect)) continue;
        quad.destRect = Rect(float(i * itemWidth_), 0, float(itemWidth_), float(itemHeight_));
        ctx.drawQuad(quad);
    }
}

}  // namespace zen
