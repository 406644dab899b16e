// The rows of the scene table; built on first use and never changed.
#include "platform/SceneEventTable.h"

#include <utility>

#include "engine/base/Log.h"

namespace {

// Holds every scene's three events in one list that the first lookup builds. staged and single
// fill in the regular rows, and irregular ones are spelled out. Lookups by name go through find,
// and events falls back to the first row when find has no match, so row order matters there as
// well as in the list of scene names. Within a row, an event's position is the stage number that
// SceneEventLog uses as its index.
struct Row {
    std::string scene;
    SceneEvents events;
};

// Shown / video requested / video succeeded for a scene whose three events share one key.
Row staged(const std::string& scene, const std::string& key) {
    // staged("OnLatticePP", "rewardNum") gives OnLatticePPShowWin, OnLatticePPAdsShowStart and
    // OnLatticePPAdsShowSucceed, each with the key "rewardNum" and no second key.
    return {scene,
            {{{scene + "ShowWin", key, ""},
              {scene + "AdsShowStart", key, ""},
              {scene + "AdsShowSucceed", key, ""}}}};
}

// A scene that logs one event, at the last stage.
Row single(const std::string& scene, const std::string& key) {
    // The event is named exactly like the scene, without a suffix. The first two entries stay
    // empty, so sending an earlier stage of such a scene carries no event name.
    return {scene, {{{}, {}, {scene, key, ""}}}};
}

const std::vector<Row>& rows() {
    // A local static is initialised once, even if several threads arrive together. Nothing changes
    // the vector afterwards, so pointers and references into it stay valid while the program runs.
    static const std::vector<Row> table = [] {
        std::vector<Row> t;
        // Must stay the first row: events returns rows().front() for an unknown scene.
        t.push_back({"Default", {}});
        t.push_back({"OnRandomBox",
                     {{{"OnRandomBoxOpen", "", ""},
                       {"OnRandomBoxClick", "", ""},
                       {"OnRandomBoxOpenSucceed", "rewardNum", "rewardType"}}}});
        t.push_back(staged("OnLatticeCoin", "rewardNum"));
        t.push_back(staged("OnLatticePP", "rewardNum"));
        // The tool lattice's events carry "Box" in their names, unlike its scene name.
        t.push_back({"OnLatticeTool",
                     {{{"OnLatticeToolBoxShowWin", "rewardContent", ""},
                       {"OnLatticeToolBoxAdsShowStart", "rewardContent", ""},
                       {"OnLatticeToolBoxAdsShowSucceed", "rewardContent", ""}}}});
        t.push_back(staged("OnAchievementCoin", "rewardNum"));
        t.push_back(staged("OnAchievementPP", "rewardNum"));
        t.push_back(staged("OnScenseTool", "rewardContent"));
        t.push_back(staged("OnScensePassCoin", "rewardNum"));
        t.push_back(staged("OnScensePassPP", "rewardNum"));
        t.push_back(staged("OnScenseRefreshTool", "rewardContent"));
        t.push_back(staged("OnScenseRetry", ""));
        t.push_back(staged("OnScenseResume", ""));
        t.push_back(staged("OnPPTask", "rewardNum"));
        t.push_back(single("CheckpointsVictory", "levelNum"));
        t.push_back(single("CheckpointsFailure", "levelNum"));
        t.push_back(single("WatchDailyDoubleBonus", ""));
        t.push_back(single("WatchDailySpinRewards", ""));
        t.push_back(single("WatchDailyGoldenBoxAward", ""));
        t.push_back(single("WatchDailyOrdinaryBoxAward", ""));
        t.push_back(single("WatchUnlockedSkin", ""));
        t.push_back(single("curPPCount", "PPNum"));
        t.push_back(single("curGoldCount", "CoinNum"));
        return t;
    }();
    return table;
}

// Compares names exactly, case included, row by row. The result points into the static table, so
// callers must not free it, and it is null when no row matches.
const Row* find(std::string_view scene) {
    for (const Row& row : rows()) {
        if (row.scene == scene) return &row;
    }
    return nullptr;
}

}  // namespace

const SceneEvents& SceneEventTable::events(std::string_view scene) {
    if (const Row* row = find(scene)) return row->events;
    zen::logError("analytics", "scene \"" + std::string(scene) + "\" is not in the event table");
    return rows().front().events;
}

bool SceneEventTable::contains(std::string_view scene) { return find(scene) != nullptr; }

const std::vector<std::string>& SceneEventTable::scenes() {
    // Copied from the rows once, so "Default" is in the list too, at the front.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const Row& row : rows()) n.push_back(row.scene);
        return n;
    }();
    return names;
}
