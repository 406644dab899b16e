// List layout: items in order from the top (or the left), the container as long as they are.
#include "engine/ui/ListView.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace zen {

// Keeps an ordered item list beside the inner container's children and stacks the items along one
// axis. Edits update the list and the container, then call refreshView, which measures the items,
// sizes the container and places them by their anchors. Lookups and indexed edits first drop
// entries whose parent is no longer the container. The refreshing_ flag stops size callbacks
// raised during a layout from starting another one.
bool ListView::init() {
    if (!ScrollView::init()) return false;
    ScrollView::setDirection(Direction::Vertical);
    return true;
}

void ListView::setItemModel(Widget* model) {
    if (!model) {
        model_ = nullptr;
        return;
    }
    // Our own copy, so later changes to the original (or its removal) do not reach new items.
    model_ = model->clone();
}

Widget* ListView::pushBackDefaultItem() {
    return insertDefaultItem(items_.size());
}

Widget* ListView::insertDefaultItem(size_t index) {
    if (!model_) {
        logWarn("ui", "list view " + getName() + ": no item model to copy");
        return nullptr;
    }
    Widget* item = model_->clone();
    if (!item) return nullptr;
    insertCustomItem(item, index);
    return item;
}

void ListView::pushBackCustomItem(Widget* item) {
    insertCustomItem(item, items_.size());
}

void ListView::insertCustomItem(Widget* item, size_t index) {
    if (!item) return;
    dropDetachedItems();
    if (getIndex(item) >= 0) return;  // already an item
    // An item is moved, not copied. A widget that was added straight to the container also passes
    // here and becomes an item.
    if (item->getParent()) item->removeFromParentAndCleanup(false);
    // Clamped after the detached items are gone, so a size read before that, as in
    // pushBackCustomItem, still means the end.
    index = std::min(index, items_.size());
    items_.insert(items_.begin() + static_cast<long>(index), RefPtr<Widget>(item));
    // The child is appended whatever the index, so container order can differ from list order;
    // positions follow items_ alone.
    getInnerContainer()->addChild(item);
    refreshView();
}

void ListView::removeItem(size_t index) {
    dropDetachedItems();
    if (index >= items_.size()) {
        logWarn("ui", "list view " + getName() + ": no item " + std::to_string(index) + " to remove");
        return;
    }
    // This reference keeps the item alive through the erase and the removal from its parent.
    RefPtr<Widget> item = items_[index];
    items_.erase(items_.begin() + static_cast<long>(index));
    item->removeFromParent();
    refreshView();
}

void ListView::removeLastItem() {
    dropDetachedItems();
    // The check keeps an empty list silent, where removeItem would log.
    if (!items_.empty()) removeItem(items_.size() - 1);
}

void ListView::removeAllItems() {
    // The list is emptied before the items leave the container, so code that runs during a removal
    // finds no items. The parent check skips those already taken out or moved elsewhere.
    auto items = std::move(items_);
    items_.clear();
    for (auto& item : items) {
        if (item->getParent() == getInnerContainer()) item->removeFromParent();
    }
    refreshView();
}

const std::vector<RefPtr<Widget>>& ListView::getItems() const {
    dropDetachedItems();
    // This is the live list: later edits, and even lookups, can erase entries, so don't hold
    // iterators across them.
    return items_;
}

Widget* ListView::getItem(size_t index) const {
    dropDetachedItems();
    return index < items_.size() ? items_[index].get() : nullptr;
}

long ListView::getIndex(const Widget* item) const {
    dropDetachedItems();
    for (size_t i = 0; i < items_.size(); ++i) {
        if (items_[i].get() == item) return static_cast<long>(i);
    }
    return -1;
}

void ListView::setItemsMargin(float margin) {
    margin_ = margin;
    refreshView();
}

void ListView::setGravity(Gravity gravity) {
    gravity_ = gravity;
    refreshView();
}

void ListView::setDirection(Direction direction) {
    if (direction != Direction::Vertical && direction != Direction::Horizontal) return;
    ScrollView::setDirection(direction);
    refreshView();
}

void ListView::onSizeChanged() {
    ScrollView::onSizeChanged();
    if (!refreshing_) refreshView();
}

// Someone may take an item out of the container directly; it then stops being an item.
void ListView::dropDetachedItems() const {
    // Const lookups call this, which is why items_ is mutable. Erasing moves later items down, so
    // their indexes change.
    Layout* inner = getInnerContainer();
    items_.erase(std::remove_if(items_.begin(), items_.end(),
                                [inner](const RefPtr<Widget>& w) { return w->getParent() != inner; }),
                 items_.end());
}

void ListView::refreshView() {
    if (refreshing_ || !getInnerContainer()) return;
    refreshing_ = true;
    dropDetachedItems();
    const bool vertical = getDirection() != Direction::Horizontal;
    const Size view = getContentSize();

    float length = 0;
    for (size_t i = 0; i < items_.size(); ++i) {
        const Rect box = items_[i]->getBoundingBox();
        length += vertical ? box.size.height : box.size.width;
        // Margins go between items only: three items 40 high with a margin of 10 need 3 * 40 + 2 *
        // 10 = 140.
        if (i + 1 < items_.size()) length += margin_;
    }
    setInnerContainerSize(vertical ? Size(view.width, length) : Size(length, view.height));
    // Read back so that placement starts from the size the container really has.
    const Size inner = getInnerContainerSize();

    // Vertical lists fill downwards from the top edge. In a container 140 high, items of 40 with a
    // margin of 10 get their bottoms at 100, 50 and 0.
    float cursor = vertical ? inner.height : 0;
    for (auto& item : items_) {
        const Size size = item->getBoundingBox().size;
        // Bottom-left corner of the item's box, then moved to where its anchor must be.
        float x = 0, y = 0;
        if (vertical) {
            cursor -= size.height;
            y = cursor;
            // A gravity meant for the other axis ends up as 0: Top in a vertical list means the
            // left edge, and the default CenterHorizontal puts a horizontal list's items at the
            // bottom.
            x = gravity_ == Gravity::Right              ? inner.width - size.width
                : gravity_ == Gravity::CenterHorizontal ? (inner.width - size.width) * 0.5f
                                                        : 0;
            cursor -= margin_;
        } else {
            x = cursor;
            y = gravity_ == Gravity::Top              ? inner.height - size.height
                : gravity_ == Gravity::CenterVertical ? (inner.height - size.height) * 0.5f
                                                      : 0;
            cursor += size.width + margin_;
        }
        const Vec2 anchor = item->getAnchorPoint();
        // A box of 60 by 40 with its corner at (0, 100) and an anchor of (0.5, 0.5) gives the
        // position (30, 120).
        item->setPosition(x + anchor.x * size.width, y + anchor.y * size.height);
    }
    refreshing_ = false;
}

void ListView::copyProperties(const Widget* from) {
    ScrollView::copyProperties(from);
    auto* other = dynamic_cast<const ListView*>(from);
    if (!other) return;
    margin_ = other->margin_;
    gravity_ = other->gravity_;
    if (other->model_) model_ = other->model_->clone();
}

void ListView::copyChildren(const Widget* from) {
    auto* other = dynamic_cast<const ListView*>(from);
    if (!other) {
        ScrollView::copyChildren(from);
        return;
    }
    // Items keep their order; anything else in the container is copied as it is.
    Layout::copyChildren(from);
    for (const auto& child : other->getInnerContainer()->getChildren()) {
        auto* widget = dynamic_cast<const Widget*>(child.get());
        // Items are left to the loop below; copying them here too would double them.
        if (widget && other->getIndex(widget) >= 0) continue;
        if (Node* copy = cloneNode(child.get())) getInnerContainer()->addChild(copy, child->getLocalZOrder());
    }
    for (const auto& item : other->items_) {
        // Normal insertion makes the copies items and not mere children of the container.
        if (Widget* copy = item->clone()) pushBackCustomItem(copy);
    }
}

}  // namespace zen
