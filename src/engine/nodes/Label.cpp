// TTF labels: layout from font metrics, and an RGBA rendering of glyphs, outline and shadow.
#include "engine/nodes/Label.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/resources/FontCache.h"

namespace zen {
namespace {

// Calls fn(canvasX, canvasY, alpha) for every pixel of a glyph mask placed at (left, top) that lands
// inside a w x h canvas.
template <typename Fn>
void forEachMaskPixel(SDL_Surface* mask, int left, int top, int w, int h, Fn&& fn) {
    // Converting first puts alpha in byte 3 of each pixel, whatever format the mask came in. If
    // the conversion fails nothing is drawn, and the caller still owns `mask`.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(mask, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) return;
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        int dy = top + y;
        if (dy < 0 || dy >= h) continue;
        // Rows are stepped by `pitch`, not by width times 4, because SDL may pad each row.
        const auto* row = static_cast<const uint8_t*>(rgba->pixels) + size_t(y) * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x) {
            int dx = left + x;
            if (dx < 0 || dx >= w) continue;
            fn(dx, dy, row[x * 4 + 3]);
        }
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
}

// An RGBA canvas that layers alpha masks in a colour, straight alpha, "over" blending.
struct Canvas {
    int w = 0, h = 0;
    std::vector<uint8_t> px;

    // The canvas starts fully transparent. Widening to size_t before multiplying keeps the byte
    // count out of int arithmetic.
    Canvas(int width, int height) : w(width), h(height), px(size_t(width) * height * 4, 0) {}

    // Lays one pixel of `color` with coverage `alpha` over the canvas pixel at `index`.
    void over(size_t index, uint8_t alpha, const Color4B& color) {
        float sa = alpha / 255.0f * (color.a / 255.0f);
        // Besides saving work, this keeps the division in `mix` valid: past this point `oa` is at
        // least `sa`, so it is above zero.
        if (sa <= 0) return;
        uint8_t* d = &px[index * 4];
        float da = d[3] / 255.0f;
        float oa = sa + da * (1 - sa);
        // Straight alpha needs the weighted sum divided by the resulting alpha. With sa 0.5 over
        // da 0.5, oa is 0.75, so the new colour weighs 0.5 / 0.75 (two thirds) and the old one a
        // third.
        auto mix = [&](uint8_t s, uint8_t dc) { return toByte((s * sa + dc * da * (1 - sa)) / oa); };
        d[0] = mix(color.r, d[0]);
        d[1] = mix(color.g, d[1]);
        d[2] = mix(color.b, d[2]);
        d[3] = toByte(oa * 255.0f);
    }

    void blend(SDL_Surface* mask, int left, int top, const Color4B& color) {
        forEachMaskPixel(mask, left, top, w, h, [&](int x, int y, uint8_t alpha) {
            over(size_t(y) * w + x, alpha, color);
        });
    }

    // Lays a coverage map (one byte per pixel, same size as the canvas) in a colour.
    void blend(const std::vector<uint8_t>& coverage, const Color4B& color) {
        // The index is shared by both buffers, so `coverage` must not hold more entries than the
        // canvas has pixels.
        for (size_t i = 0; i < coverage.size(); ++i) over(i, coverage[i], color);
    }
};

// Adds a glyph mask's alpha to a coverage map at (left, top), keeping the stronger value.
void addCoverage(std::vector<uint8_t>& coverage, int w, int h, SDL_Surface* mask, int left, int top) {
    forEachMaskPixel(mask, left, top, w, h, [&](int x, int y, uint8_t alpha) {
        uint8_t& c = coverage[size_t(y) * w + x];
        // Taking the maximum instead of blending keeps places where two lines' masks overlap from
        // turning darker than either.
        c = std::max(c, alpha);
    });
}

// Three box passes of radius r each way come close to a gaussian; the blur reaches 3r pixels.
constexpr int kBlurPasses = 3;
// A blur of 5 pixels gives radius 2. A blur of 1 would halve to 0, so it is raised to 1 to stay
// visible.
int boxRadiusFor(int blurPx) { return blurPx > 0 ? std::max(1, blurPx / 2) : 0; }

// Blurs in place. A box blur is separable, so running along the rows and then down the columns
// equals a square box at far less cost.
void blurCoverage(std::vector<uint8_t>& coverage, int w, int h, int r) {
    if (r <= 0 || w <= 0 || h <= 0) return;
    std::vector<uint8_t> line;
    auto boxRun = [&](uint8_t* first, int count, int stride) {
        line.resize(size_t(count));
        // The run is copied because results overwrite it in place, while the sliding sum must
        // still subtract the original values.
        for (int i = 0; i < count; ++i) line[size_t(i)] = first[size_t(i) * stride];
        int sum = 0;
        // Pixels beyond the ends count as 0 but the divisor stays the full window, so coverage
        // fades at the canvas edge. With r = 1, the run 0, 90, 0 starts with sum 90 and becomes
        // 30, 30, 30.
        for (int i = -r; i <= r; ++i) sum += (i >= 0 && i < count) ? line[size_t(i)] : 0;
        const int window = 2 * r + 1;
        for (int i = 0; i < count; ++i) {
            first[size_t(i) * stride] = uint8_t((sum + window / 2) / window);
            const int out = i - r, in = i + r + 1;
            if (out >= 0) sum -= line[size_t(out)];
            if (in < count) sum += line[size_t(in)];
        }
    };
    for (int pass = 0; pass < kBlurPasses; ++pass) {
        for (int y = 0; y < h; ++y) boxRun(&coverage[size_t(y) * w], w, 1);
        for (int x = 0; x < w; ++x) boxRun(&coverage[size_t(x)], h, w);
    }
}

// Null means there is nothing to draw, as for a blank line between two others. A surface that is
// returned must be freed by the caller.
SDL_Surface* renderMask(const Font* font, const std::string& line) {
    if (!font || !font->valid() || line.empty()) return nullptr;
    return font->renderLine(line);
}

float gRenderScale = 1.0f;
// Goes up with each scale change. Labels compare it with the value they last rendered at, so no
// list of live labels is needed.
unsigned gRenderScaleGeneration = 0;

}  // namespace

void Label::setRenderScale(float pixelsPerPoint) {
    // The test is written as a negated range so that NaN, which fails both comparisons, also falls
    // back to 1.
    if (!(pixelsPerPoint > 0.05f && pixelsPerPoint < 20.0f)) pixelsPerPoint = 1.0f;
    if (pixelsPerPoint == gRenderScale) return;
    gRenderScale = pixelsPerPoint;
    ++gRenderScaleGeneration;
}

float Label::getRenderScale() { return gRenderScale; }

Label::Label() { setAnchorPoint(Vec2::ANCHOR_MIDDLE); }

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            const Size& dimensions, TextHAlignment hAlign, TextVAlignment vAlign) {
    Label* label = createNode<Label>();
    if (!label) return nullptr;
    // The fields are set directly, not through the setters, so the text is laid out once, not once
    // per property.
    label->text_ = text;
    label->fontFile_ = fontFile;
    label->fontSize_ = fontSize;
    label->dimensions_ = dimensions;
    label->hAlign_ = hAlign;
    label->vAlign_ = vAlign;
    label->relayout();
    return label;
}

Label* Label::create() {
    return createWithTTF("", FontCache::fallbackFontPath(), 12);
}

void Label::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    relayout();
}

void Label::setTTF(const std::string& fontFile, float fontSize) {
    fontFile_ = fontFile;
    fontSize_ = fontSize;
    relayout();
}

void Label::setTextColor(const Color4B& color) {
    if (color == textColor_) return;
    textColor_ = color;
    // Colour changes only pixels, never measurements, so the picture is marked stale without a new
    // layout.
    dirty_ = true;
}

void Label::enableOutline(const Color4B& color, int width) {
    outlineColor_ = color;
    outlineWidth_ = std::max(0, width);
    // The outline is part of the measured size, so a new width can change the content size and,
    // with Shrink, the font size.
    relayout();
}

void Label::enableShadow(const Color4B& color, const Size& offset, int blur) {
    shadow_ = true;
    shadowColor_ = color;
    shadowOffset_ = offset;
    shadowBlur_ = std::max(0, blur);
    // The shadow is left out of the content size and only widens the rendered rectangle, so no
    // layout is needed.
    dirty_ = true;
}

void Label::disableShadow() {
    shadow_ = false;
    dirty_ = true;
}

void Label::setMaxLineWidth(float width) {
    maxLineWidth_ = std::max(0.0f, width);
    relayout();
}

void Label::setDimensions(float width, float height) {
    dimensions_ = Size(std::max(0.0f, width), std::max(0.0f, height));
    relayout();
}

void Label::setAlignment(TextHAlignment h, TextVAlignment v) {
    hAlign_ = h;
    vAlign_ = v;
    // Alignment is applied while rendering, inside a content size that does not depend on it.
    dirty_ = true;
}

float Label::getLineHeight() const { return font_ ? font_->lineHeight() : 0; }

float Label::getRenderedFontSize() const {
    return font_ ? float(font_->pointSize()) : fontSize_;
}

void Label::setOverflow(LabelOverflow overflow) {
    if (overflow == overflow_) return;
    overflow_ = overflow;
    relayout();
}

void Label::useFont(int points) {
    // Text changes are frequent (counting scores); the font is looked up only when it changes.
    if (!font_ || fontKey_ != fontFile_ || font_->pointSize() != points) {
        // If this lookup gives null, the null check above makes the next layout try again.
        font_ = FontCache::getInstance()->getFont(fontFile_, points);
        fontKey_ = fontFile_;
    }
}

Size Label::measureLines(float wrapWidth) {
    lines_.clear();
    lineWidths_.clear();
    if (!text_.empty()) lines_ = font_->wrap(text_, wrapWidth);
    float widest = 0;
    for (const auto& line : lines_) {
        // Kept index for index with `lines_` and without the outline, because render() aligns
        // lines inside the area the outline leaves free.
        lineWidths_.push_back(font_->textWidth(line));
        widest = std::max(widest, lineWidths_.back());
    }
    const float pad = 2.0f * outlineWidth_;
    return Size(widest + (lines_.empty() ? 0 : pad),
                lines_.empty() ? 0 : lines_.size() * font_->lineHeight() + pad);
}

void Label::relayout() {
    int points = std::max(1, int(std::lround(fontSize_)));
    useFont(points);
    // Cleared before the font check, so a label that has lost its font holds no old lines and
    // renderedTexture() returns null.
    lines_.clear();
    lineWidths_.clear();
    dirty_ = true;
    if (!font_) {
        setContentSize(dimensions_);
        return;
    }
    const float boxWidth = dimensions_.width > 0 ? dimensions_.width : maxLineWidth_;
    Size size;
    if (overflow_ == LabelOverflow::Shrink && boxWidth > 0) {
        // Each step goes straight to the size the overshoot suggests (glyphs scale about
        // linearly with the size); hinting and the outline may need a point or two more.
        size = measureLines(0);
        while (points > kMinShrunkPoints) {
            const float wide = size.width / boxWidth;
            const float high = dimensions_.height > 0 ? size.height / dimensions_.height : 0;
            const float over = std::max(wide, high);
            if (over <= 1.0f) break;
            // At 40 points, text 300 wide in a 200 box overshoots by 1.5, so the next try is 26.
            // The `points - 1` cap makes each round smaller, so the loop ends, at the latest at
            // the minimum size.
            const int next = std::max(kMinShrunkPoints, std::min(points - 1, int(points / over)));
            useFont(next);
            if (!font_) {
                setContentSize(dimensions_);
                return;
            }
            points = next;
            size = measureLines(0);
        }
    } else {
        size = measureLines(boxWidth);
    }
    // A fixed dimension replaces the measured one on its own axis, even when the text is larger.
    if (dimensions_.width > 0) size.width = dimensions_.width;
    if (dimensions_.height > 0) size.height = dimensions_.height;
    setContentSize(size);
}

const Texture* Label::renderedTexture() {
    if (dirty_ || renderedScaleGeneration_ != gRenderScaleGeneration) render();
    // render() leaves the old texture in place when the text becomes empty, so the line check is
    // what hides it.
    return texture_ && !lines_.empty() ? texture_.get() : nullptr;
}

// An invisible node ends the walk for its whole subtree, so labels below it stay stale until they
// are drawn.
void Label::renderShownUnder(Node* root) {
    if (!root || !root->isVisible()) return;
    if (auto* label = dynamic_cast<Label*>(root)) label->renderedTexture();
    for (const RefPtr<Node>& child : root->getChildren()) renderShownUnder(child.get());
}

void Label::render() {
    // Cleared before the early returns, so a label with no font or text does not try again on each
    // draw.
    dirty_ = false;
    renderedScaleGeneration_ = gRenderScaleGeneration;
    if (!font_ || lines_.empty()) return;
    // Layout is in points; the picture is drawn at `scale` pixels per point.
    const float scale = gRenderScale;
    auto px = [scale](float points) { return int(std::lround(points * scale)); };
    std::shared_ptr<Font> glyphFont =
        scale == 1.0f ? font_ : FontCache::getInstance()->getFont(fontFile_, std::max(1, px(float(font_->pointSize()))));
    if (!glyphFont) return;
    const Size content = getContentSize();
    const int outline = outlineWidth_;
    // At least one pixel, so a thin outline does not vanish at a small scale: width 1 at scale 0.4
    // would round to 0.
    const int outlinePx = outline > 0 ? std::max(1, px(float(outline))) : 0;
    const float sx = shadow_ ? shadowOffset_.width : 0, sy = shadow_ ? shadowOffset_.height : 0;
    // Room for the shadow, in points, on the side it falls, and all round for its blur.
    const int boxRadius = shadow_ && shadowBlur_ > 0 ? boxRadiusFor(std::max(1, px(float(shadowBlur_)))) : 0;
    // Converts the blur's reach back to points. Blur 4 at scale 2 is 8 pixels, radius 4, reach 12
    // pixels, so 6 points.
    const float blur = std::ceil(float(kBlurPasses * boxRadius) / scale);
    // The offset's y points up, so the default (2, -2) pads 2 on the right and 2 at the bottom,
    // and nothing on the other sides.
    const float leftPad = std::ceil(std::max(0.0f, -sx)) + blur;
    const float rightPad = std::ceil(std::max(0.0f, sx)) + blur;
    const float topPad = std::ceil(std::max(0.0f, sy)) + blur;
    const float bottomPad = std::ceil(std::max(0.0f, -sy)) + blur;
    const float rectW = std::ceil(content.width) + leftPad + rightPad;
    const float rectH = std::ceil(content.height) + topPad + bottomPad;
    const int w = std::max(1, int(std::ceil(rectW * scale)));
    const int h = std::max(1, int(std::ceil(rectH * scale)));
    Canvas canvas(w, h);

    std::shared_ptr<Font> outlineFont =
        outlinePx > 0 ? FontCache::getInstance()->getFont(fontFile_, glyphFont->pointSize(), outlinePx)
                      : nullptr;
    // Positions come from the layout font, not the scaled one, so lines sit where they were
    // measured at any render scale.
    const float lineHeight = font_->lineHeight();
    const float innerW = content.width - 2.0f * outline, innerH = content.height - 2.0f * outline;
    const float textH = lines_.size() * lineHeight;
    float y0 = 0;
    // This goes negative when the text is taller than its box; pixels that then fall off the
    // canvas are dropped.
    if (vAlign_ == TextVAlignment::Center) y0 = (innerH - textH) * 0.5f;
    if (vAlign_ == TextVAlignment::Bottom) y0 = innerH - textH;

    // A blurred shadow is gathered as coverage first and softened before it is laid down.
    std::vector<uint8_t> shadowCoverage;
    if (boxRadius > 0) shadowCoverage.assign(size_t(w) * h, 0);

    // Shadow first, then outline, then glyphs, so each layer sits on the one before.
    for (int pass = 0; pass < 3; ++pass) {
        // Comes before the outline check below, so the blurred shadow is laid down even when there
        // is no outline.
        if (pass == 1 && boxRadius > 0) {
            blurCoverage(shadowCoverage, w, h, boxRadius);
            canvas.blend(shadowCoverage, shadowColor_);
        }
        if (pass == 0 && !shadow_) continue;
        if (pass == 1 && !outlineFont) continue;
        for (size_t i = 0; i < lines_.size(); ++i) {
            float x = 0;
            if (hAlign_ == TextHAlignment::Center) x = (innerW - lineWidths_[i]) * 0.5f;
            if (hAlign_ == TextHAlignment::Right) x = innerW - lineWidths_[i];
            int left = px(leftPad + outline + x);
            int top = px(topPad + outline + y0 + i * lineHeight);
            // With an outline, the shadow is cast by the outlined shape, not by the bare glyphs.
            bool outlined = pass == 1 || (pass == 0 && outlineFont);
            SDL_Surface* mask = renderMask(outlined ? outlineFont.get() : glyphFont.get(), lines_[i]);
            if (!mask) continue;
            if (outlined) {
                left -= outlinePx;
                top -= outlinePx;
            }
            if (pass == 0 && boxRadius > 0) {
                // Canvas rows run downwards while the offset's y points up, hence the minus: an
                // offset of -2 at scale 1 moves the shadow two rows down.
                addCoverage(shadowCoverage, w, h, mask, left + px(sx), top - px(sy));
            } else if (pass == 0) {
                canvas.blend(mask, left + px(sx), top - px(sy), shadowColor_);
            } else {
                canvas.blend(mask, left, top, pass == 1 ? outlineColor_ : textColor_);
            }
            SDL_FreeSurface(mask);
        }
    }
    // In points with y up from the content's bottom-left corner, so the left and bottom padding
    // give a negative origin.
    renderedRect_ = Rect(-leftPad, -bottomPad, rectW, rectH);
    if (texture_) {
        // Updating in place keeps the same texture object, so the pointer handed out by
        // renderedTexture() survives a new rendering.
        texture_->updatePixels(w, h, std::move(canvas.px));
    } else {
        texture_ = Texture::createFromPixels("label:" + text_.substr(0, 32), w, h, std::move(canvas.px));
    }
}

void Label::draw(DrawContext& ctx, const AffineTransform& world, const DrawState& state) {
    const Texture* texture = renderedTexture();
    if (!texture) return;
    QuadDraw quad;
    quad.texture = texture;
    quad.sourceRect = Rect(0, 0, float(texture->pixelsWide()), float(texture->pixelsHigh()));
    quad.world = world;
    quad.contentSize = getContentSize();
    // The source is in pixels and this rectangle in points, which scales the picture back to its
    // layout size.
    quad.destRect = renderedRect_;
    quad.tint = state.tint();
    ctx.drawQuad(quad);
}

}  // namespace zen
