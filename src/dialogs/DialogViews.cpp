// Adds the small dialogs to the catalogue of views the program can open by name.
#include "dialogs/DialogViews.h"

#include "data/LocalLanguage.h"
#include "dialogs/ExitRateLayer.h"
#include "dialogs/HelpView.h"
#include "dialogs/OpinionView.h"
#include "dialogs/TipsView.h"
#include "ui/PopViewManage.h"
#include "ui/ViewCatalog.h"

namespace {
// Registers a way to build each small dialog under its name. Three of them need only their create
// function, while the question popup first gets a text and a callback, since it has neither of its
// own.
constexpr const char* kSampleQuestion = "Do you want to continue?";

zen::Node* sampleTips() {
    TipsView* view = TipsView::create();
    if (!view) return nullptr;
    view->setContent(LocalLanguage::get(kSampleQuestion));
    view->set([](bool) { PopViewManage::getInstance()->popView(); });
    return view;
}
}  // namespace

void registerDialogViews(ViewCatalog& catalog) {
    catalog.add("TipsView", sampleTips);
    catalog.add("ExitRateLayer", [] { return ExitRateLayer::create(); });
    catalog.add("OpinionView", [] { return OpinionView::create(); });
    catalog.add("HelpView", [] { return HelpView::create(); });
}
