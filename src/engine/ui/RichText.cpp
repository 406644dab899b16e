// Rich text layout: each element becomes pieces measured with its real font, the line breaker
// places them, and each run gets a label, a picture or its custom node.
#include "engine/ui/RichText.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/nodes/Label.h"
#include "engine/resources/FontCache.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/ui/ImageRenderer.h"

namespace zen {

namespace {

// Turns a list of rich elements into positioned child nodes, measuring first and placing second.
// Edits to the list, the spacing or the alignment end in formatText, which drops the old nodes,
// describes the elements as pieces, has RichTextLayout break them into lines and then makes or
// reuses one node per run. The formatting_ flag stops that pass from re-entering itself when it
// changes the widget's size. A piece's index is the link between the two halves: it leads from a
// laid-out run back to the element and picture behind it.
std::string fontOrDefault(const std::string& font) {
    return font.empty() ? FontCache::fallbackFontPath() : font;
}

// Where a laid-out piece came from.
struct Source {
    // Not owned: elements_ holds the reference, and the list does not change while formatText
    // runs.
    RichElement* element = nullptr;
    std::shared_ptr<Font> font;
    // Kept from the measuring step so the picture drawn is the one whose size was measured, with
    // no second lookup.
    SpriteFramePtr frame;
};

}  // namespace

bool RichText::init() {
    if (!Widget::init()) return false;
    setIgnoreContentSizeDefault(true);
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    return true;
}

void RichText::pushBackElement(RichElement* element) { insertElement(element, elements_.size()); }

// A null element is ignored, and the index is clamped: with three elements, index 9 becomes 3 and
// appends. Each insertion lays out everything again, so adding n elements one by one costs n full
// layouts.
void RichText::insertElement(RichElement* element, size_t index) {
    if (!element) return;
    index = std::min(index, elements_.size());
    elements_.insert(elements_.begin() + static_cast<long>(index), RefPtr<RichElement>(element));
    formatText();
}

void RichText::removeElement(size_t index) {
    if (index >= elements_.size()) return;
    elements_.erase(elements_.begin() + static_cast<long>(index));
    formatText();
}

// Takes out the first match only, so an element inserted twice stays once. An element that is not
// in the list causes no new layout.
void RichText::removeElement(RichElement* element) {
    auto it = std::find_if(elements_.begin(), elements_.end(),
                           [element](const RefPtr<RichElement>& e) { return e.get() == element; });
    if (it == elements_.end()) return;
    elements_.erase(it);
    formatText();
}

void RichText::removeAllElements() {
    elements_.clear();
    formatText();
}

void RichText::setVerticalSpace(float space) {
    verticalSpace_ = space;
    formatText();
}

void RichText::setHorizontalAlignment(TextHAlignment h) {
    hAlign_ = h;
    formatText();
}

// Lets the base class tell nodes placed by formatText, custom nodes included, from children added
// by callers.
bool RichText::isProtectedChild(const Node* child) const {
    return std::find(renderNodes_.begin(), renderNodes_.end(), child) != renderNodes_.end();
}

// A resize from outside can change the wrap width and so needs a new layout; one caused by
// formatText itself must not start another.
void RichText::onSizeChanged() {
    if (!formatting_) formatText();
}

void RichText::formatText() {
    if (formatting_) return;
    // Cleared only on the last line, so an early return added in between would block every later
    // layout.
    formatting_ = true;
    for (Node* node : renderNodes_) {
        // Custom nodes belong to their element and may be placed again.
        node->removeFromParentAndCleanup(false);
    }
    renderNodes_.clear();

    // These two lists run in parallel and run.piece indexes both. An element that can't be shown
    // must be skipped before either push: for text, a missing picture and a node, the node is
    // piece 1, although it is element 2.
    std::vector<RichTextLayout::Piece> pieces;
    std::vector<Source> sources;
    for (const auto& ref : elements_) {
        RichElement* e = ref.get();
        RichTextLayout::Piece piece;
        Source source;
        source.element = e;
        switch (e->getType()) {
            case RichElement::Type::Text: {
                auto font = FontCache::getInstance()->getFont(fontOrDefault(e->getFontFile()),
                                                              static_cast<int>(std::lround(e->getFontSize())));
                if (!font) continue;
                const float pad = 2.0f * static_cast<float>(e->getOutlineSize());
                piece.text = e->getText();
                // Captured by value, because the layout calls this after the switch scope has
                // ended; the shared pointer keeps the font alive until then.
                piece.measure = [font, pad](std::string_view s) { return font->textWidth(s) + pad; };
                piece.lineHeight = font->lineHeight() + pad;
                source.font = font;
                break;
            }
            case RichElement::Type::Image: {
                auto frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(e->getImageName());
                if (!frame) continue;  // the cache has said which picture is missing
                const Size own = frame->originalSize();
                piece.isText = false;
                // Each axis falls back on its own and proportions are not kept: a 64x32 picture
                // given width 128 and height 0 takes a 128x32 box.
                piece.boxWidth = e->getWidth() > 0 ? e->getWidth() : own.width;
                piece.boxHeight = e->getHeight() > 0 ? e->getHeight() : own.height;
                source.frame = frame;
                break;
            }
            case RichElement::Type::CustomNode: {
                Node* node = e->getCustomNode();
                if (!node) continue;
                const Size box = node->getBoundingBox().size;
                piece.isText = false;
                piece.boxWidth = box.width;
                piece.boxHeight = box.height;
                break;
            }
        }
        pieces.push_back(std::move(piece));
        sources.push_back(std::move(source));
    }

    const bool wraps = !isIgnoreContentAdaptWithSize();
    const Size custom = getCustomSize();
    // A width of 0 turns wrapping off, which serves both auto-size mode and a custom width that
    // was left at 0. The result is stored before the size is set, since naturalContentSize reads
    // it.
    layout_ = RichTextLayout::layout(pieces, wraps ? custom.width : 0.0f, verticalSpace_);

    Size size(layout_.width, layout_.height);
    // The wrap width stays the widget's width even when the lines are shorter, which leaves the
    // alignment room to work with.
    if (wraps) size = Size(custom.width, custom.height > 0 ? custom.height : layout_.height);
    Node::setContentSize(size);

    const float ax = hAlign_ == TextHAlignment::Left ? 0.0f : hAlign_ == TextHAlignment::Center ? 0.5f : 1.0f;
    for (const auto& line : layout_.lines) {
        // The layout counts down from the top while nodes are placed upwards from the bottom: in a
        // height of 100, a line at top 30 with height 20 gets bottom 50. Runs share this value, so
        // shorter ones rest on the line's lower edge.
        const float bottom = size.height - line.top - line.height;
        // With a width of 300 and a line of 200, this is 0, 50 or 100 for left, centre and right.
        // It turns negative for a centred or right-aligned line holding a box wider than the
        // widget.
        const float dx = (size.width - line.width) * ax;
        for (const auto& run : line.runs) {
            const Source& src = sources[run.piece];
            RichElement* e = src.element;
            Node* node = nullptr;
            switch (e->getType()) {
                case RichElement::Type::Text: {
                    Label* label = Label::createWithTTF(run.text, fontOrDefault(e->getFontFile()), e->getFontSize());
                    // The colour goes in at full alpha because the element's opacity is applied
                    // separately below; putting it in both would fade the text twice.
                    label->setTextColor(Color4B(e->getColor(), 255));
                    if (e->getOutlineSize() > 0) label->enableOutline(e->getOutlineColor(), e->getOutlineSize());
                    if (e->hasShadow()) label->enableShadow(e->getShadowColor(), e->getShadowOffset(), e->getShadowBlur());
                    label->setOpacity(e->getOpacity());
                    label->setAnchorPoint(Vec2::ZERO);
                    label->setPosition(dx + run.x, bottom);
                    node = label;
                    break;
                }
                case RichElement::Type::Image: {
                    ImageRenderer* image = ImageRenderer::create();
                    image->setSpriteFrame(src.frame);
                    image->setContentSize(Size(run.width, run.height));
                    image->setColor(e->getColor());
                    image->setOpacity(e->getOpacity());
                    image->setAnchorPoint(Vec2::ZERO);
                    image->setPosition(dx + run.x, bottom);
                    node = image;
                    break;
                }
                case RichElement::Type::CustomNode: {
                    node = e->getCustomNode();
                    const Vec2 anchor = node->getAnchorPoint();
                    // The node keeps its own anchor, so the position is moved to where that anchor
                    // falls in the box: anchor 0.5 in a run 100 wide adds 50. The element's colour
                    // and opacity are not applied to custom nodes.
                    node->setPosition(dx + run.x + anchor.x * run.width, bottom + anchor.y * run.height);
                    break;
                }
            }
            addChild(node);
            renderNodes_.push_back(node);
        }
    }
    formatting_ = false;
}

// Sets the fields directly and lays out once at the end, instead of once per element. A custom
// node that can't be cloned is left out of the copy.
void RichText::copyProperties(const Widget* from) {
    Widget::copyProperties(from);
    auto* other = dynamic_cast<const RichText*>(from);
    if (!other) return;
    verticalSpace_ = other->verticalSpace_;
    hAlign_ = other->hAlign_;
    elements_.clear();
    for (const auto& e : other->elements_) {
        if (e->getType() != RichElement::Type::CustomNode) {
            elements_.push_back(e);  // text and picture elements are never changed once made
            continue;
        }
        // A node has one parent, so the copy gets a copy of the node.
        if (Node* node = cloneNode(e->getCustomNode()))
            elements_.push_back(RichElement::createCustomNode(e->getTag(), e->getColor(), e->getOpacity(), node));
    }
    formatText();
}

}  // namespace zen
