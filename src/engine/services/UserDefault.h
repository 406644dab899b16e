// The persistent key-value settings store: typed entries in an SQLite file, committed per write.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace zen {

// One row per key holding its type and value. Every set is its own committed transaction, so a
// crash never loses an acknowledged write and there is no shutdown step to forget. Reads convert
// between stored types (an int read as a float, a number read as text, ...); a missing key, or a
// value that cannot be converted, gives the caller's default.
//
// A file that is not a readable store is moved aside as "<name>.corrupt" (".corrupt.1", ... when
// earlier copies are kept there; with its journal) and a fresh store takes its place.
//
// A write that cannot reach the disk (a read-only file or folder, a full disk, a store that could
// not be opened) is kept in memory, so reads see it for the rest of the run, and logs one line;
// every later write first retries to put all such values on disk, reopening the file, so the
// store recovers as soon as the file is writable again.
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

    // Each returns false (with one log line) when the value could not be committed to disk; it is
    // kept in memory then, and retried with the next write.
    bool setBoolForKey(const std::string& key, bool value);
    bool setIntegerForKey(const std::string& key, int value);
    bool setFloatForKey(const std::string& key, float value);
    bool setDoubleForKey(const std::string& key, double value);
    bool setStringForKey(const std::string& key, const std::string& value);

    // Writes are committed as they happen; this only retries values a failed write kept in memory.
    void flush();

    // Values committed to disk since this store was opened.
    std::uint64_t writeCount() const;
    const std::string& path() const { return path_; }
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

    bool open();
    bool openFile(const char* file);
    void close();
    void recoverFromCorruption(const char* why);
    bool read(const std::string& key, Stored& out);
    bool write(const std::string& key, Stored value);
    bool flushUnflushed(std::string& why);
    bool commitUnflushed(int& rc);
    bool writeOnce(const std::string& key, const Stored& value, int& rc);

    std::string path_;
    mutable std::mutex mutex_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    std::uint64_t writes_ = 0;
    int lastCode_ = 0;
    std::string lastMessage_;
    bool persistent_ = false;  // open, writable, and the last flush reached the disk
    // Written but not yet on disk, newest value per key; read before the file.
    std::map<std::string, Stored> unflushed_;
};

}  // namespace zen
