// Tests for file look-up, the writable folder and atomic whole-file writes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/services/FileUtils.h"
#include "engine/services/TempDir.h"

namespace zen {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

// Reads through std::ifstream rather than FileUtils, so a test can check what is on disk without
// relying on the code it tests. A file that cannot be opened gives an empty string.
std::string slurpFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Makes the parent folders first, since std::ofstream does not create them. The stream is a
// temporary, so it is closed and the text is written out by the end of the statement; an existing
// file is truncated.
void put(const std::string& path, const std::string& text) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// Restores one environment variable when it goes out of scope.
class EnvGuard {
public:
    // The value is copied into a string because the pointer from getenv may stop being valid once
    // the variable is changed. The name is kept as a pointer, so it must outlive the guard, as a
    // literal does.
    explicit EnvGuard(const char* name) : name_(name) {
        if (const char* v = std::getenv(name)) old_ = v;
    }
    ~EnvGuard() {
        if (old_) {
            ::setenv(name_, old_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }

private:
    const char* name_;
    // No value means the variable was not set at all, which is different from set but empty: the
    // destructor then unsets it instead of setting it to "".
    std::optional<std::string> old_;
};

class FileUtilsTest : public ::testing::Test {
protected:
    // FileUtils is one shared instance, so its root and search paths are saved here and put back
    // in TearDown; otherwise one test's folders would leak into the next. The search path ""
    // stands for the asset root itself.
    void SetUp() override {
        fu = FileUtils::getInstance();
        savedRoot = fu->getAssetRoot();
        savedPaths = fu->getSearchPaths();
        fu->setAssetRoot(assets.path());
        fu->setSearchPaths({""});
        fu->setWritablePath(data.path());
    }
    void TearDown() override {
        fu->setAssetRoot(savedRoot);
        fu->setSearchPaths(savedPaths);
        // An empty path drops the override, so the next call to getWritablePath chooses a folder
        // from the environment again.
        fu->setWritablePath("");
    }

    FileUtils* fu = nullptr;
    // `assets` is the asset root and `data` the writable folder; `other` belongs to neither, so
    // tests use it for absolute search paths and for files that must stay out of reach.
    TempDir assets, data, other;
    std::string savedRoot;
    std::vector<std::string> savedPaths;
};

TEST_F(FileUtilsTest, LooksUpSearchPathsInOrderThenWritableFolder) {
    put(assets.file("hd/a.txt"), "hd");
    put(assets.file("a.txt"), "root");
    put(other.file("b.txt"), "other");
    put(data.file("c.txt"), "saved");
    // "hd" is relative to the asset root, the second entry is absolute and "" is the root. a.txt
    // lies in both hd and the root, so hd wins by coming first; c.txt lies in none of them and is
    // found last, in the writable folder.
    fu->setSearchPaths({"hd", other.path(), ""});

    EXPECT_EQ(fu->fullPathForFilename("a.txt"), assets.file("hd/a.txt"));
    EXPECT_EQ(fu->fullPathForFilename("b.txt"), other.file("b.txt"));
    EXPECT_EQ(fu->fullPathForFilename("c.txt"), data.file("c.txt"));
    EXPECT_EQ(fu->fullPathForFilename("missing.txt"), "");
    EXPECT_EQ(fu->fullPathForFilename("hd"), "") << "a folder is not a file";

    // An absolute name skips the search: it comes back unchanged if the file is there, and as ""
    // if not.
    EXPECT_EQ(fu->fullPathForFilename(other.file("b.txt")), other.file("b.txt"));
    EXPECT_EQ(fu->fullPathForFilename(other.file("nope.txt")), "");
    EXPECT_TRUE(fu->isFileExist("c.txt"));
    EXPECT_FALSE(fu->isFileExist("missing.txt"));

    // a.txt was already resolved to hd/a.txt above, so an answer remembered from before the new
    // path and file would show up in the next check.
    fu->addSearchPath(other.path(), /*front=*/true);
    put(other.file("a.txt"), "front");
    EXPECT_EQ(fu->getStringFromFile("a.txt"), "front");

    put(data.file("a.txt"), "downloaded");
    EXPECT_EQ(fu->getStringFromFile("a.txt"), "front") << "a saved file never shadows an asset";
    // Names the existing b.txt by way of the writable folder's parent, given that both temporary
    // folders share one. Emptying the search paths leaves the writable folder to answer for the
    // name.
    const std::string sibling = "../" + fs::path(other.path()).filename().string() + "/b.txt";
    fu->setSearchPaths({});
    EXPECT_EQ(fu->fullPathForFilename(sibling), "") << "no climbing out of the writable folder";
}

TEST_F(FileUtilsTest, ReadsBinaryBytesAndGivesNothingForMissingFiles) {
    // The length is given because the literal starts with a zero byte; without it the string would
    // be empty. The line-ending bytes and 0xff would show up any text conversion on the way.
    const std::string bytes("\x00\x01\xff\n\r\x00z", 7);
    put(assets.file("bin.dat"), bytes);
    // This local hides the fixture's `data` folder for the rest of the test.
    auto data = fu->getDataFromFile("bin.dat");
    ASSERT_EQ(data.size(), 7u);
    EXPECT_EQ(std::string(data.begin(), data.end()), bytes);
    EXPECT_TRUE(fu->getDataFromFile("missing.dat").empty());
    EXPECT_EQ(fu->getStringFromFile(""), "");
}

TEST_F(FileUtilsTest, WritablePathFollowsOverrideThenEnvironment) {
    // The guards stand before the first change to the environment, so the three variables are
    // restored even if an assertion ends the test early.
    EnvGuard dataDir("ZINTRA_DATA_DIR"), xdg("XDG_DATA_HOME"), home("HOME");
    EXPECT_EQ(fu->getWritablePath(), data.path() + "/");

    ::unsetenv("ZINTRA_DATA_DIR");
    ::setenv("XDG_DATA_HOME", (other.path() + "/xdg").c_str(), 1);
    // The choice is made at first use and then kept, so the override is cleared again after a
    // change to the environment to force a new one. Here XDG_DATA_HOME is used, with "zintra"
    // added below it.
    fu->setWritablePath("");
    EXPECT_EQ(fu->getWritablePath(), other.path() + "/xdg/zintra/");
    EXPECT_TRUE(fu->isDirectoryExist(other.path() + "/xdg/zintra")) << "created on demand";

    ::unsetenv("XDG_DATA_HOME");
    ::setenv("HOME", other.path().c_str(), 1);
    EXPECT_EQ(fu->getWritablePath(), other.path() + "/xdg/zintra/")
        << "chosen once: the data folder does not move under a running program";
    fu->setWritablePath("");
    EXPECT_EQ(fu->getWritablePath(), other.path() + "/.local/share/zintra/");

    ::setenv("ZINTRA_DATA_DIR", (other.path() + "/env").c_str(), 1);
    // HOME is still set, so this shows that ZINTRA_DATA_DIR comes before it. Its folder is used as
    // given, with no "zintra" added.
    fu->setWritablePath("");
    EXPECT_EQ(fu->getWritablePath(), other.path() + "/env/");

    fu->setWritablePath(data.path() + "/deep/er/");
    EXPECT_EQ(fu->getWritablePath(), data.path() + "/deep/er/");
    EXPECT_TRUE(fu->isDirectoryExist(data.path() + "/deep/er"));
}

// Changes the current folder while alive.
class CurrentFolder {
public:
    // The current folder belongs to the whole process. The old one is read in the initialiser,
    // before the body changes it, so the destructor can go back.
    explicit CurrentFolder(const std::string& dir) : old_(fs::current_path()) {
        fs::current_path(dir);
    }
    ~CurrentFolder() { fs::current_path(old_); }

private:
    fs::path old_;
};

TEST_F(FileUtilsTest, RelativeWritableFolderIsMadeAbsoluteOnceAndWritesResolveOnce) {
    EnvGuard dataDir("ZINTRA_DATA_DIR"), xdg("XDG_DATA_HOME"), home("HOME");
    struct Case {
        const char* how;
        std::function<void()> choose;
        // The folder expected below `other` once the path is tidied: "./d2/" must come out as
        // "d2".
        std::string folder;
    };
    // The cases run in this order in one process: clearing the override in the second undoes the
    // first, and the third unsets the variable that the second set. With no variable left, the
    // folder is "zintra-data" below the current one.
    const Case cases[] = {
        {"set by the program", [&] { fu->setWritablePath("d1"); }, "d1"},
        {"from the environment",
         [&] {
             ::setenv("ZINTRA_DATA_DIR", "./d2/", 1);
             fu->setWritablePath("");
         },
         "d2"},
        {"no home at all",
         [&] {
             ::unsetenv("ZINTRA_DATA_DIR");
             ::unsetenv("XDG_DATA_HOME");
             ::unsetenv("HOME");
             fu->setWritablePath("");
         },
         "zintra-data"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        {
            // The relative folder is chosen while `other` is current. The block then ends, so the
            // checks below run from a different folder and would fail if the path were still
            // relative.
            CurrentFolder inOther(other.path());
            c.choose();
            fu->getWritablePath();  // the first use settles the environment's choice
        }
        const std::string expected = other.path() + "/" + c.folder + "/";
        CurrentFolder elsewhere(data.path());  // a later change of folder must not matter
        EXPECT_EQ(fu->getWritablePath(), expected);
        const std::string savePath = fu->getWritablePath() + "/save.dat";  // "…//save.dat"
        ASSERT_TRUE(fu->writeStringToFile("run", savePath));
        EXPECT_EQ(fu->getStringFromFile(savePath), "run");
        // Reads the file at its expected absolute place. Reading it back through FileUtils alone
        // would also pass if the write and the read went to the same wrong folder.
        EXPECT_EQ(slurpFile(expected + "save.dat"), "run");
        ASSERT_TRUE(fu->writeStringToFile("rel", "sub.txt"));
        // A relative name must be joined to the writable folder once. Taken from the current
        // folder it would land in `data`, and joined twice it would land deeper than this.
        EXPECT_EQ(slurpFile(expected + "sub.txt"), "rel");
        EXPECT_TRUE(fu->removeFile(savePath));
        EXPECT_FALSE(fs::exists(expected + "save.dat"));
    }
}

TEST_F(FileUtilsTest, WritesOutsideTheWritableFolderAreRefused) {
    put(other.file("keep.txt"), "kept");
    // By its spelling "link/keep.txt" lies inside the writable folder; it takes following the link
    // to see that it leads out.
    fs::create_directory_symlink(other.path(), data.file("link"));
    const std::string otherName = fs::path(other.path()).filename().string();
    // Different ways out: climbing, an absolute path, a path that begins with the writable
    // folder's own name and then climbs, a climb hidden behind a subfolder, a link, and an
    // unrelated system folder. Comparing the start of the path as text would let the third one
    // through.
    const std::vector<std::string> outside = {
        "../" + otherName + "/keep.txt",
        other.file("keep.txt"),
        data.path() + "/../" + otherName + "/keep.txt",
        "sub/../../" + otherName + "/keep.txt",
        "link/keep.txt",
        "/etc/zintra-should-not-exist",
    };
    for (const auto& path : outside) {
        SCOPED_TRACE(path);
        std::vector<std::string> lines;
        auto prev = setLogSink(
            [&](LogLevel, std::string_view, std::string_view m) { lines.emplace_back(m); });
        EXPECT_FALSE(fu->writeStringToFile("bad", path));
        EXPECT_FALSE(fu->removeFile(path));
        // The suffix makes a name that does not exist yet, so a folder wrongly created in `other`
        // would be counted by the entry check further down.
        EXPECT_FALSE(fu->createDirectory(path + ".d"));
        // The sink holds a reference to `lines`, which ends with this pass of the loop, so the old
        // sink goes back before an ASSERT can leave the function.
        setLogSink(prev);
        ASSERT_EQ(lines.size(), 3u);
        EXPECT_NE(lines[0].find("outside the writable folder"), std::string::npos);
    }
    // A file of the folder that is a link leading out (a save, a downloaded picture).
    fs::create_symlink(other.file("keep.txt"), data.file("save4.dat"));
    {
        auto prev = setLogSink([](LogLevel, std::string_view, std::string_view) {});
        // The name itself is inside the folder, but writing would reach keep.txt in `other`.
        // Removal is refused for such a link as well.
        EXPECT_FALSE(fu->writeStringToFile("bad", "save4.dat"));
        EXPECT_FALSE(fu->removeFile(data.file("save4.dat")));
        setLogSink(prev);
    }
    EXPECT_EQ(slurpFile(other.file("keep.txt")), "kept");
    EXPECT_EQ(std::distance(fs::directory_iterator(other.path()), fs::directory_iterator()), 1);

    // "sub" does not exist, so the path has to be reduced by its text first; handed as it is to
    // the system, the open would fail.
    ASSERT_TRUE(fu->writeStringToFile("in", "sub/../inside.txt")) << "staying inside is fine";
    EXPECT_EQ(slurpFile(data.file("inside.txt")), "in");
    EXPECT_TRUE(fu->createDirectory("made/here"));
    EXPECT_TRUE(fs::is_directory(data.file("made/here")));
    EXPECT_TRUE(fu->createDirectory(data.path())) << "the folder itself";
    EXPECT_FALSE(fu->writeStringToFile("x", data.path())) << "but not as a file";
}

TEST_F(FileUtilsTest, WriteReplacesWholeFileAndDoubledSeparatorWorks) {
    const std::string path = fu->getWritablePath() + "/save.dat";  // "…//save.dat"
    ASSERT_TRUE(fu->writeStringToFile("a long first version", path));
    // The second text is shorter on purpose: 5 characters over 20 would leave a tail if the old
    // file were overwritten in place.
    ASSERT_TRUE(fu->writeStringToFile("short", path));
    EXPECT_EQ(fu->getStringFromFile(path), "short");
    EXPECT_EQ(fu->getStringFromFile(data.file("save.dat")), "short");

    ASSERT_TRUE(fu->writeDataToFile({0, 1, 2}, "rel.bin")) << "relative goes to writable folder";
    EXPECT_EQ(fu->getDataFromFile(data.file("rel.bin")), (std::vector<std::uint8_t>{0, 1, 2}));

    // Empty content is a valid write: the file stays, with size 0, and is neither removed nor
    // refused.
    ASSERT_TRUE(fu->writeStringToFile("", path));
    EXPECT_TRUE(fs::exists(path));
    EXPECT_EQ(fs::file_size(path), 0u);

    int entries = 0;
    for (auto& e : fs::directory_iterator(data.path())) {
        (void)e;
        ++entries;
    }
    // Four writes went to two names, save.dat and rel.bin, so a third entry would be a leftover.
    EXPECT_EQ(entries, 2) << "no temporary files left behind";
}

TEST_F(FileUtilsTest, TemporariesLeftByCrashesKeepOldContentAndGoAtTheNextWrite) {
    const std::string path = data.file("save.dat");
    ASSERT_TRUE(fu->writeStringToFile("old", path));
    // What crashes between writing and renaming leave: half-written siblings.
    put(data.file(".save.dat.tmp-Ab12Cd"), "half-wri");
    put(data.file(".save.dat.tmp-zz99zz"), "ha");
    // Not temporaries of this target: another file's, and look-alikes.
    const std::vector<std::string> others = {".save4.dat.tmp-Ab12Cd", "save.dat.tmp-Ab12Cd",
                                             ".save.dat.tmp-toolongname", ".save.dat.bak"};
    // Near misses of the pattern, a dot, the target's name, ".tmp-" and six characters: another
    // target's name, no leading dot, a longer ending, and no ".tmp-" at all. A looser match would
    // delete files that are not the writer's own.
    for (const auto& name : others) put(data.file(name), "x");
    EXPECT_EQ(fu->getStringFromFile(path), "old");

    ASSERT_TRUE(fu->writeStringToFile("new", path));
    EXPECT_EQ(fu->getStringFromFile(path), "new");
    EXPECT_FALSE(fs::exists(data.file(".save.dat.tmp-Ab12Cd")));
    EXPECT_FALSE(fs::exists(data.file(".save.dat.tmp-zz99zz")));
    for (const auto& name : others) EXPECT_TRUE(fs::exists(data.file(name))) << name;
}

TEST_F(FileUtilsTest, CappedReadsRefuseFilesOverTheCap) {
    put(assets.file("save.dat"), std::string(552, 'a'));
    put(assets.file("empty.dat"), "");
    struct Case {
        const char* name;
        std::size_t cap;
        // `found` and `tooBig` are both false for a missing file, which is how a caller tells it
        // from one over the cap.
        bool found;
        bool tooBig;
        std::size_t size;
    };
    // The cap is inclusive: 552 bytes pass at 552 and fail at 551. A cap of 0 is a real limit, not
    // "no limit": it refuses save.dat but accepts the empty file.
    const Case cases[] = {
        {"save.dat", 552, true, false, 552},
        {"save.dat", 551, false, true, 0},
        {"save.dat", 0, false, true, 0},
        {"empty.dat", 0, true, false, 0},
        {"missing.dat", 10, false, false, 0},
        // Reports size 0 yet holds more: the read itself must stop at the cap.
        {"/proc/self/status", 16, false, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " cap " + std::to_string(c.cap));
        // Starts as the opposite of the expected answer, so a call that leaves the flag untouched
        // fails the check.
        bool tooBig = !c.tooBig;
        auto data = fu->getDataFromFileCapped(c.name, c.cap, &tooBig);
        // An empty file gives a value of size 0, while a missing or refused one gives no value, so
        // the two cannot be confused.
        EXPECT_EQ(data.has_value(), c.found);
        EXPECT_EQ(tooBig, c.tooBig);
        if (data) {
            EXPECT_EQ(data->size(), c.size);
        }
        auto text = fu->getStringFromFileCapped(c.name, c.cap);
        EXPECT_EQ(text.has_value(), c.found);
        if (text) {
            EXPECT_EQ(text->size(), c.size);
        }
    }
    auto status = fu->getStringFromFileCapped("/proc/self/status", 1 << 20);
    ASSERT_TRUE(status);
    EXPECT_NE(status->find("Name:"), std::string::npos) << "a file without a size reads whole";
}

TEST_F(FileUtilsTest, FailedWriteReportsFailureAndLeavesTargetAlone) {
    std::vector<std::string> lines;
    auto prev =
        setLogSink([&](LogLevel, std::string_view, std::string_view m) { lines.emplace_back(m); });
    // Writing does not create missing parent folders; the entry count at the end would also show a
    // stray "no" folder.
    EXPECT_FALSE(fu->writeStringToFile("x", data.file("no/such/folder/f.txt")));
    fs::create_directories(data.file("dir"));
    put(data.file("dir/inside"), "kept");
    EXPECT_FALSE(fu->writeStringToFile("x", data.file("dir"))) << "cannot replace a folder";
    EXPECT_FALSE(fu->writeStringToFile("x", ""));
    setLogSink(prev);

    // One line for each of the three refused writes: missing parent, a folder as target, and an
    // empty name.
    EXPECT_EQ(lines.size(), 3u);
    EXPECT_EQ(fu->getStringFromFile(data.file("dir/inside")), "kept");
    int entries = 0;
    for (auto& e : fs::directory_iterator(data.path())) {
        (void)e;
        ++entries;
    }
    EXPECT_EQ(entries, 1) << "a failed write leaves no temporary file";
}

TEST_F(FileUtilsTest, RemoveAndCreateDirectory) {
    ASSERT_TRUE(fu->writeStringToFile("x", data.file("gone.txt")));
    EXPECT_TRUE(fu->removeFile(data.file("gone.txt")));
    EXPECT_FALSE(fs::exists(data.file("gone.txt")));
    EXPECT_TRUE(fu->removeFile(data.file("gone.txt"))) << "absent is fine";

    EXPECT_TRUE(fu->createDirectory(data.file("a/b/c")));
    EXPECT_TRUE(fu->isDirectoryExist(data.file("a/b/c")));
    EXPECT_TRUE(fu->createDirectory(data.file("a/b/c"))) << "existing is fine";
    // A plain file stands where a parent folder is needed, so creation has to fail.
    put(data.file("plain"), "x");
    EXPECT_FALSE(fu->createDirectory(data.file("plain/sub")));
}

TEST_F(FileUtilsTest, DamagedFilesGoAsideUnderTheirTimeAndNeverReplaceAnEarlierCopy) {
    // 2027-01-01 22:00:00 local time, whatever the machine's zone.
    std::tm when{};
    // tm_year counts from 1900, so 127 is 2027, and the month left at 0 is January. With tm_isdst
    // at -1, mktime works out daylight saving itself.
    when.tm_year = 127;
    when.tm_mday = 1;
    when.tm_hour = 22;
    when.tm_isdst = -1;
    const double at = static_cast<double>(std::mktime(&when));
    // Time stands still, so the three copies below get the same stamp and have to be told apart by
    // a number.
    Clock::setNowSource([at] { return at; });
    const std::string path = data.file("exchange-service.json");
    const std::string stamp = path + ".corrupt-20270101T220000";
    std::vector<std::string> kept;
    for (const char* damaged : {"first", "second", "third"}) {
        put(path, damaged);
        std::string why;
        // Moves the file away and returns its new name, which is why each pass can put a fresh
        // damaged file at the same path.
        kept.push_back(FileUtils::setAside(path, "corrupt", &why));
        EXPECT_TRUE(why.empty()) << why;
        EXPECT_FALSE(fs::exists(path));
    }
    // The first copy has the bare stamp and numbering starts at 2. Reading the first and third
    // back shows that no later copy overwrote an earlier one.
    EXPECT_EQ(kept, (std::vector<std::string>{stamp, stamp + "-2", stamp + "-3"}));
    EXPECT_EQ(slurpFile(kept[0]), "first");
    EXPECT_EQ(slurpFile(kept[2]), "third");
    // A store's journal counts as its own: a name whose "-wal" is there is taken.
    put(path + ".corrupt-20270101T220000-4-wal", "journal");
    // The bare name, -2 and -3 exist. The name ending in -4 is free itself, but its "-wal"
    // companion is not, so the answer is -5.
    EXPECT_EQ(FileUtils::asideName(path, "corrupt", {"-wal"}), stamp + "-5");
    std::string why;
    // Failure shows as an empty name together with a reason in `why`.
    EXPECT_EQ(FileUtils::setAside(data.file("missing"), "corrupt", &why), "");
    EXPECT_FALSE(why.empty());
    // The time source is shared by the process, so it is reset before other tests run.
    Clock::resetNowSource();
}

TEST_F(FileUtilsTest, ProgramAssetsAreLookedForBesideTheProgramThenInTheBuildTree) {
    const std::string build = ZINTRA_ASSET_DIR;
    // The program's own name and its "bin" folder are dropped and "share/zintra" is added:
    // /opt/zintra/bin/zintra gives /opt/zintra/share/zintra. With an empty program path the build
    // tree alone remains.
    EXPECT_EQ(FileUtils::assetRootCandidates("/opt/zintra/bin/zintra"),
              (std::vector<std::string>{"/opt/zintra/share/zintra", build}));
    EXPECT_EQ(FileUtils::assetRootCandidates(""), (std::vector<std::string>{build}));

    // Only a folder with both the text table and the layouts counts: a half-installed one is not.
    const std::string tableOnly = other.file("table-only");
    const std::string layoutsOnly = other.file("layouts-only");
    // Here "layouts" exists but is a plain file, so checking for existence alone would wrongly
    // accept this folder.
    const std::string layoutsFile = other.file("layouts-file");
    const std::string whole = other.file("whole");
    put(tableOnly + "/globalString-table.csv", "key,en\n");
    fs::create_directories(layoutsOnly + "/layouts");
    put(layoutsFile + "/globalString-table.csv", "key,en\n");
    put(layoutsFile + "/layouts", "not a folder");
    put(whole + "/globalString-table.csv", "key,en\n");
    fs::create_directories(whole + "/layouts");
    const std::string missing = other.file("missing");
    // The complete folder comes last, so the four before it must be turned down for it to be
    // returned.
    EXPECT_EQ(FileUtils::firstAssetRoot({missing, tableOnly, layoutsOnly, layoutsFile, whole}),
              whole);
    EXPECT_EQ(FileUtils::firstAssetRoot({missing, tableOnly, layoutsOnly, layoutsFile}), "");
    EXPECT_EQ(FileUtils::firstAssetRoot({}), "");
}

TEST_F(FileUtilsTest, NoFolderWithTheAssetsNamesEveryFolderTriedAndKeepsTheRoot) {
    // Neither folder exists yet, so the first attempt must fail; later `second` is filled while
    // `first` stays missing, which makes the search pass over it.
    const std::string first = other.file("a"), second = other.file("b");
    std::string error;
    EXPECT_FALSE(fu->useFirstAssetRoot({first, second}, error));
    // The message lists the folders in the order they were tried, joined by a comma and a space.
    EXPECT_NE(error.find(first + ", " + second), std::string::npos) << error;
    EXPECT_EQ(fu->getAssetRoot(), assets.path());

    put(second + "/globalString-table.csv", "key,en\n");
    fs::create_directories(second + "/layouts");
    error.clear();
    EXPECT_TRUE(fu->useFirstAssetRoot({first, second}, error)) << error;
    EXPECT_EQ(fu->getAssetRoot(), second);
    // A test program has nothing installed beside it, so its own look-up ends in the build tree.
    EXPECT_TRUE(fu->useProgramAssets(error)) << error;
    EXPECT_EQ(fu->getAssetRoot(), ZINTRA_ASSET_DIR);
}

}  // namespace
}  // namespace zen
