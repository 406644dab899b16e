// The exchange history popup: asking for the history, and a row per record.
#include "cashout/ExchangeListView.h"

#include <algorithm>
#include <cmath>
#include <ctime>

#include "cashout/FailView.h"
#include "data/LocalLanguage.h"
#include "data/ShopConfig.h"
#include "engine/base/Clock.h"
#include "engine/core/Director.h"
#include "engine/nodes/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "platform/MoxuManager.h"
#include "ui/PopViewManage.h"

namespace {

// Beyond the year 9999 no four-digit date holds the time; before 1970 the service sends none.
constexpr double kLastDateSeconds = 253402300799.0;

// A null parent, a missing name and a node of another type all give null, so callers have one
// pointer to test.
template <class T>
T* descendant(const zen::Node* parent, const std::string& name) {
    return parent ? dynamic_cast<T*>(parent->findDescendantByName(name)) : nullptr;
}

// Null when no card carries the id; fillItem then falls back to the template's gift text.
const ShopConfig* findOption(const std::string& productId) {
    for (const ShopConfig& row : MYGAMESAPCE::getShopConfigs())
        if (row.productId == productId) return &row;
    return nullptr;
}

}  // namespace

// The constructor is private, so views are made here. A view whose init fails was never
// autoreleased and is deleted directly; a good one is autoreleased, so the caller must hand it on
// or retain it.
ExchangeListView* ExchangeListView::create() {
    auto* view = new ExchangeListView();
    if (!view->init()) {
        delete view;
        return nullptr;
    }
    view->autorelease();
    return view;
}

// Binds layout names to the addresses of the members. A name the layout lacks leaves its pointer
// null, which is why later code tests both.
ExchangeListView::ExchangeListView() {
    registerCtrl("Button_Close", &closeButton_);
    registerCtrl("ListView_1", &list_);
}

// Hides the list until an answer arrives, so the unfilled template row is not seen under the
// spinner.
void ExchangeListView::onUILoaded() {
    placeSpinner();
    if (list_) {
        list_->setVisible(false);
        // Read before any answer, because fillItem writes its first record into this same row and
        // the template's wording would be lost.
        if (auto* gift = descendant<zen::Text>(list_->getItem(0), "Text_gift"))
            unknownGiftText_ = gift->getString();
        if (list_->getItemCount() == 0)
            zen::logError("cashout", "RecordView.csb has no template row; no history shown");
    } else {
        zen::logError("cashout", "RecordView.csb has no list 'ListView_1'; no history shown");
    }
    if (closeButton_)
        closeButton_->addClickEventListener([this](zen::Widget*) { onCloseTapped(); });
    // Asked for last, so the spinner, the list and the fallback text are ready however soon the
    // answer comes.
    getRecordList();
}

void ExchangeListView::onEnter() {
    BaseView::onEnter();
    adaptive();
    // Placed again because the fit may have changed the root's position and scale since
    // onUILoaded.
    placeSpinner();
}

// At the window's centre, whatever the fit did to the root; made once, turned while it lives.
void ExchangeListView::placeSpinner() {
    if (!spinner_) {
        spinner_ = zen::Sprite::createWithSpriteFrameName(kSpinnerFrame);
        // A sprite without a picture stands in for a missing frame, so the code below can use
        // spinner_ without a test.
        if (!spinner_) spinner_ = zen::Sprite::create();
        rootNode->addChild(spinner_, kSpinnerZOrder);
        spinner_->runAction(zen::forever(zen::rotateBy(kSpinnerTurnSeconds, 360.0f)));
    }
    const zen::Size window = zen::Director::getInstance()->getVisibleSize();
    // Undoes the root's offset and scale to turn a window point into a root point. With a window
    // 720 wide, the root at x 60 and scale 1.2, x is (360 - 60) / 1.2 = 250, which lands on 360
    // again.
    spinner_->setPosition(
        (window.width * 0.5f - rootNode->getPositionX()) / rootNode->getScaleX(),
        (window.height * 0.5f - rootNode->getPositionY()) / rootNode->getScaleY());
}

// The lambda holds a bare this, so lifetime() goes with the request to tie the callback to this
// popup.
void ExchangeListView::getRecordList() {
    MoxuManager::exchangeListAll(
        [this](std::vector<ExchangeData> records) { onRecordsArrived(std::move(records)); },
        lifetime());
}

void ExchangeListView::onRecordsArrived(std::vector<ExchangeData> records) {
    records_.clear();
    for (ExchangeData& record : records)
        if (!record.cashType.empty()) records_.push_back(std::move(record));
    if (records_.size() > kMaxShownRecords) {
        zen::logWarn("cashout", "history answer holds " + std::to_string(records_.size()) +
                                    " records; showing the newest " +
                                    std::to_string(kMaxShownRecords));
        // The back of the answer is taken as the newest. Of 250 records the first 50 go and 200
        // stay, still in the service's order.
        records_.erase(records_.begin(),
                       records_.end() - static_cast<std::ptrdiff_t>(kMaxShownRecords));
    }
    refresh();
}

// Fills the rows in place, so it can run again for a later answer. Without a template row there is
// nothing to copy, and only the spinner is hidden.
void ExchangeListView::refresh() {
    if (spinner_) spinner_->setVisible(false);
    if (!list_ || list_->getItemCount() == 0) return;
    list_->setVisible(!records_.empty());
    // Rows left from an earlier answer beyond this one's records go; the template stays.
    while (list_->getItemCount() > std::max<size_t>(records_.size(), 1)) list_->removeLastItem();
    size_t undated = 0;
    // Row i always exists when its turn comes: row 0 is the template and each pass adds the next
    // row if it is missing. With three records and only the template, row 0 is filled and cloned,
    // then row 1, then row 2 is filled and the cloning stops.
    for (size_t i = 0; i < records_.size(); ++i) {
        zen::Widget* item = list_->getItem(i);
        undated += fillItem(item, records_[i]) ? 0 : 1;
        if (i + 1 < records_.size() && !list_->getItem(i + 1))
            list_->pushBackCustomItem(item->clone());
    }
    if (undated > 0)
        zen::logWarn("cashout",
                     std::to_string(undated) +
                         " history record(s) carry a time no date can hold; shown undated");
}

// A label missing from the row is skipped. The result depends on the date alone, and refresh
// counts the false ones into a single warning.
bool ExchangeListView::fillItem(zen::Widget* item, const ExchangeData& record) {
    const std::string date = dateText(record.exchangeTime);
    if (auto* time = descendant<zen::Text>(item, "Text_time")) time->setString(date);
    if (auto* gift = descendant<zen::Text>(item, "Text_gift")) {
        const ShopConfig* option = findOption(record.taskId);
        // The fallback must be written out, since a cloned row still shows the value of the record
        // before it.
        gift->setString(option ? "$ " + std::to_string(option->dollarValue) : unknownGiftText_);
    }
    if (auto* status = descendant<zen::Text>(item, "Text_status")) {
        // Set before showTipButton, which measures this text to place the button.
        status->setString(statusText(record.exchangeStatus));
        // Each row is copied from the one before, so a row that is not a failure must not keep
        // the tip button it was copied with.
        showTipButton(status, record.exchangeStatus == 3);
    }
    return !date.empty();
}

// Brings the row to the wanted state whatever it held before, so a reused or cloned row ends with
// one tip button or none.
void ExchangeListView::showTipButton(zen::Text* status, bool shown) {
    zen::Node* existing = status->getChildByName(kTipButtonName);
    if (!shown) {
        if (existing) existing->removeFromParent();
        return;
    }
    // A child of that name that is not a button gives null here and is replaced below.
    auto* tip = dynamic_cast<zen::Button*>(existing);
    if (!tip) {
        if (existing) existing->removeFromParent();
        tip = zen::Button::create(kTipButtonPicture, kTipButtonPicture, kTipButtonPicture);
        if (!tip) return;
        tip->setName(kTipButtonName);
        // Its left edge, not its middle, keeps the gap, so it never covers the status text.
        tip->setAnchorPoint(zen::Vec2(0.0f, 0.5f));
        status->addChild(tip);
    }
    const zen::Size text = status->getContentSize();
    // A status text 90 wide and 30 high puts the button's left edge at x 105 and its middle at y
    // 15.
    tip->setPosition(text.width + kTipButtonGap, text.height * 0.5f);
    // Set on a button that was already there too, so that one copied along with its row also leads
    // to this popup.
    tip->addClickEventListener([this](zen::Widget*) { onTipTapped(); });
}

// The status is the index into the table, so the order of the words matters: 3 is "Failed", the
// same value for which fillItem shows the tip button. The range test must change along with the
// table.
std::string ExchangeListView::statusText(int32_t status) {
    static const char* const texts[] = {"Not",    "Redeeming",  "Success",
                                        "Failed", "Terminated", "Agree"};
    if (status < 0 || status > 5) return {};
    return LocalLanguage::get(texts[status]);
}

std::string ExchangeListView::dateText(double seconds) {
    // The finite test is needed for NaN, which would pass both comparisons. The upper bound keeps
    // huge values away from the calendar conversion.
    if (!std::isfinite(seconds) || seconds < 0 || seconds > kLastDateSeconds) return {};
    // The fraction is dropped first: 1600000000.7 becomes 1600000000, which is 13/09/2020 in UTC.
    const std::tm local = zen::Clock::localTime(std::trunc(seconds));
    char buffer[32];
    if (std::strftime(buffer, sizeof buffer, kDateFormat, &local) == 0) return {};
    return buffer;
}

// The callback may drop the last other reference to this popup, so keep holds it until closeView
// has run. The callback is called through a copy, so it may replace callback_ meanwhile.
void ExchangeListView::onCloseTapped() {
    zen::RefPtr<ExchangeListView> keep(this);
    if (auto callback = callback_) callback(true);
    closeView(closeButton_);
}

void ExchangeListView::onTipTapped() {
    if (FailView* fail = FailView::create()) PopViewManage::getInstance()->pushView(fail);
}
