// The text table that ships with the game holds every key the code asks for.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "DataTestEnv.h"
#include "data/CSVDataReader.h"
#include "data/LocalLanguage.h"

namespace {

// Points LocalLanguage at the table in the asset directory, then checks the raw rows for every
// listed key and one placeholder replacement through get(). LocalLanguage is a singleton, so the
// fixture unloads it before and after each test and puts the default table name back.
class ShippedTexts : public DataTest {
protected:
    void SetUp() override {
        DataTest::SetUp();
        LocalLanguage::getInstance()->unload();
    }
    void TearDown() override {
        LocalLanguage::getInstance()->unload();
        LocalLanguage::getInstance()->setCsvName("globalString-table.csv");
        DataTest::TearDown();
    }
};

TEST_F(ShippedTexts, HaveEveryKeyTheGameAsksFor) {
    LocalLanguage::getInstance()->setCsvName(std::string(ZINTRA_ASSET_DIR) +
                                             "/globalString-table.csv");
    LocalLanguage::getInstance()->setLocalLanguage(0);
    // Keys must match the table exactly, which is why "pasue_twice_tip" is spelled this way.
    const std::vector<std::string> keys = {
        "Fight_level", "item_1",     "item_name_1",     "item_3",        "item_name_3",
        "Level",       "pause_one",  "pause_twice",     "pause_one_tip", "pasue_twice_tip",
        "guidetip",    "guidetouch", "theme1",          "theme2",        "theme3",
        "theme4",      "signtip",    "playernametitle", "ruletxt",       "help_item_1"};
    std::set<std::string> present;
    for (const auto& row : CSVDataReader::getCSVTableDataFormFile(std::string(ZINTRA_ASSET_DIR) +
                                                                  "/globalString-table.csv")) {
        // A row counts only if its second column has text, so a key with a blank text is reported
        // as missing too.
        if (row.size() > 1 && !row[1].empty()) present.insert(row[0]);
    }
    for (const std::string& key : keys) EXPECT_TRUE(present.count(key)) << key;
    // Two checks on one text: the marker {p1} must be gone, and the 12 must be there in its place.
    EXPECT_EQ(LocalLanguage::get("Fight_level", {{"{p1}", "12"}}).find("{p1}"), std::string::npos);
    EXPECT_NE(LocalLanguage::get("Fight_level", {{"{p1}", "12"}}).find("12"), std::string::npos);
}

}  // namespace
