// How each built-in layout type becomes an engine node or widget, with its own fields applied.
#include "engine/layout/LayoutBuilders.h"

#include "engine/layout/LayoutNodeFactory.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"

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

RefPtr<Node> buildPlain(const Desc&, const Context&) { return RefPtr<Node>(Node::create()); }

RefPtr<Node> buildSprite(const Desc& d, const Context& ctx) {
    const std::string image = d.text("image");
    Sprite* sprite = image.empty() ? nullptr : Sprite::createWithSpriteFrameName(image);
    if (!sprite) {
        if (!image.empty()) ctx.warnMissing(d, "picture", image);
        sprite = Sprite::create();
    }
    if (!sprite) return nullptr;
    sprite->setFlippedX(d.flag("flipX", false));
    sprite->setFlippedY(d.flag("flipY", false));
    return RefPtr<Node>(sprite);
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

}  // namespace

void LayoutBuilders::registerAll(LayoutNodeFactory& factory) {
    factory.registerBuilder("node", Entry{buildPlain, {}, false});
    factory.registerBuilder("sprite", Entry{buildSprite, {}, false});
    factory.registerBuilder("label", Entry{buildLabel, {}, true});
}

}  // namespace zen
