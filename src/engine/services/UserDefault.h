// The persistent key-value settings store: typed entries in an SQLite file, committed per write.
#pragma once

#include <cstdint>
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
// A file that is not a readable store is moved aside as "<name>.corrupt" (with its journal) and a
// fresh store takes its place; if even that fails the store lives in memory for this run.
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

    // Each returns false (with one log line) when the write could not be committed.
    bool setBoolForKey(const std::string& key, bool value);
    bool setIntegerForKey(const std::string& key, int value);
    bool setFloatForKey(const std::string& key, float value);
    bool setDoubleForKey(const std::string& key, double value);
    bool setStringForKey(const std::string& key, const std::string& value);

    // Writes are committed as they happen; kept so callers can flush after each write.
    void flush() {}

    // Committed writes since this store was opened.
    std::uint64_t writeCount() const;
    const std::string& path() const { return path_; }
    // False when the file could not be used and this run keeps its settings in memory.
    bool isPersistent() const { return persistent_; }

    enum class Type { Bool = 1, Int = 2, Float = 3, Double = 4, String = 5 };

private:
    struct Stored;
    bool open();
    bool openFile(const char* file);
    void close();
    void recoverFromCorruption(const char* why);
    bool read(const std::string& key, Stored& out);
    bool write(const std::string& key, Type type, std::int64_t i, double d, const std::string* s);
    bool writeOnce(const std::string& key, Type type, std::int64_t i, double d,
                   const std::string* s, int& rc);

    std::string path_;
    mutable std::mutex mutex_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    std::uint64_t writes_ = 0;
    int lastCode_ = 0;
    std::string lastMessage_;
    bool persistent_ = false;
};

}  // namespace zen
