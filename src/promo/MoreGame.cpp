// The more-games panel: a scrolling grid of the publisher's other apps not installed here.
#include "promo/MoreGame.h"

#include <algorithm>

#include "data/LocalLanguage.h"
#include "data/ResourcePath.h"
#include "engine/nodes/Label.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "promo/AppIcon.h"
#include "promo/AppsManager.h"

// Shows the apps from AppsManager three to a row and keeps the grid current while the panel is
// open. onEnter() draws what is known already, asks for the catalogue and registers a listener;
// later notices reach onAppsChanged(), which rebuilds the grid when the list differs and otherwise
// refreshes the icons' pictures. When there are no apps and none are coming, showEmptyNote() puts
// a line of text in the grid's place. onExit() drops the listener.
MoreGame::MoreGame() {
    registerCtrl("Button_Close", &closeButton_);
    registerCtrl("ScrollView", &scrollView_);
}

void MoreGame::onUILoaded() {
    if (closeButton_)
        closeButton_->addClickEventListener([this](zen::Widget* sender) { closeView(sender); });
}

void MoreGame::onEnter() {
    BaseView::onEnter();
    adaptive();
    AppsManager* manager = AppsManager::getInstance();
    manager->init();
    apps_ = manager->getNoExistAppDetails();
    const bool hadApps = !apps_.empty();
    if (hadApps) showApps();
    runAction(zen::seq(zen::delay(hadApps ? kDownloadDelayWithApps : 0.0f),
                       zen::call([] { AppsManager::getInstance()->startDownload(); })));
    // The manager outlives this panel: it hears through a weak handle.
    manager->setListener([self = weakSelf<MoreGame>()] {
        if (MoreGame* view = self.get()) view->onAppsChanged();
    });
    showEmptyNote();
}

void MoreGame::showEmptyNote() {
    // Nothing to show and nothing coming: one line says so instead of an empty frame.
    const bool empty = apps_.empty() && AppsManager::getInstance()->hasGivenUp();
    if (!empty) {
        if (emptyNote_) emptyNote_->setVisible(false);
        return;
    }
    if (!emptyNote_ && scrollView_) {
        emptyNote_ = zen::Label::createWithTTF(LocalLanguage::get(kEmptyNoteKey),
                                               ResourcePath::makeFontPath(ResourcePath::kGameFont),
                                               kEmptyNoteFontSize);
        if (!emptyNote_) return;
        emptyNote_->setName(kEmptyNoteName);
        emptyNote_->setAnchorPoint({0.5f, 0.5f});
        emptyNote_->setTextColor({255, 255, 255, 255});
        const zen::Size view = scrollView_->getContentSize();
        // Position less anchor offset is the view's lower left corner, whatever its anchor; half
        // the size from there is the centre.
        const zen::Vec2 corner = scrollView_->getPosition() - zen::Vec2(scrollView_->getAnchorPointInPoints());
        emptyNote_->setPosition(corner + zen::Vec2(view.width / 2, view.height / 2));
        const float width = emptyNote_->getContentSize().width;
        if (width > view.width && width > 0) emptyNote_->setScale(view.width / width);
        // The note is added beside the scroll view, not inside it: showApps() removes all children
        // of the inner container, which would leave emptyNote_ pointing at a removed label.
        if (zen::Node* parent = scrollView_->getParent()) parent->addChild(emptyNote_, scrollView_->getLocalZOrder() + 1);
    }
    if (emptyNote_) emptyNote_->setVisible(true);
}

void MoreGame::onExit() {
    AppsManager::getInstance()->clearListener();
    BaseView::onExit();
}

void MoreGame::onAppsChanged() {
    std::vector<AppDetail> now = AppsManager::getInstance()->getNoExistAppDetails();
    const auto sameApp = [](const AppDetail& a, const AppDetail& b) {
        return a.title == b.title && a.packagename == b.packagename && a.appid == b.appid;
    };
    // The size test must come before std::equal, which reads as many entries from apps_ as there
    // are in now. gridShown_ is set after showApps() has found scrollView_, so the picture branch
    // below can use that pointer without a test.
    const bool sameList = !gridShown_ || now.size() != apps_.size()
                              ? false
                              : std::equal(now.begin(), now.end(), apps_.begin(), sameApp);
    apps_ = std::move(now);
    if (!sameList) {
        showApps();
        return;
    }
    // A picture arrived: only the icon it belongs to changes; the grid and its scroll stay.
    for (const auto& child : scrollView_->getInnerContainer()->getChildren())
        if (auto* icon = dynamic_cast<AppIcon*>(child.get())) icon->refreshPictures();
    showEmptyNote();
}

void MoreGame::showApps() {
    if (!scrollView_) return;
    gridShown_ = true;
    scrollView_->getInnerContainer()->removeAllChildren();
    showEmptyNote();
    const int n = static_cast<int>(apps_.size());
    // Rounds up: 3 apps give 1 row, 4 give 2, 7 give 3. With no apps, -1 / 3 is 0 in C++, so one
    // row is counted and the loop below places nothing.
    const int rows = (n - 1) / kColumns + 1;
    const zen::Size view = scrollView_->getContentSize();
    // The gap left under the last row. In a view 700 high, 2 rows leave 300, so row 0 has its top
    // at 300 + 2 * 200 = 700 and the grid hangs from the upper edge. 4 rows give -100: the
    // container grows to 800, b becomes 0 and the grid scrolls.
    float b = view.height - rows * kRowHeight;
    if (b > 0) {
        scrollView_->setInnerContainerSize(view);
        scrollView_->setBounceEnabled(false);
    } else {
        scrollView_->setInnerContainerSize({view.width, rows * kRowHeight});
        scrollView_->setBounceEnabled(true);
        b = 0;
    }
    scrollView_->jumpToTop();
    const std::string font = ResourcePath::makeFontPath(ResourcePath::kGameFont);
    zen::Node* container = scrollView_->getInnerContainer();
    for (int i = 0; i < n; ++i) {
        const int column = i % kColumns;
        const int row = i / kColumns;
        const float top = b + (rows - row) * kRowHeight;
        // Centre of the column: a view 600 wide gives x = 100, 300 and 500.
        const float x = view.width / (2 * kColumns) * (2 * column + 1);
        AppIcon* icon = AppIcon::create(apps_[static_cast<size_t>(i)], true);
        if (icon) {
            icon->setPosition({x, top - kIconDrop});
            // Brings icons of any size to one width: a picture 232 wide gets scale 0.5.
            icon->setScale(kIconWidth / icon->getIconSize().width);
            container->addChild(icon);
        }
        zen::Label* title = zen::Label::createWithTTF(apps_[static_cast<size_t>(i)].title, font,
                                                      kTitleFontSize);
        if (title) {
            title->setAnchorPoint({0.5f, 1.0f});
            title->setPosition({x, top - kTitleDrop});
            title->setTextColor({255, 255, 255, 255});
            // A long title is narrowed to its column, so the grid's edge never cuts it.
            const float room = view.width / kColumns - 2 * kTitleMargin;
            // In a view 600 wide the room is 200 - 12 = 188, so a title 235 wide is scaled to 0.8,
            // while one of 188 or less keeps its size.
            const float width = title->getContentSize().width;
            if (width > room && room > 0) title->setScale(room / width);
            container->addChild(title);
        }
    }
}
