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
#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/services/FileUtils.h"
#include "engine/services/UserDefault.h"
#include "ui/ViewCatalog.h"
#include "ui/PopViewManage.h"
#include "ui/ViewCatalog.h"

namespace fs = std::filesystem;

namespace {

// The dialogs and their view type ids.
// Every name the program's own registration puts in the catalogue, sorted.
std::vector<std::string> registeredNames() {
    ViewCatalog catalog;
    ZintraMain::registerViews(catalog);
    return catalog.names();
}

// The ids are compared with the view type PopViewManage reports once the dialog is up; the names
// must match registered ones exactly, since the list test looks for each of them.
const std::map<std::string, int> kDialogs = {
    {"ExitRateLayer", 10}, {"HelpView", 3}, {"OpinionView", 29}, {"TipsView", 22}};

// The director is reset before a run and not after it, so a test can still read the state that run
// left behind, such as its total time.
class OpenViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp fills in the trailing X characters in place, so this has to be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/zintra-open-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        // SDL's dummy driver lets audio open on a machine without a sound device; SDL reads the
        // variable when audio starts, so it is set before anything runs.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        zen::Director::getInstance()->reset();
        zen::FileUtils::getInstance()->setWritablePath(dir_);
    }
    void TearDown() override {
        zen::Director::getInstance()->reset();
        zen::UserDefault::destroyInstance();
        zen::FileUtils::getInstance()->setWritablePath("");
        fs::remove_all(dir_);
    }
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
    // The counter shows that add only stores the factory: it reaches 1 through the single
    // create("A") below, which also proves that the second "A" did not replace the first.
    EXPECT_TRUE(catalog.add("A", [&]() -> zen::Node* {
        ++built;
        return nullptr;
    }));
    EXPECT_FALSE(catalog.add("A", []() -> zen::Node* { return nullptr; }));
    EXPECT_FALSE(catalog.add("", []() -> zen::Node* { return nullptr; }));
    EXPECT_FALSE(catalog.add("B", nullptr));
    // Added after "A" but expected before it, because names() sorts and the character 0 comes
    // before A.
    EXPECT_TRUE(catalog.add("0", []() -> zen::Node* { return nullptr; }));
    EXPECT_EQ(catalog.names(), (std::vector<std::string>{"0", "A"}));
    EXPECT_EQ(catalog.create("A"), nullptr);  // a view that fails to load
    EXPECT_EQ(built, 1);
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
    // The option and its value leave together and the other arguments keep their order. The last
    // three rows are refusals: no value, another option where the name should be, and the option
    // given twice.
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
        std::vector<std::string> args = c.args;
        std::optional<std::string> view;
        std::string error;
        EXPECT_EQ(ZintraMain::takeOpenOption(args, view, error), c.ok);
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
        // A frame 1080 wide shown at a design width of 720 is scaled by 1.5, so the visible height
        // is 2340 / 1.5 = 1560.
        zen::Director::getInstance()->setFrameSize({1080, 2340});
        OpenViewScene* scene = OpenViewScene::create(catalog, name);
        ASSERT_NE(scene, nullptr);
        zen::Director::getInstance()->runWithScene(scene);
        // Time moves only by hand here; half a second lets the pop-in finish, so the scale is 1
        // when it is checked.
        zen::Director::getInstance()->advance(0.5);
        EXPECT_EQ(PopViewManage::getInstance()->getCurViewTypeID(), type);
        // The manager is shared by all passes, so a size of 1 also shows that the dialog of the
        // previous pass is gone.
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
    for (const auto& entry : kDialogs) EXPECT_NE(names.find(entry.first + "\n"), std::string::npos);

    // Only the case of one letter differs from HelpView, so this also pins that names are matched
    // case-sensitively; the refusal exits with 2 and its message lists the dialogs.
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
        ASSERT_EQ(run({"--open", name, "--headless", "--fixed-step", "--data-dir", dir_ + "/data",
                       "--screenshot", shot}),
                  0)
            << err_.str();
        // Taken once the pop-in is over, not at the first frame.
        EXPECT_GE(zen::Director::getInstance()->getTotalTime(),
                  ZintraMain::kOpenScreenshotAfter - 1e-6);
        // Reading the file back proves that it is a picture that decodes, not just that something
        // was written. No size is passed to the run, so 450 by 800 is what it uses by default.
        SDL_Surface* png = IMG_Load(shot.c_str());
        ASSERT_NE(png, nullptr) << IMG_GetError();
        EXPECT_EQ(png->w, 450);
        EXPECT_EQ(png->h, 800);
        SDL_FreeSurface(png);
    }
}

}  // namespace
