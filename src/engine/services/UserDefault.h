// The persistent key-value settings store: typed entries in an SQLite file, committed per write.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace zen {

// One row per key holding its type and value. The file is read whole when it opens and kept in
// memory, so a read never waits for the disk and never fails; every set is its own committed
// transaction (or one for a whole Batch), so a crash never loses an acknowledged write and there
// is no shutdown step to forget. Reads convert between stored types (an int read as a float, a
// number read as text, ...); a missing key, or a value that cannot be converted, gives the
// caller's default. Nothing here ever waits for a lock another process holds.
//
// The store is loaded once its file has been read (or is known not to exist yet). Until then --
// another process holds it exclusively, its folder cannot be read, it or its journal is a link
// -- the player's values are unknown: reads give what this run set (or the defaults), and those
// values are never written, so what the player has on disk is never replaced by values they
// never had. retry() reads the file as soon as it can and drops what was set meanwhile.
//
// A file that is not a store of ours (damaged, or another schema) is moved aside under the time
// of the discovery (FileUtils::asideName, with its journal) and a fresh store takes its place.
//
// A loaded store whose file cannot take a write (read-only, full disk, locked for writing by
// another process) keeps the value in memory, logs one line per write, and puts everything it
// keeps on disk with the next write or retry() that finds the file usable again.
class UserDefault {
public:
    // The store at "<writable folder>/UserDefault.sqlite", opened on first use.
    static UserDefault* getInstance();
    // Drops the current instance and opens the shared one at the given file instead.
    static UserDefault* openInstanceAt(const std::string& path);
    // Closes the shared instance; the next getInstance() opens it again.
    static void destroyInstance();

    explicit UserDefault(std::string path);
    ~UserDefault();
    UserDefault(const UserDefault&) = delete;
    UserDefault& operator=(const UserDefault&) = delete;

    bool getBoolForKey(const std::string& key, bool defaultValue = false);
    int getIntegerForKey(const std::string& key, int defaultValue = 0);
    float getFloatForKey(const std::string& key, float defaultValue = 0.f);
    double getDoubleForKey(const std::string& key, double defaultValue = 0.0);
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = {});
    bool hasKey(const std::string& key);

    // Each returns false when the value is not on disk: kept in memory and retried (with one log
    // line) by a loaded store, kept for this run only by a store that is not loaded.
    bool setBoolForKey(const std::string& key, bool value);
    bool setIntegerForKey(const std::string& key, int value);
    bool setFloatForKey(const std::string& key, float value);
    bool setDoubleForKey(const std::string& key, double value);
    bool setStringForKey(const std::string& key, const std::string& value);

    // Writes are committed as they happen; this only retries values a failed write kept in memory
    // (nothing while a Batch is open).
    void flush();

    // One attempt, without waiting, at whatever the store still owes: reading a file that could
    // not be read, then writing what is kept in memory. True when this call loaded the store.
    // Call it from the thread the game's state lives on, between the game's reads and writes: a
    // load replaces every value it reads.
    bool retry();
    // Something is left for retry(): the store is not loaded, or holds values not on disk.
    bool needsRetry() const;

    // Every set while alive is committed with the others in one transaction when the outermost
    // Batch ends, so a kill in between leaves all of them or none.
    class Batch {
    public:
        explicit Batch(UserDefault& store);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        UserDefault& store_;
    };

    // Values committed to disk since this store was opened.
    std::uint64_t writeCount() const;
    const std::string& path() const { return path_; }
    // The player's values are known: the file was read, or there was none.
    bool isLoaded() const;
    // True while the file is open for writing and every value written so far is on disk.
    bool isPersistent() const;

    enum class Type { Bool = 1, Int = 2, Float = 3, Double = 4, String = 5 };

private:
    struct Stored {
        Type type = Type::String;
        std::int64_t i = 0;
        double d = 0;
        std::string s;
    };
    using Values = std::map<std::string, Stored>;
    // What opening the file found. Loaded: open (for writing when writable_) and read whole.
    // Absent: there is no file, or an empty one, and none could be made. Unreadable: the file is
    // there but cannot be read now. Damaged: not a store of ours.
    enum class Opened { Loaded, Absent, Unreadable, Damaged };

    Opened openFile(Values& content);
    Opened openAndLoad(Values& content);
    bool refuseLinks();
    void close();
    bool setAsideDamaged(const std::string& why);
    bool loadRows(Values& out);
    bool tryLoad();
    bool reopenForWriting();
    bool read(const std::string& key, Stored& out);
    bool write(const std::string& key, Stored value);
    bool commitUnflushed(std::string& why);
    bool recommitEverything(const std::string& why, int& rc);
    bool commitAll(int& rc);
    bool writeOnce(const std::string& key, const Stored& value, int& rc);
    void endBatch();

    std::string path_;
    mutable std::mutex mutex_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    std::uint64_t writes_ = 0;
    int lastCode_ = 0;
    std::string lastMessage_;
    // Loaded: the file's values with this run's writes over them. Not loaded: this run's writes.
    Values values_;
    bool loaded_ = false;
    // Loaded from no file at all: a file that turns up later was not made by this run.
    bool loadedFromNothing_ = false;
    bool writable_ = false;  // db_ is open for writing
    // Keys of values_ that are not on disk yet.
    std::set<std::string> unflushed_;
    int batchDepth_ = 0;
    bool emptyReported_ = false;
};

}  // namespace zen
