// Tests for the SQLite settings store: persistence, conversions, crash safety and damaged files.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <tuple>

#include "engine/base/Log.h"
#include "engine/services/FileUtils.h"
#include "engine/services/TempDir.h"
#include "engine/services/UserDefault.h"
#include "support/AsideFiles.h"

namespace zen {
namespace {

namespace fs = std::filesystem;

// Reads byte for byte, so copies of a database compare exactly. A file that cannot be opened gives
// an empty string.
std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Collects log lines while alive.
struct LogCapture {
    // The sink holds this object's address, so the capture must stay where it was built until the
    // destructor puts the previous sink back.
    LogCapture() {
        previous = setLogSink(
            [this](LogLevel, std::string_view, std::string_view m) { lines.emplace_back(m); });
    }
    ~LogCapture() { setLogSink(previous); }
    std::vector<std::string> lines;
    LogSink previous;
};

// Raw SQL on a store file, as another process would run it.
struct OtherConnection {
    // No busy timeout is set, so a statement that meets another connection's lock fails at once
    // instead of waiting. The create flag lets a test build a new database this way.
    explicit OtherConnection(const std::string& file) {
        sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    }
    // Closing rolls back a transaction left open, which also releases its locks.
    ~OtherConnection() { sqlite3_close_v2(db); }
    bool run(const std::string& sql) {
        return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    // Gives "(none)" when there is no such row and also when the query cannot be prepared, since
    // stepping and finalizing a null statement are harmless. A NULL value reads as empty text.
    std::string value(const std::string& key) {
        sqlite3_stmt* q = nullptr;
        std::string out = "(none)";
        sqlite3_prepare_v2(db, "SELECT value FROM settings WHERE key = ?1", -1, &q, nullptr);
        sqlite3_bind_text(q, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(q) == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(q, 0));
            out = text ? text : "";
        }
        sqlite3_finalize(q);
        return out;
    }
    sqlite3* db = nullptr;
};

// GoogleTest builds a new fixture for each test, so tests share no folder and no store file.
class UserDefaultTest : public ::testing::Test {
protected:
    std::unique_ptr<UserDefault> open() { return std::make_unique<UserDefault>(path); }
    test::TempDir dir;
    // This initializer uses dir, so it must stay declared after it: members are initialized in
    // declaration order.
    std::string path = dir.file("UserDefault.sqlite");
};

TEST_F(UserDefaultTest, TypedValuesSurviveReopenAndMissingKeysGiveTheDefault) {
    // Pasted into a statement instead of bound to it, this key would end the string and drop the
    // table.
    const std::string awkwardKey = "k'; DROP TABLE settings; --";
    // The explicit length of 6 counts a, the zero byte, b and one three-byte UTF-8 character.
    // Without it the text would end after the a.
    const std::string binaryText("a\0b\xe6\x95\xb0", 6);
    {
        // The inner scope destroys this store, so the reads after it come from the file and not
        // from memory.
        auto store = open();
        EXPECT_TRUE(store->isPersistent());
        EXPECT_TRUE(store->setBoolForKey("isOpenSound", true));
        EXPECT_TRUE(store->setIntegerForKey("numGems", -123456));
        EXPECT_TRUE(store->setFloatForKey("numPP", 0.05f));
        EXPECT_TRUE(store->setDoubleForKey("loginTime", 1766470000.123));
        EXPECT_TRUE(store->setStringForKey("ThemeUnLock", "1"));
        EXPECT_TRUE(store->setStringForKey(awkwardKey, binaryText));
        EXPECT_TRUE(store->setIntegerForKey("Theme", 1));
        // The second write to the same key must replace the first, so 3 is read back after
        // reopening and not 1.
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
    // Reading an absent key with a default does not create it.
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
    // A stored 0 wins over the default of true: the default stands in for a missing or unreadable
    // value, not for a false one.
    EXPECT_FALSE(store->getBoolForKey("int0", true));
    // Fractions are cut towards zero: 2.5 gives 2 and -2.5 gives -2, where rounding down would
    // give -3.
    EXPECT_EQ(store->getIntegerForKey("f25"), 2);
    EXPECT_EQ(store->getIntegerForKey("fneg"), -2);
    // Widened to a double, 0.1f is about 0.100000001490116, so the text must be made from the
    // float's own precision.
    EXPECT_EQ(store->getStringForKey("ftenth"), "0.1") << "float text is the float's shortest form";
    // 1e12 does not fit an int and is clamped to the largest one instead of wrapping.
    EXPECT_EQ(store->getIntegerForKey("huge"), INT_MAX);
    // The value ends in an eighth, which a double holds exactly, so the text must carry enough
    // digits to give back the very same number.
    EXPECT_EQ(std::stod(store->getStringForKey("time")), 1766470000.125);
    EXPECT_EQ(store->getIntegerForKey("yes"), 1);
    EXPECT_EQ(store->getStringForKey("yes"), "true");
    // Spaces around a number in stored text do not stop it from being read as one.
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
    // The three writes count, the second of them even though it sets the value already there. The
    // flush and the two reads add nothing.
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
        // _exit runs no destructors, so the child neither closes the store nor removes the
        // temporary folder that the parent still needs. The status tells the parent whether each
        // write reported success.
        _exit(ok ? 0 : 1);
    }
    int status = 0;
    // Waiting for the child's end first means the store is opened only after all its writes.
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
    std::string realStore, otherSchema, otherTables;
    {
        test::TempDir scratch;
        {
            UserDefault full(scratch.file("full.sqlite"));
            // 400 values of 100 bytes come to 40000 bytes before keys and overhead, well past the
            // 16384 required below.
            for (int i = 0; i < 400; ++i) {
                full.setStringForKey("key" + std::to_string(i), std::string(100, 'v'));
            }
        }
        UserDefault checkpointed(scratch.file("full.sqlite"));  // closing folds the journal in
        (void)checkpointed;
        realStore = slurp(scratch.file("full.sqlite"));
        // Sound SQLite files that are not stores of this game.
        for (const auto& [name, sql, out] :
             {std::tuple{"schema", "CREATE TABLE settings (key TEXT, v)", &otherSchema},
              std::tuple{"tables", "CREATE TABLE scores (level, score)", &otherTables}}) {
            // The temporary connection closes at the end of this statement, so the copy taken next
            // sees a finished file.
            OtherConnection(scratch.file(name)).run(sql);
            *out = slurp(scratch.file(name));
        }
    }
    // Guards the cut cases: half of a file this long is still over 8 KB, so the cut leaves a sound
    // header and loses later pages.
    ASSERT_GT(realStore.size(), 16384u);

    struct Case {
        const char* name;
        std::string bytes;
    };
    // Each entry fails at a different depth: no SQLite header, 60 bytes of the 100-byte header,
    // missing pages, a settings table with other columns, and no settings table at all.
    const Case cases[] = {
        {"not a database", "this is a text file, not settings\n"},
        {"header only", realStore.substr(0, 60)},
        {"cut in half", realStore.substr(0, realStore.size() / 2)},
        {"another schema", otherSchema},
        {"another program's tables", otherTables},
    };
    for (std::size_t n = 0; n < std::size(cases); ++n) {
        const Case& c = cases[n];
        SCOPED_TRACE(c.name);
        // Replaces the working store that the round before left at the same path.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << c.bytes;

        LogCapture log;
        auto store = open();
        ASSERT_EQ(log.lines.size(), 1u);
        // "not an error" is SQLite's text for success, so finding it would mean the line reports
        // the failure with the wrong cause.
        EXPECT_EQ(log.lines[0].find("not an error"), std::string::npos) << log.lines[0];
        EXPECT_TRUE(store->isPersistent());
        const auto asides = zintra::test::asideFiles(path);
        // Each round adds one aside file and removes none, so round n, counted from 0, finds n +
        // 1. The checks below also rely on the list being in the order the files were set aside.
        ASSERT_EQ(asides.size(), n + 1);
        for (std::size_t earlier = 0; earlier < n; ++earlier) {
            EXPECT_EQ(slurp(asides[earlier]), cases[earlier].bytes) << "earlier copies are kept";
        }
        EXPECT_EQ(slurp(asides[n]), c.bytes) << "the damaged file is kept aside";
        EXPECT_NE(log.lines[0].find(asides[n]), std::string::npos) << log.lines[0];
        // key1 was in the real store that the cut cases come from, so getting the default shows
        // the fresh store starts empty and takes over no rows.
        EXPECT_EQ(store->getIntegerForKey("key1", -1), -1);
        EXPECT_TRUE(store->setIntegerForKey("numGems", 5));
        // The store is closed first, so the value read next has to come from the new file.
        store.reset();
        EXPECT_EQ(open()->getIntegerForKey("numGems"), 5);
    }
}

// A store whose file cannot be made yet (its folder is missing) keeps what is written, says so
// once per write, and puts it all on disk with the first write after the file can be made.
TEST_F(UserDefaultTest, StoreWithNoFileYetKeepsWritesInMemoryAndWritesThemOnceItCan) {
    const std::string missingFolder = dir.file("no/such/folder");
    const std::string file = missingFolder + "/UserDefault.sqlite";
    LogCapture log;
    UserDefault store(file);
    EXPECT_EQ(log.lines.size(), 1u);
    EXPECT_TRUE(store.isLoaded()) << "no file: nothing of the player's to wait for";
    EXPECT_FALSE(store.isPersistent());
    EXPECT_FALSE(store.setIntegerForKey("numGems", 3)) << "not on disk";
    EXPECT_FALSE(store.setStringForKey("playerName", "zoe"));
    // One line came from opening and one from each of the two failed writes.
    EXPECT_EQ(log.lines.size(), 3u) << "one line per failed write";
    EXPECT_EQ(store.getIntegerForKey("numGems"), 3) << "kept for the run";
    EXPECT_EQ(store.getStringForKey("playerName"), "zoe");

    fs::create_directories(missingFolder);
    // This single write also carries the two kept ones, which is why the write count below is 3
    // and not 1.
    EXPECT_TRUE(store.setIntegerForKey("numItem_1", 1));
    EXPECT_TRUE(store.isPersistent());
    EXPECT_EQ(store.writeCount(), 3u);

    // The first store is still open here, so these values are read as committed and do not depend
    // on its closing.
    UserDefault reopened(file);
    EXPECT_EQ(reopened.getIntegerForKey("numGems"), 3);
    EXPECT_EQ(reopened.getStringForKey("playerName"), "zoe");
    EXPECT_EQ(reopened.getIntegerForKey("numItem_1"), 1);
}

// The player's profile, as an earlier run left it.
void writeProfile(const std::string& file) {
    // The store closes when this function returns, so callers start from a committed profile with
    // no connection to it left open.
    UserDefault earlier(file);
    earlier.setBoolForKey("isFirstPlay", true);
    earlier.setIntegerForKey("numGems", 11392);
    earlier.setStringForKey("playerName", "Sovi");
}

// A store that cannot be read at start never writes the values this run sets over the player's,
// and reads the player's values as soon as retry() finds the file readable.
TEST_F(UserDefaultTest, UnreadableStoreIsNeverOverwrittenAndIsReadOnceItCanBe) {
    struct Case {
        const char* how;
        // block makes the profile unreadable before the store opens, and unblock undoes exactly
        // that while the store is still alive.
        std::function<void()> block, unblock;
    };
    std::unique_ptr<OtherConnection> holder;
    const Case cases[] = {
        // A folder where the journal belongs blocks even the superuser.
        {"journal blocked", [&] { fs::create_directory(path + "-wal"); },
         [&] { fs::remove(path + "-wal"); }},
        {"held exclusively by another process",
         [&] {
             // The connection outlives this lambda because it is kept in holder. Resetting holder
             // closes it, which ends the transaction and frees the file.
             holder = std::make_unique<OtherConnection>(path);
             // With a write-ahead journal, BEGIN EXCLUSIVE alone still lets others read. The
             // exclusive locking mode shuts readers out as well.
             ASSERT_TRUE(holder->run("PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;"));
         },
         [&] { holder.reset(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        // The round before ended with 11402 gems in the file, so each round starts from a new
        // profile.
        fs::remove(path);
        writeProfile(path);
        c.block();
        LogCapture log;
        UserDefault store(path);
        EXPECT_EQ(log.lines.size(), 1u);
        EXPECT_FALSE(store.isLoaded());
        // Not loaded and needing a retry go together here: a file exists but its contents are
        // unknown, unlike a missing file, which counts as loaded.
        EXPECT_TRUE(store.needsRetry());
        EXPECT_FALSE(store.getBoolForKey("isFirstPlay")) << "unknown reads as absent";
        EXPECT_FALSE(store.setIntegerForKey("numGems", 0));
        EXPECT_FALSE(store.setStringForKey("playerName", "Ofum"));
        EXPECT_EQ(store.getIntegerForKey("numGems", -1), 0) << "this run sees its own values";
        // A failed retry must leave the store waiting, since the next one has to succeed once the
        // block is gone.
        EXPECT_FALSE(store.retry()) << "still blocked";

        c.unblock();
        EXPECT_TRUE(store.retry());
        EXPECT_TRUE(store.isLoaded());
        EXPECT_FALSE(store.needsRetry());
        // On loading, the file wins over what was set while it was unreadable: the 0 from above is
        // dropped for the stored 11392.
        EXPECT_EQ(store.getIntegerForKey("numGems"), 11392) << "the player's own values";
        EXPECT_EQ(store.getStringForKey("playerName"), "Sovi");
        // Writing works again only after the load, and 11402 is the loaded 11392 plus 10.
        EXPECT_TRUE(store.setIntegerForKey("numGems", 11402));

        UserDefault after(path);
        EXPECT_EQ(after.getIntegerForKey("numGems"), 11402);
        EXPECT_EQ(after.getStringForKey("playerName"), "Sovi") << "never replaced";
    }
}

// A link named like the store or one of its companions is never followed: the file it points
// at stays as it was, and the store stays unloaded (in memory) with one line saying why.
TEST_F(UserDefaultTest, LinksInTheStoresPlaceAreNeverFollowed) {
    // The target lies in another folder, so clearing the store's own folder never touches it.
    test::TempDir outside;
    const std::string victim = outside.file("victim");
    for (const char* suffix : {"", "-wal", "-shm"}) {
        SCOPED_TRACE(std::string("link at UserDefault.sqlite") + suffix);
        // Removing a link removes the link itself and not its target. All three names are cleared
        // because the round before left a link at one of them.
        for (const char* s : {"", "-wal", "-shm"}) fs::remove(path + s);
        fs::remove(victim);
        // For a companion's name the main file must be a real profile, so that the link is the
        // only thing wrong. For the main name the target is itself a sound store, so following the
        // link would work and show up as a load.
        if (*suffix) {
            writeProfile(path);
            std::ofstream(victim) << "someone else's file";
        } else {
            writeProfile(victim);
        }
        const std::string before = slurp(victim);
        fs::create_symlink(victim, path + suffix);

        LogCapture log;
        {
            // The scope closes the store before the target is compared, so anything written on
            // closing would be caught too.
            UserDefault store(path);
            ASSERT_EQ(log.lines.size(), 1u);
            EXPECT_NE(log.lines[0].find("link"), std::string::npos) << log.lines[0];
            EXPECT_FALSE(store.isLoaded());
            // A write and a retry are both tried, as either could reopen the path and go through
            // the link.
            store.setIntegerForKey("numGems", -8608);
            store.retry();
            EXPECT_FALSE(store.isLoaded());
        }
        EXPECT_EQ(slurp(victim), before);
        // The link must still be there, neither moved aside like a damaged file nor replaced by a
        // new store.
        EXPECT_TRUE(fs::is_symlink(path + suffix));
    }
}

// Writes another process holds back with a write lock are kept without waiting for it and reach
// the disk on the next retry once the lock is gone, with no further write needed.
TEST_F(UserDefaultTest, AWriteALockHoldsBackIsKeptAndRetriedWithoutAnotherWrite) {
    writeProfile(path);
    // The store opens before the lock is taken, so it has read the profile. Its kept write may
    // therefore replace the stored 11392, unlike one made while the file was unreadable.
    UserDefault store(path);
    OtherConnection holder(path);
    // BEGIN IMMEDIATE takes the write lock without writing anything, so the COMMIT below changes
    // no data and just releases it.
    ASSERT_TRUE(holder.run("BEGIN IMMEDIATE"));
    LogCapture log;
    EXPECT_FALSE(store.setIntegerForKey("numGems", 11500));
    EXPECT_EQ(store.getIntegerForKey("numGems"), 11500);
    EXPECT_FALSE(store.isPersistent());
    EXPECT_FALSE(store.retry());
    EXPECT_TRUE(store.needsRetry()) << "the lock is still held";

    ASSERT_TRUE(holder.run("COMMIT"));
    store.retry();
    EXPECT_TRUE(store.isPersistent());
    // Read through the other connection, so the value has to be in the file and not just in the
    // store's memory.
    EXPECT_EQ(holder.value("numGems"), "11500");
}

// A batch reaches the file all at once when it ends, and not before.
TEST_F(UserDefaultTest, ABatchIsCommittedAsOneTransactionWhenItEnds) {
    UserDefault store(path);
    store.setIntegerForKey("Theme", 1);
    // The reader opens after a first write, so the settings table exists and "(none)" below means
    // a missing row.
    OtherConnection reader(path);
    {
        UserDefault::Batch batch(store);
        store.setBoolForKey("isFirstPlay", true);
        store.setIntegerForKey("numGems", 0);
        // A flush inside a batch must not commit early: the reader still finds no row afterwards.
        store.flush();
        {
            // Batches nest, and ending this one commits nothing while the outer one is open.
            UserDefault::Batch inner(store);
            store.setStringForKey("playerName", "Sovi");
        }
        // The store sees its own uncommitted values, while the separate connection does not.
        EXPECT_EQ(store.getStringForKey("playerName"), "Sovi");
        EXPECT_EQ(reader.value("isFirstPlay"), "(none)");
        EXPECT_EQ(reader.value("playerName"), "(none)") << "an inner batch waits for the outer";
    }
    // The raw row holds 1 for a bool, though the store reads a bool back as the text "true".
    EXPECT_EQ(reader.value("isFirstPlay"), "1");
    EXPECT_EQ(reader.value("numGems"), "0");
    EXPECT_EQ(reader.value("playerName"), "Sovi");
    EXPECT_TRUE(store.isPersistent());
}

TEST_F(UserDefaultTest, AZeroLengthStoreBecomesAFreshOneWithALogLine) {
    // SQLite itself accepts a zero-length file as a new, empty database, so the log line has to
    // come from the store noticing the size.
    std::ofstream(path).flush();
    LogCapture log;
    UserDefault store(path);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("empty"), std::string::npos) << log.lines[0];
    EXPECT_TRUE(store.isPersistent());
    EXPECT_TRUE(store.setIntegerForKey("numGems", 5));
}

// The file read-only for one run, then writable again: that run keeps its writes in memory and
// the next run (or a later write of the same run) writes them.
std::string readOnlyForOneRun(const std::string& folder) {
    const std::string file = folder + "/UserDefault.sqlite";
    {
        UserDefault first(file);
        if (!first.setIntegerForKey("numGems", 7)) return "the first run cannot write";
    }
    // This replaces the whole mode, so no write bit is left for anyone. The store above is closed
    // by then.
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    {
        UserDefault readOnly(file);
        if (readOnly.isPersistent()) return "a read-only store claims to be persistent";
        if (readOnly.getIntegerForKey("numGems") != 7) return "a read-only store cannot be read";
        if (readOnly.setIntegerForKey("numGems", 8)) return "a write to a read-only file succeeded";
        // The write must report failure and still be visible to this run, so 8 is read although
        // the file holds 7.
        if (readOnly.getIntegerForKey("numGems") != 8) return "the failed write was lost";
    }
    fs::permissions(file, fs::perms::owner_write, fs::perm_options::add);
    {
        UserDefault restored(file);
        if (!restored.isPersistent()) return "the restored file is still read-only";
        // Writes 9, a value neither earlier run used, so the check after it cannot pass on an old
        // value.
        if (!restored.setIntegerForKey("numGems", 9)) return "the restored file cannot be written";
    }
    if (UserDefault(file).getIntegerForKey("numGems") != 9) return "the write did not last";

    // Within one run: read-only at the start, writable later.
    fs::permissions(file, fs::perms::owner_write, fs::perm_options::remove);
    // This store stays open across the permission change, so it has to regain write access without
    // being built again.
    UserDefault store(file);
    if (store.setIntegerForKey("numItem_2", 4)) return "a read-only write succeeded (same run)";
    fs::permissions(file, fs::perms::owner_write, fs::perm_options::add);
    // The write that succeeds must bring the kept numItem_2 with it, which the fresh store below
    // confirms by reading both keys.
    if (!store.setIntegerForKey("numItem_3", 5)) return "no recovery within the run";
    UserDefault after(file);
    if (after.getIntegerForKey("numItem_2") != 4 || after.getIntegerForKey("numItem_3") != 5) {
        return "the kept value did not reach the disk";
    }
    return {};
}

// Runs `check` on a folder of its own and returns what it said ("" when all went well).
// Permission bits do not stop the superuser, so as root it runs in a child process with an
// ordinary user's rights; "skip: ..." when that cannot be arranged.
std::string asOrdinaryUser(const test::TempDir& dir,
                           const std::function<std::string(const std::string&)>& check) {
    if (::geteuid() != 0) return check(dir.path());
    constexpr uid_t kNobody = 65534;
    const std::string folder = dir.file("user");
    fs::create_directory(folder);
    // mkdtemp makes the folder for its owner alone. The execute bit lets others pass through to
    // the subfolder without listing what is beside it.
    fs::permissions(dir.path(), fs::perms::others_exec, fs::perm_options::add);  // to reach it
    if (::chown(folder.c_str(), kNobody, kNobody) != 0) return "skip: cannot hand a folder over";
    int fds[2];
    if (::pipe(fds) != 0) return "skip: no pipe";
    pid_t child = fork();
    if (child < 0) return "skip: cannot fork";
    if (child == 0) {
        ::close(fds[0]);
        std::string result = "skip: cannot drop the superuser's rights";
        // The group has to go first: once the user is dropped, the process no longer has the right
        // to change its group.
        if (::setgid(kNobody) == 0 && ::setuid(kNobody) == 0) result = check(folder);
        if (result.empty()) result = "ok";
        (void)!::write(fds[1], result.data(), result.size());
        _exit(0);
    }
    ::close(fds[1]);
    std::string result;
    char buffer[256];
    // read returns 0 only when every write end is closed, which is why the parent closes its own
    // copy above; otherwise this loop would never end. Reading before waiting also keeps a long
    // message from blocking the child on a full pipe.
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;) result.append(buffer, n);
    ::close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return result == "ok" ? std::string() : result;
}

TEST_F(UserDefaultTest, ReadOnlyFileForOneRunRecoversOnceWritable) {
    // Failed writes are expected here, and the capture keeps their log lines out of the test
    // output.
    LogCapture quiet;
    const std::string result = asOrdinaryUser(dir, readOnlyForOneRun);
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    if (result.rfind("skip:", 0) == 0) GTEST_SKIP() << result;
    EXPECT_EQ(result, "");
}

// The folder read-only at start: the store in it cannot be read (its index cannot be made), so
// nothing of this run is written over it once the folder can be written, and it is read then.
std::string readOnlyFolderAtStart(const std::string& folder) {
    const std::string file = folder + "/UserDefault.sqlite";
    writeProfile(file);
    const auto all = fs::perms::owner_all;
    // The folder can be listed and entered but takes no new files, while the store file itself
    // keeps its permissions.
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    UserDefault store(file);
    if (store.isLoaded()) return "a store in a read-only folder was read";
    // These two values must never reach the file, as they were set without knowing what it holds.
    store.setIntegerForKey("numGems", 0);
    store.setStringForKey("playerName", "Ofum");
    if (store.retry()) return "read while the folder is still read-only";
    fs::permissions(folder, all);
    if (!store.retry()) return "not read once the folder is writable";
    // The stored 11392 has to replace the 0 set above, in memory as well as on disk.
    if (store.getIntegerForKey("numGems") != 11392) return "the player's gems are not read";
    // A second store reads the file afresh, so this checks the disk and not what the first store
    // remembers.
    if (UserDefault(file).getStringForKey("playerName") != "Sovi") return "the name was replaced";
    return {};
}

TEST_F(UserDefaultTest, ReadOnlyFolderAtStartIsReadOnceWritableAndNeverOverwritten) {
    LogCapture quiet;
    const std::string result = asOrdinaryUser(dir, readOnlyFolderAtStart);
    if (result.rfind("skip:", 0) == 0) GTEST_SKIP() << result;
    EXPECT_EQ(result, "");
}

TEST_F(UserDefaultTest, SharedInstanceLivesInTheWritableFolderAndCanBeReplaced) {
    auto* files = FileUtils::getInstance();
    files->setWritablePath(dir.path());
    // Dropping any instance left by earlier code makes the next getInstance open its file in the
    // folder just set.
    UserDefault::destroyInstance();
    UserDefault* shared = UserDefault::getInstance();
    EXPECT_EQ(shared->path(), dir.path() + "/UserDefault.sqlite");
    EXPECT_EQ(UserDefault::getInstance(), shared);
    shared->setIntegerForKey("numGems", 8);

    // From here on the shared instance is the other store, and the earlier pointer is not used
    // again.
    UserDefault* other = UserDefault::openInstanceAt(dir.file("other.sqlite"));
    EXPECT_EQ(UserDefault::getInstance(), other);
    // The other file is new, so the 8 gems written to the default one must not show.
    EXPECT_EQ(other->getIntegerForKey("numGems"), 0);

    UserDefault::destroyInstance();
    // The replacement does not outlast its instance: the next one opens in the writable folder
    // again and finds the 8.
    EXPECT_EQ(UserDefault::getInstance()->getIntegerForKey("numGems"), 8);
    // The instance is dropped before the fixture deletes the folder its file is in, and the path
    // is then reset so that later tests do not point there.
    UserDefault::destroyInstance();
    files->setWritablePath("");
}

}  // namespace
}  // namespace zen
