// A scroll view that lines its items up one after another, with a margin between them.
#pragma once

#include <vector>

#include "engine/ui/ScrollView.h"

namespace zen {

class ListView : public ScrollView {
public:
    // Where items sit across the list: for vertical lists left / right / centre, for horizontal
    // ones top / bottom / centre.
    enum class Gravity { Left, Right, CenterHorizontal, Top, Bottom, CenterVertical };

    static ListView* create() { return createNode<ListView>(); }

    bool init() override;

    // The template of pushBackDefaultItem(); the list keeps its own copy.
    void setItemModel(Widget* model);
    Widget* getItemModel() const { return model_.get(); }
    // Appends / inserts a deep copy of the model; nothing (and a log line) without a model.
    Widget* pushBackDefaultItem();
    Widget* insertDefaultItem(size_t index);

    void pushBackCustomItem(Widget* item);
    // An index past the end appends.
    void insertCustomItem(Widget* item, size_t index);
    // Out-of-range indexes are ignored with a log line.
    void removeItem(size_t index);
    void removeLastItem();
    void removeAllItems();

    // Null for an index past the end.
    Widget* getItem(size_t index) const;
    const std::vector<RefPtr<Widget>>& getItems() const;
    size_t getItemCount() const { return getItems().size(); }
    // -1 when the widget is not an item of this list.
    long getIndex(const Widget* item) const;

    void setItemsMargin(float margin);
    float getItemsMargin() const { return margin_; }
    void setGravity(Gravity gravity);
    Gravity getGravity() const { return gravity_; }
    // Vertical or horizontal; other directions keep the current one.
    void setDirection(Direction direction) override;

    // Places every item and sizes the inner container (done after each change).
    void refreshView();

protected:
    Widget* createCloneInstance() const override { return ListView::create(); }
    void copyProperties(const Widget* from) override;
    void copyChildren(const Widget* from) override;
    void onSizeChanged() override;

private:
    void dropDetachedItems() const;

    mutable std::vector<RefPtr<Widget>> items_;
    RefPtr<Widget> model_;
    float margin_ = 0;
    Gravity gravity_ = Gravity::CenterHorizontal;
    bool refreshing_ = false;
};

}  // namespace zen
