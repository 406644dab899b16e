// Settings store on SQLite in WAL mode: prepared statements only, one transaction per write.
#include "engine/services/UserDefault.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <system_error>

#include "engine/base/Log.h"
#include "engine/services/FileUtils.h"

namespace zen {
namespace {

constexpr const char* kTag = "settings";
constexpr const char* kFileName = "UserDefault.sqlite";

bool isCorruption(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

bool parseNumber(const std::string& text, double& out) {
    const char* first = text.data();
    const char* last = first + text.size();
    while (first < last && (*first == ' ' || *first == '\t')) ++first;
    while (last > first && (last[-1] == ' ' || last[-1] == '\t')) --last;
    if (first < last && *first == '+') ++first;
    if (first == last) return false;
    auto [end, ec] = std::from_chars(first, last, out);
    return ec == std::errc() && end == last;
}

template <typename T>
std::string shortestText(T value) {
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::string();
}

int clampToInt(double d) {
    if (d >= static_cast<double>(std::numeric_limits<int>::max())) {
        return std::numeric_limits<int>::max();
    }
    if (d <= static_cast<double>(std::numeric_limits<int>::min())) {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(d);  // toward zero
}

bool exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// SQLite creates the journal and its shared-memory index with the mode of the database file, so
// a run that found the file read-only leaves both read-only behind; once the file is writable
// again they would keep the store read-only for good. They get the file's mode back; the index
// (only an index of the journal) may also be removed for SQLite to rebuild, the journal never.
void repairJournalModes(const std::string& dbPath) {
    struct stat db {};
    if (::stat(dbPath.c_str(), &db) != 0 || ::access(dbPath.c_str(), W_OK) != 0) return;
    for (const char* suffix : {"-wal", "-shm"}) {
        const std::string side = dbPath + suffix;
        if (!exists(side) || ::access(side.c_str(), W_OK) == 0) continue;
        if (::chmod(side.c_str(), db.st_mode & 0666) != 0 && suffix[1] == 's') {
            ::unlink(side.c_str());
        }
    }
}

std::unique_ptr<UserDefault>& sharedSlot() {
    static std::unique_ptr<UserDefault> slot;
    return slot;
}

std::mutex& sharedMutex() {
    static std::mutex m;
    return m;
}

}  // namespace

UserDefault* UserDefault::getInstance() {
    std::lock_guard lock(sharedMutex());
    auto& slot = sharedSlot();
    if (!slot)
        slot =
            std::make_unique<UserDefault>(FileUtils::getInstance()->getWritablePath() + kFileName);
    return slot.get();
}

UserDefault* UserDefault::openInstanceAt(const std::string& path) {
    std::lock_guard lock(sharedMutex());
    auto& slot = sharedSlot();
    slot.reset();
    slot = std::make_unique<UserDefault>(path);
    return slot.get();
}

void UserDefault::destroyInstance() {
    std::lock_guard lock(sharedMutex());
    sharedSlot().reset();
}

UserDefault::UserDefault(std::string path) : path_(std::move(path)) {
    std::lock_guard lock(mutex_);
    persistent_ = open();
    if (!db_) {
        logError(kTag, "cannot use " + path_ + " (" + lastMessage_ +
                           "); settings are kept in memory until it can be written");
    } else if (!persistent_) {
        logError(kTag, path_ + " is read-only; changed settings are kept in memory until it " +
                           "can be written");
    }
}

UserDefault::~UserDefault() {
    std::lock_guard lock(mutex_);
    close();
}

void UserDefault::close() {
    sqlite3_finalize(select_);
    sqlite3_finalize(upsert_);
    select_ = upsert_ = nullptr;
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

// Opens (or creates) the store and proves it readable; on failure leaves nothing open and the
// SQLite result in lastCode_ and lastMessage_.
bool UserDefault::openFile(const char* file) {
    auto fail = [&](int rc) {
        lastCode_ = rc;
        lastMessage_ = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        close();
        return false;
    };
    int rc = sqlite3_open_v2(
        file, &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, 2000);
    // WAL with NORMAL sync: a commit survives a crash of the process at once; only a power cut
    // can drop the last commits, and never leaves the file damaged.
    if ((rc = sqlite3_exec(db_, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr))) {
        return fail(rc);
    }
    if ((rc = sqlite3_exec(db_, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr))) {
        return fail(rc);
    }
    sqlite3_stmt* check = nullptr;
    if ((rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check, nullptr))) {
        return fail(rc);
    }
    rc = sqlite3_step(check);
    std::string verdict;
    if (rc == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
        verdict = text ? text : "";
    } else {
        verdict = sqlite3_errmsg(db_);  // before finalize replaces it with "not an error"
    }
    const bool healthy = rc == SQLITE_ROW && verdict == "ok";
    if (!healthy && rc == SQLITE_ROW) rc = SQLITE_CORRUPT;
    sqlite3_finalize(check);
    if (!healthy) {
        lastCode_ = rc;
        lastMessage_ = verdict;
        close();
        return false;
    }
    const char* schema =
        "CREATE TABLE IF NOT EXISTS settings ("
        " key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)";
    if ((rc = sqlite3_exec(db_, schema, nullptr, nullptr, nullptr))) return fail(rc);
    if ((rc = sqlite3_prepare_v2(db_, "SELECT type, value FROM settings WHERE key = ?1", -1,
                                 &select_, nullptr))) {
        return fail(rc);
    }
    if ((rc = sqlite3_prepare_v2(db_,
                                 "INSERT INTO settings (key, type, value) VALUES (?1, ?2, ?3)"
                                 " ON CONFLICT(key) DO UPDATE SET type = excluded.type,"
                                 " value = excluded.value",
                                 -1, &upsert_, nullptr))) {
        return fail(rc);
    }
    return true;
}

// True when the store is open for writing; an existing file that only opens read-only stays open
// for reading.
bool UserDefault::open() {
    repairJournalModes(path_);
    if (openFile(path_.c_str())) return sqlite3_db_readonly(db_, "main") == 0;
    if (!isCorruption(lastCode_)) return false;
    std::string why = lastMessage_;
    recoverFromCorruption(why.c_str());
    return persistent_;
}

void UserDefault::recoverFromCorruption(const char* why) {
    close();
    const std::string aside = FileUtils::asideName(path_, "corrupt", {"-wal"});
    std::rename(path_.c_str(), aside.c_str());
    // The journal belongs with the damaged file; the shared-memory index is rebuilt anyway.
    std::rename((path_ + "-wal").c_str(), (aside + "-wal").c_str());
    std::remove((path_ + "-shm").c_str());
    persistent_ = openFile(path_.c_str());
    logError(kTag, path_ + " is damaged (" + why + "); moved aside as " + aside +
                       (persistent_ ? ", starting a fresh store"
                                    : ", and a fresh one cannot be made: settings in memory"));
}

bool UserDefault::read(const std::string& key, Stored& out) {
    std::lock_guard lock(mutex_);
    if (auto kept = unflushed_.find(key); kept != unflushed_.end()) {
        out = kept->second;
        return true;
    }
    if (!select_) return false;
    sqlite3_bind_text(select_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    int rc = sqlite3_step(select_);
    bool found = rc == SQLITE_ROW;
    if (found) {
        out.type = static_cast<Type>(sqlite3_column_int(select_, 0));
        out.i = sqlite3_column_int64(select_, 1);
        out.d = sqlite3_column_double(select_, 1);
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select_, 1));
        out.s.assign(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(select_, 1)));
    }
    sqlite3_reset(select_);
    sqlite3_clear_bindings(select_);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        std::string why = sqlite3_errmsg(db_);
        if (isCorruption(rc) && persistent_) {
            recoverFromCorruption(why.c_str());
        } else {
            logError(kTag, "cannot read '" + key + "': " + why);
        }
    }
    return found;
}

bool UserDefault::writeOnce(const std::string& key, const Stored& value, int& rc) {
    if (!upsert_) {
        rc = SQLITE_MISUSE;
        return false;
    }
    sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(upsert_, 2, static_cast<int>(value.type));
    switch (value.type) {
        case Type::Bool:
        case Type::Int:
            sqlite3_bind_int64(upsert_, 3, value.i);
            break;
        case Type::Float:
        case Type::Double:
            sqlite3_bind_double(upsert_, 3, value.d);
            break;
        case Type::String:
            sqlite3_bind_text(upsert_, 3, value.s.data(), static_cast<int>(value.s.size()),
                              SQLITE_TRANSIENT);
            break;
    }
    rc = sqlite3_step(upsert_);
    sqlite3_reset(upsert_);
    sqlite3_clear_bindings(upsert_);
    return rc == SQLITE_DONE;
}

// All kept values in one transaction (a single one needs none of its own).
bool UserDefault::commitUnflushed(int& rc) {
    if (!upsert_) {
        rc = SQLITE_MISUSE;
        return false;
    }
    if (unflushed_.size() == 1) {
        const auto& [key, value] = *unflushed_.begin();
        return writeOnce(key, value, rc);
    }
    if ((rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr)) != SQLITE_OK) {
        return false;
    }
    for (const auto& [key, value] : unflushed_) {
        if (!writeOnce(key, value, rc)) {
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            return false;
        }
    }
    if ((rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr)) != SQLITE_OK) {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    }
    return true;
}

// Puts every kept value on disk. A store that is not open for writing is reopened first, so a
// file that became writable (or a folder that appeared) is picked up.
bool UserDefault::flushUnflushed(std::string& why) {
    if (unflushed_.empty()) return true;
    if (!persistent_) {
        close();
        persistent_ = open();
        if (!db_) {
            why = lastMessage_;
            return false;
        }
    }
    int rc = SQLITE_OK;
    bool done = commitUnflushed(rc);
    if (!done) {
        why = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        if (isCorruption(rc) && persistent_) {
            recoverFromCorruption(why.c_str());
            done = commitUnflushed(rc);
            if (!done) why = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        }
    }
    if (!done) {
        persistent_ = false;  // reopen before the next attempt
        return false;
    }
    persistent_ = true;
    writes_ += unflushed_.size();
    unflushed_.clear();
    return true;
}

bool UserDefault::write(const std::string& key, Stored value) {
    std::lock_guard lock(mutex_);
    unflushed_[key] = std::move(value);
    std::string why;
    if (flushUnflushed(why)) return true;
    logError(kTag, "cannot store '" + key + "' in " + path_ + " (" + why +
                       "); kept in memory and written when the file allows it");
    return false;
}

void UserDefault::flush() {
    std::lock_guard lock(mutex_);
    std::string why;
    flushUnflushed(why);  // the failed write has already said why
}

bool UserDefault::isPersistent() const {
    std::lock_guard lock(mutex_);
    return persistent_ && unflushed_.empty();
}

bool UserDefault::hasKey(const std::string& key) {
    Stored v;
    return read(key, v);
}

bool UserDefault::getBoolForKey(const std::string& key, bool defaultValue) {
    Stored v;
    if (!read(key, v)) return defaultValue;
    switch (v.type) {
        case Type::Bool:
        case Type::Int:
            return v.i != 0;
        case Type::Float:
        case Type::Double:
            return std::isnan(v.d) ? defaultValue : v.d != 0;
        case Type::String:
            if (v.s == "true" || v.s == "1") return true;
            if (v.s == "false" || v.s == "0" || v.s.empty()) return false;
            return defaultValue;
    }
    return defaultValue;
}

double UserDefault::getDoubleForKey(const std::string& key, double defaultValue) {
    Stored v;
    if (!read(key, v)) return defaultValue;
    switch (v.type) {
        case Type::Bool:
        case Type::Int:
            return static_cast<double>(v.i);
        case Type::Float:
        case Type::Double:
            return v.d;
        case Type::String: {
            double parsed = 0;
            return parseNumber(v.s, parsed) ? parsed : defaultValue;
        }
    }
    return defaultValue;
}

float UserDefault::getFloatForKey(const std::string& key, float defaultValue) {
    return static_cast<float>(getDoubleForKey(key, defaultValue));
}

int UserDefault::getIntegerForKey(const std::string& key, int defaultValue) {
    Stored v;
    if (!read(key, v)) return defaultValue;
    switch (v.type) {
        case Type::Bool:
        case Type::Int:
            return clampToInt(static_cast<double>(v.i));
        case Type::Float:
        case Type::Double:
            return std::isnan(v.d) ? defaultValue : clampToInt(v.d);
        case Type::String: {
            double parsed = 0;
            return parseNumber(v.s, parsed) && !std::isnan(parsed) ? clampToInt(parsed)
                                                                   : defaultValue;
        }
    }
    return defaultValue;
}

std::string UserDefault::getStringForKey(const std::string& key, const std::string& defaultValue) {
    Stored v;
    if (!read(key, v)) return defaultValue;
    switch (v.type) {
        case Type::String:
            return v.s;
        case Type::Bool:
            return v.i ? "true" : "false";
        case Type::Int:
            return std::to_string(v.i);
        case Type::Float:
            return shortestText(static_cast<float>(v.d));
        case Type::Double:
            return shortestText(v.d);
    }
    return defaultValue;
}

bool UserDefault::setBoolForKey(const std::string& key, bool value) {
    return write(key, {Type::Bool, value ? 1 : 0, 0, {}});
}

bool UserDefault::setIntegerForKey(const std::string& key, int value) {
    return write(key, {Type::Int, value, 0, {}});
}

bool UserDefault::setFloatForKey(const std::string& key, float value) {
    // Kept as the float's double, as the file stores it, so a kept value reads back the same.
    return write(key, {Type::Float, 0, static_cast<double>(value), {}});
}

bool UserDefault::setDoubleForKey(const std::string& key, double value) {
    return write(key, {Type::Double, 0, value, {}});
}

bool UserDefault::setStringForKey(const std::string& key, const std::string& value) {
    return write(key, {Type::String, 0, 0, value});
}

std::uint64_t UserDefault::writeCount() const {
    std::lock_guard lock(mutex_);
    return writes_;
}

}  // namespace zen
