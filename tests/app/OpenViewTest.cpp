// Opening one view alone: the catalogue, the --open option, the scene it builds, and the
// program run end to end with a screenshot of every view it can open.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/OpenViewScene.h"
#include "app/ZintraMain.h"
#include "data/SettingAccess.h"
#include "engine/core/Director.h"
#include "engine/core/Layer.h"
#include "engine/core/Node.h"
#include "engine/services/FileUtils.h"
#include "engine/services/UserDefault.h"
#include "rewards/ChestView.h"
#include "home/MainScene.h"
#include "play/Item1Pop.h"
#include "ui/BaseView.h"
#include "ui/PopViewManage.h"
#include "ui/ViewCatalog.h"

namespace fs = std::filesystem;

namespace {

// The dialogs and their view type ids.
// Every name the program's own registration puts in the catalogue, sorted.
std::vector<std::string> registeredNames() {
    // Each call fills a catalogue of its own, so a newly registered view joins the tests that loop
    // over these names without an edit here.
    ViewCatalog catalog;
    ZintraMain::registerViews(catalog);
    return catalog.names();
}

// Each name maps to the type id the view stack must report while that dialog is open alone. This
// is a subset of the catalogue, used for spot checks of the list, the refusal text and the built
// scene.
const std::map<std::string, int> kDialogs = {
    {"ExitRateLayer", 10}, {"HelpView", 3}, {"OpinionView", 29}, {"TipsView", 22}};

// The director, the file utilities and the user defaults are shared by the whole process, so each
// test starts from a reset director and a temporary folder of its own, and clears them again
// afterwards.
class OpenViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the generated name over the X's, so this has to be a writable array and
        // not a pointer to a literal. dir_ copies it only after the call.
        char pattern[] = "/tmp/zintra-open-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        // SDL reads this variable when it opens audio, so it is set before any program run; no
        // sound device is then needed.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        zen::Director::getInstance()->reset();
        zen::FileUtils::getInstance()->setWritablePath(dir_);
    }
    void TearDown() override {
        // The order matters: the scene goes while the settings and folder it may use still exist,
        // and the folder is deleted last, once the writable path no longer points into it.
        zen::Director::getInstance()->reset();
        zen::UserDefault::destroyInstance();
        zen::FileUtils::getInstance()->setWritablePath("");
        fs::remove_all(dir_);
    }
    // Returns the program's exit code. The streams are emptied first, so they hold the latest
    // run's text only. The director is reset before the run and not after it, which lets a test
    // read the state the run left behind.
    int run(const std::vector<std::string>& args) {
        out_.str("");
        err_.str("");
        zen::Director::getInstance()->reset();
        return ZintraMain::run(args, out_, err_, "test");
    }

    std::string dir_;
    std::ostringstream out_, err_;
};

TEST(ViewCatalogTest, KeepsTheFirstFactoryOfANameAndRefusesEmptyOnes) {
    ViewCatalog catalog;
    int built = 0;
    // The counter shows that adding a factory does not call it: built is still 1 after the single
    // create("A") below.
    EXPECT_TRUE(catalog.add("A", [&]() -> zen::Node* {
        ++built;
        return nullptr;
    }));
    EXPECT_FALSE(catalog.add("A", []() -> zen::Node* { return nullptr; }));
    EXPECT_FALSE(catalog.add("", []() -> zen::Node* { return nullptr; }));
    EXPECT_FALSE(catalog.add("B", nullptr));
    EXPECT_TRUE(catalog.add("0", []() -> zen::Node* { return nullptr; }));
    // "0" was added last yet comes first, so the names are in sorted order and not in order of
    // adding.
    EXPECT_EQ(catalog.names(), (std::vector<std::string>{"0", "A"}));
    EXPECT_EQ(catalog.create("A"), nullptr);  // a view that fails to load
    EXPECT_EQ(built, 1);
    // Null here means the name was never registered, while the null for "A" came from a factory
    // that ran. contains() is what tells the two apart.
    EXPECT_EQ(catalog.create("B"), nullptr);
    EXPECT_FALSE(catalog.contains("B"));
}

TEST(OpenOptionTest, TakesTheViewOutAndLeavesTheRest) {
    struct Case {
        std::vector<std::string> args;
        bool ok;
        std::optional<std::string> view;
        std::vector<std::string> rest;
    };
    // An absent option is fine and leaves the view unset. The refused rows are a missing name,
    // another option standing where the name should be, and the option given twice.
    const std::vector<Case> cases = {
        {{"--headless", "--open", "HelpView", "--after", "1"},
         true,
         "HelpView",
         {"--headless", "--after", "1"}},
        {{"--headless"}, true, std::nullopt, {"--headless"}},
        {{"--open"}, false, std::nullopt, {}},
        {{"--open", "--headless"}, false, std::nullopt, {}},
        {{"--open", "A", "--open", "B"}, false, std::nullopt, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.size());
        // takeOpenOption edits the list in place, so it gets a copy of the constant row.
        std::vector<std::string> args = c.args;
        std::optional<std::string> view;
        std::string error;
        EXPECT_EQ(ZintraMain::takeOpenOption(args, view, error), c.ok);
        // A refusal only has to explain itself; the view and the remaining arguments are not
        // checked, so those columns mean nothing in the refused rows.
        if (!c.ok) {
            EXPECT_FALSE(error.empty());
            continue;
        }
        EXPECT_EQ(view, c.view);
        EXPECT_EQ(args, c.rest);
    }
}

TEST_F(OpenViewTest, TheSceneHoldsTheViewOnTheStackAtTheDesignResolution) {
    ViewCatalog catalog;
    ZintraMain::registerViews(catalog);
    for (const auto& [name, type] : kDialogs) {
        SCOPED_TRACE(name);
        zen::Director::getInstance()->reset();
        // The width is fitted to 720 units: 1080 / 720 = 1.5 pixels a unit, so the height becomes
        // 2340 / 1.5 = 1560 units, as expected below.
        zen::Director::getInstance()->setFrameSize({1080, 2340});
        OpenViewScene* scene = OpenViewScene::create(catalog, name);
        ASSERT_NE(scene, nullptr);
        zen::Director::getInstance()->runWithScene(scene);
        // Half a second of game time passes before the checks, which expect the view on the stack
        // and at its full scale of 1.
        zen::Director::getInstance()->advance(0.5);
        EXPECT_EQ(PopViewManage::getInstance()->getCurViewTypeID(), type);
        EXPECT_EQ(PopViewManage::getInstance()->getTagStack().size(), 1u);
        EXPECT_FLOAT_EQ(zen::Director::getInstance()->getVisibleSize().width, 720);
        EXPECT_FLOAT_EQ(zen::Director::getInstance()->getVisibleSize().height, 1560);
        EXPECT_FLOAT_EQ(scene->getView()->getScale(), 1.0f);
    }
    zen::Director::getInstance()->reset();
    EXPECT_EQ(OpenViewScene::create(catalog, "NoSuchView"), nullptr);
}

TEST_F(OpenViewTest, ListNamesEveryDialogAndAnUnknownNameIsRefusedWithThem) {
    ASSERT_EQ(run({"--open", "list"}), 0);
    std::string names;
    for (const std::string& name : registeredNames()) names += name + "\n";
    EXPECT_EQ(out_.str(), names);
    // The newline in the search stops a longer name that merely begins with this one from
    // matching.
    for (const auto& entry : kDialogs) EXPECT_NE(names.find(entry.first + "\n"), std::string::npos);

    // Only the case of one letter differs from HelpView, so this also pins that names are matched
    // exactly. Exit code 2 marks a refused command line, against 0 for the list and the help.
    EXPECT_EQ(run({"--open", "Helpview", "--headless"}), 2);
    EXPECT_NE(err_.str().find("no view named \"Helpview\""), std::string::npos) << err_.str();
    for (const auto& entry : kDialogs) EXPECT_NE(err_.str().find(entry.first), std::string::npos);

    EXPECT_EQ(run({"--open"}), 2);
    EXPECT_NE(err_.str().find("--open needs a view name"), std::string::npos) << err_.str();
    ASSERT_EQ(run({"--help"}), 0);
    EXPECT_NE(out_.str().find("--open VIEW"), std::string::npos);
}

TEST_F(OpenViewTest, EveryRegisteredViewOpensHeadlessForAScreenshot) {
    for (const std::string& name : registeredNames()) {
        SCOPED_TRACE(name);
        const std::string shot = dir_ + "/" + name + ".png";
        // The run has to end by itself after the picture, since no other limit is given. The data
        // folder is the same for all the views, so what one run saves is there for the next.
        ASSERT_EQ(run({"--open", name, "--headless", "--fixed-step", "--data-dir", dir_ + "/data",
                       "--screenshot", shot}),
                  0)
            << err_.str();
        // Taken once the pop-in is over, not at the first frame.
        EXPECT_GE(zen::Director::getInstance()->getTotalTime(),
                  ZintraMain::kOpenScreenshotAfter - 1e-6);
        // Reading the file back proves it is a decodable image. No window size was passed, so 450
        // by 800 is the default one.
        SDL_Surface* png = IMG_Load(shot.c_str());
        ASSERT_NE(png, nullptr) << IMG_GetError();
        EXPECT_EQ(png->w, 450);
        EXPECT_EQ(png->h, 800);
        SDL_FreeSurface(png);
    }
}

// The layout name, the type id and the tap-outside node of a view, whichever base it is on.
struct ViewEntry {
    std::string layout;
    int type = -1;
    // Empty when the view has no such node.
    std::string touchClose;
};
// BaseView instances over different node classes are unrelated types, so one cast cannot cover
// both. An empty result tells the caller to try the next base.
template <class T>
std::optional<ViewEntry> entryOf(zen::Node* node) {
    auto* view = dynamic_cast<BaseView<T>*>(node);
    if (!view) return std::nullopt;
    zen::Node* close = view->getTouchCloseNode();
    return ViewEntry{view->csbName(), view->getViewTypeID(), close ? close->getName() : ""};
}

}  // namespace

// The table every view is known by: the layout file it names and the type the view stack tells
// it by, as literal values, so that a change to either shows here.
TEST_F(OpenViewTest, EveryViewNamesItsLayoutAndTypeAsTheViewTableGivesThem) {
    // The type alone does not identify a view: BuyPropView, CheckGameEndTipView, DailyChestView
    // and TipsView all use 22, and only the layout separates them. File names are compared letter
    // for letter, so "TipsVeiw.csb" must keep its spelling.
    const std::map<std::string, ViewEntry> table = {
        {"MainScene", {"MainLayer.csb", 1, ""}},
        {"FightLayer", {"FightLayer.csb", 2, ""}},
        {"HelpView", {"HelpLayer.csb", 3, ""}},
        {"PauseLayer", {"PauseLayer.csb", 4, ""}},
        {"ShopView", {"ShopView.csb", 5, ""}},
        {"LevelLayer", {"LevelLayer.csb", 6, ""}},
        {"GameOverLayer", {"GameOverView.csb", 7, ""}},
        {"MoreGame", {"MoreGame.csb", 9, ""}},
        {"ExitRateLayer", {"ExitLayer.csb", 10, "Sprite_2"}},
        {"PlayerName", {"PlayerName.csb", 13, "Image_1"}},
        {"SignLayer", {"SignLayer.csb", 15, ""}},
        {"RewardItem", {"RewardItem.csb", 17, ""}},
        {"ChestView", {"ChestView.csb", 19, ""}},
        {"SpinView", {"SpinLayer.csb", 20, ""}},
        {"OpenRewardView", {"OpenRewardView.csb", 21, ""}},
        {"BuyPropView", {"BuyPropLayer.csb", 22, ""}},
        {"CheckGameEndTipView", {"GameEndTip.csb", 22, ""}},
        {"DailyChestView", {"DailyChestLayer.csb", 22, ""}},
        {"TipsView", {"TipsVeiw.csb", 22, ""}},
        {"TaskView", {"TaskView.csb", 23, ""}},
        {"EmailView", {"EmailView.csb", 24, ""}},
        {"ExchangeView", {"ExchangeView.csb", 25, ""}},
        {"PPCashView", {"PPCashView.csb", 26, ""}},
        {"ExchangeListView", {"RecordView.csb", 27, ""}},
        {"FailView", {"FailView.csb", 28, ""}},
        {"OpinionView", {"OpinionLayer.csb", 29, ""}},
    };
    // The colour picker is looked at last; it has no type of its own.
    EXPECT_EQ(registeredNames().size(), table.size() + 1) << "a view outside the table";
    ViewCatalog catalog;
    ZintraMain::registerViews(catalog);
    for (const auto& [name, expected] : table) {
        SCOPED_TRACE(name);
        zen::Director::getInstance()->reset();
        OpenViewScene* scene = OpenViewScene::create(catalog, name);
        ASSERT_NE(scene, nullptr);
        // Opened alone, the home screen and the chest put a stand-in on the stack.
        zen::RefPtr<zen::Node> view(scene->getView());
        // These are created directly so that the entry is read from the real view; the RefPtr then
        // holds that one in place of the scene's.
        if (name == "MainScene") view = MainScene::create();
        if (name == "ChestView") view = ChestView::create();
        // The plain node base is tried first, then the layer base; a view on neither fails the
        // assertion below.
        std::optional<ViewEntry> entry = entryOf<zen::Node>(view.get());
        if (!entry) entry = entryOf<zen::Layer>(view.get());
        ASSERT_TRUE(entry) << "not a view";
        EXPECT_EQ(entry->layout, expected.layout);
        EXPECT_EQ(entry->type, expected.type);
        EXPECT_EQ(entry->touchClose, expected.touchClose);
    }

    // The colour picker of the easy mode shows four colours from a layout of its own.
    for (int mode : {4, 5}) {
        SCOPED_TRACE("mode " + std::to_string(mode));
        zen::Director::getInstance()->reset();
        // The mode has to be set before create(), because the picker is checked as created: mode 4
        // gives "Item12.csb" and mode 5 "Item1.csb".
        MYGAMESAPCE::setSettingOptionInt(SettingOption::gameMode, mode);
        MYGAMESAPCE::gModel = 0;
        zen::RefPtr<Item1Pop> picker(Item1Pop::create());
        ASSERT_NE(picker.get(), nullptr);
        EXPECT_EQ(picker->csbName(), mode == 4 ? "Item12.csb" : "Item1.csb");
        EXPECT_EQ(picker->getViewTypeID(), 0);
    }
    // gModel is a global that outlives the test, so it is left at 0 for whichever test runs next.
    MYGAMESAPCE::gModel = 0;
}
