// The CSV reader's cutting rules and the localised text table built on it.
#include <gtest/gtest.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "DataTestEnv.h"
#include "data/CSVDataReader.h"
#include "data/LanguageOption.h"
#include "data/LocalLanguage.h"

namespace {

using Table = CSVDataReader::Table;

// The name becomes part of the test's name, so it may hold only letters and digits, without
// spaces. The text goes to the reader as it stands, and rows is the whole table expected from it.
struct CsvCase {
    const char* name;
    std::string text;
    Table rows;
};

// gtest finds this by the argument's type and prints the case name instead of the raw bytes of the
// struct.
void PrintTo(const CsvCase& c, std::ostream* os) { *os << c.name; }

class CsvRules : public ::testing::TestWithParam<CsvCase> {};

TEST_P(CsvRules, ParsesAsTheRulesSay) {
    EXPECT_EQ(CSVDataReader::csvTableData(GetParam().text), GetParam().rows);
}

// A text with any CR LF is cut into lines at CR LF only, so a lone LF stays inside its field. The
// first line sets the width: after "a,b,c" the line "d" becomes d and two empty fields. An
// unclosed quote takes in the later pieces and loses its last character: "a,b,cd after an opening
// quote gives the single field a,b,c. Doubled quotes inside a field are not reduced to one.
INSTANTIATE_TEST_SUITE_P(
    Cases, CsvRules,
    ::testing::Values(
        CsvCase{"TrailingCommaGivesNoEmptyField", "a,b,", {{"a", "b"}}},
        CsvCase{"DoubleCommaGivesEmptyMiddle", "a,,b", {{"a", "", "b"}}},
        CsvCase{"QuotedCommaKeepsLaterColumns",
                "k,x,y\nk1,\"Hello, world\",z",
                {{"k", "x", "y"}, {"k1", "Hello, world", "z"}}},
        CsvCase{"QuotedLineBreakJoinsLines",
                "k,x\r\nk1,\"one\r\ntwo\"\r\nk2,b",
                {{"k", "x"}, {"k1", "one\ntwo"}, {"k2", "b"}}},
        CsvCase{
            "CrLfChosenWhenPresentKeepsLoneLf", "a,b\r\nc\nd,e\r\n", {{"a", "b"}, {"c\nd", "e"}}},
        CsvCase{"FinalSeparatorAddsNoRowButInnerEmptyLinesStay",
                "a,b\n\nc,d\n",
                {{"a", "b"}, {"", ""}, {"c", "d"}}},
        CsvCase{"ShortRowsPaddedToFirstLine", "a,b,c\nd", {{"a", "b", "c"}, {"d", "", ""}}},
        CsvCase{"DoubledQuotesKept", "a,\"say \"\"hi\"\"\"", {{"a", "say \"\"hi\"\""}}},
        CsvCase{"LoneQuoteIsEmptyField", "a,\",b", {{"a", "", "b"}}},
        CsvCase{"UnclosedQuoteAtLineEndGetsComma", "a,\"open", {{"a", "open,"}}},
        CsvCase{"UnclosedQuoteStopsAtEmptyPiece", "\"a,,b\"", {{"a,", "b\""}}},
        CsvCase{"UnclosedQuoteRunsToLastPiece", "\"a,b,cd", {{"a,b,c"}}},
        // The unclosed field loses its last character, not its last byte (which would leave
        // half a character behind).
        CsvCase{"UnclosedQuoteDropsAWholeCharacter", "\"a,\u4f60\u597d", {{"a,\u4f60"}}},
        CsvCase{"UnclosedQuoteDropsALoneWideCharacter", "\"a,\U0001F600", {{"a,"}}},
        CsvCase{"OddQuoteOnLastLineLeftAlone", "a\n\"b", {{"a"}, {"b,"}}},
        CsvCase{"EmptyTextGivesNoRows", "", {}}),
    [](const ::testing::TestParamInfo<CsvCase>& info) { return std::string(info.param.name); });

TEST(CsvColumns, CountsFieldsOfALine) {
    // An empty line has no fields, not one empty field. In the second line the quoted comma does
    // not cut, which leaves a, "b,c" and d.
    EXPECT_EQ(CSVDataReader::getColumnCnt(""), 0);
    EXPECT_EQ(CSVDataReader::getColumnCnt("a,\"b,c\",d"), 3);
}

// A file that cannot be found gives an empty table and not an exception, so callers have to test
// for empty.
TEST(CsvFile, MissingFileGivesNoRows) {
    EXPECT_TRUE(CSVDataReader::getCSVTableDataFormFile("/nonexistent/zintra/none.csv").empty());
}

class LocalLanguageTest : public DataTest {
protected:
    void SetUp() override {
        DataTest::SetUp();
        // The language table is a single object that outlives each test; unloading it stops texts
        // from an earlier test answering here.
        lang()->unload();
    }
    void TearDown() override {
        lang()->unload();
        // The file name is kept in that same object and unload() is not relied on to reset it, so
        // the default name is put back by hand.
        lang()->setCsvName("globalString-table.csv");
        DataTest::TearDown();
    }
    static LocalLanguage* lang() { return LocalLanguage::getInstance(); }
    // Only the first load in a test is sure to read the file: asking for a language that is
    // already loaded does nothing, even under a new file name.
    void load(const std::string& fileName) {
        lang()->setCsvName(std::string(ZINTRA_TEST_DATA_DIR) + "/data/" + fileName);
        lang()->setLocalLanguage(0);
    }
};

TEST_F(LocalLanguageTest, LoadsTheEnglishColumnHeaderIncluded) {
    load("texts_crlf.csv");
    EXPECT_EQ(lang()->getCurLanguage(), 0);
    EXPECT_EQ(LocalLanguage::get("hello"), "Hello");
    // A key without a row comes back as it is, so a missing text shows on screen as its key.
    EXPECT_EQ(LocalLanguage::get("not_in_file"), "not_in_file");
    EXPECT_EQ(LocalLanguage::get("key"), "en");  // the header row is a row like the others
    // The comma and the line break in the next check come from quoted fields, so the reader's
    // quoting rules hold through the text table too.
    EXPECT_EQ(LocalLanguage::get("greeting"), "Hi, there");
    EXPECT_EQ(LocalLanguage::get("twolines"), "first\nsecond");
    // When a key occurs twice, the first row is kept and the later one ignored.
    EXPECT_EQ(LocalLanguage::get("dup"), "first wins");
}

TEST_F(LocalLanguageTest, ChineseLanguagesReadTheirColumn) {
    lang()->setCsvName(std::string(ZINTRA_TEST_DATA_DIR) + "/data/texts_crlf.csv");
    // Several language numbers share one column: 4 reads the Chinese one here, and the last test
    // of the file has 3 and 5 doing the same.
    lang()->setLocalLanguage(4);
    EXPECT_EQ(LocalLanguage::get("hello"), "你好");
}

TEST_F(LocalLanguageTest, MissingOrEmptyTableReturnsKeys) {
    for (const char* file : {"no_such_table.csv", "empty.csv"}) {
        load(file);
        // Nothing was loaded before, so a failed load leaves no language at all, and each get()
        // hands its key back.
        EXPECT_EQ(lang()->getCurLanguage(), LocalLanguage::kNoLanguage) << file;
        EXPECT_EQ(LocalLanguage::get("hello"), "hello") << file;
    }
}

// A failed load changes nothing when a language is already there: both the number and the texts
// stay those of the first file.
TEST_F(LocalLanguageTest, UnknownColumnKeepsCurrentTexts) {
    load("texts_crlf.csv");
    lang()->setCsvName(std::string(ZINTRA_TEST_DATA_DIR) + "/data/english_only.csv");
    lang()->setLocalLanguage(3);  // no zh-Hans column there
    EXPECT_EQ(lang()->getCurLanguage(), 0);
    EXPECT_EQ(LocalLanguage::get("hello"), "Hello");
}

TEST_F(LocalLanguageTest, SameLanguageTwiceReadsNothing) {
    load("texts_crlf.csv");
    load("english_only.csv");  // not read: language 0 is already loaded
    // The other file's text for this key is "Hi from the other file", so "Hello" proves that it
    // was not read.
    EXPECT_EQ(LocalLanguage::get("hello"), "Hello");
}

TEST_F(LocalLanguageTest, PlaceholdersSplitAndFill) {
    load("texts_crlf.csv");
    // A placeholder is {p followed by digits}, so {p1} and {p22} are cut out while {p} stays
    // within the plain text. The pieces keep their spaces and joined together give the text again.
    EXPECT_EQ(LocalLanguage::getSplitArray("level_tpl"),
              (std::vector<std::string>{"Level ", "{p1}", " of {p}x ", "{p22}"}));
    // A placeholder without a value is left standing, as {p22} shows; a value whose placeholder
    // does not occur, as in the next check, is ignored.
    EXPECT_EQ(LocalLanguage::get("level_tpl", {{"{p1}", "12"}}), "Level 12 of {p}x {p22}");
    EXPECT_EQ(LocalLanguage::get("hello", {{"{p1}", "12"}}), "Hello");
    // Text that is not a key is split as it stands.
    EXPECT_EQ(LocalLanguage::getSplitArray("{p1}{p2}"), (std::vector<std::string>{"{p1}", "{p2}"}));
    // Empty text gives no pieces rather than one empty piece.
    EXPECT_TRUE(LocalLanguage::getSplitArray("").empty());
}

// The language to play in: asked for on the command line (and kept), else the stored choice,
// else English; a stored code the game does not know is English with one line.
TEST_F(LocalLanguageTest, TheChosenLanguageIsAskedForThenStoredThenEnglish) {
    lang()->setCsvName(std::string(ZINTRA_TEST_DATA_DIR) + "/data/texts_crlf.csv");
    // A row reads: stored code, language asked for, language then loaded, code stored afterwards,
    // and lines logged. In the fourth row zh-Hans is stored but English is asked for, so English
    // is played and "en" replaces the stored code.
    struct Case {
        const char* stored;  // nullptr: nothing stored
        AllLanguage asked;
        AllLanguage loaded;
        const char* storedAfter;
        size_t warnings;
    };
    const std::vector<Case> cases = {
        {nullptr, LocalLanguage::kNoLanguage, LocalLanguage::kEnglish, "en", 0},
        {"zh-Hans", LocalLanguage::kNoLanguage, LocalLanguage::kSimplifiedChinese, "zh-Hans", 0},
        {nullptr, LocalLanguage::kSimplifiedChinese, LocalLanguage::kSimplifiedChinese, "zh-Hans", 0},
        {"zh-Hans", LocalLanguage::kEnglish, LocalLanguage::kEnglish, "en", 0},
        {"fr", LocalLanguage::kNoLanguage, LocalLanguage::kEnglish, "fr", 1},
        {"", LocalLanguage::kNoLanguage, LocalLanguage::kEnglish, "", 1},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(std::string(c.stored ? c.stored : "(none)") + " asked " + std::to_string(c.asked));
        const std::string store = storePath() + std::to_string(i);  // a profile of its own
        // Each case opens a store of its own, because an asked language is written to it and would
        // otherwise be the next case's stored choice.
        zen::UserDefault::openInstanceAt(store);
        if (c.stored) MYGAMESAPCE::setLanguageCode(c.stored);
        LocalLanguage::setAskedLanguage(c.asked);
        // Two cases in a row can end in the same language, and without this the second would load
        // nothing.
        lang()->unload();
        logLines_.clear();
        lang()->loadChosenLanguage();
        EXPECT_EQ(lang()->getCurLanguage(), c.loaded);
        EXPECT_EQ(LocalLanguage::get("hello"), c.loaded == LocalLanguage::kEnglish ? "Hello" : "你好");
        // Read again from the file, as the next start does.
        zen::UserDefault::openInstanceAt(store);
        // An unknown code is not overwritten: "fr" plays in English but is still "fr" in the
        // store.
        EXPECT_EQ(MYGAMESAPCE::getLanguageCode(), c.storedAfter);
        EXPECT_EQ(logLines_.size(), c.warnings);
    }
    // A table without the chosen column plays in English rather than showing keys.
    lang()->setCsvName(std::string(ZINTRA_TEST_DATA_DIR) + "/data/english_only.csv");
    // The file has no zh-Hans column, so the asked language cannot be loaded and English is loaded
    // in its place.
    LocalLanguage::setAskedLanguage(LocalLanguage::kSimplifiedChinese);
    lang()->unload();
    lang()->loadChosenLanguage();
    EXPECT_EQ(lang()->getCurLanguage(), LocalLanguage::kEnglish);
    EXPECT_EQ(LocalLanguage::get("hello"), "Hi from the other file");
    // The asked language is shared by the whole program, so it is cleared for the tests that
    // follow.
    LocalLanguage::setAskedLanguage(LocalLanguage::kNoLanguage);
}

// Keys the game asks for that the loaded column lacks show as themselves, each logged once.
TEST_F(LocalLanguageTest, AMissingKeyIsLoggedOnceAndRemembered) {
    load("texts_crlf.csv");
    EXPECT_EQ(LocalLanguage::get("nope"), "nope");
    EXPECT_EQ(LocalLanguage::get("nope"), "nope");
    EXPECT_EQ(LocalLanguage::get("hello"), "Hello");
    EXPECT_EQ(lang()->getMissingKeys(), std::set<std::string>{"nope"});
    // Two requests for "nope" give one line, as the key is already in the set the second time;
    // "hello" has a row and adds nothing.
    EXPECT_EQ(logLines_.size(), 1u);
    // Unloading also empties the set of missing keys, and the request after it must not fill it
    // again.
    lang()->unload();
    EXPECT_EQ(LocalLanguage::get("nope"), "nope") << "nothing loaded: keys are not missing";
    EXPECT_TRUE(lang()->getMissingKeys().empty());
}

// Layout texts are keyed by their English; the spaces that make room for an icon stay.
TEST_F(LocalLanguageTest, ALayoutTextShowsItsRowsTextAndKeepsItsSpaces) {
    lang()->setCsvName(std::string(ZINTRA_TEST_DATA_DIR) + "/data/texts_crlf.csv");
    lang()->setLocalLanguage(LocalLanguage::kSimplifiedChinese);
    // The spaces at both ends are set aside, the middle is looked up, and the spaces are put back:
    // three spaces and hello give three spaces and 你好. Keys are matched with their case, so
    // "Hello" has no row and stays.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"hello", "你好"}, {"   hello", "   你好"}, {" hello  ", " 你好  "},
        {"Hello", "Hello"}, {"  ", "  "}, {"", ""}, {"no row", "no row"}};
    for (const auto& [text, shown] : cases) EXPECT_EQ(LocalLanguage::translateShown(text), shown) << text;
    EXPECT_TRUE(lang()->getMissingKeys().empty()) << "a text without a row is not a missing key";
}

TEST(LanguageOptionTest, TakesTheLanguageOutAndRefusesWhatTheGameHasNot) {
    struct Case {
        std::vector<std::string> args;
        bool ok;
        AllLanguage asked;
        std::vector<std::string> rest;
    };
    // The option must have a value the game knows, spelled exactly, and may be given once.
    // "zh-hans" fails on its case, and "--headless" after "--lang" is taken as a bad value and not
    // as the next option.
    const std::vector<Case> cases = {
        {{"--lang", "zh-Hans", "--headless"}, true, LocalLanguage::kSimplifiedChinese, {"--headless"}},
        {{"--headless", "--lang", "en"}, true, LocalLanguage::kEnglish, {"--headless"}},
        {{"--headless"}, true, LocalLanguage::kNoLanguage, {"--headless"}},
        {{"--lang"}, false, LocalLanguage::kNoLanguage, {}},
        {{"--lang", "zh-hans"}, false, LocalLanguage::kNoLanguage, {}},
        {{"--lang", "--headless"}, false, LocalLanguage::kNoLanguage, {}},
        {{"--lang", "en", "--lang", "zh-Hans"}, false, LocalLanguage::kNoLanguage, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.size());
        LocalLanguage::setAskedLanguage(LocalLanguage::kSimplifiedChinese);  // from an earlier run
        std::vector<std::string> args = c.args;
        std::string error;
        // take() changes args in place: "--lang" and its value are removed and the other arguments
        // keep their order.
        EXPECT_EQ(LanguageOption::take(args, error), c.ok);
        if (!c.ok) {
            EXPECT_NE(error.find("--lang"), std::string::npos);
            // After a refusal only the message is checked; nothing is expected of args or of the
            // asked language.
            continue;
        }
        EXPECT_EQ(args, c.rest);
        // Without the option the result must be kNoLanguage, so take() has to clear the language
        // set above and not just leave it alone.
        EXPECT_EQ(LocalLanguage::getAskedLanguage(), c.asked);
    }
    LocalLanguage::setAskedLanguage(LocalLanguage::kNoLanguage);
}

TEST(LocalLanguageCodes, LanguageNumbersMapToColumns) {
    // Numbers in range without a column of their own, such as 2, 6 and 10, read the English one.
    // Those outside, 11 and -1, give an empty code.
    const std::vector<std::pair<int, std::string>> cases = {
        {0, "en"}, {2, "en"},  {3, "zh-Hans"}, {5, "zh-Hans"},
        {6, "en"}, {10, "en"}, {11, ""},       {-1, ""}};
    for (const auto& [language, code] : cases) {
        EXPECT_EQ(LocalLanguage::getLangStr(language), code) << language;
    }
}

}  // namespace
