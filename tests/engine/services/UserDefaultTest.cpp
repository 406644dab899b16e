// Tests for the SQLite settings store: persistence, conversions, crash safety and damaged files.
#include "engine/services/UserDefault.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/base/Log.h"
#include "engine/services/FileUtils.h"
#include "engine/services/TempDir.h"

namespace zen {
namespace {

namespace fs = std::filesystem;

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Collects log lines while alive.
struct LogCapture {
    LogCapture() {
        previous = setLogSink([this](LogLevel, std::string_view, std::string_view m) {
            lines.emplace_back(m);
        });
    }
    ~LogCapture() { setLogSink(previous); }
    std::vector<std::string> lines;
    LogSink previous;
};

class UserDefaultTest : public ::testing::Test {
protected:
    std::unique_ptr<UserDefault> open() { return std::make_unique<UserDefault>(path); }
    test::TempDir dir;
    std::string path = dir.file("UserDefault.sqlite");
};

TEST_F(UserDefaultTest, TypedValuesSurviveReopenAndMissingKeysGiveTheDefault) {
    const std::string awkwardKey = "k'; DROP TABLE settings; --";
    const std::string binaryText("a\0b\xe6\x95\xb0", 6);
    {
        auto store = open();
        EXPECT_TRUE(store->isPersistent());
        EXPECT_TRUE(store->setBoolForKey("isOpenSound", true));
        EXPECT_TRUE(store->setIntegerForKey("numGems", -123456));
        EXPECT_TRUE(store->setFloatForKey("numPP", 0.05f));
        EXPECT_TRUE(store->setDoubleForKey("loginTime", 1766470000.123));
        EXPECT_TRUE(store->setStringForKey("ThemeUnLock", "1"));
        EXPECT_TRUE(store->setStringForKey(awkwardKey, binaryText));
        EXPECT_TRUE(store->setIntegerForKey("Theme", 1));
        EXPECT_TRUE(store->setIntegerForKey("Theme", 3));
    }
    auto store = open();
    EXPECT_TRUE(store->getBoolForKey("isOpenSound"));
    EXPECT_EQ(store->getIntegerForKey("numGems"), -123456);
    EXPECT_FLOAT_EQ(store->getFloatForKey("numPP"), 0.05f);
    EXPECT_DOUBLE_EQ(store->getDoubleForKey("loginTime"), 1766470000.123);
    EXPECT_EQ(store->getStringForKey("ThemeUnLock"), "1");
    EXPECT_EQ(store->getStringForKey(awkwardKey), binaryText);
    EXPECT_EQ(store->getIntegerForKey("Theme"), 3);

    EXPECT_FALSE(store->getBoolForKey("absent"));
    EXPECT_TRUE(store->getBoolForKey("absent", true));
    EXPECT_EQ(store->getIntegerForKey("hightContinueLevel", 1), 1);
    EXPECT_EQ(store->getIntegerForKey("gameModeX", 5), 5);
    EXPECT_FLOAT_EQ(store->getFloatForKey("absent"), 0.f);
    EXPECT_EQ(store->getStringForKey("absent"), "");
    EXPECT_EQ(store->getStringForKey("absent", "dflt"), "dflt");
    EXPECT_FALSE(store->hasKey("absent"));
    EXPECT_TRUE(store->hasKey("numGems"));
}

TEST_F(UserDefaultTest, ReadsConvertBetweenStoredTypes) {
    auto store = open();
    store->setIntegerForKey("int0", 0);
    store->setIntegerForKey("int7", 7);
    store->setFloatForKey("f25", 2.5f);
    store->setFloatForKey("fneg", -2.5f);
    store->setFloatForKey("ftenth", 0.1f);
    store->setDoubleForKey("huge", 1e12);
    store->setDoubleForKey("time", 1766470000.125);
    store->setBoolForKey("yes", true);
    store->setStringForKey("s12", " 12 ");
    store->setStringForKey("s25", "2.5");
    store->setStringForKey("word", "abc");
    store->setStringForKey("strue", "true");

    EXPECT_EQ(store->getFloatForKey("int0", 9.f), 0.f) << "an int read as a float";
    EXPECT_EQ(store->getFloatForKey("int7"), 7.f);
    EXPECT_EQ(store->getDoubleForKey("int7"), 7.0);
    EXPECT_EQ(store->getStringForKey("int7"), "7");
    EXPECT_TRUE(store->getBoolForKey("int7"));
    EXPECT_FALSE(store->getBoolForKey("int0", true));
    EXPECT_EQ(store->getIntegerForKey("f25"), 2);
    EXPECT_EQ(store->getIntegerForKey("fneg"), -2);
    EXPECT_EQ(store->getStringForKey("ftenth"), "0.1") << "float text is the float's shortest form";
    EXPECT_EQ(store->getIntegerForKey("huge"), INT_MAX);
    EXPECT_EQ(std::stod(store->getStringForKey("time")), 1766470000.125);
    EXPECT_EQ(store->getIntegerForKey("yes"), 1);
    EXPECT_EQ(store->getStringForKey("yes"), "true");
    EXPECT_EQ(store->getIntegerForKey("s12"), 12);
    EXPECT_FLOAT_EQ(store->getFloatForKey("s25"), 2.5f);
    EXPECT_EQ(store->getIntegerForKey("word", -1), -1) << "text that is no number gives the default";
    EXPECT_FLOAT_EQ(store->getFloatForKey("word", 4.f), 4.f);
    EXPECT_TRUE(store->getBoolForKey("strue"));
}

TEST_F(UserDefaultTest, CountsCommittedWritesOnly) {
    auto store = open();
    EXPECT_EQ(store->writeCount(), 0u);
    store->setIntegerForKey("a", 1);
    store->flush();
    store->setIntegerForKey("a", 1);
    store->setStringForKey("b", "x");
    store->getIntegerForKey("a");
    store->getStringForKey("missing");
    EXPECT_EQ(store->writeCount(), 3u);
}

TEST_F(UserDefaultTest, AWriteIsReadableByTheNextProcessEvenWithoutAClose) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child never closes the store: every write must already be committed.
        auto* store = new UserDefault(path);
        bool ok = store->setIntegerForKey("numGems", 42) && store->setStringForKey("name", "zoe") &&
                  store->setFloatForKey("numPP", 1.5f);
        _exit(ok ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);

    auto store = open();
    EXPECT_EQ(store->getIntegerForKey("numGems"), 42);
    EXPECT_EQ(store->getStringForKey("name"), "zoe");
    EXPECT_FLOAT_EQ(store->getFloatForKey("numPP"), 1.5f);
}

TEST_F(UserDefaultTest, DamagedFileIsMovedAsideAndAFreshStoreTakesOver) {
    // A real store with enough rows to span several pages, to cut short below.
    std::string realStore;
    {
        test::TempDir scratch;
        {
            UserDefault full(scratch.file("full.sqlite"));
            for (int i = 0; i < 400; ++i) {
                full.setStringForKey("key" + std::to_string(i), std::string(100, 'v'));
            }
        }
        UserDefault checkpointed(scratch.file("full.sqlite"));  // closing folds the journal in
        (void)checkpointed;
        realStore = slurp(scratch.file("full.sqlite"));
    }
    ASSERT_GT(realStore.size(), 16384u);

    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"not a database", "this is a text file, not settings\n"},
        {"header only", realStore.substr(0, 60)},
        {"cut in half", realStore.substr(0, realStore.size() / 2)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(path + ".corrupt");
        std::ofstream(path, std::ios::binary | std::ios::trunc) << c.bytes;

        LogCapture log;
        auto store = open();
        EXPECT_EQ(log.lines.size(), 1u);
        EXPECT_TRUE(store->isPersistent());
        EXPECT_EQ(slurp(path + ".corrupt"), c.bytes) << "the damaged file is kept aside";
        EXPECT_EQ(store->getIntegerForKey("key1", -1), -1);
        EXPECT_TRUE(store->setIntegerForKey("numGems", 5));
        store.reset();
        EXPECT_EQ(open()->getIntegerForKey("numGems"), 5);
    }
}

TEST_F(UserDefaultTest, UnusableLocationKeepsSettingsInMemoryForTheRun) {
    LogCapture log;
    UserDefault store(dir.file("no/such/folder/UserDefault.sqlite"));
    EXPECT_EQ(log.lines.size(), 1u);
    EXPECT_FALSE(store.isPersistent());
    EXPECT_TRUE(store.setIntegerForKey("numGems", 3));
    EXPECT_EQ(store.getIntegerForKey("numGems"), 3);
}

TEST_F(UserDefaultTest, SharedInstanceLivesInTheWritableFolderAndCanBeReplaced) {
    auto* files = FileUtils::getInstance();
    files->setWritablePath(dir.path());
    UserDefault::destroyInstance();
    UserDefault* shared = UserDefault::getInstance();
    EXPECT_EQ(shared->path(), dir.path() + "/UserDefault.sqlite");
    EXPECT_EQ(UserDefault::getInstance(), shared);
    shared->setIntegerForKey("numGems", 8);

    UserDefault* other = UserDefault::openInstanceAt(dir.file("other.sqlite"));
    EXPECT_EQ(UserDefault::getInstance(), other);
    EXPECT_EQ(other->getIntegerForKey("numGems"), 0);

    UserDefault::destroyInstance();
    EXPECT_EQ(UserDefault::getInstance()->getIntegerForKey("numGems"), 8);
    UserDefault::destroyInstance();
    files->setWritablePath("");
}

}  // namespace
}  // namespace zen
