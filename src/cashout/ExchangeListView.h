// The exchange history: one row per gift-card request the service knows of, with its date, its
// card's value and its state, and a tip button on the failed ones.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "platform/ExchangeData.h"
#include "ui/BaseView.h"

namespace zen {
class Button;
class ListView;
class Sprite;
class Text;
class Widget;
}  // namespace zen

// The service's answer is the whole history, so each answer replaces the rows shown. Records
// without a payout kind are not the player's requests and are left out.
class ExchangeListView : public BaseView<zen::Node> {
public:
    static constexpr int kViewTypeId = 27;
    // Far more than a player makes; a longer answer shows its newest records only.
    static constexpr size_t kMaxShownRecords = 200;
    static constexpr const char* kDateFormat = "%d/%m/%Y";
    static constexpr const char* kTipButtonName = "btn";
    static constexpr const char* kTipButtonPicture = "resource/icon_tip.png";
    static constexpr float kTipButtonGap = 15.0f;
    static constexpr const char* kSpinnerFrame = "resource/home_loading_ui_start_ring.png";
    static constexpr int kSpinnerZOrder = 9999;
    static constexpr float kSpinnerTurnSeconds = 5.0f;

    static ExchangeListView* create();

    std::string csbName() const override { return "RecordView.csb"; }
    void setViewTypeID() override { assignViewTypeID(kViewTypeId); }
    void onUILoaded() override;
    void onEnter() override;

    // Told true when the player closes the history with its close button.
    void set(std::function<void(bool)> callback) { callback_ = std::move(callback); }
    // Asks the service for the history; the answer fills the list.
    void getRecordList();
    // Shows the records held: the list only when there is one, a row per record.
    void refresh();

    // The text of a status, empty for one outside 0..5.
    static std::string statusText(int32_t status);
    // The local date of a time in seconds, e.g. "13/09/2020"; empty for a time no date can hold.
    static std::string dateText(double seconds);

    const std::vector<ExchangeData>& getRecords() const { return records_; }
    zen::ListView* getListView() const { return list_; }
    zen::Sprite* getSpinner() const { return spinner_; }

private:
    ExchangeListView();
    void placeSpinner();
    void onRecordsArrived(std::vector<ExchangeData> records);
    // False when the record's time is no date.
    bool fillItem(zen::Widget* item, const ExchangeData& record);
    void showTipButton(zen::Text* status, bool shown);
    void onCloseTapped();
    void onTipTapped();

    zen::Button* closeButton_ = nullptr;
    zen::ListView* list_ = nullptr;
    zen::Sprite* spinner_ = nullptr;
    // What the template row's gift text says, for a record whose card the shop does not know.
    std::string unknownGiftText_;
    std::vector<ExchangeData> records_;
    std::function<void(bool)> callback_;
};
