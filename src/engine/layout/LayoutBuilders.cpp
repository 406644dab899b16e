// How each built-in layout type becomes an engine node or widget, with its own fields applied.
#include "engine/layout/LayoutBuilders.h"

#include "engine/base/Log.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/layout/LayoutNodeFactory.h"
#include "engine/layout/TextFieldPlaceholder.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/LabelAtlas.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/nodes/Sprite.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/services/FileUtils.h"
#include "engine/ui/Button.h"
#include "engine/nodes/SkeletonNode.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/RichText.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"

namespace zen {

namespace {

using Entry = LayoutNodeFactory::Entry;
using Desc = LayoutNodeDesc;
using Context = LayoutBuildContext;

// Drops the fraction instead of rounding, so 127.9 becomes 127. The cast is only defined while the
// whole part fits 0 to 255, so colour components have to arrive in that range.
uint8_t byte(float v) { return static_cast<uint8_t>(v); }

// A text field the player reads, in the game's language.
std::string shown(const Desc& d, const std::string& key) {
    // Goes through the loader's translator, which returns the text unchanged when none is set.
    // Fields read with plain d.text, such as font names and digit strings, skip this step.
    return LayoutLoader::translateText(d.text(key));
}

// The fallback stands for an absent field only. Once the key is there, all four components come
// from the file, for example 255, 0, 0, 128 for a half-transparent red.
Color4B color4(const Desc& d, const std::string& key, Color4B fallback) {
    if (!d.has(key)) return fallback;
    const auto c = d.quad(key, {});
    return Color4B(byte(c[0]), byte(c[1]), byte(c[2]), byte(c[3]));
}

// Same rule as color4, but a fourth component in the file is ignored: 255, 200, 0, 128 gives the
// colour 255, 200, 0.
Color3B color3(const Desc& d, const std::string& key, Color3B fallback) {
    if (!d.has(key)) return fallback;
    const auto c = d.quad(key, {});
    return Color3B(byte(c[0]), byte(c[1]), byte(c[2]));
}

// Any word other than "center" or "right" ends as left, so a misspelt value neither fails nor
// warns.
TextHAlignment hAlign(const Desc& d) {
    const std::string a = d.text("hAlign", "left");
    return a == "center" ? TextHAlignment::Center
                         : (a == "right" ? TextHAlignment::Right : TextHAlignment::Left);
}

// Works like hAlign, with top as the result for an absent or unknown word.
TextVAlignment vAlign(const Desc& d) {
    const std::string a = d.text("vAlign", "top");
    return a == "center" ? TextVAlignment::Center
                         : (a == "bottom" ? TextVAlignment::Bottom : TextVAlignment::Top);
}

// Keeps the order of the file's four numbers, which are handed to Rect as they stand.
Rect rect(const std::array<float, 4>& r) { return Rect(r[0], r[1], r[2], r[3]); }

// A frame registered by name or a picture file on the search paths. Checked here so that a
// missing picture gives the layout's own warning rather than one from deep inside a widget.
bool pictureExists(const std::string& name) {
    // The frame cache is asked first; the file system is only searched when no frame has that
    // name.
    return SpriteFrameCache::getInstance()->hasSpriteFrame(name) ||
           FileUtils::getInstance()->isFileExist(name);
}

// The picture field `key` when it can be shown; empty (after one warning) when it cannot.
std::string picture(const Desc& d, const Context& ctx, const std::string& key) {
    const std::string name = d.text(key);
    // An absent or empty field is a legal way to say there is no picture, so it returns before the
    // check and causes no warning.
    if (name.empty()) return name;
    if (pictureExists(name)) return name;
    // The empty result lets the caller skip the texture and still build its node, so one missing
    // picture does not cost the whole layout.
    ctx.warnMissing(d, "picture", name);
    return {};
}

// Sets a flag only when the file names it, so that a widget type's own default survives otherwise.
// The fallbacks passed to flag are therefore not what an absent field gets.
void applyWidget(Widget* w, const Desc& d) {
    if (d.has("touchEnabled")) w->setTouchEnabled(d.flag("touchEnabled", false));
    if (d.has("enabled")) w->setEnabled(d.flag("enabled", true));
}

RefPtr<Node> buildPlain(const Desc&, const Context&) { return RefPtr<Node>(Node::create()); }

// A sprite whose picture is missing is still created, without an image, so that its children and
// any timeline track that names it keep their node.
RefPtr<Node> buildSprite(const Desc& d, const Context& ctx) {
    const std::string image = picture(d, ctx, "image");
    Sprite* sprite = image.empty() ? Sprite::create() : Sprite::createWithSpriteFrameName(image);
    if (!sprite) return nullptr;
    // Unlike the widget flags, the flips are set without asking whether the field is there; an
    // absent one means not flipped.
    sprite->setFlippedX(d.flag("flipX", false));
    sprite->setFlippedY(d.flag("flipY", false));
    return RefPtr<Node>(sprite);
}

// Creates the view first and adds the picture afterwards, so a missing picture leaves an empty
// view that still takes the scale9, inset and widget settings.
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

// Each of the three state pictures is checked and loaded independently. A button with only
// "normal" in the file gets that one texture, and a missing "pressed" picture warns without
// affecting the others.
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
    // Title settings are applied only when present, so the button's own title defaults hold for
    // the rest. The 20 given as a fallback size is not forced onto a button that names no size.
    if (d.has("titleFont")) button->setTitleFontName(d.text("titleFont"));
    if (d.has("titleFontSize")) button->setTitleFontSize(d.number("titleFontSize", 20));
    if (d.has("title")) button->setTitleText(shown(d, "title"));
    if (d.has("titleColor")) button->setTitleColor(color3(d, "titleColor", Color3B::WHITE));
    // Either field alone switches the outline on and the other takes its default: a width of 2
    // without a colour gives a black outline of 2. The width is cut to a whole number, so 1.8
    // becomes 1.
    if (d.has("titleOutlineColor") || d.has("titleOutlineWidth"))
        button->enableTitleOutline(color4(d, "titleOutlineColor", Color4B::BLACK),
                                   static_cast<int>(d.number("titleOutlineWidth", 1)));
    if (d.has("bright")) button->setBright(d.flag("bright", true));
    // Buttons exist to be tapped: touch is on unless the file says otherwise.
    button->setTouchEnabled(d.flag("touchEnabled", true));
    // Touch and enabled are handled here instead of through applyWidget, because applyWidget would
    // leave touch at the widget's default when the field is absent.
    if (d.has("enabled")) button->setEnabled(d.flag("enabled", true));
    return RefPtr<Node>(button);
}

// Has three outcomes: a file that exists is loaded, a named file that is missing warns and gives
// an empty system, and no name gives the same empty system without a warning.
RefPtr<Node> buildParticle(const Desc& d, const Context& ctx) {
    const std::string file = d.text("file");
    if (!file.empty() && FileUtils::getInstance()->isFileExist(file))
        return RefPtr<Node>(ParticleSystem::create(file));
    if (!file.empty()) ctx.warnMissing(d, "particle file", file);
    // No file: a system that exists and shows nothing.
    return RefPtr<Node>(ParticleSystem::createWithDictionary(ValueMap{}));
}

// The timer is built around a sprite, so the sprite comes first, and a failure of either one makes
// the builder return null.
RefPtr<Node> buildProgressTimer(const Desc& d, const Context& ctx) {
    const std::string image = picture(d, ctx, "image");
    Sprite* sprite = image.empty() ? Sprite::create() : Sprite::createWithSpriteFrameName(image);
    ProgressTimer* timer = sprite ? ProgressTimer::create(sprite) : nullptr;
    if (!timer) return nullptr;
    // Only the word "bar" selects the bar type; an absent or unknown kind is radial.
    timer->setType(d.text("kind", "radial") == "bar" ? ProgressTimer::Type::Bar
                                                     : ProgressTimer::Type::Radial);
    // Midpoint and change rate are left at the timer's own values unless the file gives them; the
    // pair defaults here do not apply to an absent field.
    if (d.has("midpoint")) {
        const auto m = d.pair("midpoint", {0.5f, 0.5f});
        timer->setMidpoint(Vec2(m[0], m[1]));
    }
    if (d.has("barChangeRate")) {
        const auto r = d.pair("barChangeRate", {1, 1});
        timer->setBarChangeRate(Vec2(r[0], r[1]));
    }
    timer->setReverseDirection(d.flag("reverse", false));
    // Written even when the field is absent, so a timer without "percent" starts at 0.
    timer->setPercentage(d.number("percent", 0));
    return RefPtr<Node>(timer);
}

// The text is translated before the label is created, so the label is made with the words that the
// player will read.
RefPtr<Node> buildLabel(const Desc& d, const Context&) {
    const float width = d.number("areaWidth", 0);
    Label* label = Label::createWithTTF(shown(d, "text"), d.text("font"), d.number("fontSize", 20),
                                        Size::ZERO, hAlign(d), vAlign(d));
    if (!label) return nullptr;
    // The label is created with a zero size, and the line width is limited only for a positive
    // "areaWidth". Zero, which is also the default, sets no limit.
    if (width > 0) label->setMaxLineWidth(width);
    if (d.flag("shrink", false)) label->setOverflow(LabelOverflow::Shrink);
    label->setTextColor(color4(d, "textColor", Color4B::WHITE));
    if (d.has("outlineColor") || d.has("outlineWidth"))
        label->enableOutline(color4(d, "outlineColor", Color4B::BLACK),
                             static_cast<int>(d.number("outlineWidth", 1)));
    // A colour or an offset is enough to turn the shadow on. With only an offset of 3, -3, the
    // shadow is black at opacity 128 with no blur; "shadowBlur" alone does nothing.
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
    // The cast to unsigned char keeps bytes above 127 positive: 0xC4 gives 196 and not a negative
    // code where char is signed. An empty string counts as '0', which is 48.
    return s.empty() ? '0' : static_cast<unsigned char>(s[0]);
}

// The text is passed on untranslated, since its characters are looked up in the picture map by
// their distance from the start character.
RefPtr<Node> buildLabelAtlas(const Desc& d, const Context& ctx) {
    const std::string map = picture(d, ctx, "charMap");
    LabelAtlas* atlas = map.empty() ? nullptr
                                    : LabelAtlas::create(d.text("text"), map, d.integer("itemWidth", 1),
                                                         d.integer("itemHeight", 1), startChar(d));
    // Reached when the map is missing or create fails. The bare atlas keeps a node in the tree, so
    // views and tracks that look for it by name still find one.
    if (!atlas) atlas = createNode<LabelAtlas>();
    return RefPtr<Node>(atlas);
}

// The widget counterpart of buildLabel. It sets the same fields through setters after creation,
// and leaves font and size at the widget's defaults when the file is silent.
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
    // Fixes the width and leaves the height at 0. Without a positive "areaWidth" the call is
    // skipped and the text area stays as the widget made it.
    if (d.number("areaWidth", 0) > 0) text->setTextAreaSize(Size(d.number("areaWidth", 0), 0));
    if (d.flag("shrink", false)) text->setOverflow(LabelOverflow::Shrink);
    text->setString(shown(d, "text"));
    applyWidget(text, d);
    return RefPtr<Node>(text);
}

RefPtr<Node> buildTextAtlas(const Desc& d, const Context& ctx) {
    TextAtlas* atlas = TextAtlas::create();
    if (!atlas) return nullptr;
    // All the text settings go in through one setProperty call that needs the map. Without a map
    // the call is skipped, and the widget stays in the tree with no text set.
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
    // Only "right" is tested for; an absent or unknown word means left.
    bar->setDirection(d.text("direction", "left") == "right" ? LoadingBar::Direction::Right
                                                             : LoadingBar::Direction::Left);
    bar->setPercent(d.number("percent", 0));
    applyWidget(bar, d);
    return RefPtr<Node>(bar);
}

// Shared by the panel, the scroll view and the list view, so a background field added here works
// for all three. It ends with applyWidget, so these builders must not call that again.
void applyPanel(Layout* panel, const Desc& d, const Context& ctx) {
    if (d.has("backgroundColor")) {
        // The panel takes colour and opacity separately, so the four components are split: 10, 20,
        // 30, 128 becomes the colour 10, 20, 30 with opacity 128.
        const Color4B c = color4(d, "backgroundColor", Color4B::WHITE);
        panel->setBackGroundColor(Color3B(c.r, c.g, c.b));
        panel->setBackGroundColorOpacity(c.a);
    }
    const std::string image = picture(d, ctx, "backgroundImage");
    if (!image.empty()) panel->setBackGroundImage(image, TextureResType::Plist);
    if (d.flag("scale9", false)) panel->setBackGroundImageScale9Enabled(true);
    if (d.has("capInsets")) panel->setBackGroundImageCapInsets(rect(d.quad("capInsets", {})));
    if (d.has("clipping")) panel->setClippingEnabled(d.flag("clipping", false));
    applyWidget(panel, d);
}

RefPtr<Node> buildPanel(const Desc& d, const Context& ctx) {
    Layout* panel = Layout::create();
    if (!panel) return nullptr;
    applyPanel(panel, d, ctx);
    return RefPtr<Node>(panel);
}

// An unknown word falls through to vertical, the same as the default that buildScrollView passes
// in.
ScrollView::Direction scrollDirection(const std::string& word) {
    if (word == "horizontal") return ScrollView::Direction::Horizontal;
    if (word == "both") return ScrollView::Direction::Both;
    return ScrollView::Direction::Vertical;
}

RefPtr<Node> buildScrollView(const Desc& d, const Context& ctx) {
    ScrollView* view = ScrollView::create();
    if (!view) return nullptr;
    applyPanel(view, d, ctx);
    view->setDirection(scrollDirection(d.text("direction", "vertical")));
    if (d.has("bounce")) view->setBounceEnabled(d.flag("bounce", false));
    return RefPtr<Node>(view);
}

// Content must go under the inner container, because that is the part that scrolls. The child's
// own z order is passed along so that the drawing order from the file is kept.
bool adoptIntoInner(Node* parent, Node* child, const Desc&) {
    static_cast<ScrollView*>(parent)->getInnerContainer()->addChild(child, child->getLocalZOrder());
    return true;
}

// The inner size is set once the view has its own size, which it may not be smaller than;
// the content then starts at its top like a freshly opened list.
void finishScrollView(Node* node, const Desc& d) {
    // The unchecked cast holds because registerAll pairs this function, like adoptIntoInner, with
    // buildScrollView alone. Registering it for another type would make the cast invalid.
    auto* view = static_cast<ScrollView*>(node);
    if (d.has("innerSize")) {
        const auto s = d.pair("innerSize", {});
        view->setInnerContainerSize(Size(s[0], s[1]));
    }
    view->jumpToTop();
}

// The direction is not read with scrollDirection: a list runs one way only, so "both" ends as
// vertical here.
RefPtr<Node> buildListView(const Desc& d, const Context& ctx) {
    ListView* list = ListView::create();
    if (!list) return nullptr;
    applyPanel(list, d, ctx);
    list->setDirection(d.text("direction", "vertical") == "horizontal"
                           ? ScrollView::Direction::Horizontal
                           : ScrollView::Direction::Vertical);
    if (d.has("itemsMargin")) list->setItemsMargin(d.number("itemsMargin", 0));
    if (d.has("bounce")) list->setBounceEnabled(d.flag("bounce", false));
    return RefPtr<Node>(list);
}

// List items are widgets, in file order.
bool adoptItem(Node* parent, Node* child, const Desc&) {
    // The child can be any node type from the file, such as a plain sprite, so its type is checked
    // at run time. False tells the caller that the list did not take it.
    auto* item = dynamic_cast<Widget*>(child);
    if (!item) return false;
    static_cast<ListView*>(parent)->pushBackCustomItem(item);
    return true;
}

// Runs the refresh before the jump, so that the items adopted so far are laid out when the list
// moves to its top.
void finishListView(Node* node, const Desc&) {
    auto* list = static_cast<ListView*>(node);
    list->refreshView();
    list->jumpToTop();
}

// Takes only the wrap width and the widget flags from the file; no text field is read here.
RefPtr<Node> buildRichText(const Desc& d, const Context&) {
    RichText* text = RichText::create();
    if (!text) return nullptr;
    const float width = d.number("wrapWidth", 0);
    if (width > 0) {
        // Adapting to the content is turned off first, so that the width set next is the one used
        // for wrapping. The height is left at 0.
        text->ignoreContentAdaptWithSize(false);
        text->setContentSize(Size(width, 0));
    }
    applyWidget(text, d);
    return RefPtr<Node>(text);
}

// Edit boxes: a typed-into box of the file's size.
RefPtr<Node> buildEditBox(const Desc& d, const Context& ctx) {
    // The box needs its size at creation, so this builder reads the common "size" field itself;
    // without it the box is created at 0 by 0.
    const auto size = d.pair("size", {0, 0});
    const std::string background = picture(d, ctx, "background");
    EditBox* box = EditBox::create(Size(size[0], size[1]), background, TextureResType::Plist);
    if (!box) return nullptr;
    const float fontSize = d.number("fontSize", 20);
    // One font and size serve both the typed text and the placeholder. A file that names only the
    // font gets size 20 for both.
    if (d.has("font") || d.has("fontSize")) {
        box->setFont(d.text("font"), fontSize);
        box->setPlaceholderFont(d.text("font"), fontSize);
    }
    if (d.has("textColor")) box->setFontColor(color4(d, "textColor", Color4B::WHITE));
    if (d.has("placeholderColor"))
        box->setPlaceholderFontColor(color4(d, "placeholderColor", Color4B::WHITE));
    if (d.has("maxLength")) box->setMaxLength(d.integer("maxLength", 0));
    if (d.has("placeholder")) box->setPlaceHolder(shown(d, "placeholder"));
    // The initial text is set as written, while the placeholder is translated: one is the field's
    // content, the other a prompt to the player.
    if (d.has("text")) box->setText(d.text("text"));
    applyWidget(box, d);
    return RefPtr<Node>(box);
}

// Text fields only mark where a view puts its own box; they carry its settings and hear nothing.
RefPtr<Node> buildTextField(const Desc& d, const Context&) {
    TextFieldPlaceholder* field = TextFieldPlaceholder::create();
    if (!field) return nullptr;
    field->setText(d.text("text"));
    field->setPlaceHolder(shown(d, "placeholder"));
    field->setFontName(d.text("font"));
    // The field's current values act as the fallbacks, so setting them unconditionally changes
    // nothing for an absent size or colour.
    field->setFontSize(d.number("fontSize", field->getFontSize()));
    field->setTextColor(color4(d, "textColor", field->getTextColor()));
    field->setPlaceholderColor(color4(d, "placeholderColor", field->getPlaceholderColor()));
    field->setMaxLength(d.integer("maxLength", 0));
    return RefPtr<Node>(field);
}

// A skeleton needs both its data file and its atlas. If either is absent or missing, a node
// without data is created instead, so the name stays findable in the tree.
RefPtr<Node> buildSkeleton(const Desc& d, const Context& ctx) {
    const std::string file = d.text("file");
    const std::string atlas = d.text("atlas");
    const float scale = d.number("skeletonScale", 1);
    FileUtils* files = FileUtils::getInstance();
    SkeletonNode* node = nullptr;
    if (!file.empty() && !atlas.empty() && files->isFileExist(file) && files->isFileExist(atlas)) {
        node = SkeletonNode::createWithJsonFile(file, atlas, scale);
    } else {
        // Warns once, and not at all when neither field is filled in. If the skeleton file is
        // named but missing, it is the one reported; if it exists, the atlas is reported.
        if (!file.empty() || !atlas.empty())
            ctx.warnMissing(d, "skeleton", file.empty() || files->isFileExist(file) ? atlas : file);
        node = SkeletonNode::createWithData(nullptr, scale);
    }
    if (!node) return nullptr;
    // The animation starts on track 0 and repeats unless "loop" is false.
    if (d.has("animation")) node->setAnimation(0, d.text("animation"), d.flag("loop", true));
    return RefPtr<Node>(node);
}

// How many files may sit inside one another below the file being loaded. A repeated cell inside
// a repeated row needs two; a far deeper chain is a mistake, and stopping it keeps the build from
// running the stack out.
constexpr size_t kMaxIncludeDepth = 8;

// Gives the path that led to a refusal. With a.json and b.json open and a.json asked for again, it
// reads "a.json -> b.json -> a.json".
std::string chainText(const std::vector<std::string>& chain, const std::string& last) {
    std::string text;
    for (const std::string& file : chain) text += file + " -> ";
    return text + last;
}

// The included file's tree, built in its own name; the loader then lays the include's own
// common fields over its root. The included file's timeline is not taken.
RefPtr<Node> buildInclude(const Desc& d, const Context& ctx) {
    const std::string name = d.text("file");
    // The chain holds resolved names, so the include is resolved before it is compared. "row" and
    // "layouts/row.json" both become "layouts/row.json" and are recognised as the same file.
    const std::string file = LayoutLoader::resolveFileName(name);
    // Logs the reason here, with the including file and node path, and sets failureLogged to tell
    // the caller that the failure has already been reported.
    auto refuse = [&](const std::string& why) {
        logError("layout",
                 ctx.fileLabel + ": " + d.path + ": cannot include '" + name + "': " + why);
        ctx.failureLogged = true;
        return RefPtr<Node>();
    };
    // Only files still being built count as a cycle. The same cell included twice side by side is
    // fine, because the first one is no longer in the chain when the second starts.
    for (const std::string& open : ctx.includeChain)
        if (open == file) return refuse("include cycle " + chainText(ctx.includeChain, file));
    // The chain includes the loaded file itself, so its size is the depth plus one. At size 8 one
    // more include is allowed, the eighth level; at size 9 it is refused.
    if (ctx.includeChain.size() > kMaxIncludeDepth)
        return refuse("includes nest more than " + std::to_string(kMaxIncludeDepth) +
                      " deep: " + chainText(ctx.includeChain, file));
    std::string error;
    std::optional<LayoutDocument> doc = LayoutLoader::readDocument(name, error);
    if (!doc) return refuse(error);
    // With no slash in the name, find_last_of gives npos, and adding 1 wraps to 0, so the whole
    // name becomes the label. The chain is copied, so the push below does not reach the outer
    // context.
    Context inner{file.substr(file.find_last_of('/') + 1), ctx.includeChain};
    inner.includeChain.push_back(file);
    RefPtr<Node> root = LayoutNodeFactory::shared().buildTree(doc->root, inner);
    // The inner build has said what went wrong.
    if (!root) ctx.failureLogged = true;
    return root;
}

// Neither argument is used, because this type has no fields of its own.
RefPtr<Node> buildColorLayer(const Desc&, const Context&) {
    // Colour and opacity are the common fields; white until the file says otherwise.
    return RefPtr<Node>(LayerColor::create(Color4B(255, 255, 255, 255)));
}

}  // namespace

// The names given to add are the type words that layout files use, so renaming one breaks the
// files that contain it. Nested includes are built with the shared factory, whichever factory is
// passed here.
void LayoutBuilders::registerAll(LayoutNodeFactory& factory) {
    const bool measured = true;  // texts size themselves; the common "size" is left out
    auto add = [&](const char* type, LayoutNodeFactory::Builder build, bool sizedByContent = false,
                   LayoutNodeFactory::Adopter adopt = {}, LayoutNodeFactory::Finisher finish = {}) {
        // Types without an adopter or finisher keep empty functions in those slots.
        Entry e;
        e.build = std::move(build);
        e.adopt = std::move(adopt);
        e.sizedByContent = sizedByContent;
        e.finish = std::move(finish);
        factory.registerBuilder(type, std::move(e));
    };
    add("node", buildPlain);
    add("include", buildInclude);
    add("sprite", buildSprite);
    add("label", buildLabel, measured);
    add("labelAtlas", buildLabelAtlas, measured);
    add("colorLayer", buildColorLayer);
    add("particle", buildParticle);
    add("progressTimer", buildProgressTimer);
    add("skeleton", buildSkeleton);
    add("image", buildImage);
    add("button", buildButton);
    add("text", buildText, measured);
    add("atlasText", buildTextAtlas, measured);
    add("loadingBar", buildLoadingBar);
    add("panel", buildPanel);
    // These two types need all three hooks: the builder makes the view, the adopter decides where
    // a child goes, and the finisher sets the scroll position.
    add("scrollView", buildScrollView, false, adoptIntoInner, finishScrollView);
    add("listView", buildListView, false, adoptItem, finishListView);
    add("richText", buildRichText, measured);
    add("editBox", buildEditBox);
    add("textField", buildTextField);
}

}  // namespace zen
