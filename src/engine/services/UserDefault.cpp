// Settings store on SQLite in WAL mode: read whole at open, one transaction per write.
#include "engine/services/UserDefault.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <memory>
#include <system_error>

#include "engine/base/Log.h"
#include "engine/services/FileUtils.h"

namespace zen {
namespace {

// Keeps typed settings in one SQLite table and holds in memory what could not be written. Setters
// build a Stored and go through write(), which puts it in unflushed_ and then tries to commit
// everything there; getters go through read(), which looks in unflushed_ before the table, and
// then convert by stored type. Damage found while opening, reading or writing leads to
// recoverFromCorruption(), which swaps in a new file. read(), write(), flush() and the status
// calls take the non-recursive mutex_, and the helpers they use expect it to be held already.
constexpr const char* kTag = "settings";
constexpr const char* kFileName = "UserDefault.sqlite";

// Extended result codes carry the primary code in the low byte, so 267 (SQLITE_CORRUPT_VTAB) masks
// to 11, SQLITE_CORRUPT.
bool isCorruption(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// Accepts text only if all of it is a number: " +2.5 " gives 2.5, while "12px", blank text and an
// out-of-range "1e999" fail. from_chars() ignores the locale but takes neither leading blanks nor
// a plus sign, so both are skipped first.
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

// Without a precision, to_chars() writes the fewest digits that read back as the same value of
// type T, so the type matters: 0.1f gives "0.1", but the same value as a double gives
// "0.10000000149011612".
template <typename T>
std::string shortestText(T value) {
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::string();
}

// Casting a double outside the int range is undefined, so the ends are handled first: 3e9 gives
// 2147483647, and -2.9 gives -2. NaN passes both tests, so callers must rule it out.
int clampToInt(double d) {
    if (d >= static_cast<double>(std::numeric_limits<int>::max())) {
        return std::numeric_limits<int>::max();
    }
    if (d <= static_cast<double>(std::numeric_limits<int>::min())) {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(d);  // toward zero
}

// lstat() does not follow links, so a dangling link still counts as a name in use.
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
    // A missing database or one that is still read-only leaves nothing to repair.
    if (::stat(dbPath.c_str(), &db) != 0 || ::access(dbPath.c_str(), W_OK) != 0) return;
    for (const char* suffix : {"-wal", "-shm"}) {
        const std::string side = dbPath + suffix;
        if (!exists(side) || ::access(side.c_str(), W_OK) == 0) continue;
        // The mask drops execute bits, so a 0755 database gives 0644. suffix[1] is 's' just for
        // "-shm", which keeps the journal out of the unlink.
        if (::chmod(side.c_str(), db.st_mode & 0666) != 0 && suffix[1] == 's') {
            ::unlink(side.c_str());
        }
    }
}

// Nothing in the store's own files or its path names may be a link: SQLite opens every file
// (the store, its journal, its index) through this, and refuses a link in the path by its flag.
int openWithoutFollowingLinks(const char* path, int flags, int mode) {
    return ::open(path, flags | O_NOFOLLOW, mode);
}

void refuseLinksInEveryOpen() {
    static std::once_flag once;
    std::call_once(once, [] {
        sqlite3_initialize();
        sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
        if (!vfs || vfs->iVersion < 3 || !vfs->xSetSystemCall ||
            vfs->xSetSystemCall(
                vfs, "open", reinterpret_cast<sqlite3_syscall_ptr>(&openWithoutFollowingLinks)) !=
                SQLITE_OK) {
            logError(kTag, "SQLite's file layer does not let the store refuse links");
        }
    });
}

// The store's name in its folder, the folder with its links resolved: SQLite refuses a link
// anywhere in the name it is given, and the player's folder may well sit behind one.
std::string sqlitePath(const std::string& path) {
    namespace fs = std::filesystem;
    const fs::path p(path);
    std::error_code ec;
    const fs::path dir = fs::canonical(p.has_parent_path() ? p.parent_path() : fs::path("."), ec);
    return ec ? path : (dir / p.filename()).string();
}

// No file, or an empty one with no journal beside it: nothing that could be the player's.
bool holdsNothing(const std::string& path) {
    struct stat st {};
    for (const char* suffix : {"", "-wal"}) {
        if (::lstat((path + suffix).c_str(), &st) == 0) {
            if (!S_ISREG(st.st_mode) || st.st_size > 0) return false;
        } else if (errno != ENOENT) {
            return false;
        }
    }
    return true;
}

// The text of the first one or two columns of a one-row query (NULL reads as empty).
bool singleText(sqlite3* db, const char* sql, std::string& first, int& rc,
                std::string* second = nullptr) {
    sqlite3_stmt* statement = nullptr;
    if ((rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr)) != SQLITE_OK) return false;
    rc = sqlite3_step(statement);
    auto column = [&](int i) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, i));
        return text ? std::string(text) : std::string();
    };
    if (rc == SQLITE_ROW) {
        first = column(0);
        if (second) *second = column(1);
    } else if (rc == SQLITE_DONE) {
        rc = SQLITE_ERROR;
    }
    sqlite3_finalize(statement);
    return rc == SQLITE_ROW;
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

// The old instance is destroyed before the new one opens, so the same path is not held by two
// connections of this slot. Pointers handed out earlier dangle from here on, as they do after
// destroyInstance().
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
    refuseLinksInEveryOpen();
    std::lock_guard lock(mutex_);
    Values content;
    switch (openAndLoad(content)) {
        case Opened::Loaded:
            values_ = std::move(content);
            loaded_ = true;
            if (!writable_) {
                logError(kTag, path_ + " is read-only; changed settings are kept in memory until " +
                                   "it can be written");
            }
            break;
        case Opened::Absent:
            loaded_ = loadedFromNothing_ = true;
            logError(kTag, "cannot create " + path_ + " (" + lastMessage_ +
                               "); settings are kept in memory until it can be written");
            break;
        case Opened::Unreadable:
        case Opened::Damaged:
            logError(kTag, "cannot read " + path_ + " (" + lastMessage_ +
                               "); the progress in it is not loaded, and nothing is written to it "
                               "until it can be read");
            break;
    }
}

UserDefault::~UserDefault() {
    std::lock_guard lock(mutex_);
    close();
}

void UserDefault::close() {
    sqlite3_finalize(upsert_);
    upsert_ = nullptr;
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
    writable_ = false;
}

// A link in the store's place would send its writes wherever it points; the store is not opened
// through one (the open flags refuse them too, this only finds the words for the log).
bool UserDefault::refuseLinks() {
    for (const char* suffix : {"", "-wal", "-shm"}) {
        const std::string name = path_ + suffix;
        struct stat st {};
        if (::lstat(name.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
            lastCode_ = SQLITE_CANTOPEN;
            lastMessage_ = name + " is a link, and the store is never used through one";
            return true;
        }
    }
    return false;
}

// Opens the file and reads every row into `content`; on anything but Loaded nothing stays open
// and lastMessage_ says why.
UserDefault::Opened UserDefault::openFile(Values& content) {
    auto fail = [&](int rc) {
        lastCode_ = rc;
        lastMessage_ = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        close();
        return isCorruption(rc) ? Opened::Damaged : Opened::Unreadable;
    };
    int rc = sqlite3_open_v2(
        sqlitePath(path_).c_str(), &db_,
        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_NOFOLLOW,
        nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    sqlite3_extended_result_codes(db_, 1);
    // A lock held by another process is answered at once (SQLITE_BUSY) instead of waited for:
    // the caller keeps the value in memory and retries later, so no frame waits on the disk.
    sqlite3_busy_timeout(db_, 0);
    std::string verdict;
    if (!singleText(db_, "PRAGMA quick_check", verdict, rc)) return fail(rc);
    if (verdict != "ok") {
        lastCode_ = SQLITE_CORRUPT;
        lastMessage_ = verdict;
        close();
        return Opened::Damaged;
    }
    // Ours is one table of (key, type, value); a file with another shape is not a store of this
    // game, and writing into it would only fail or mix with someone else's data.
    std::string columns;
    std::string others;
    if (!singleText(db_,
                    "SELECT (SELECT group_concat(name, ',') FROM pragma_table_info('settings')),"
                    " (SELECT group_concat(name, ',') FROM sqlite_master"
                    " WHERE tbl_name <> 'settings')",
                    columns, rc, &others)) {
        return fail(rc);
    }
    const bool fresh = columns.empty() && others.empty();
    if (!fresh && columns != "key,type,value") {
        lastCode_ = SQLITE_ERROR;
        lastMessage_ = columns.empty() ? "it holds no settings table but " + others
                                       : "its settings table has the columns " + columns;
        close();
        return Opened::Damaged;
    }
    // Only now, so that a file set aside above is kept exactly as it was found. WAL with NORMAL
    // sync: a commit survives a crash of the process at once; only a power cut can drop the last
    // commits, and never leaves the file damaged.
    if ((rc = sqlite3_exec(db_, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr))) {
        return fail(rc);
    }
    if ((rc = sqlite3_exec(db_, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr))) {
        return fail(rc);
    }
    writable_ = sqlite3_db_readonly(db_, "main") == 0;
    if (fresh && writable_) {
        const char* schema =
            "CREATE TABLE IF NOT EXISTS settings ("
            " key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)";
        if ((rc = sqlite3_exec(db_, schema, nullptr, nullptr, nullptr))) return fail(rc);
    }
    if (!fresh && !loadRows(content)) return fail(lastCode_);
    if (writable_ &&
        (rc = sqlite3_prepare_v2(db_,
                                 "INSERT INTO settings (key, type, value) VALUES (?1, ?2, ?3)"
                                 " ON CONFLICT(key) DO UPDATE SET type = excluded.type,"
                                 " value = excluded.value",
                                 -1, &upsert_, nullptr))) {
        return fail(rc);
    }
    return Opened::Loaded;
}

bool UserDefault::loadRows(Values& out) {
    sqlite3_stmt* all = nullptr;
    int rc = sqlite3_prepare_v2(db_, "SELECT key, type, value FROM settings", -1, &all, nullptr);
    while (rc == SQLITE_OK || rc == SQLITE_ROW) {
        if ((rc = sqlite3_step(all)) != SQLITE_ROW) break;
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(all, 0));
        Stored& v = out[key ? std::string(key, sqlite3_column_bytes(all, 0)) : std::string()];
        v.type = static_cast<Type>(sqlite3_column_int(all, 1));
        v.i = sqlite3_column_int64(all, 2);
        v.d = sqlite3_column_double(all, 2);
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(all, 2));
        v.s.assign(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(all, 2)));
    }
    sqlite3_finalize(all);
    if (rc == SQLITE_DONE) return true;
    lastCode_ = rc;
    out.clear();
    return false;
}

// openFile with what surrounds it: refusing links, setting a damaged file aside for a fresh one,
// and telling a file that is not there (or empty: nothing in it to keep) from one that cannot be
// read now.
UserDefault::Opened UserDefault::openAndLoad(Values& content) {
    close();
    content.clear();
    if (refuseLinks()) return Opened::Unreadable;
    repairJournalModes(path_);
    struct stat st {};
    if (::lstat(path_.c_str(), &st) != 0 && errno != ENOENT) {
        lastCode_ = SQLITE_CANTOPEN;
        lastMessage_ = std::strerror(errno);
        return Opened::Unreadable;
    }
    const bool wasEmpty = ::lstat(path_.c_str(), &st) == 0 && st.st_size == 0;
    Opened result = openFile(content);
    if (result == Opened::Damaged) {
        if (!setAsideDamaged(lastMessage_)) return Opened::Unreadable;
        result = openFile(content);
        if (result == Opened::Damaged) result = Opened::Unreadable;
    }
    if (result == Opened::Loaded && wasEmpty && !emptyReported_) {
        emptyReported_ = true;
        logError(kTag, path_ +
                           " was empty (zero bytes), as a crash during its creation leaves it;" +
                           " a fresh store takes its place");
    }
    if (result == Opened::Unreadable && holdsNothing(path_)) result = Opened::Absent;
    return result;
}

// Moves a damaged file and its journal aside; false (logged) when it cannot be moved, so that a
// fresh store never takes the damaged one's place.
bool UserDefault::setAsideDamaged(const std::string& why) {
    close();
    const std::string aside = FileUtils::asideName(path_, "corrupt", {"-wal"});
    if (aside.empty() || std::rename(path_.c_str(), aside.c_str()) != 0) {
        lastMessage_ = "it is damaged (" + why + ") and cannot be moved aside";
        logError(kTag, path_ + " " + lastMessage_);
        return false;
    }
    // The journal belongs with the damaged file; the shared-memory index is rebuilt anyway.
    std::rename((path_ + "-wal").c_str(), (aside + "-wal").c_str());
    std::remove((path_ + "-shm").c_str());
    logError(kTag, path_ + " is damaged (" + why + "); moved aside as " + aside +
                       ", starting a fresh store");
    return true;
}

// Not loaded yet: reads the file if it can now, dropping what was set meanwhile.
bool UserDefault::tryLoad() {
    Values content;
    const Opened opened = openAndLoad(content);
    if (opened == Opened::Unreadable || opened == Opened::Damaged) return false;
    const std::size_t dropped = values_.size();
    values_ = std::move(content);
    unflushed_.clear();
    loaded_ = true;
    loadedFromNothing_ = opened == Opened::Absent;
    logInfo(kTag, "read " + path_ + " now that it can be read" +
                      (dropped ? "; the " + std::to_string(dropped) +
                                     " settings changed before are dropped, as they were not the "
                                     "player's"
                               : std::string()));
    return true;
}

// A loaded store that is not open for writing opens its file again. Should a file turn up that
// this run never read (it found none), that file is the player's: it is taken as it is.
bool UserDefault::reopenForWriting() {
    Values content;
    if (openAndLoad(content) != Opened::Loaded) return false;
    if (loadedFromNothing_) {
        loadedFromNothing_ = false;
        if (!content.empty()) {
            logError(kTag, path_ + " appeared with " + std::to_string(content.size()) +
                               " settings; they are used, and the " +
                               std::to_string(values_.size()) + " set before it are dropped");
            values_ = std::move(content);
            unflushed_.clear();
        }
    }
    if (!writable_) lastMessage_ = "it is read-only";
    return writable_;
}

bool UserDefault::read(const std::string& key, Stored& out) {
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    if (it == values_.end()) return false;
    out = it->second;
    return true;
}

bool UserDefault::writeOnce(const std::string& key, const Stored& value, int& rc) {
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

// Every unflushed value in one transaction (a single one needs none of its own).
bool UserDefault::commitAll(int& rc) {
    if (!upsert_) {
        rc = SQLITE_MISUSE;
        return false;
    }
    if (unflushed_.size() == 1) {
        const std::string& key = *unflushed_.begin();
        return writeOnce(key, values_.at(key), rc);
    }
    if ((rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr)) != SQLITE_OK) {
        return false;
    }
    for (const std::string& key : unflushed_) {
        if (!writeOnce(key, values_.at(key), rc)) {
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

// The file went bad under a loaded store: it is set aside and every value this run knows goes
// into the fresh one, so the player keeps all of it.
bool UserDefault::recommitEverything(const std::string& why, int& rc) {
    Values ignored;
    if (!setAsideDamaged(why) || openFile(ignored) != Opened::Loaded || !writable_) {
        close();
        return false;
    }
    for (const auto& [key, value] : values_) unflushed_.insert(key);
    return commitAll(rc);
}

// Puts every unflushed value on disk, without waiting for a lock.
bool UserDefault::commitUnflushed(std::string& why) {
    if (unflushed_.empty()) return true;
    if (!writable_ && !reopenForWriting()) {
        why = lastMessage_;
        return false;
    }
    if (unflushed_.empty()) return true;  // the reopened file was taken instead
    int rc = SQLITE_OK;
    bool done = commitAll(rc);
    if (!done) {
        why = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        if (isCorruption(rc)) done = recommitEverything(why, rc);
    }
    if (done) {
        writes_ += unflushed_.size();
        unflushed_.clear();
        return true;
    }
    // A lock or a full disk passes with the file open; anything else is opened afresh next time.
    const int primary = rc & 0xff;
    if (primary != SQLITE_BUSY && primary != SQLITE_LOCKED && primary != SQLITE_FULL) close();
    return false;
}

bool UserDefault::write(const std::string& key, Stored value) {
    std::lock_guard lock(mutex_);
    values_[key] = std::move(value);
    if (!loaded_) return false;  // the player's own value is on disk, unread: it stays there
    unflushed_.insert(key);
    if (batchDepth_ > 0) return true;
    std::string why;
    if (commitUnflushed(why)) return true;
    logError(kTag, "cannot store '" + key + "' in " + path_ + " (" + why +
                       "); kept in memory and written when the file allows it");
    return false;
}

void UserDefault::flush() {
    std::lock_guard lock(mutex_);
    if (!loaded_ || batchDepth_ > 0) return;
    std::string why;
    commitUnflushed(why);  // the failed write has already said why
}

bool UserDefault::retry() {
    std::lock_guard lock(mutex_);
    if (!loaded_) return tryLoad();
    if (batchDepth_ > 0 || unflushed_.empty()) return false;
    const std::size_t kept = unflushed_.size();
    std::string why;
    if (commitUnflushed(why)) {
        logInfo(kTag, "the " + std::to_string(kept) + " settings kept in memory are in " + path_ +
                          " now");
    }
    return false;
}

bool UserDefault::needsRetry() const {
    std::lock_guard lock(mutex_);
    return !loaded_ || !unflushed_.empty();
}

UserDefault::Batch::Batch(UserDefault& store) : store_(store) {
    std::lock_guard lock(store_.mutex_);
    ++store_.batchDepth_;
}

UserDefault::Batch::~Batch() { store_.endBatch(); }

void UserDefault::endBatch() {
    std::lock_guard lock(mutex_);
    if (--batchDepth_ > 0 || !loaded_ || unflushed_.empty()) return;
    const std::size_t kept = unflushed_.size();
    std::string why;
    if (!commitUnflushed(why)) {
        logError(kTag, "cannot store " + std::to_string(kept) + " settings together in " + path_ +
                           " (" + why + "); kept in memory and written when the file allows it");
    }
}

bool UserDefault::isLoaded() const {
    std::lock_guard lock(mutex_);
    return loaded_;
}

bool UserDefault::isPersistent() const {
    std::lock_guard lock(mutex_);
    return loaded_ && writable_ && unflushed_.empty();
}

// A key of any type counts, including one still waiting in memory.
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
            // Any nonzero number is true, so 0.5 gives true here although getIntegerForKey() gives
            // 0 for it.
            return std::isnan(v.d) ? defaultValue : v.d != 0;
        case Type::String:
            if (v.s == "true" || v.s == "1") return true;
            if (v.s == "false" || v.s == "0" || v.s.empty()) return false;
            // Other text, such as "yes" or "TRUE", has no boolean meaning and gives the default.
            return defaultValue;
    }
    // Reached when the type number in the file matches no enumerator.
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
    // A float default survives the trip through double unchanged.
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
            // from_chars() accepts "nan", so parsed text needs the same check as a stored double.
            // "2.9" gives 2.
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
            // Narrowed back to float so that the shorter digits are chosen.
            return shortestText(static_cast<float>(v.d));
        case Type::Double:
            return shortestText(v.d);
    }
    return defaultValue;
}

bool UserDefault::setBoolForKey(const std::string& key, bool value) {
    // The braces fill type, i, d and s in that order; each setter sets the one member its type is
    // read from and leaves the others empty.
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
