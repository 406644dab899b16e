// The game's script commands in the program run headless: dumpboard writes the board as the model
// holds it, tapcell finds its cell on tall and short windows, dumpview tells what is shown and where
// its controls are, and each fails naming its line.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/OpenViewScene.h"
#include "app/PlayScriptCommands.h"
#include "app/DesktopGame.h"
#include "board/GameLogic.h"
#include "board/LevelData.h"
#include "board/StarData.h"
#include "data/ResourcePath.h"
#include "data/SaveFile.h"
#include "data/SettingAccess.h"
#include "engine/core/Director.h"
#include "engine/sdl/DesktopApp.h"
#include "engine/services/FileUtils.h"
#include "engine/services/UserDefault.h"
#include "platform/HostBridge.h"
#include "play/FightLayer.h"
#include "ui/PopViewManage.h"
#include "ui/ViewCatalog.h"

namespace fs = std::filesystem;

namespace {

using Cells = std::array<int32_t, LevelData::kCellCount>;

int cell(int row, int col) { return row * 10 + col; }

// No group anywhere, then a pair at (0, 0)-(0, 1) and a row of three at (5, 4)-(5, 6); a coin
// and a chest star keep their codes.
Cells plantedBoard() {
    Cells cells{};
    for (int row = 0; row < 10; ++row)
        for (int col = 0; col < 10; ++col) cells[cell(row, col)] = (row + 2 * col) % 5;
    cells[cell(0, 1)] = 0;
    cells[cell(5, 4)] = 0;
    cells[cell(5, 6)] = 0;
    cells[cell(9, 0)] += 10;
    cells[cell(8, 9)] += 20;
    return cells;
}

class PlayScriptCommandsTest : public ::testing::Test {
protected:
    static constexpr const char* kKeepTheRun = "wait 0.5\ntapnode Button_yes\n";

    void SetUp() override {
        char pattern[] = "/tmp/zintra-playscript-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        zen::Director::getInstance()->reset();
        catalog_.add("PlantedRun", [this]() -> zen::Node* {
            // As the home screen would leave things: pictures loaded, a theme, a saved run.
            ResourcePath::getInstance()->loadData();
            PopViewManage* stack = PopViewManage::getInstance();
            if (stack->getCurTheme() == 0) stack->setTheme(1);
            stack->setThemeBg(false);
            MYGAMESAPCE::setSettingOptionBool(SettingOption::isTouchCheck, twoTap_);
            LevelData run;
            run.level = 3;
            run.score = 1234;
            run.cells = plantedBoard();
            if (!MYGAMESAPCE::writeSaveData(run)) return nullptr;
            return FightLayer::create();
        });
        catalog_.add("NoBoard", []() -> zen::Node* { return zen::Node::create(); });
    }
    void TearDown() override {
        zen::Director::getInstance()->reset();
        zen::UserDefault::destroyInstance();
        zen::FileUtils::getInstance()->setWritablePath("");
        fs::remove_all(dir_);
    }

    // Runs the program headless on `view` with the script; returns its exit code.
    // A saved run asks "continue?" first; unless told otherwise the script keeps the run.
    int run(const std::string& view, const std::string& script, int width = 450, int height = 800,
            bool keepTheRun = true) {
        zen::Director::getInstance()->reset();
        const std::string path = dir_ + "/session.txt";
        std::ofstream(path) << (keepTheRun && view == "PlantedRun" ? kKeepTheRun : "") << script;
        zen::DesktopOptions o;
        o.headless = true;
        o.fixedStep = true;
        o.dataDir = dir_ + "/data";
        o.windowWidth = width;
        o.windowHeight = height;
        o.scriptFile = path;
        DesktopGame game([this, view] { return OpenViewScene::create(catalog_, view); });
        zen::DesktopApp app(o);
        PlayScriptCommands::install(app);
        const int code = app.run(game);
        error_ = app.scriptError();
        Orvane::HostBridge::install(nullptr);
        return code;
    }

    static std::vector<std::pair<int, int>> selectedCells(FightLayer* view) {
        std::vector<StarData*> selected;
        view->getGameEngine().getSelectedStars(&selected);
        std::vector<std::pair<int, int>> out;
        for (const StarData* d : selected) out.emplace_back(d->row, d->col);
        return out;
    }

    std::string dir_;
    std::string error_;
    bool twoTap_ = true;
    ViewCatalog catalog_;
};

}  // namespace

TEST_F(PlayScriptCommandsTest, DumpboardWritesTheBoardTopRowFirstWithLevelScoreAndTarget) {
    // Relative to the working folder, as a screenshot is.
    const fs::path before = fs::current_path();
    fs::create_directories(dir_ + "/work/out");
    fs::current_path(dir_ + "/work");
    const int code = run("PlantedRun", "wait 0.5\ndumpboard out/board.txt\n");
    fs::current_path(before);
    ASSERT_EQ(code, 0) << error_;

    std::ostringstream expected;
    const Cells cells = plantedBoard();
    for (int row = 9; row >= 0; --row)
        for (int col = 0; col < 10; ++col)
            expected << cells[cell(row, col)] << (col < 9 ? " " : "\n");
    expected << "level 3\nscore 1234\ntarget " << GameLogic::getLvPassSocre(3) << "\n";
    std::ifstream in(dir_ + "/work/out/board.txt");
    std::stringstream written;
    written << in.rdbuf();
    EXPECT_EQ(written.str(), expected.str());
    // The board the model holds is the one written.
    FightLayer* view = PlayScriptCommands::findPlayScreen();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(PlayScriptCommands::boardText(*view), expected.str());
    // Nothing but the board is left in the folder: the temporary file became it.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_ + "/work/out"), fs::directory_iterator()),
              1);
}

TEST_F(PlayScriptCommandsTest, TapcellHitsItsCellOnTallAndShortWindows) {
    struct Case {
        int height;
        float visibleHeight;
    };
    for (const Case& c : {Case{975, 1560}, Case{600, 960}}) {
        SCOPED_TRACE(c.height);
        // In two-tap mode a tap only shows its group, which tells which cell it found.
        ASSERT_EQ(run("PlantedRun", "wait 0.5\ntapcell 5 6\nwait 0.1\n", 450, c.height), 0)
            << error_;
        EXPECT_FLOAT_EQ(zen::Director::getInstance()->getVisibleSize().height, c.visibleHeight);
        FightLayer* view = PlayScriptCommands::findPlayScreen();
        ASSERT_NE(view, nullptr);
        EXPECT_TRUE(view->isPreSelected());
        EXPECT_EQ(selectedCells(view), (std::vector<std::pair<int, int>>{{5, 4}, {5, 5}, {5, 6}}));

        ASSERT_EQ(run("PlantedRun", "wait 0.5\ntapcell 0 0\nwait 0.1\n", 450, c.height), 0);
        view = PlayScriptCommands::findPlayScreen();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(selectedCells(view), (std::vector<std::pair<int, int>>{{0, 0}, {0, 1}}));
    }

    // In one-tap mode the group goes, as under a finger.
    twoTap_ = false;
    ASSERT_EQ(
        run("PlantedRun", "wait 0.5\ntapcell 0 1\nwait 3\ndumpboard " + dir_ + "/after.txt\n"), 0)
        << error_;
    FightLayer* view = PlayScriptCommands::findPlayScreen();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getGameLogic().score(), 1234 + GameLogic::getAllSocre(2));
}

TEST_F(PlayScriptCommandsTest,
       BadCellsAMissingPlayScreenAndAnUnwritableFileEndTheRunNamingTheLine) {
    struct Case {
        const char* view;
        std::string script;
        std::string error;
    };
    const std::vector<Case> cases = {
        {"PlantedRun", "wait 0.5\n\ntapcell 10 3\n",
         "line 3: tapcell wants ROW and COL from 0 to 9 (row 0 at the bottom), not 10 3"},
        {"PlantedRun", "tapcell 0 -1\n", "line 1: tapcell wants ROW and COL"},
        {"NoBoard", "wait 0.1\ntapcell 1 1\n", "line 2: no play screen on the screen"},
        {"NoBoard", "dumpboard " + dir_ + "/b.txt\n", "line 1: no play screen on the screen"},
        {"PlantedRun", "dumpboard " + dir_ + "/missing/b.txt\n",
         "line 1: cannot write the board to " + dir_ + "/missing/b.txt"},
        {"PlantedRun", "dumpview " + dir_ + "/missing/v.txt\n",
         "line 1: cannot write the view to " + dir_ + "/missing/v.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        // Line numbers are the script's own, with nothing put before them.
        EXPECT_EQ(run(c.view, c.script, 450, 800, false), 1);
        EXPECT_EQ(error_.rfind(c.error, 0), 0u) << error_;
    }
    EXPECT_FALSE(fs::exists(dir_ + "/b.txt"));
}

namespace {

std::string fileText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

TEST_F(PlayScriptCommandsTest, DumpviewTellsWhatIsShownAndWhereItsControlsAre) {
    // The saved run opens with its question over the board, which waits.
    const std::string asked = dir_ + "/asked.txt";
    ASSERT_EQ(run("PlantedRun", "wait 0.5\ndumpview " + asked + "\n", 450, 800, false), 0) << error_;
    const std::string text = fileText(asked);
    EXPECT_EQ(text.rfind("screen FightLayer\npopup TipsView\n", 0), 0u) << text;
    EXPECT_NE(text.find("\nboard busy\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("Button_Pause"), std::string::npos) << "the board's controls are under the popup";
    const size_t at = text.find("button Button_yes ");
    ASSERT_NE(at, std::string::npos) << text;
    int x = 0, y = 0;
    ASSERT_EQ(std::sscanf(text.c_str() + at, "button Button_yes %d %d", &x, &y), 2);

    // A tap where it says the button is answers the question, and the board takes taps.
    const std::string playing = dir_ + "/playing.txt";
    ASSERT_EQ(run("PlantedRun",
                  "wait 0.5\ntap " + std::to_string(x) + " " + std::to_string(y) +
                      "\nwait 0.5\ndumpview " + playing + "\n",
                  450, 800, false),
              0)
        << error_;
    const std::string after = fileText(playing);
    EXPECT_NE(after.find("popup none\n"), std::string::npos) << after;
    EXPECT_NE(after.find("button Button_Pause "), std::string::npos) << after;
    EXPECT_NE(after.find("\nboard ready\n"), std::string::npos) << after;
    EXPECT_EQ(after.find("guide"), std::string::npos) << "no guide on a saved run";
    EXPECT_NE(after.find("\nad none\n"), std::string::npos) << after;

    ASSERT_EQ(run("NoBoard", "dumpview " + dir_ + "/none.txt\n"), 0) << error_;
    EXPECT_NE(fileText(dir_ + "/none.txt").find("board none\n"), std::string::npos);
}

TEST_F(PlayScriptCommandsTest, TheWindowsArrowKeysAndEnterPlayTheBoard) {
    // From the middle cell (4, 4): one up and two right is (5, 6), in the row of three.
    ASSERT_EQ(run("PlantedRun",
                  "wait 0.5\nkey up\nkey up\nkey right\nkey right\nkey enter\n"
                  "wait 0.1\nscreenshot " +
                      dir_ + "/cursor.png\n"),
              0)
        << error_;
    FightLayer* view = PlayScriptCommands::findPlayScreen();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getBoardCursor().row(), 5);
    EXPECT_EQ(view->getBoardCursor().col(), 6);
    EXPECT_EQ(selectedCells(view), (std::vector<std::pair<int, int>>{{5, 4}, {5, 5}, {5, 6}}));
    EXPECT_TRUE(fs::exists(dir_ + "/cursor.png"));
}
