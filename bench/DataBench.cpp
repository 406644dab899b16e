// Speed of the data layer: settings writes with their flush, and saving and restoring a run.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "data/SaveFile.h"
#include "data/SettingAccess.h"
#include "engine/base/Log.h"
#include "engine/services/FileUtils.h"
#include "engine/services/UserDefault.h"

namespace {

// Times writes and reads of one integer setting and of a whole saved run, against real files in a
// folder under the system's temporary directory. A benchmark starts with useFreshFolder, which
// empties that folder and opens the settings database in it, and ends with destroyInstance. That
// order matters, because the next benchmark deletes the folder the database lives in.
std::filesystem::path benchDir() {
    const auto dir = std::filesystem::temp_directory_path() / "zintra-data-bench";
    std::filesystem::create_directories(dir);
    return dir;
}

void useFreshFolder() {
    const auto dir = benchDir();
    std::filesystem::remove_all(dir);
    // remove_all took the folder itself away too, and SQLite does not create missing directories
    // when it opens a database.
    std::filesystem::create_directories(dir);
    zen::FileUtils::getInstance()->setWritablePath(dir.string());
    zen::UserDefault::openInstanceAt((dir / "UserDefault.sqlite").string());
    MYGAMESAPCE::gModel = 0;
}

// One setter call: a typed write committed as its own transaction.
void BM_SettingsIntWriteWithFlush(benchmark::State& state) {
    useFreshFolder();
    int value = 0;
    for (auto _ : state) {
        // The value rises on each pass (1, 2, 3), so no write repeats the one before it.
        MYGAMESAPCE::setSettingOptionInt(SettingOption::numGems, ++value);
    }
    state.SetItemsProcessed(state.iterations());
    zen::UserDefault::destroyInstance();
}
// Waiting for the disk uses little CPU time, so wall time is the measure here.
BENCHMARK(BM_SettingsIntWriteWithFlush)->UseRealTime();

void BM_SettingsIntRead(benchmark::State& state) {
    useFreshFolder();
    // Stored first so that the read has a value to find, 5, instead of the default 0.
    MYGAMESAPCE::setSettingOptionInt(SettingOption::numGems, 5);
    for (auto _ : state) {
        benchmark::DoNotOptimize(MYGAMESAPCE::getSettingOptionInt(SettingOption::numGems, 0));
    }
    state.SetItemsProcessed(state.iterations());
    zen::UserDefault::destroyInstance();
}
BENCHMARK(BM_SettingsIntRead);

LevelData fullBoard() {
    LevelData run;
    run.level = 12;
    run.score = 48210;
    // Codes run 0, 1, 2, 3, 4, 0 and so on, so no cell holds a negative code.
    for (size_t i = 0; i < run.cells.size(); ++i) run.cells[i] = static_cast<int32_t>(i % 5);
    return run;
}

// Scramble, encode and atomically replace the file (temporary file, sync, rename).
void BM_SaveWrite(benchmark::State& state) {
    useFreshFolder();
    const LevelData run = fullBoard();
    for (auto _ : state) benchmark::DoNotOptimize(MYGAMESAPCE::writeSaveData(run));
    zen::UserDefault::destroyInstance();
}
BENCHMARK(BM_SaveWrite)->UseRealTime();

void BM_SaveRead(benchmark::State& state) {
    useFreshFolder();
    MYGAMESAPCE::writeSaveData(fullBoard());
    LevelData back;
    for (auto _ : state) benchmark::DoNotOptimize(MYGAMESAPCE::readSaveData(back));
    zen::UserDefault::destroyInstance();
}
BENCHMARK(BM_SaveRead);

}  // namespace
