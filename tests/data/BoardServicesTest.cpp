// The board rules read the game's mode and draw from the engine's randomness once wired.
#include "DataTestEnv.h"

#include "board/GameEngine.h"
#include "board/GameLogic.h"
#include "board/GameModeSource.h"
#include "data/BoardServices.h"
#include "engine/services/Random.h"

namespace {

class BoardServicesTest : public DataTest {
protected:
    void TearDown() override {
        zen::Random::setSystemSource({});
        DataTest::TearDown();
    }
};

TEST_F(BoardServicesTest, TheBoardSharesTheEnginesGeneratorAndRandomDevice) {
    MYGAMESAPCE::installBoardServices();
    EXPECT_EQ(&RandomSources::shared(), &zen::Random::shared());
    zen::Random::setSystemSource([] { return 4242u; });
    EXPECT_EQ(RandomSources::systemSeed(), 4242u);

    // With the engine's sources fixed, a new board is the same every time.
    auto board = [] {
        zen::Random::seed(9);
        GameLogic logic;
        GameEngine engine(&logic, nullptr);
        engine.resetData(false);
        std::vector<int> codes(GameEngine::kCells);
        engine.getSaveData(codes.data());
        return codes;
    };
    EXPECT_EQ(board(), board());
}

TEST_F(BoardServicesTest, TheBoardReadsTheStoredGameMode) {
    MYGAMESAPCE::installBoardServices();
    MYGAMESAPCE::onFirstPlay();  // a fresh install stores the easy mode
    EXPECT_EQ(GameModeSource::get(), 4);
    EXPECT_EQ(GameLogic::getLvPassSocre(2), 2500);
}

}  // namespace
