// Text mixing fonts, colours, pictures and nodes, wrapped to a width with real font metrics.
#pragma once

#include <vector>

#include "engine/core/RefPtr.h"
#include "engine/nodes/Label.h"
#include "engine/ui/RichElement.h"
#include "engine/ui/RichTextLayout.h"
#include "engine/ui/Widget.h"

namespace zen {

class RichText : public Widget {
public:
    static RichText* create() { return createNode<RichText>(); }

    bool init() override;

    void pushBackElement(RichElement* element);
    // An index past the end appends.
    void insertElement(RichElement* element, size_t index);
    void removeElement(size_t index);
    void removeElement(RichElement* element);
    void removeAllElements();
    const std::vector<RefPtr<RichElement>>& getElements() const { return elements_; }

    // Extra room between lines.
    void setVerticalSpace(float space);
    float getVerticalSpace() const { return verticalSpace_; }
    // Horizontal placement of each line within the width.
    void setHorizontalAlignment(TextHAlignment h);

    // With "ignore content size" off, the set width wraps the lines; a height of 0 grows with them.
    // With it on (the default) only "\n" breaks lines and the size fits the text.
    // Lays the elements out again; done after every change, callable to force it.
    void formatText();

    const RichTextLayout::Result& getLayout() const { return layout_; }
    // The node made for each run, line by line (labels, pictures, custom nodes).
    const std::vector<Node*>& getRenderNodes() const { return renderNodes_; }

protected:
    Widget* createCloneInstance() const override { return RichText::create(); }
    void copyProperties(const Widget* from) override;
    bool isProtectedChild(const Node* child) const override;
    Size naturalContentSize() const override { return Size(layout_.width, layout_.height); }
    void onSizeChanged() override;

private:
    std::vector<RefPtr<RichElement>> elements_;
    std::vector<Node*> renderNodes_;
    RichTextLayout::Result layout_;
    float verticalSpace_ = 0;
    TextHAlignment hAlign_ = TextHAlignment::Left;
    bool formatting_ = false;
};

}  // namespace zen
