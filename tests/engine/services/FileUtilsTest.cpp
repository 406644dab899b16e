// Tests for file look-up, the writable folder and atomic whole-file writes.
#include "engine/services/FileUtils.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "engine/base/Log.h"
#include "engine/services/TempDir.h"

namespace zen {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

void put(const std::string& path, const std::string& text) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// Restores one environment variable when it goes out of scope.
class EnvGuard {
public:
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
    std::optional<std::string> old_;
};

class FileUtilsTest : public ::testing::Test {
protected:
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
        fu->setWritablePath("");
    }

    FileUtils* fu = nullptr;
    TempDir assets, data, other;
    std::string savedRoot;
    std::vector<std::string> savedPaths;
};

TEST_F(FileUtilsTest, LooksUpSearchPathsInOrderThenWritableFolder) {
    put(assets.file("hd/a.txt"), "hd");
    put(assets.file("a.txt"), "root");
    put(other.file("b.txt"), "other");
    put(data.file("c.txt"), "saved");
    fu->setSearchPaths({"hd", other.path(), ""});

    EXPECT_EQ(fu->fullPathForFilename("a.txt"), assets.file("hd/a.txt"));
    EXPECT_EQ(fu->fullPathForFilename("b.txt"), other.file("b.txt"));
    EXPECT_EQ(fu->fullPathForFilename("c.txt"), data.file("c.txt"));
    EXPECT_EQ(fu->fullPathForFilename("missing.txt"), "");
    EXPECT_EQ(fu->fullPathForFilename("hd"), "") << "a folder is not a file";

    EXPECT_EQ(fu->fullPathForFilename(other.file("b.txt")), other.file("b.txt"));
    EXPECT_EQ(fu->fullPathForFilename(other.file("nope.txt")), "");
    EXPECT_TRUE(fu->isFileExist("c.txt"));
    EXPECT_FALSE(fu->isFileExist("missing.txt"));

    fu->addSearchPath(other.path(), /*front=*/true);
    put(other.file("a.txt"), "front");
    EXPECT_EQ(fu->getStringFromFile("a.txt"), "front");
}

TEST_F(FileUtilsTest, ReadsBinaryBytesAndGivesNothingForMissingFiles) {
    const std::string bytes("\x00\x01\xff\n\r\x00z", 7);
    put(assets.file("bin.dat"), bytes);
    auto data = fu->getDataFromFile("bin.dat");
    ASSERT_EQ(data.size(), 7u);
    EXPECT_EQ(std::string(data.begin(), data.end()), bytes);
    EXPECT_TRUE(fu->getDataFromFile("missing.dat").empty());
    EXPECT_EQ(fu->getStringFromFile(""), "");
}

TEST_F(FileUtilsTest, WritablePathFollowsOverrideThenEnvironment) {
    EnvGuard dataDir("ZINTRA_DATA_DIR"), xdg("XDG_DATA_HOME"), home("HOME");
    EXPECT_EQ(fu->getWritablePath(), data.path() + "/");

    fu->setWritablePath("");
    ::unsetenv("ZINTRA_DATA_DIR");
    ::setenv("XDG_DATA_HOME", (other.path() + "/xdg").c_str(), 1);
    EXPECT_EQ(fu->getWritablePath(), other.path() + "/xdg/zintra/");
    EXPECT_TRUE(fu->isDirectoryExist(other.path() + "/xdg/zintra")) << "created on demand";

    ::unsetenv("XDG_DATA_HOME");
    ::setenv("HOME", other.path().c_str(), 1);
    EXPECT_EQ(fu->getWritablePath(), other.path() + "/.local/share/zintra/");

    ::setenv("ZINTRA_DATA_DIR", (other.path() + "/env").c_str(), 1);
    EXPECT_EQ(fu->getWritablePath(), other.path() + "/env/");

    fu->setWritablePath(data.path() + "/deep/er/");
    EXPECT_EQ(fu->getWritablePath(), data.path() + "/deep/er/");
    EXPECT_TRUE(fu->isDirectoryExist(data.path() + "/deep/er"));
}

TEST_F(FileUtilsTest, WriteReplacesWholeFileAndDoubledSeparatorWorks) {
    const std::string path = fu->getWritablePath() + "/save.dat";  // "…//save.dat"
    ASSERT_TRUE(fu->writeStringToFile("a long first version", path));
    ASSERT_TRUE(fu->writeStringToFile("short", path));
    EXPECT_EQ(fu->getStringFromFile(path), "short");
    EXPECT_EQ(fu->getStringFromFile(data.file("save.dat")), "short");

    ASSERT_TRUE(fu->writeDataToFile({0, 1, 2}, "rel.bin")) << "relative goes to writable folder";
    EXPECT_EQ(fu->getDataFromFile(data.file("rel.bin")), (std::vector<std::uint8_t>{0, 1, 2}));

    ASSERT_TRUE(fu->writeStringToFile("", path));
    EXPECT_TRUE(fs::exists(path));
    EXPECT_EQ(fs::file_size(path), 0u);

    int entries = 0;
    for (auto& e : fs::directory_iterator(data.path())) {
        (void)e;
        ++entries;
    }
    EXPECT_EQ(entries, 2) << "no temporary files left behind";
}

TEST_F(FileUtilsTest, TemporaryFileLeftByACrashKeepsOldContentAndDoesNotBlockWrites) {
    const std::string path = data.file("save.dat");
    ASSERT_TRUE(fu->writeStringToFile("old", path));
    // What a crash between writing and renaming leaves: a half-written sibling.
    put(data.file(".save.dat.tmp-Ab12Cd"), "half-wri");
    EXPECT_EQ(fu->getStringFromFile(path), "old");

    ASSERT_TRUE(fu->writeStringToFile("new", path));
    EXPECT_EQ(fu->getStringFromFile(path), "new");
}

TEST_F(FileUtilsTest, FailedWriteReportsFailureAndLeavesTargetAlone) {
    std::vector<std::string> lines;
    auto prev = setLogSink([&](LogLevel, std::string_view, std::string_view m) {
        lines.emplace_back(m);
    });
    EXPECT_FALSE(fu->writeStringToFile("x", data.file("no/such/folder/f.txt")));
    fs::create_directories(data.file("dir"));
    put(data.file("dir/inside"), "kept");
    EXPECT_FALSE(fu->writeStringToFile("x", data.file("dir"))) << "cannot replace a folder";
    EXPECT_FALSE(fu->writeStringToFile("x", ""));
    setLogSink(prev);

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
    put(data.file("plain"), "x");
    EXPECT_FALSE(fu->createDirectory(data.file("plain/sub")));
}

}  // namespace
}  // namespace zen
