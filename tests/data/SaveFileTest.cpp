// The save file: Base64, the key scrambling, the record layout and the checks on reading.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "DataTestEnv.h"
#include "data/Base64.h"
#include "data/CryptoFile.h"
#include "data/SaveFile.h"
#include "support/AsideFiles.h"

namespace {

using namespace MYGAMESAPCE;

// Passes the length explicitly, so NUL bytes inside the string are encoded too.
std::string encode(const std::string& bytes) {
    return Base64_encode(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

TEST(Base64, EncodesStandardVectors) {
    // Lengths one to six cover each padding case twice. The last row needs bytes above 0x7F, the
    // "/" character and a trailing NUL, hence the explicit length 3: without it the string would
    // end before the NUL.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {std::string("\xff\xfe\x00", 3), "//4A"},
    };
    for (const auto& [plain, text] : cases) {
        EXPECT_EQ(encode(plain), text);
        EXPECT_EQ(Base64_decode(text, text.size()), plain) << text;
    }
}

TEST(Base64, DecodingStopsWhereTheRulesSay) {
    struct Case {
        std::string text;
        // An upper limit, not the exact length: it may cut the text short, as 4 does in the first
        // case, or exceed it, as 10 does for the empty text.
        size_t len;
        std::string bytes;
    };
    const std::vector<Case> cases = {
        {"Zm9vYmFy", 4, "foo"},    // at most len characters
        {"Zm9v=YmFy", 9, "foo"},   // the first "=" ends the data
        {"Zm9v\nYmFy", 9, "foo"},  // so does any character outside the alphabet
        {"Zm9vY", 5, "foo"},       // a lone last character gives nothing
        {"Zm9vYm", 6, "foob"},     // two give one byte
        {"Zm9vYmE", 7, "fooba"},   // three give two
        {"", 10, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Base64_decode(c.text, c.len), c.bytes) << c.text;
}

LevelData sampleRun() {
    LevelData data;
    data.continued = 1;
    data.level = 7;
    data.score = 12345;
    // Every kind of cell: empty, plain, coin and chest stars of the five colours.
    for (size_t i = 0; i < data.cells.size(); ++i) {
        // Codes run from 0 to 29, and those with a last digit above 4 become -1. So 3, 13 and 23
        // stay, while 7, 17 and 27 turn into empty cells.
        const int code = static_cast<int>(i % 30);
        data.cells[i] = code % 10 > 4 ? -1 : code;
    }
    return data;
}

// Uses EXPECT for each field, so one failing run shows every field that differs.
void expectSameRun(const LevelData& a, const LevelData& b) {
    EXPECT_EQ(a.continued, b.continued);
    EXPECT_EQ(a.level, b.level);
    EXPECT_EQ(a.score, b.score);
    EXPECT_EQ(a.cells, b.cells);
}

TEST(LevelRecord, LaysOutLittleEndianFieldByField) {
    LevelData data;
    data.continued = 1;
    // Four different bytes make the order visible: the lowest, 4, must come first.
    data.level = 0x01020304;
    // In two's complement -2 is 0xFFFFFFFE, so its low byte 0xFE leads and three 0xFF follow.
    data.score = -2;
    data.cells[0] = 25;
    const LevelRecordBytes bytes = encodeLevelRecord(data);
    EXPECT_EQ(bytes[0], 1);
    // The OR is 0 only when all three bytes are 0, so unset filler cannot leak into the saved
    // record.
    EXPECT_EQ(bytes[1] | bytes[2] | bytes[3], 0);  // filler
    EXPECT_EQ((std::vector<int>{bytes[4], bytes[5], bytes[6], bytes[7]}),
              (std::vector<int>{4, 3, 2, 1}));
    EXPECT_EQ((std::vector<int>{bytes[8], bytes[9], bytes[10], bytes[11]}),
              (std::vector<int>{0xFE, 0xFF, 0xFF, 0xFF}));
    // Cells start at byte 12 and take four bytes each, which puts cell 1 at byte 16.
    EXPECT_EQ(bytes[12], 25);
    EXPECT_EQ((std::vector<int>{bytes[16], bytes[17], bytes[18], bytes[19]}),
              (std::vector<int>{0xFF, 0xFF, 0xFF, 0xFF}));  // cell 1 empty
    expectSameRun(decodeLevelRecord(bytes), data);
}

TEST(LevelRecord, PlausibilityRejectsWhatTheGameNeverWrites) {
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas below capture nothing.
        void (*change)(LevelData&);
        bool plausible;
    };
    // The last digit of a code is the colour, 0 to 4, and the tens tell plain, coin and chest
    // apart. So 14 and 20 pass, 5 and 19 fail on the colour, and 30 lies past the last kind.
    const std::vector<Case> cases = {
        {"fresh run", [](LevelData&) {}, true},
        {"coin and chest stars",
         [](LevelData& d) {
             d.cells[0] = 14;
             d.cells[1] = 20;
         },
         true},
        {"any negative cell is empty", [](LevelData& d) { d.cells[0] = -7; }, true},
        {"level 0", [](LevelData& d) { d.level = 0; }, false},
        {"negative score", [](LevelData& d) { d.score = -1; }, false},
        {"cell code 30", [](LevelData& d) { d.cells[5] = 30; }, false},
        {"colour 5", [](LevelData& d) { d.cells[5] = 5; }, false},
        {"coin of colour 9", [](LevelData& d) { d.cells[5] = 19; }, false},
    };
    for (const Case& c : cases) {
        // Each case starts from a default record, which the first row shows to be plausible, so a
        // refusal can come from the one change alone.
        LevelData data;
        c.change(data);
        EXPECT_EQ(isLevelRecordPlausible(data), c.plausible) << c.what;
    }
}

class SaveFileTest : public DataTest {};

// The record is 412 bytes: 12 of header and filler, then 100 cells of four. That is 137 groups of
// three and one byte over, so 138 groups of four characters, 552, with the last ending in "==".
TEST_F(SaveFileTest, RoundTripIs552CharactersEndingInPadding) {
    const LevelData run = sampleRun();
    ASSERT_TRUE(writeSaveData(run));
    const std::string text = readFile(getSaveDataPath());
    EXPECT_EQ(text.size(), 552u);
    EXPECT_EQ(text.substr(550), "==");
    EXPECT_EQ(text.find('\n'), std::string::npos);

    LevelData back;
    ASSERT_TRUE(readSaveData(back));
    expectSameRun(back, run);
}

TEST_F(SaveFileTest, BytesAreScrambledWithTheRepeatingKey) {
    // 33 bytes are eleven whole turns of the three-character key, so a key that restarted late or
    // skipped a character would show.
    const std::vector<unsigned char> zeros(33, 0);
    ASSERT_TRUE(CryptoFile(path("k.dat"), "abc").write(zeros.data(), zeros.size()));
    // Zero bytes come out as the key itself, repeated from its first character.
    std::string expected;
    for (int i = 0; i < 11; ++i) expected += "abc";
    EXPECT_EQ(Base64_decode(readFile(path("k.dat")), 1000), expected);
}

TEST_F(SaveFileTest, UnreadableFilesLeaveTheRecordUntouched) {
    ASSERT_TRUE(writeSaveData(sampleRun()));
    const std::string good = readFile(getSaveDataPath());
    // Each text fails on its decoded length. 300 characters give 225 bytes, 413 is one more than a
    // record holds, and "!!!!" stops at its first character and gives none.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"cut after 300 characters", good.substr(0, 300)},
        {"empty", ""},
        {"one byte too many", encode(std::string(413, 'x'))},
        {"not Base64", "!!!!"},
    };
    for (const auto& [what, text] : cases) {
        writeFile(getSaveDataPath(), text);
        LevelData untouched;
        // 42 differs from the default level 1, so the check also catches a failed read that resets
        // the record.
        untouched.level = 42;
        EXPECT_FALSE(readSaveData(untouched)) << what;
        EXPECT_EQ(untouched.level, 42) << what;
    }
    std::filesystem::remove(getSaveDataPath());
    LevelData none;
    EXPECT_FALSE(readSaveData(none));
}

TEST_F(SaveFileTest, ForeignKeyGivesRightLengthWrongValuesAndIsRefused) {
    const LevelRecordBytes bytes = encodeLevelRecord(sampleRun());
    const std::string file = getSaveDataPath();
    // The same bytes under another key have the right length, so the length check cannot tell them
    // apart.
    CryptoFile(file, "another key 1234").write(bytes.data(), bytes.size());

    LevelRecordBytes raw{};
    // The raw read succeeds, which shows that the refusal below comes from the plausibility check
    // on the values and not from CryptoFile.
    ASSERT_TRUE(CryptoFile(file, getCryptKey()).read(raw.data(), raw.size()));
    EXPECT_NE(raw, bytes);

    LevelData untouched;
    logLines_.clear();
    EXPECT_FALSE(readSaveData(untouched));
    // 1 is the level of a default record, so nothing was copied out of the refused one.
    EXPECT_EQ(untouched.level, 1);
    ASSERT_EQ(logLines_.size(), 1u);
    EXPECT_NE(logLines_[0].find("cannot have saved"), std::string::npos);
}

TEST_F(SaveFileTest, PathFollowsTheGameModeWithOneSlash) {
    const std::string dir = zen::FileUtils::getInstance()->getWritablePath();
    ASSERT_EQ(dir.back(), '/');
    store().setIntegerForKey("gameMode", 4);
    EXPECT_EQ(getSaveDataPath(), dir + "save4.dat");
    // The mode is cached in `gModel`. Setting it to 0 makes the next path look the mode up in the
    // store again; without this the path would still be that of mode 4.
    gModel = 0;
    store().setIntegerForKey("gameMode", 5);
    EXPECT_EQ(getSaveDataPath(), dir + "save.dat");
}

TEST_F(SaveFileTest, PaddedOrTrailedFilesAreRefusedAndKeptAside) {
    ASSERT_TRUE(writeSaveData(sampleRun()));
    const std::string good = readFile(getSaveDataPath());
    const std::string file = getSaveDataPath();
    struct Case {
        const char* what;
        std::string text;  // written as it is, then grown with NULs to `size` when set
        // 0 means the text is written as it stands.
        std::uintmax_t size;
    };
    const std::vector<Case> cases = {
        // Decoding stops at the first NUL, so this one passed for a whole record before.
        {"NULs after the record", good + std::string(40, '\0'), 0},
        {"a second record after the first", good + good, 0},
        {"a line break after the record", good + "\n", 0},
        {"more Base64 after the padding", good + "AAAA", 0},
        {"one byte past the read limit", good, CryptoFile::readCap(kLevelRecordSize) + 1},
        // Sparse: costs no disk, and is refused before a byte of it is read.
        {"padded to 1 GiB", good, std::uintmax_t{1} << 30},
    };
    for (const Case& c : cases) {
        writeFile(file, c.text);
        // Growing a file this way fills it with NULs, so the good record stays at its start and
        // only the size gives the padding away.
        if (c.size) std::filesystem::resize_file(file, c.size);
        logLines_.clear();
        LevelData untouched;
        untouched.level = 42;
        EXPECT_FALSE(readSaveData(untouched)) << c.what;
        EXPECT_EQ(untouched.level, 42) << c.what;
        EXPECT_EQ(logLines_.size(), 1u) << c.what;
        // The refused file is moved, not copied, so the next save finds its place free.
        EXPECT_FALSE(std::filesystem::exists(file)) << c.what;
        const auto asides = zintra::test::asideFiles(file);
        ASSERT_EQ(asides.size(), 1u) << c.what;
        // The whole file is kept, padding included, and not just the part that was read.
        EXPECT_EQ(std::filesystem::file_size(asides[0]), c.size ? c.size : c.text.size())
            << c.what;
        // Removed so that the next case again finds exactly one, and so the 1 GiB one does not
        // stay behind.
        std::filesystem::remove(asides[0]);
    }
    // Exactly the record's text still reads.
    writeFile(file, good);
    LevelData back;
    EXPECT_TRUE(readSaveData(back));
    expectSameRun(back, sampleRun());
}

TEST_F(SaveFileTest, EachRefusedSaveIsKeptBesideTheEarlierOnesAndTheNextSaveIsFresh) {
    const std::string file = getSaveDataPath();
    // Text outside the alphabet, an empty file, and valid Base64 that decodes to just three bytes.
    const std::vector<std::string> damaged = {"!!!!", "", "Zm9v"};
    for (const std::string& text : damaged) {
        writeFile(file, text);
        LevelData data;
        EXPECT_FALSE(readSaveData(data)) << text;
    }
    auto asides = zintra::test::asideFiles(file);
    ASSERT_EQ(asides.size(), 3u);
    // Index by index, so the kept files must also be listed in the order in which they were
    // refused, even when that happens in quick succession.
    for (std::size_t n = 0; n < damaged.size(); ++n) EXPECT_EQ(readFile(asides[n]), damaged[n]);
    EXPECT_NE(asides[0].find(".corrupt-2"), std::string::npos) << "named after the time";
    ASSERT_EQ(logLines_.size(), 3u);
    // The log line names the file it was moved to, so a player's save can be found from the log.
    EXPECT_NE(logLines_[2].find(asides[2]), std::string::npos) << logLines_[2];

    ASSERT_TRUE(writeSaveData(sampleRun()));
    LevelData back;
    EXPECT_TRUE(readSaveData(back));
    expectSameRun(back, sampleRun());
    EXPECT_EQ(readFile(asides[0]), damaged[0]) << "earlier ones are left alone";

    // No file at all is the normal start of a run: nothing to say, nothing to keep.
    removeSaveData();
    logLines_.clear();
    LevelData none;
    EXPECT_FALSE(readSaveData(none));
    EXPECT_TRUE(logLines_.empty());
    EXPECT_EQ(zintra::test::asideFiles(file).size(), 3u);
}

TEST_F(SaveFileTest, ARunSurvivesARelativeWritableFolder) {
    // The working directory belongs to the whole process. It is put back before any check, and the
    // results wait in variables until then.
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
    zen::FileUtils::getInstance()->setWritablePath("relative-dir");
    const bool written = writeSaveData(sampleRun());
    LevelData back;
    const bool read = readSaveData(back);
    // Either name will do, since the game mode decides between them and only the folder matters
    // here.
    const bool inFolder = std::filesystem::exists(dir_ / "relative-dir" / "save.dat") ||
                          std::filesystem::exists(dir_ / "relative-dir" / "save4.dat");
    std::filesystem::current_path(before);
    EXPECT_TRUE(written);
    EXPECT_TRUE(read);
    EXPECT_TRUE(inFolder) << "the save belongs in the folder the game was told";
    expectSameRun(back, sampleRun());
}

TEST_F(SaveFileTest, ExistAndRemove) {
    EXPECT_FALSE(isDataExist());
    removeSaveData();  // nothing to remove is fine
    ASSERT_TRUE(writeSaveData(sampleRun()));
    EXPECT_TRUE(isDataExist());
    removeSaveData();
    EXPECT_FALSE(isDataExist());
}

TEST_F(SaveFileTest, FailedWriteIsReported) {
    // A folder in the file's place cannot be replaced.
    std::filesystem::create_directories(path("blocked.dat"));
    const LevelRecordBytes bytes = encodeLevelRecord(LevelData());
    // Clears what the set-up may have logged, so that any line found afterwards comes from the
    // failed write.
    logLines_.clear();
    EXPECT_FALSE(CryptoFile(path("blocked.dat"), getCryptKey()).write(bytes.data(), bytes.size()));
    EXPECT_FALSE(logLines_.empty());
    // The failed write must also leave what stood in its way untouched.
    EXPECT_TRUE(std::filesystem::is_directory(path("blocked.dat")));
}

// Pins the exact text, because a save written under one key is refused under another: changing it
// would cost players their running game.
TEST(SaveKey, DefaultsToTheBuiltInKey) { EXPECT_EQ(getCryptKey(), "tarn wove quilts"); }

}  // namespace
