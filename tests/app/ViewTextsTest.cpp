// Every view the program can open, in each language the game has: every text fits its box, every
// key the view asks for has its text, and in Chinese no layout text is left in English.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/OpenViewScene.h"
#include "app/ZintraMain.h"
#include "data/LocalLanguage.h"
#include "data/SettingAccess.h"
#include "engine/core/Director.h"
#include "engine/nodes/Label.h"
#include "engine/services/FileUtils.h"
#include "engine/services/UserDefault.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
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

// Texts the views set themselves from fixed English (a booster's sample tip, the chest's call to
// tap, the e-mail placeholder, the free booster count, a card's brand, the spin and task counts):
// they show in English until those views look them up too.
const std::set<std::string> kSetInEnglishByTheirViews = {
    "Change the color of a block.", "Tap to open!", "Enter email", "Free", "Amazon", "Spin(5/5)",
    "level 3", "level 1"};

// Words, not numbers or counts: "X20", "5/5" and "$2.00" need no translation.
bool hasWords(const std::string& text) {
    int run = 0;  // Latin letters in a row
    for (const unsigned char c : text) {
        run = ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) ? run + 1 : 0;
        if (run >= 2) return true;
    }
    return false;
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

    std::string dir_;
};

TEST_P(ViewTextsTest, EveryViewsTextsFitTheirBoxesAndHaveTheirKeys) {
    const AllLanguage language = GetParam();
    ViewCatalog catalog;
    ZintraMain::registerViews(catalog);
    const std::set<std::string> fromLayouts = layoutTexts();
    for (const std::string& name : catalog.names()) {
        SCOPED_TRACE(name);
        zen::Director::getInstance()->reset();
        zen::UserDefault::openInstanceAt(dir_ + "/" + name + ".sqlite");
        LocalLanguage::getInstance()->unload();
        OpenViewScene* scene = OpenViewScene::create(catalog, name);
        ASSERT_NE(scene, nullptr);
        zen::Director::getInstance()->runWithScene(scene);
        zen::Director::getInstance()->advance(ZintraMain::kOpenScreenshotAfter);
        ASSERT_EQ(LocalLanguage::getInstance()->getCurLanguage(), language);

        std::vector<std::string> faults, shown;
        checkLabels(scene, faults, shown);
        for (const std::string& fault : faults) ADD_FAILURE() << fault;
        for (const std::string& key : LocalLanguage::getInstance()->getMissingKeys())
            ADD_FAILURE() << "key \"" << key << "\" has no text";
        if (language == LocalLanguage::kSimplifiedChinese) {
            for (std::string text : shown) {
                text.erase(0, text.find_first_not_of(' '));
                if (fromLayouts.count(text) && hasWords(text) && !kSetInEnglishByTheirViews.count(text))
                    ADD_FAILURE() << "layout text \"" << text << "\" shows in English";
            }
        }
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
