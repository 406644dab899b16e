// The more-games panel: a scrolling grid of the publisher's other apps not installed here.
#include "promo/MoreGame.h"

#include "data/ResourcePath.h"
#include "engine/nodes/Label.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "promo/AppIcon.h"
#include "promo/AppsManager.h"

// Shows the apps the manager reports as not installed and lays them out again whenever its
// listener fires. The constructor only registers the controls, which are bound when the layout
// loads. On entering, the panel fits its layout, draws the apps already known, queues the download
// and sets the listener, which leaving clears. The grid is built from apps_ alone, so that list
// must be refreshed before showApps runs.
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
}

void MoreGame::onExit() {
    AppsManager::getInstance()->clearListener();
    BaseView::onExit();
}

void MoreGame::onAppsChanged() {
    apps_ = AppsManager::getInstance()->getNoExistAppDetails();
    showApps();
}

void MoreGame::showApps() {
    if (!scrollView_) return;
    // Each call rebuilds the grid from nothing; without this, a second call would stack new icons
    // over the old ones.
    scrollView_->getInnerContainer()->removeAllChildren();
    const int n = static_cast<int>(apps_.size());
    // Rounds up: with 3 columns, 7 apps give 6 / 3 + 1 = 3 rows and 6 apps give 2. An empty list
    // still counts as one row, as -1 / 3 is 0, but the loop below then adds nothing.
    const int rows = (n - 1) / kColumns + 1;
    const zen::Size view = scrollView_->getContentSize();
    // The height left under the grid, which lifts short grids to the top of the view. In a view
    // 700 high, 2 rows leave b = 300, so row 0 has its top at 300 + 2 * 200 = 700. A grid that
    // fills the view or more starts from 0 in a container of its own height.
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
        // The centre of the column: a view 600 wide gives 100 * (2 * column + 1), so 100, 300 and
        // 500.
        const float x = view.width / (2 * kColumns) * (2 * column + 1);
        AppIcon* icon = AppIcon::create(apps_[static_cast<size_t>(i)], true);
        if (icon) {
            icon->setPosition({x, top - kIconDrop});
            // Brings icons of different sizes to one width; an icon 232 wide is scaled by 0.5 to
            // 116.
            icon->setScale(kIconWidth / icon->getIconSize().width);
            container->addChild(icon);
        }
        zen::Label* title = zen::Label::createWithTTF(apps_[static_cast<size_t>(i)].title, font,
                                                      kTitleFontSize);
        if (title) {
            title->setAnchorPoint({0.5f, 1.0f});
            title->setPosition({x, top - kTitleDrop});
            title->setTextColor({255, 255, 255, 255});
            container->addChild(title);
        }
    }
}
