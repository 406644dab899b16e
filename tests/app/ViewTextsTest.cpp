// Every view the program can open, in each language the game has, as it opens and in the states it
// reaches later: every text fits its box, every key the view asks for has its text, and in Chinese
// no English word is left but names.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/OpenViewScene.h"
#include "app/ZintraMain.h"
#include "cashout/EmailView.h"
#include "cashout/ExchangeListView.h"
#include "cashout/ExchangeView.h"
#include "cashout/ShopView.h"
#include "data/Economy.h"
#include "data/LocalLanguage.h"
#include "data/PlayerNames.h"
#include "data/SettingAccess.h"
#include "dialogs/ExitRateLayer.h"
#include "dialogs/OpinionView.h"
#include "engine/base/Clock.h"
#include "engine/core/Director.h"
#include "engine/nodes/Label.h"
#include "engine/services/FileUtils.h"
#include "engine/services/UserDefault.h"
#include "engine/testing/NodeFinder.h"
#include "engine/ui/Button.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "platform/AndroidMoxuSDK.h"
#include "rewards/BuyPropView.h"
#include "ui/ViewCatalog.h"

namespace fs = std::filesystem;

namespace {

// Room for rounding and hinting, in points.
constexpr float kSlack = 1.0f;

// Where a label's text must stay: its own width when it has one (a text area), else its button,
// else the panel it is drawn on (or the screen).
struct Box {
    float left = 0, right = 0;
    std::string what;
};

// The x-range a node covers in world space.
std::pair<float, float> worldSpan(const zen::Node* node, float x0, float x1) {
    const zen::Vec2 a = node->convertToWorldSpace(zen::Vec2(x0, 0));
    const zen::Vec2 b = node->convertToWorldSpace(zen::Vec2(x1, 0));
    return {std::min(a.x, b.x), std::max(a.x, b.x)};
}

// The widest line as drawn (at the size it was shrunk to), outline included.
float drawnWidth(const zen::Label* label) {
    float widest = 0;
    for (const std::string& line : label->getLines())
        widest = std::max(widest, label->getFont()->textWidth(line));
    return widest + 2.0f * label->getOutlineSize();
}

std::string describe(const zen::Node* node) {
    std::string path;
    for (; node; node = node->getParent()) {
        if (!node->getName().empty()) path = node->getName() + (path.empty() ? "" : "/" + path);
    }
    return path;
}

// Every text a layout file shows, as the loader hands it to the texts (spaces trimmed).
std::set<std::string> layoutTexts() {
    std::set<std::string> texts;
    const std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& node) {
        const std::string type = node.value("type", "");
        for (const char* field : {"text", "title", "placeholder"}) {
            if (std::string(field) == "text" && (type == "editBox" || type == "textField" ||
                                                 type == "labelAtlas" || type == "atlasText"))
                continue;
            if (!node.contains(field) || !node[field].is_string()) continue;
            std::string text = node[field].get<std::string>();
            text.erase(0, text.find_first_not_of(' '));
            text.erase(text.find_last_not_of(' ') + 1);
            if (!text.empty()) texts.insert(text);
        }
        if (node.contains("children"))
            for (const auto& child : node["children"]) walk(child);
    };
    for (const auto& entry : fs::directory_iterator(ZINTRA_ASSET_DIR "/layouts")) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path());
        walk(nlohmann::json::parse(in)["root"]);
    }
    return texts;
}

// Words that stay as they are in every language, each with why.
const std::vector<std::string> kUntranslated = {
    // The game's own name.
    "Zintra",
    // The gift cards' brands, printed on the cards as they are.
    "Amazon", "Google", "PayPal", "Starbucks", "Steam",
};

// Words, not numbers or counts: "X20", "5/5" and "$2.00" need no translation.
bool hasWords(const std::string& text) {
    int run = 0;  // Latin letters in a row
    for (const unsigned char c : text) {
        run = ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) ? run + 1 : 0;
        if (run >= 2) return true;
    }
    return false;
}

// Whether a text shown in Chinese still has English words in it: a made-up player name is the
// player's, not the game's, and the untranslated names may stand inside a Chinese text.
bool showsEnglish(std::string text) {
    for (const std::string_view name : MYGAMESAPCE::getPlayerNames())
        if (text == name) return false;
    for (const std::string& word : kUntranslated)
        for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at))
            text.erase(at, word.size());
    return hasWords(text);
}

template <class T>
T* firstOf(zen::Node* node) {
    if (auto* found = dynamic_cast<T*>(node)) return found;
    for (const auto& child : node->getChildren())
        if (T* found = firstOf<T>(child.get())) return found;
    return nullptr;
}

// A view in a state it only reaches later in a day or a session: what the settings hold before it
// opens, what the player (or the host) does once it is open, and a text it must then show.
struct LaterState {
    const char* view;
    const char* state;
    std::function<void()> before;
    std::function<void()> after;
    std::function<std::string()> shows;
};

std::string text(const std::string& key) { return LocalLanguage::get(key); }

// A fixed moment, so the day the settings were stamped with is today at every step.
constexpr double kNoon = 1766491200.0;

const std::vector<LaterState>& laterStates() {
    using zen::testing::tapNode;
    static const std::vector<LaterState> states = {
        {"DailyChestView", "every chest of the day opened",
         [] {
             MYGAMESAPCE::setSettingOptionString(SettingOption::simpleChestOpenTime,
                                                 MYGAMESAPCE::timeText(kNoon));
             MYGAMESAPCE::setSettingOptionInt(SettingOption::simpleChestNum, 1);
             MYGAMESAPCE::setSettingOptionInt(SettingOption::goldChestNum, 5);
         },
         [] {}, [] { return text("Reset tomorrow"); }},
        {"SpinView", "every spin of the day used, and the wheel tapped",
         [] {
             MYGAMESAPCE::setSettingOptionString(SettingOption::spinCurTime,
                                                 MYGAMESAPCE::timeText(kNoon));
             MYGAMESAPCE::setSettingOptionInt(SettingOption::spinCount, 5);
         },
         [] { tapNode("spinButton"); }, [] { return text("Reset tomorrow!"); }},
        {"ExchangeListView", "a request in each state", [] {},
         [] {
             std::string records;
             for (int status = 0; status <= 5; ++status)
                 records +=
                     std::string(status ? "," : "") +
                     R"({"taskId":"lumo-zintra-newUser-1","cashType":"Amazon","exchangeAmount":1,)"
                     R"("exchangeStatus":)" +
                     std::to_string(status) + R"(,"exchangeTime":1766491200000})";
             AndroidMoxuSDK::onExchangeListAllCall(R"({"code":0,"data":[)" + records + "]}");
         },
         [] { return ExchangeListView::statusText(4); }},
        {"ShopView", "a card tapped without the gems for it", [] {}, [] { tapNode("Button_buy"); },
         [] { return text(ShopView::kNotEnoughGemsToast); }},
        {"ExchangeView", "redeemed before the conditions are met", [] {},
         [] { tapNode("Button_accept"); }, [] { return text(ExchangeView::kNotCompleteToast); }},
        {"EmailView", "sent with an address of the wrong form", [] {},
         [] {
             if (auto* edit =
                     firstOf<zen::EditBox>(zen::Director::getInstance()->getRunningScene()))
                 edit->setText("1@2");
             tapNode("Button_accept");
         },
         [] {
             return LocalLanguage::get(EmailView::kFormatIncorrect,
                                       {{"{p1}", text(EmailView::kFieldName)}});
         }},
        {"BuyPropView", "paid for without the gems", [] {}, [] { tapNode("Button_yes"); },
         [] { return text(BuyPropView::kNotEnoughGemsToast); }},
        {"ExitRateLayer", "rated without a star", [] {}, [] { tapNode("Button_yes"); },
         [] { return text(ExitRateLayer::kRateFirstToast); }},
        {"OpinionView", "sent as it opened", [] {}, [] { tapNode("Button_yes"); },
         [] { return text(OpinionView::kThanksToast); }},
    };
    return states;
}

class ViewTextsTest : public ::testing::TestWithParam<AllLanguage> {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/zintra-texts-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        zen::Director::getInstance()->reset();
        zen::FileUtils::getInstance()->setWritablePath(dir_);
        LocalLanguage::setAskedLanguage(GetParam());
    }
    void TearDown() override {
        zen::Clock::resetNowSource();
        LocalLanguage::setAskedLanguage(LocalLanguage::kNoLanguage);
        LocalLanguage::getInstance()->unload();
        zen::Director::getInstance()->reset();
        zen::UserDefault::destroyInstance();
        zen::FileUtils::getInstance()->setWritablePath("");
        fs::remove_all(dir_);
    }

    // The box a label's text must stay in, in world x.
    static Box boxOf(const zen::Label* label) {
        const float own = label->getDimensions().width > 0 ? label->getDimensions().width
                                                            : label->getMaxLineWidth();
        if (own > 0) {
            auto [l, r] = worldSpan(label, 0, own);
            return {l, r, "its text area"};
        }
        for (const zen::Node* up = label->getParent(); up; up = up->getParent()) {
            if (auto* button = dynamic_cast<const zen::Button*>(up); button && button->getTitleRenderer() == label) {
                auto [l, r] = worldSpan(button, 0, button->getContentSize().width);
                return {l, r, "its button"};
            }
            const bool panel = dynamic_cast<const zen::ImageView*>(up) || dynamic_cast<const zen::Layout*>(up);
            if (panel && up->getContentSize().width > 0) {
                auto [l, r] = worldSpan(up, 0, up->getContentSize().width);
                return {l, r, "panel " + describe(up)};
            }
        }
        return {0, zen::Director::getInstance()->getVisibleSize().width, "the screen"};
    }

    // Every visible label of the running scene that sticks out of its box.
    static void checkLabels(const zen::Node* node, std::vector<std::string>& faults,
                            std::vector<std::string>& shown) {
        if (!node->isVisible()) return;
        if (auto* label = dynamic_cast<const zen::Label*>(node); label && label->getFont() &&
                                                                  !label->getLines().empty()) {
            shown.push_back(label->getString());
            const Box box = boxOf(label);
            const float width = drawnWidth(label);
            if (label->getDimensions().width <= 0 && label->getMaxLineWidth() <= 0) {
                auto [l, r] = worldSpan(label, 0, label->getContentSize().width);
                if (l < box.left - kSlack || r > box.right + kSlack) {
                    std::ostringstream line;
                    line << describe(label) << " \"" << label->getString() << "\" spans " << l << ".." << r
                         << ", outside " << box.what << " " << box.left << ".." << box.right;
                    faults.push_back(line.str());
                }
            } else if (width * std::abs(label->getNodeToWorldTransform().a) >
                       box.right - box.left + kSlack) {
                std::ostringstream line;
                line << describe(label) << " \"" << label->getString() << "\" is " << width
                     << " wide in " << box.what << " of " << (box.right - box.left);
                faults.push_back(line.str());
            }
        }
        for (const auto& child : node->getChildren()) checkLabels(child.get(), faults, shown);
    }

    // Opens the view as `zintra --open` does on a fresh store that `before` has written to, lets
    // `after` act on it, and fails on every text that leaves its box, every key without a text and,
    // in Chinese, every English word left; returns the texts shown.
    std::vector<std::string> openAndCheck(const ViewCatalog& catalog, const std::string& name,
                                          const std::function<void()>& before,
                                          const std::function<void()>& after) {
        const AllLanguage language = GetParam();
        static const std::set<std::string> fromLayouts = layoutTexts();
        zen::Director::getInstance()->reset();
        zen::UserDefault::openInstanceAt(dir_ + "/" + name + std::to_string(++opened_) + ".sqlite");
        if (before) before();
        LocalLanguage::getInstance()->unload();
        OpenViewScene* scene = OpenViewScene::create(catalog, name);
        if (!scene) {
            ADD_FAILURE() << name << " does not open";
            return {};
        }
        zen::Director::getInstance()->runWithScene(scene);
        zen::Director::getInstance()->advance(ZintraMain::kOpenScreenshotAfter);
        if (after) {
            after();
            zen::Director::getInstance()->advance(kAfterActing);
        }
        EXPECT_EQ(LocalLanguage::getInstance()->getCurLanguage(), language);

        std::vector<std::string> faults, shown;
        checkLabels(scene, faults, shown);
        for (const std::string& fault : faults) ADD_FAILURE() << fault;
        for (const std::string& key : LocalLanguage::getInstance()->getMissingKeys())
            ADD_FAILURE() << "key \"" << key << "\" has no text";
        if (language == LocalLanguage::kSimplifiedChinese) {
            for (std::string text : shown) {
                text.erase(0, text.find_first_not_of(' '));
                if (showsEnglish(text))
                    ADD_FAILURE() << (fromLayouts.count(text) ? "layout" : "code") << " text \""
                                  << text << "\" shows in English";
            }
        }
        return shown;
    }

    // Long enough for a popup or a toast to have grown in, short of a toast going away.
    static constexpr double kAfterActing = 0.5;

    std::string dir_;
    int opened_ = 0;
};

TEST_P(ViewTextsTest, EveryViewsTextsFitTheirBoxesAndHaveTheirKeys) {
    ViewCatalog catalog;
    ZintraMain::registerViews(catalog);
    for (const std::string& name : catalog.names()) {
        SCOPED_TRACE(name);
        openAndCheck(catalog, name, {}, {});
    }
}

TEST_P(ViewTextsTest, TextsAViewShowsLaterFitAndHaveTheirKeysToo) {
    ViewCatalog catalog;
    ZintraMain::registerViews(catalog);
    zen::Clock::setNowSource([] { return kNoon; });  // TearDown puts the wall clock back
    for (const LaterState& later : laterStates()) {
        SCOPED_TRACE(std::string(later.view) + ", " + later.state);
        const std::vector<std::string> shown =
            openAndCheck(catalog, later.view, later.before, later.after);
        EXPECT_NE(std::find(shown.begin(), shown.end(), later.shows()), shown.end())
            << "\"" << later.shows() << "\" is not on the screen";
    }
}

// Every layout text with words has its Chinese row, whether or not a view shows it right away.
TEST(LayoutTextsTest, EveryLayoutTextHasItsChineseRow) {
    LocalLanguage::getInstance()->unload();
    LocalLanguage::getInstance()->setLocalLanguage(LocalLanguage::kSimplifiedChinese);
    for (const std::string& text : layoutTexts()) {
        if (!hasWords(text)) continue;
        EXPECT_NE(LocalLanguage::translateShown(text), text);
    }
    LocalLanguage::getInstance()->unload();
}

// --lang is kept: the next start without it plays in the same language, --lang en goes back.
TEST(LanguageOnTheCommandLineTest, TheChoiceStaysForTheNextStart) {
    char pattern[] = "/tmp/zintra-lang-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string dir = pattern;
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    struct Start {
        std::vector<std::string> flags;
        AllLanguage plays;
        const char* pauseTitle;
    };
    const std::vector<Start> starts = {
        {{}, LocalLanguage::kEnglish, "Paused"},
        {{"--lang", "zh-Hans"}, LocalLanguage::kSimplifiedChinese, "暂停"},
        {{}, LocalLanguage::kSimplifiedChinese, "暂停"},
        {{"--lang", "en"}, LocalLanguage::kEnglish, "Paused"},
        {{}, LocalLanguage::kEnglish, "Paused"},
    };
    for (size_t i = 0; i < starts.size(); ++i) {
        SCOPED_TRACE(i);
        std::vector<std::string> args = {"--open", "PauseLayer", "--headless", "--fixed-step", "--data-dir",
                                         dir + "/data", "--screenshot", dir + "/shot.png"};
        args.insert(args.begin(), starts[i].flags.begin(), starts[i].flags.end());
        zen::Director::getInstance()->reset();
        LocalLanguage::getInstance()->unload();
        std::ostringstream out, err;
        ASSERT_EQ(ZintraMain::run(args, out, err, "test"), 0) << err.str();
        EXPECT_EQ(LocalLanguage::getInstance()->getCurLanguage(), starts[i].plays);
        EXPECT_EQ(LocalLanguage::translateShown("Paused"), starts[i].pauseTitle);
    }
    zen::Director::getInstance()->reset();
    LocalLanguage::setAskedLanguage(LocalLanguage::kNoLanguage);
    LocalLanguage::getInstance()->unload();
    zen::UserDefault::destroyInstance();
    zen::FileUtils::getInstance()->setWritablePath("");
    fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, ViewTextsTest,
                         ::testing::Values(LocalLanguage::kEnglish, LocalLanguage::kSimplifiedChinese),
                         [](const ::testing::TestParamInfo<AllLanguage>& info) {
                             return LocalLanguage::getLangStr(info.param) == "en" ? "English"
                                                                                  : "SimplifiedChinese";
                         });

}  // namespace
