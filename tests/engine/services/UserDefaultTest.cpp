// Tests for the SQLite settings store: persistence, conversions, crash safety and damaged files.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>

#include "engine/base/Log.h"
#include "engine/services/FileUtils.h"
#include "engine/services/TempDir.h"
#include "engine/services/UserDefault.h"
#include "support/AsideFiles.h"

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
        previous = setLogSink(
            [this](LogLevel, std::string_view, std::string_view m) { lines.emplace_back(m); });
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
    EXPECT_EQ(store->getIntegerForKey("word", -1), -1)
        << "text that is no number gives the default";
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
    for (std::size_t n = 0; n < std::size(cases); ++n) {
        const Case& c = cases[n];
        SCOPED_TRACE(c.name);
        std::ofstream(path, std::ios::binary | std::ios::trunc) << c.bytes;

        LogCapture log;
        auto store = open();
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_EQ(log.lines[0].find("not an error"), std::string::npos) << log.lines[0];
        EXPECT_TRUE(store->isPersistent());
        const auto asides = zintra::test::asideFiles(path);
        ASSERT_EQ(asides.size(), n + 1);
        for (std::size_t earlier = 0; earlier < n; ++earlier) {
            EXPECT_EQ(slurp(asides[earlier]), cases[earlier].bytes) << "earlier copies are kept";
        }
        EXPECT_EQ(slurp(asides[n]), c.bytes) << "the damaged file is kept aside";
        EXPECT_NE(log.lines[0].find(asides[n]), std::string::npos) << log.lines[0];
        EXPECT_EQ(store->getIntegerForKey("key1", -1), -1);
        EXPECT_TRUE(store->setIntegerForKey("numGems", 5));
        store.reset();
        EXPECT_EQ(open()->getIntegerForKey("numGems"), 5);
    }
}

// A store that cannot reach its file keeps what is written, says so once per write, and puts it
// all on disk with the first write after the file can be used again.
TEST_F(UserDefaultTest, UnwritableStoreKeepsWritesInMemoryAndRecoversWhenTheFileCanBeUsed) {
    {
        UserDefault earlier(path);
        ASSERT_TRUE(earlier.setIntegerForKey("Theme", 2));
    }
    struct Case {
        const char* how;
        std::string file;
        std::function<void()> block, unblock;
    };
    const std::string missingFolder = dir.file("no/such/folder");
    const Case cases[] = {
        {"folder missing", missingFolder + "/UserDefault.sqlite", [] {},
         [&] { fs::create_directories(missingFolder); }},
        // A folder where the journal belongs blocks even the superuser.
        {"journal blocked", path, [&] { fs::create_directory(path + "-wal"); },
         [&] { fs::remove(path + "-wal"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        const bool hadTheme = c.file == path;
        c.block();
        LogCapture log;
        UserDefault store(c.file);
        EXPECT_EQ(log.lines.size(), 1u);
        EXPECT_FALSE(store.isPersistent());
        EXPECT_FALSE(store.setIntegerForKey("numGems", 3)) << "not on disk";
        EXPECT_FALSE(store.setStringForKey("playerName", "zoe"));
        EXPECT_EQ(log.lines.size(), 3u) << "one line per failed write";
        EXPECT_EQ(store.getIntegerForKey("numGems"), 3) << "kept for the run";
        EXPECT_EQ(store.getStringForKey("playerName"), "zoe");
        EXPECT_FALSE(store.isPersistent());

        c.unblock();
        EXPECT_TRUE(store.setIntegerForKey("numItem_1", 1));
        EXPECT_TRUE(store.isPersistent());
        EXPECT_EQ(store.writeCount(), 3u);
        EXPECT_EQ(store.getIntegerForKey("Theme"), hadTheme ? 2 : 0) << "the file is read again";

        UserDefault reopened(c.file);
        EXPECT_EQ(reopened.getIntegerForKey("numGems"), 3);
        EXPECT_EQ(reopened.getStringForKey("playerName"), "zoe");
        EXPECT_EQ(reopened.getIntegerForKey("numItem_1"), 1);
    }
}

// The file read-only for one run, then writable again: that run keeps its writes in memory and
// the next run (or a later write of the same run) writes them. Permission bits do not stop the
// superuser, so as root the case runs in a child process with an ordinary user's rights.
std::string readOnlyForOneRun(const std::string& folder) {
    const std::string file = folder + "/UserDefault.sqlite";
    {
        UserDefault first(file);
        if (!first.setIntegerForKey("numGems", 7)) return "the first run cannot write";
    }
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    {
        UserDefault readOnly(file);
        if (readOnly.isPersistent()) return "a read-only store claims to be persistent";
        if (readOnly.getIntegerForKey("numGems") != 7) return "a read-only store cannot be read";
        if (readOnly.setIntegerForKey("numGems", 8)) return "a write to a read-only file succeeded";
        if (readOnly.getIntegerForKey("numGems") != 8) return "the failed write was lost";
    }
    fs::permissions(file, fs::perms::owner_write, fs::perm_options::add);
    {
        UserDefault restored(file);
        if (!restored.isPersistent()) return "the restored file is still read-only";
        if (!restored.setIntegerForKey("numGems", 9)) return "the restored file cannot be written";
    }
    if (UserDefault(file).getIntegerForKey("numGems") != 9) return "the write did not last";

    // Within one run: read-only at the start, writable later.
    fs::permissions(file, fs::perms::owner_write, fs::perm_options::remove);
    UserDefault store(file);
    if (store.setIntegerForKey("numItem_2", 4)) return "a read-only write succeeded (same run)";
    fs::permissions(file, fs::perms::owner_write, fs::perm_options::add);
    if (!store.setIntegerForKey("numItem_3", 5)) return "no recovery within the run";
    UserDefault after(file);
    if (after.getIntegerForKey("numItem_2") != 4 || after.getIntegerForKey("numItem_3") != 5) {
        return "the kept value did not reach the disk";
    }
    return {};
}

TEST_F(UserDefaultTest, ReadOnlyFileForOneRunRecoversOnceWritable) {
    LogCapture quiet;
    if (::geteuid() != 0) {
        EXPECT_EQ(readOnlyForOneRun(dir.path()), "");
        return;
    }
    constexpr uid_t kNobody = 65534;
    const std::string folder = dir.file("user");
    fs::create_directory(folder);
    fs::permissions(dir.path(), fs::perms::others_exec, fs::perm_options::add);  // to reach it
    if (::chown(folder.c_str(), kNobody, kNobody) != 0) GTEST_SKIP() << "cannot hand a folder over";
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(fds[0]);
        std::string result = "cannot drop the superuser's rights";
        if (::setgid(kNobody) == 0 && ::setuid(kNobody) == 0) result = readOnlyForOneRun(folder);
        if (result.empty()) result = "ok";
        (void)!::write(fds[1], result.data(), result.size());
        _exit(0);
    }
    ::close(fds[1]);
    std::string result;
    char buffer[256];
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;) result.append(buffer, n);
    ::close(fds[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    if (result == "cannot drop the superuser's rights") GTEST_SKIP() << result;
    EXPECT_EQ(result, "ok");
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
