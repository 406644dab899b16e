// The exchange history: asking on load, one row per request with a payout kind, dates in local
// time, the state texts and the failed rows' tip, and the answers it must survive.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "CashoutTestEnv.h"
#include "cashout/CashoutViews.h"
#include "cashout/ExchangeListView.h"
#include "cashout/FailView.h"
#include "engine/nodes/Sprite.h"
#include "engine/ui/ListView.h"
#include "ui/ViewCatalog.h"

namespace {

// Sets TZ for one test and puts the old value back.
class ScopedTimeZone {
public:
    // The old value is copied before the variable changes, because the pointer from getenv may not
    // survive a setenv.
    explicit ScopedTimeZone(const char* zone) {
        if (const char* old = std::getenv("TZ")) old_ = old;
        set(zone);
    }
    // An empty optional means TZ was not set at all, and it is then removed again instead of being
    // left as an empty string.
    ~ScopedTimeZone() { set(old_ ? old_->c_str() : nullptr); }

private:
    static void set(const char* zone) {
        if (zone)
            setenv("TZ", zone, 1);
        else
            unsetenv("TZ");
        // Makes the C library take up the new TZ; without it, later local-time conversions could
        // keep using the old zone.
        tzset();
    }
    std::optional<std::string> old_;
};

// Joins the JSON by hand without escaping, so the id and the type must hold no quotes or
// backslashes. The time is in milliseconds, while the view's records and dateText work in seconds.
std::string record(const std::string& taskId, const std::string& cashType, int status,
                   long long timeMs) {
    return R"({"taskId":")" + taskId + R"(","cashType":")" + cashType +
           R"(","exchangeAmount":1,"exchangeStatus":)" + std::to_string(status) +
           R"(,"exchangeTime":)" + std::to_string(timeMs) + "}";
}

// A comma goes in only once data holds something, so an empty list gives a valid empty array.
std::string answer(const std::vector<std::string>& records) {
    std::string data;
    for (const std::string& r : records) data += (data.empty() ? "" : ",") + r;
    return R"({"code":0,"data":[)" + data + "]}";
}

class ExchangeListViewTest : public CashoutTest {
protected:
    // Opens by name through a catalog. The cast gives null for a missing or different view, which
    // push reports as a failure.
    ExchangeListView* open() {
        ViewCatalog catalog;
        registerCashoutViews(catalog);
        return push(dynamic_cast<ExchangeListView*>(catalog.create("ExchangeListView")));
    }
    static std::vector<std::string> rows(ExchangeListView* view) {
        std::vector<std::string> out;
        // A hidden list counts as no rows, whatever items it may still hold.
        if (!view->getListView()->isVisible()) return out;
        for (const auto& item : view->getListView()->getItems()) {
            const zen::Node* status = item->findDescendantByName("Text_status");
            // Each row becomes "date gift state", with " [tip]" added when the state text has a
            // child named btn.
            out.push_back(textOf(item.get(), "Text_time") + " " + textOf(item.get(), "Text_gift") +
                          " " + textOf(item.get(), "Text_status") +
                          (status->getChildByName("btn") ? " [tip]" : ""));
        }
        return out;
    }
};

TEST_F(ExchangeListViewTest, OnLoadItAsksTheServiceWithTheSpinnerTurningAndTheListHidden) {
    ExchangeListView* view = open();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(hostCallsOf("exchangeListAll"), 1);
    EXPECT_TRUE(view->getSpinner()->isVisible());
    EXPECT_EQ(view->getSpinner()->getLocalZOrder(), 9999);
    // The spinner has already turned while the popup came in, so only the difference from here
    // counts.
    const float before = view->getSpinner()->getRotation();
    advance(1.25);
    // Compared modulo a full turn: 90 and 450 degrees both pass, with one degree of tolerance.
    EXPECT_NEAR(std::fmod(view->getSpinner()->getRotation() - before, 360.0f), 90.0f, 1.0f);
    EXPECT_FALSE(view->getListView()->isVisible());
}

TEST_F(ExchangeListViewTest, EachRequestWithAPayoutKindGetsARowWithItsLocalDateCardAndState) {
    ScopedTimeZone utc("UTC");
    ExchangeListView* view = open();
    // Eight records give seven rows in the answer's order, since the one with an empty cashType is
    // left out. The states cover 0 to 5 and the unknown 9, whose row ends in a blank state.
    answerHistory(answer({
        record("lumo-zintra-newUser-1", "Amazon", 2, 1600000000000),
        record("lumo-zintra-googleShop-4", "", 1, 1600000000000),  // not the player's request
        record("lumo-zintra-googleShop-4", "Google", 3, 1650000000999),
        record("no-such-card", "Steam", 0, 1660000000000),
        record("lumo-zintra-steamShop-6", "Steam", 1, 1700000000000),
        record("lumo-zintra-paypalShop-5", "PayPal", 4, 1710000000000),
        record("lumo-zintra-paypalShop-4", "PayPal", 5, 1720000000000),
        record("lumo-zintra-paypalShop-6", "PayPal", 9, 1730000000000),
    }));
    EXPECT_FALSE(view->getSpinner()->isVisible());
    EXPECT_EQ(rows(view), (std::vector<std::string>{
                              "13/09/2020 $ 1 Success",
                              "15/04/2022 $ 10 Failed [tip]",
                              // An unknown card keeps the template's text, and a row copied from a
                              // failed one drops its tip.
                              "08/08/2022 $ -- Not",
                              "14/11/2023 $ 80 Redeeming",
                              "09/03/2024 $ 55 Terminated",
                              "03/07/2024 $ 15 Agree",
                              "27/10/2024 $ 80 ",
                          }));
}

TEST_F(ExchangeListViewTest, DatesAreLocalWholeSecondsAndTimesNoDateHoldsStayBlank) {
    {
        ScopedTimeZone utc("UTC");
        EXPECT_EQ(ExchangeListView::dateText(1600000000.0), "13/09/2020");
        // The day starts at 1599955200 in UTC, so this time is a millisecond before midnight.
        // Rounding up instead of cutting the fraction would give the 13th.
        EXPECT_EQ(ExchangeListView::dateText(1599955199.999), "12/09/2020");
        EXPECT_EQ(ExchangeListView::dateText(0.0), "01/01/1970");
    }
    {
        ScopedTimeZone east("XYZ-13");  // thirteen hours ahead of UTC
        // The time is 12:26:40 on the 13th in UTC; thirteen hours more make it 01:26:40 on the
        // 14th.
        EXPECT_EQ(ExchangeListView::dateText(1600000000.0), "14/09/2020");
    }
    // A negative time, one far beyond any calendar, and two values that are not finite. Converting
    // the last three to an integer is undefined in C++, so they have to be caught before that.
    for (double bad : {-1.0, 1e300, std::numeric_limits<double>::quiet_NaN(),
                       std::numeric_limits<double>::infinity()})
        EXPECT_EQ(ExchangeListView::dateText(bad), "") << bad;
}

TEST_F(ExchangeListViewTest, RecordsWithTimesNoDateHoldsAreShownUndatedWithOneLogLine) {
    ExchangeListView* view = open();
    // Two bad records, so that logging once per record would give two lines and fail the count
    // below.
    answerHistory(answer({record("lumo-zintra-newUser-1", "Amazon", 2, -5000),
                          record("lumo-zintra-newUser-2", "Amazon", 2, -7000)}));
    // The leading space is the separator after an empty date.
    EXPECT_EQ(rows(view), (std::vector<std::string>{" $ 1 Success", " $ 2 Success"}));
    int lines = 0;
    for (const std::string& line : logLines_)
        lines += line.find("shown undated") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

TEST_F(ExchangeListViewTest, AFailedRowsTipOpensTheFailureNote) {
    ExchangeListView* view = open();
    answerHistory(answer({record("lumo-zintra-newUser-2", "Amazon", 3, 1600000000000)}));
    const zen::Node* status = view->getListView()->getItem(0)->findDescendantByName("Text_status");
    const zen::Node* tip = status->getChildByName("btn");
    ASSERT_NE(tip, nullptr);
    // The tip is a child of the state text, so its place is relative to it: 15 past the text's
    // width and at half its height.
    EXPECT_FLOAT_EQ(tip->getPositionX(), status->getContentSize().width + 15);
    EXPECT_FLOAT_EQ(tip->getPositionY(), status->getContentSize().height * 0.5f);
    tapWhere(tip);
    advance(0.5);
    EXPECT_EQ(topViewType(), FailView::kViewTypeId);
}

// Empty, refused, broken and member-less answers: the spinner goes and the list stays hidden.
TEST_F(ExchangeListViewTest, AnAnswerWithNoRecordsLeavesTheListHidden) {
    // A non-zero code refuses the answer even when data holds a record, and a taskId that is a
    // number does not make a record either.
    for (const char* text :
         {R"({"code":0,"data":[]})", R"({"code":7,"data":[{"cashType":"x"}]})", "not json",
          R"({"code":0,"data":[{"taskId":5}]})", R"({"code":0,"data":[{}]})", ""}) {
        SCOPED_TRACE(text);
        // Removes the view of the previous round, so each answer meets a newly opened history.
        PopViewManage::getInstance()->clearView();
        ExchangeListView* view = open();
        answerHistory(text);
        EXPECT_FALSE(view->getSpinner()->isVisible());
        EXPECT_FALSE(view->getListView()->isVisible());
        EXPECT_TRUE(view->getRecords().empty());
    }
}

TEST_F(ExchangeListViewTest, AHugeHistoryShowsItsNewestRecordsWithOneLogLine) {
    std::vector<std::string> records;
    // The records are one second apart with the oldest first, so the last one, i = 249, falls at
    // 1600000249 seconds.
    for (int i = 0; i < 250; ++i)
        records.push_back(record("lumo-zintra-newUser-1", "Amazon", 2, 1600000000000LL + i * 1000));
    ExchangeListView* view = open();
    answerHistory(answer(records));
    ASSERT_EQ(view->getRecords().size(), ExchangeListView::kMaxShownRecords);
    EXPECT_EQ(view->getListView()->getItemCount(), ExchangeListView::kMaxShownRecords);
    // The last record survives the cut, so the surplus is dropped from the front of the answer.
    EXPECT_DOUBLE_EQ(view->getRecords().back().exchangeTime, 1600000249.0);
    int lines = 0;
    for (const std::string& line : logLines_)
        lines += line.find("history answer holds 250") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

// The service answers with the whole history each time, so asking again must not repeat rows.
TEST_F(ExchangeListViewTest, AskingAgainReplacesTheRowsInsteadOfAddingThem) {
    ExchangeListView* view = open();
    answerHistory(answer(
        {record("a", "Amazon", 1, 0), record("b", "Amazon", 1, 0), record("c", "Amazon", 3, 0)}));
    // Asks again on the open view. Three old rows and one new record must end as one row;
    // appending would give four.
    view->getRecordList();
    answerHistory(answer({record("a", "Amazon", 2, 0)}));
    EXPECT_EQ(view->getRecords().size(), 1u);
    EXPECT_EQ(view->getListView()->getItemCount(), 1u);
    // The list is showing by now, so an empty answer has to hide it again, not merely leave it
    // hidden.
    view->getRecordList();
    answerHistory(answer({}));
    EXPECT_FALSE(view->getListView()->isVisible());
}

TEST_F(ExchangeListViewTest, AnAnswerAfterTheHistoryClosedIsDropped) {
    ExchangeListView* view = open();
    const zen::WeakPtr<ExchangeListView> gone(view);
    std::vector<bool> told;
    view->set([&told](bool b) { told.push_back(b); });
    tapIn(view, "Button_Close");
    // The opener is told at the tap, before the closing has run its course.
    EXPECT_EQ(told, std::vector<bool>{true});
    advance(0.5);
    ASSERT_EQ(gone.get(), nullptr) << "the closed history is released before the answer";
    // Under the sanitizers this is where a callback reaching the dead view would show.
    answerHistory(answer({record("lumo-zintra-newUser-1", "Amazon", 3, 0)}));
    EXPECT_EQ(stackDepth(), 0);
}

}  // namespace
