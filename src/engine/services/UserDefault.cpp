// Settings store on SQLite in WAL mode: prepared statements only, one transaction per write.
#include "engine/services/UserDefault.h"

#include <sqlite3.h>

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

std::unique_ptr<UserDefault>& sharedSlot() {
    static std::unique_ptr<UserDefault> slot;
    return slot;
}

std::mutex& sharedMutex() {
    static std::mutex m;
    return m;
}

}  // namespace

struct UserDefault::Stored {
    Type type = Type::String;
    std::int64_t i = 0;
    double d = 0;
    std::string s;
};

UserDefault* UserDefault::getInstance() {
    std::lock_guard lock(sharedMutex());
    auto& slot = sharedSlot();
    if (!slot) slot = std::make_unique<UserDefault>(FileUtils::getInstance()->getWritablePath() + kFileName);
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
                           "); settings are kept in memory for this run");
        openFile(":memory:");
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
    int rc = sqlite3_open_v2(file, &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE |
                                             SQLITE_OPEN_NOMUTEX, nullptr);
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
    bool healthy = rc == SQLITE_ROW &&
                   std::string(reinterpret_cast<const char*>(sqlite3_column_text(check, 0))) == "ok";
    if (!healthy && rc == SQLITE_ROW) rc = SQLITE_CORRUPT;
    sqlite3_finalize(check);
    if (!healthy) return fail(rc);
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

bool UserDefault::open() {
    if (openFile(path_.c_str())) return true;
    if (!isCorruption(lastCode_)) return false;
    std::string why = lastMessage_;
    recoverFromCorruption(why.c_str());
    return persistent_;
}

void UserDefault::recoverFromCorruption(const char* why) {
    close();
    const std::string aside = path_ + ".corrupt";
    std::remove((aside + "-wal").c_str());
    std::remove((aside + "-shm").c_str());
    std::rename(path_.c_str(), aside.c_str());
    // The journal belongs with the damaged file; the shared-memory index is rebuilt anyway.
    std::rename((path_ + "-wal").c_str(), (aside + "-wal").c_str());
    std::remove((path_ + "-shm").c_str());
    persistent_ = openFile(path_.c_str());
    logError(kTag, path_ + " is damaged (" + why + "); moved aside as " + aside +
                       (persistent_ ? ", starting a fresh store"
                                    : ", and a fresh one cannot be made: settings in memory"));
    if (!persistent_) openFile(":memory:");
}

bool UserDefault::read(const std::string& key, Stored& out) {
    std::lock_guard lock(mutex_);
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

bool UserDefault::writeOnce(const std::string& key, Type type, std::int64_t i, double d,
                            const std::string* s, int& rc) {
    if (!upsert_) {
        rc = SQLITE_MISUSE;
        return false;
    }
    sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(upsert_, 2, static_cast<int>(type));
    switch (type) {
        case Type::Bool:
        case Type::Int: sqlite3_bind_int64(upsert_, 3, i); break;
        case Type::Float:
        case Type::Double: sqlite3_bind_double(upsert_, 3, d); break;
        case Type::String:
            sqlite3_bind_text(upsert_, 3, s->data(), static_cast<int>(s->size()), SQLITE_TRANSIENT);
            break;
    }
    rc = sqlite3_step(upsert_);
    sqlite3_reset(upsert_);
    sqlite3_clear_bindings(upsert_);
    return rc == SQLITE_DONE;
}

bool UserDefault::write(const std::string& key, Type type, std::int64_t i, double d,
                        const std::string* s) {
    std::lock_guard lock(mutex_);
    int rc = SQLITE_OK;
    if (writeOnce(key, type, i, d, s, rc)) {
        ++writes_;
        return true;
    }
    std::string why = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    if (isCorruption(rc) && persistent_) {
        recoverFromCorruption(why.c_str());
        if (writeOnce(key, type, i, d, s, rc)) {
            ++writes_;
            return true;
        }
        why = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    }
    logError(kTag, "cannot store '" + key + "': " + why);
    return false;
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
        case Type::Int: return v.i != 0;
        case Type::Float:
        case Type::Double: return std::isnan(v.d) ? defaultValue : v.d != 0;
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
        case Type::Int: return static_cast<double>(v.i);
        case Type::Float:
        case Type::Double: return v.d;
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
        case Type::Int: return clampToInt(static_cast<double>(v.i));
        case Type::Float:
        case Type::Double: return std::isnan(v.d) ? defaultValue : clampToInt(v.d);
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
        case Type::String: return v.s;
        case Type::Bool: return v.i ? "true" : "false";
        case Type::Int: return std::to_string(v.i);
        case Type::Float: return shortestText(static_cast<float>(v.d));
        case Type::Double: return shortestText(v.d);
    }
    return defaultValue;
}

bool UserDefault::setBoolForKey(const std::string& key, bool value) {
    return write(key, Type::Bool, value ? 1 : 0, 0, nullptr);
}

bool UserDefault::setIntegerForKey(const std::string& key, int value) {
    return write(key, Type::Int, value, 0, nullptr);
}

bool UserDefault::setFloatForKey(const std::string& key, float value) {
    return write(key, Type::Float, 0, static_cast<double>(value), nullptr);
}

bool UserDefault::setDoubleForKey(const std::string& key, double value) {
    return write(key, Type::Double, 0, value, nullptr);
}

bool UserDefault::setStringForKey(const std::string& key, const std::string& value) {
    return write(key, Type::String, 0, 0, &value);
}

std::uint64_t UserDefault::writeCount() const {
    std::lock_guard lock(mutex_);
    return writes_;
}

}  // namespace zen
