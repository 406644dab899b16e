// How each built-in layout type becomes an engine node or widget, with its own fields applied.
#include "engine/layout/LayoutBuilders.h"

#include "engine/layout/LayoutNodeFactory.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/LabelAtlas.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/nodes/Sprite.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/services/FileUtils.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"

namespace zen {

namespace {

using Entry = LayoutNodeFactory::Entry;
using Desc = LayoutNodeDesc;
using Context = LayoutBuildContext;

uint8_t byte(float v) { return static_cast<uint8_t>(v); }

Color4B color4(const Desc& d, const std::string& key, Color4B fallback) {
    if (!d.has(key)) return fallback;
    const auto c = d.quad(key, {});
    return Color4B(byte(c[0]), byte(c[1]), byte(c[2]), byte(c[3]));
}

Color3B color3(const Desc& d, const std::string& key, Color3B fallback) {
    if (!d.has(key)) return fallback;
    const auto c = d.quad(key, {});
    return Color3B(byte(c[0]), byte(c[1]), byte(c[2]));
}

TextHAlignment hAlign(const Desc& d) {
    const std::string a = d.text("hAlign", "left");
    return a == "center" ? TextHAlignment::Center
                         : (a == "right" ? TextHAlignment::Right : TextHAlignment::Left);
}

TextVAlignment vAlign(const Desc& d) {
    const std::string a = d.text("vAlign", "top");
    return a == "center" ? TextVAlignment::Center
                         : (a == "bottom" ? TextVAlignment::Bottom : TextVAlignment::Top);
}

Rect rect(const std::array<float, 4>& r) { return Rect(r[0], r[1], r[2], r[3]); }

// A frame registered by name or a picture file on the search paths. Checked here so that a
// missing picture gives the layout's own warning rather than one from deep inside a widget.
bool pictureExists(const std::string& name) {
    return SpriteFrameCache::getInstance()->hasSpriteFrame(name) ||
           FileUtils::getInstance()->isFileExist(name);
}

// The picture field `key` when it can be shown; empty (after one warning) when it cannot.
std::string picture(const Desc& d, const Context& ctx, const std::string& key) {
    const std::string name = d.text(key);
    if (name.empty()) return name;
    if (pictureExists(name)) return name;
    ctx.warnMissing(d, "picture", name);
    return {};
}

void applyWidget(Widget* w, const Desc& d) {
    if (d.has("touchEnabled")) w->setTouchEnabled(d.flag("touchEnabled", false));
    if (d.has("enabled")) w->setEnabled(d.flag("enabled", true));
}

RefPtr<Node> buildPlain(const Desc&, const Context&) { return RefPtr<Node>(Node::create()); }

RefPtr<Node> buildSprite(const Desc& d, const Context& ctx) {
    const std::string image = picture(d, ctx, "image");
    Sprite* sprite = image.empty() ? Sprite::create() : Sprite::createWithSpriteFrameName(image);
    if (!sprite) return nullptr;
    sprite->setFlippedX(d.flag("flipX", false));
    sprite->setFlippedY(d.flag("flipY", false));
    return RefPtr<Node>(sprite);
}

RefPtr<Node> buildImage(const Desc& d, const Context& ctx) {
    ImageView* view = ImageView::create();
    if (!view) return nullptr;
    const std::string image = picture(d, ctx, "image");
    if (!image.empty()) view->loadTexture(image, TextureResType::Plist);
    if (d.flag("scale9", false)) view->setScale9Enabled(true);
    if (d.has("capInsets")) view->setCapInsets(rect(d.quad("capInsets", {})));
    applyWidget(view, d);
    return RefPtr<Node>(view);
}

RefPtr<Node> buildButton(const Desc& d, const Context& ctx) {
    Button* button = Button::create();
    if (!button) return nullptr;
    const std::string normal = picture(d, ctx, "normal");
    const std::string pressed = picture(d, ctx, "pressed");
    const std::string disabled = picture(d, ctx, "disabled");
    if (!normal.empty()) button->loadTextureNormal(normal, TextureResType::Plist);
    if (!pressed.empty()) button->loadTexturePressed(pressed, TextureResType::Plist);
    if (!disabled.empty()) button->loadTextureDisabled(disabled, TextureResType::Plist);
    if (d.flag("scale9", false)) button->setScale9Enabled(true);
    if (d.has("capInsets")) button->setCapInsets(rect(d.quad("capInsets", {})));
    if (d.has("titleFont")) button->setTitleFontName(d.text("titleFont"));
    if (d.has("titleFontSize")) button->setTitleFontSize(d.number("titleFontSize", 20));
    if (d.has("title")) button->setTitleText(d.text("title"));
    if (d.has("titleColor")) button->setTitleColor(color3(d, "titleColor", Color3B::WHITE));
    if (d.has("titleOutlineColor") || d.has("titleOutlineWidth"))
        button->enableTitleOutline(color4(d, "titleOutlineColor", Color4B::BLACK),
                                   static_cast<int>(d.number("titleOutlineWidth", 1)));
    if (d.has("bright")) button->setBright(d.flag("bright", true));
    // Buttons exist to be tapped: touch is on unless the file says otherwise.
    button->setTouchEnabled(d.flag("touchEnabled", true));
    if (d.has("enabled")) button->setEnabled(d.flag("enabled", true));
    return RefPtr<Node>(button);
}

RefPtr<Node> buildParticle(const Desc& d, const Context& ctx) {
    const std::string file = d.text("file");
    if (!file.empty() && FileUtils::getInstance()->isFileExist(file))
        return RefPtr<Node>(ParticleSystem::create(file));
    if (!file.empty()) ctx.warnMissing(d, "particle file", file);
    // No file: a system that exists and shows nothing.
    return RefPtr<Node>(ParticleSystem::createWithDictionary(ValueMap{}));
}

RefPtr<Node> buildProgressTimer(const Desc& d, const Context& ctx) {
    const std::string image = picture(d, ctx, "image");
    Sprite* sprite = image.empty() ? Sprite::create() : Sprite::createWithSpriteFrameName(image);
    ProgressTimer* timer = sprite ? ProgressTimer::create(sprite) : nullptr;
    if (!timer) return nullptr;
    timer->setType(d.text("kind", "radial") == "bar" ? ProgressTimer::Type::Bar
                                                     : ProgressTimer::Type::Radial);
    if (d.has("midpoint")) {
        const auto m = d.pair("midpoint", {0.5f, 0.5f});
        timer->setMidpoint(Vec2(m[0], m[1]));
    }
    if (d.has("barChangeRate")) {
        const auto r = d.pair("barChangeRate", {1, 1});
        timer->setBarChangeRate(Vec2(r[0], r[1]));
    }
    timer->setReverseDirection(d.flag("reverse", false));
    timer->setPercentage(d.number("percent", 0));
    return RefPtr<Node>(timer);
}

RefPtr<Node> buildLabel(const Desc& d, const Context&) {
    const float width = d.number("areaWidth", 0);
    Label* label = Label::createWithTTF(d.text("text"), d.text("font"), d.number("fontSize", 20),
                                        Size::ZERO, hAlign(d), vAlign(d));
    if (!label) return nullptr;
    if (width > 0) label->setMaxLineWidth(width);
    label->setTextColor(color4(d, "textColor", Color4B::WHITE));
    if (d.has("outlineColor") || d.has("outlineWidth"))
        label->enableOutline(color4(d, "outlineColor", Color4B::BLACK),
                             static_cast<int>(d.number("outlineWidth", 1)));
    if (d.has("shadowColor") || d.has("shadowOffset")) {
        const auto off = d.pair("shadowOffset", {2, -2});
        label->enableShadow(color4(d, "shadowColor", Color4B(0, 0, 0, 128)), Size(off[0], off[1]),
                            static_cast<int>(d.number("shadowBlur", 0)));
    }
    return RefPtr<Node>(label);
}

// The first byte of "startChar" (digit maps start at "0").
int startChar(const Desc& d) {
    const std::string s = d.text("startChar", "0");
    return s.empty() ? '0' : static_cast<unsigned char>(s[0]);
}

RefPtr<Node> buildLabelAtlas(const Desc& d, const Context& ctx) {
    const std::string map = picture(d, ctx, "charMap");
    LabelAtlas* atlas = map.empty() ? nullptr
                                    : LabelAtlas::create(d.text("text"), map, d.integer("itemWidth", 1),
                                                         d.integer("itemHeight", 1), startChar(d));
    if (!atlas) atlas = createNode<LabelAtlas>();
    return RefPtr<Node>(atlas);
}

RefPtr<Node> buildText(const Desc& d, const Context&) {
    Text* text = Text::create();
    if (!text) return nullptr;
    if (d.has("font")) text->setFontName(d.text("font"));
    if (d.has("fontSize")) text->setFontSize(d.number("fontSize", 20));
    text->setTextColor(color4(d, "textColor", Color4B::WHITE));
    if (d.has("outlineColor") || d.has("outlineWidth"))
        text->enableOutline(color4(d, "outlineColor", Color4B::BLACK),
                            static_cast<int>(d.number("outlineWidth", 1)));
    if (d.has("shadowColor") || d.has("shadowOffset")) {
        const auto off = d.pair("shadowOffset", {2, -2});
        text->enableShadow(color4(d, "shadowColor", Color4B(0, 0, 0, 128)), Size(off[0], off[1]),
                           static_cast<int>(d.number("shadowBlur", 0)));
    }
    text->setTextHorizontalAlignment(hAlign(d));
    text->setTextVerticalAlignment(vAlign(d));
    if (d.has("lineHeight")) text->setLineHeight(d.number("lineHeight", 0));
    if (d.number("areaWidth", 0) > 0) text->setTextAreaSize(Size(d.number("areaWidth", 0), 0));
    text->setString(d.text("text"));
    applyWidget(text, d);
    return RefPtr<Node>(text);
}

RefPtr<Node> buildTextAtlas(const Desc& d, const Context& ctx) {
    TextAtlas* atlas = TextAtlas::create();
    if (!atlas) return nullptr;
    const std::string map = picture(d, ctx, "charMap");
    if (!map.empty())
        atlas->setProperty(d.text("text"), map, d.integer("itemWidth", 1),
                           d.integer("itemHeight", 1), d.text("startChar", "0"));
    applyWidget(atlas, d);
    return RefPtr<Node>(atlas);
}

RefPtr<Node> buildLoadingBar(const Desc& d, const Context& ctx) {
    LoadingBar* bar = LoadingBar::create();
    if (!bar) return nullptr;
    const std::string image = picture(d, ctx, "image");
    if (!image.empty()) bar->loadTexture(image, TextureResType::Plist);
    if (d.flag("scale9", false)) bar->setScale9Enabled(true);
    if (d.has("capInsets")) bar->setCapInsets(rect(d.quad("capInsets", {})));
    bar->setDirection(d.text("direction", "left") == "right" ? LoadingBar::Direction::Right
                                                             : LoadingBar::Direction::Left);
    bar->setPercent(d.number("percent", 0));
    applyWidget(bar, d);
    return RefPtr<Node>(bar);
}

RefPtr<Node> buildColorLayer(const Desc&, const Context&) {
    // Colour and opacity are the common fields; white until the file says otherwise.
    return RefPtr<Node>(LayerColor::create(Color4B(255, 255, 255, 255)));
}

}  // namespace

void LayoutBuilders::registerAll(LayoutNodeFactory& factory) {
    factory.registerBuilder("node", Entry{buildPlain, {}, false});
    factory.registerBuilder("sprite", Entry{buildSprite, {}, false});
    factory.registerBuilder("label", Entry{buildLabel, {}, true});
    factory.registerBuilder("labelAtlas", Entry{buildLabelAtlas, {}, true});
    factory.registerBuilder("colorLayer", Entry{buildColorLayer, {}, false});
    factory.registerBuilder("particle", Entry{buildParticle, {}, false});
    factory.registerBuilder("progressTimer", Entry{buildProgressTimer, {}, false});
    factory.registerBuilder("image", Entry{buildImage, {}, false});
    factory.registerBuilder("button", Entry{buildButton, {}, false});
    factory.registerBuilder("text", Entry{buildText, {}, true});
    factory.registerBuilder("atlasText", Entry{buildTextAtlas, {}, true});
    factory.registerBuilder("loadingBar", Entry{buildLoadingBar, {}, false});
}

}  // namespace zen
