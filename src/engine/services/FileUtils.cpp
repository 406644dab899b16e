// File look-up through search paths, the writable folder, and crash-safe whole-file writes.
#include "engine/services/FileUtils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"

#ifndef ZINTRA_ASSET_DIR
// Used when the build defines no folder. Being relative, it depends on the folder the process is
// started in.
#define ZINTRA_ASSET_DIR "assets"
#endif

namespace zen {
namespace fs = std::filesystem;

namespace {

constexpr const char* kTag = "files";

bool isAbsolute(const std::string& path) { return !path.empty() && path.front() == '/'; }

// Adds a separator only where one is missing: "a" and "a/" with "b" both give "a/b". An empty dir
// leaves the name as it is. An absolute name is not recognised, so callers test for that first.
std::string join(const std::string& dir, const std::string& name) {
    if (dir.empty()) return name;
    if (dir.back() == '/') return dir + name;
    return dir + "/" + name;
}

std::string withTrailingSlash(std::string dir) {
    if (dir.empty() || dir.back() != '/') dir += '/';
    return dir;
}

// stat follows links, so a link to a regular file counts as one; a folder or a dangling link does
// not.
bool isRegularFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool isDirectory(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string envOrEmpty(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

// The first usable setting wins. A relative XDG_DATA_HOME is passed over, while a relative
// ZINTRA_DATA_DIR is accepted and made absolute in writableDirLocked.
std::string environmentWritableDir() {
    if (auto dir = envOrEmpty("ZINTRA_DATA_DIR"); !dir.empty()) return dir;
    if (auto xdg = envOrEmpty("XDG_DATA_HOME"); isAbsolute(xdg)) return join(xdg, "zintra");
    if (auto home = envOrEmpty("HOME"); !home.empty()) return join(home, ".local/share/zintra");
    // No home at all (a bare service account): keep data beside the process rather than fail.
    return "zintra-data";
}

// write may take fewer bytes than asked or be interrupted by a signal, so it is repeated from
// where it stopped. On false, errno still holds the reason for the caller's log line.
bool writeAll(int fd, const std::uint8_t* bytes, std::size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, bytes, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// Absolute and without "." or ".." steps or doubled separators; relative paths are taken against
// the current folder.
fs::path absoluteNormal(const std::string& path) {
    std::error_code ec;
    fs::path absolute = fs::absolute(path, ec);
    if (ec) absolute = fs::path(path);
    return absolute.lexically_normal();
}

// With links resolved as far as the path exists, so a link cannot lead a write out of a folder.
fs::path resolvedPath(const fs::path& path) {
    std::error_code ec;
    // weakly_canonical accepts a path whose end does not exist yet, as a new file's does not. If
    // /data/link leads to /etc, /data/link/new.txt becomes /etc/new.txt and the folder test sees
    // where the write would really land.
    fs::path real = fs::weakly_canonical(path, ec);
    return ec ? path : real;
}

std::string withoutTrailingSlash(std::string dir) {
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    return dir;
}

// True when `path` is `folder` itself or lies below it; both absolute and normal.
bool isInside(const fs::path& path, const fs::path& folder, bool mayBeTheFolder) {
    // Compared part by part rather than as text: /data/zen2 begins with the letters of /data/zen,
    // but its second part differs, so it is not inside.
    auto p = path.begin();
    for (const fs::path& part : folder) {
        if (part.empty()) continue;  // the trailing "" of "dir/"
        if (p == path.end() || *p != part) return false;
        ++p;
    }
    while (p != path.end() && p->empty()) ++p;
    // Parts left over mean that the path lies below the folder. None left means that it is the
    // folder itself, which only some callers accept.
    return p != path.end() || mayBeTheFolder;
}

// Temporary names are "." + target name + ".tmp-" + six characters from mkostemp.
constexpr const char* kTempMarker = ".tmp-";
constexpr std::size_t kTempSuffixLength = 6;

// What an interrupted write of `target` left behind: its own temporaries, and nobody else's.
void removeStaleTemporaries(const std::string& dir, const std::string& targetName) {
    // For the target save.json the prefix is ".save.json.tmp-", 15 characters, so only names of
    // exactly 21 can match. The temporary of a target called save.json.tmp-old starts the same way
    // but is longer, and stays.
    const std::string prefix = "." + targetName + kTempMarker;
    // Clean-up is best effort: a folder that cannot be listed ends the loop, and the write that
    // follows goes on regardless.
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() != prefix.size() + kTempSuffixLength ||
            name.compare(0, prefix.size(), prefix))
            continue;
        std::error_code typeError;
        // is_regular_file follows links, so links need their own test to be left alone.
        if (!it->is_regular_file(typeError) || it->is_symlink(typeError)) continue;
        std::error_code removeError;
        fs::remove(it->path(), removeError);
    }
}

// Makes the rename itself durable; failure here does not undo a completed write.
void syncDirectory(const std::string& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

FileUtils* FileUtils::getInstance() {
    static FileUtils instance;
    return &instance;
}

FileUtils::FileUtils() : assetRoot_(ZINTRA_ASSET_DIR), searchPaths_{""} {}

std::vector<std::string> FileUtils::assetRootCandidates(const std::string& exePath) {
    std::vector<std::string> candidates;
    if (!exePath.empty()) {
        // A program at /opt/app/bin/zintra gives /opt/app/share/zintra. It comes before the
        // build's folder, so an installed copy prefers its own assets.
        const fs::path besideProgram =
            absoluteNormal(exePath).parent_path() / ".." / "share" / "zintra";
        candidates.push_back(besideProgram.lexically_normal().string());
    }
    // Left out when it is already listed, so it is neither checked nor reported twice.
    if (std::string build = ZINTRA_ASSET_DIR;
        std::find(candidates.begin(), candidates.end(), build) == candidates.end())
        candidates.push_back(build);
    return candidates;
}

// Both the table and the layouts folder must be there, so a folder holding just one of them is
// passed over. The order of the candidates decides between several that qualify; an empty result
// means none did.
std::string FileUtils::firstAssetRoot(const std::vector<std::string>& candidates) {
    for (const std::string& dir : candidates) {
        if (isRegularFile(join(dir, "globalString-table.csv")) && isDirectory(join(dir, "layouts")))
            return dir;
    }
    return {};
}

// Linux keeps a link to the running program here. If it cannot be read the result is empty, and
// assetRootCandidates then offers the build's folder alone.
std::string FileUtils::executablePath() {
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : self.string();
}

bool FileUtils::useProgramAssets(std::string& error) {
    return useFirstAssetRoot(assetRootCandidates(executablePath()), error);
}

// On failure the current asset root stays as it was and error lists every folder tried; on success
// error is not touched.
bool FileUtils::useFirstAssetRoot(const std::vector<std::string>& candidates, std::string& error) {
    const std::string found = firstAssetRoot(candidates);
    if (found.empty()) {
        std::string tried;
        for (const std::string& dir : candidates) tried += (tried.empty() ? "" : ", ") + dir;
        error = "no game assets (globalString-table.csv and layouts/) in any of: " + tried;
        return false;
    }
    setAssetRoot(found);
    return true;
}

// Relative search paths are joined to the root at each look-up, so they follow a new root at once.
void FileUtils::setAssetRoot(const std::string& dir) {
    std::lock_guard lock(mutex_);
    assetRoot_ = dir;
}

std::string FileUtils::getAssetRoot() const {
    std::lock_guard lock(mutex_);
    return assetRoot_;
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    std::lock_guard lock(mutex_);
    searchPaths_ = paths;
}

// Earlier paths win in fullPathForFilename, so a path added at the front overrides files of the
// same name further back.
void FileUtils::addSearchPath(const std::string& path, bool front) {
    std::lock_guard lock(mutex_);
    if (front) {
        searchPaths_.insert(searchPaths_.begin(), path);
    } else {
        searchPaths_.push_back(path);
    }
}

std::vector<std::string> FileUtils::getSearchPaths() const {
    std::lock_guard lock(mutex_);
    return searchPaths_;
}

// An absolute name is only checked for existence. Others are tried in each search path in order,
// then in the writable folder; the first regular file wins, and an empty string means not found.
std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (name.empty()) return {};
    if (isAbsolute(name)) return isRegularFile(name) ? name : std::string();
    std::vector<std::string> dirs;
    {
        // Only the list is built under the lock; the disk is asked after its release, so a slow
        // disk does not hold up other callers.
        std::lock_guard lock(mutex_);
        for (const auto& path : searchPaths_) {
            dirs.push_back(isAbsolute(path) ? path : join(assetRoot_, path));
        }
    }
    for (const auto& dir : dirs) {
        std::string candidate = join(dir, name);
        if (isRegularFile(candidate)) return candidate;
    }
    // Tried last, so an asset hides a written file of the same name. getWritablePath also creates
    // the folder when it is missing, so even a failed look-up can do that.
    const std::string writable = getWritablePath();
    std::string inWritable = join(writable, name);
    // Keeps ".." from climbing out: with /home/u/zen/ the name ../x becomes /home/u/x and is not
    // found.
    if (!isInside(fs::path(inWritable).lexically_normal(), fs::path(writable), false)) return {};
    return isRegularFile(inWritable) ? inWritable : std::string();
}

// Uses the same look-up as reading does, so a folder's name gives false.
bool FileUtils::isFileExist(const std::string& name) const {
    return !fullPathForFilename(name).empty();
}

// Takes the path as given, without search paths or asset root.
bool FileUtils::isDirectoryExist(const std::string& path) const { return isDirectory(path); }

// A missing file, an unreadable one and an empty one all give an empty result.
// getDataFromFileCapped tells them apart.
std::vector<std::uint8_t> FileUtils::getDataFromFile(const std::string& name) const {
    std::string path = fullPathForFilename(name);
    if (path.empty()) return {};
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        logWarn(kTag, "cannot open " + path);
        return {};
    }
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

std::string FileUtils::getStringFromFile(const std::string& name) const {
    auto data = getDataFromFile(name);
    return std::string(data.begin(), data.end());
}

// No value means missing, unreadable or over the cap, while an empty file gives an empty vector. A
// caller that passes tooBig learns of the last case there and no line is logged for it.
std::optional<std::vector<std::uint8_t>> FileUtils::getDataFromFileCapped(const std::string& name,
                                                                          std::size_t maxBytes,
                                                                          bool* tooBig) const {
    if (tooBig) *tooBig = false;
    const std::string path = fullPathForFilename(name);
    if (path.empty()) return std::nullopt;
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        logWarn(kTag, "cannot open " + path + ": " + std::strerror(errno));
        return std::nullopt;
    }
    // Closes the descriptor itself, so the paths that return through it must not close it again.
    auto refuseAsTooBig = [&] {
        ::close(fd);
        if (tooBig)
            *tooBig = true;
        else
            logWarn(kTag, path + " is larger than " + std::to_string(maxBytes) + " bytes; not read");
        return std::nullopt;
    };
    // A file already over the cap is refused before anything is read. The size is only a first
    // estimate: files under /proc report 0 and still have content, so the loop below reads until
    // the end whatever it says.
    struct stat st {};
    if (::fstat(fd, &st) == 0 && st.st_size > 0 &&
        static_cast<std::uintmax_t>(st.st_size) > maxBytes) {
        return refuseAsTooBig();
    }
    // One byte beyond the cap tells a file that grew since the size was taken.
    std::vector<std::uint8_t> data;
    const std::size_t limit = maxBytes + 1;
    // The spare byte lets the end be noticed without growing the buffer: 4 bytes on disk get a
    // buffer of 5, one read brings 4 and the next brings 0. With a cap of 10 and a file that has
    // since grown to 20, the buffer goes 5, 10, 11; the eleventh byte ends the loop and the file
    // is refused.
    data.resize(std::min<std::size_t>(limit, st.st_size > 0 ? st.st_size + 1 : 4096));
    std::size_t got = 0;
    for (;;) {
        if (got == data.size()) {
            if (data.size() >= limit) break;
            data.resize(std::min(limit, data.size() * 2));
        }
        ssize_t n = ::read(fd, data.data() + got, data.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            logWarn(kTag, "cannot read " + path + ": " + std::strerror(errno));
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    if (got > maxBytes) return refuseAsTooBig();
    ::close(fd);
    // Drops the part of the buffer that was never filled.
    data.resize(got);
    return data;
}

std::optional<std::string> FileUtils::getStringFromFileCapped(const std::string& name,
                                                              std::size_t maxBytes,
                                                              bool* tooBig) const {
    auto data = getDataFromFileCapped(name, maxBytes, tooBig);
    if (!data) return std::nullopt;
    return std::string(data->begin(), data->end());
}

// The caller must hold mutex_, as this may fill environmentChoice_. The environment is read once
// and a relative folder is fixed against the current folder at that moment, so a later change of
// either does not move the data.
std::string FileUtils::writableDirLocked() const {
    if (!writableOverride_.empty()) return writableOverride_;
    if (environmentChoice_.empty()) {
        environmentChoice_ = withTrailingSlash(absoluteNormal(environmentWritableDir()).string());
    }
    return environmentChoice_;
}

// Checks on every call, so a folder deleted during the run comes back. When it cannot be created
// the path is returned all the same, and the write that needs it reports its own failure.
std::string FileUtils::getWritablePath() const {
    std::string dir;
    {
        std::lock_guard lock(mutex_);
        dir = writableDirLocked();
    }
    if (!isDirectoryExist(dir)) {
        std::error_code ec;
        fs::create_directories(dir, ec);
        if (ec) logError(kTag, "cannot create writable folder " + dir + ": " + ec.message());
    }
    return dir;
}

// An empty dir drops the override. The remembered environment choice goes too, so the variables
// are read afresh at the next use.
void FileUtils::setWritablePath(const std::string& dir) {
    std::lock_guard lock(mutex_);
    writableOverride_ =
        dir.empty() ? std::string() : withTrailingSlash(absoluteNormal(dir).string());
    environmentChoice_.clear();
}

std::optional<std::string> FileUtils::resolveForWrite(const std::string& path, const char* what,
                                                      bool mayBeTheFolder) const {
    const std::string writable = getWritablePath();
    const fs::path target = absoluteNormal(isAbsolute(path) ? path : join(writable, path));
    // Both sides are resolved before they are compared. If the writable folder itself were reached
    // through a link, resolving the target alone would make every write look as if it were
    // outside.
    const fs::path folder = resolvedPath(fs::path(withoutTrailingSlash(writable)));
    if (!isInside(resolvedPath(target), folder, mayBeTheFolder)) {
        logError(kTag, std::string(what) + " refused: " + path +
                           " is outside the writable folder " + writable);
        return std::nullopt;
    }
    // Links are resolved for the test only. The path handed back keeps them, so a rename or unlink
    // acts on a link of that name and not on the file it leads to.
    return withoutTrailingSlash(target.string());
}

bool FileUtils::writeStringToFile(const std::string& text, const std::string& path,
                                  Sync sync) const {
    return writeBytesToFile(text.data(), text.size(), path, sync);
}

bool FileUtils::writeDataToFile(const std::vector<std::uint8_t>& data,
                                const std::string& path) const {
    return writeBytesToFile(data.data(), data.size(), path);
}

// The bytes go to a temporary file beside the target, which is then renamed over it, so a reader
// finds either the old content or the new, never a part. It must be the same folder because rename
// cannot cross file systems. Missing parent folders are not created; the write fails instead.
bool FileUtils::writeBytesToFile(const void* bytes, std::size_t size, const std::string& path,
                                 Sync sync) const {
    if (path.empty()) {
        logError(kTag, "write refused: empty path");
        return false;
    }
    const auto resolved = resolveForWrite(path, "write");
    if (!resolved) return false;
    const std::string& target = *resolved;
    const fs::path targetPath(target);
    std::string dir = targetPath.parent_path().string();
    if (dir.empty()) dir = ".";
    // Before this write adds its own, so a full disk gets the space back first.
    removeStaleTemporaries(dir, targetPath.filename().string());
    // A unique name per attempt, so a temporary file left by a crash never blocks the next write.
    std::string tmpl = join(dir, "." + targetPath.filename().string() + kTempMarker +
                                     std::string(kTempSuffixLength, 'X'));
    // mkostemp writes the chosen characters over the X's in place, so it needs a writable,
    // null-terminated buffer.
    std::vector<char> tmpName(tmpl.begin(), tmpl.end());
    tmpName.push_back('\0');
    int fd = ::mkostemp(tmpName.data(), O_CLOEXEC);
    if (fd < 0) {
        logError(kTag, "cannot write " + target + ": " + std::strerror(errno));
        return false;
    }
    const auto* data = static_cast<const std::uint8_t*>(bytes);
    // mkostemp creates the file readable by its owner alone, hence the fchmod. The flush has to
    // come before the rename, or a power cut could leave the target's name on data that never
    // reached the disk; Sync::Atomic does without that guarantee.
    bool ok = writeAll(fd, data, size) && ::fchmod(fd, 0644) == 0 &&
              (sync == Sync::Atomic || ::fsync(fd) == 0);
    // Kept now because close and unlink may overwrite errno before it is logged.
    int savedErrno = errno;
    // close can be the first call to report a failed write, on network file systems for instance,
    // so its result counts before the old file is replaced.
    if (::close(fd) != 0 && ok) {
        ok = false;
        savedErrno = errno;
    }
    if (ok && ::rename(tmpName.data(), target.c_str()) != 0) {
        ok = false;
        savedErrno = errno;
    }
    // The target has not been touched at this point; only the temporary has to go.
    if (!ok) {
        ::unlink(tmpName.data());
        logError(kTag, "cannot write " + target + ": " + std::strerror(savedErrno));
        return false;
    }
    if (sync == Sync::Durable) syncDirectory(dir);
    return true;
}

bool FileUtils::removeFile(const std::string& path) const {
    if (path.empty()) return false;
    const auto target = resolveForWrite(path, "remove");
    if (!target) return false;
    // A file that is already gone counts as removed, so calling this twice is harmless. A folder
    // is not removed: unlink refuses it and the result is false.
    if (::unlink(target->c_str()) == 0 || errno == ENOENT) return true;
    logWarn(kTag, "cannot remove " + *target + ": " + std::strerror(errno));
    return false;
}

// For save.json and the tag bad the name is save.json.bad- and the local time to the second, then
// the same with -2, -3 and so on while taken. Companions are suffixes of files that belong with
// it: the name is free only if it is free with each of them as well.
std::string FileUtils::asideName(const std::string& path, const std::string& tag,
                                 const std::vector<std::string>& companions) {
    const std::tm local = Clock::localTime(Clock::now());
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%S", &local);
    const std::string base = path + "." + tag + "-" + stamp;
    // Taken when anything answers to the name, a dangling link included; unknown when the folder
    // cannot be asked at all.
    bool unknown = false;
    auto exists = [&](const std::string& name) {
        struct stat st {};
        if (::lstat(name.c_str(), &st) == 0) return true;
        // Only ENOENT proves that a name is free. After any other error the search stops and the
        // result is empty, so a caller never takes a name that could not be checked.
        if (errno != ENOENT) unknown = true;
        return false;
    };
    auto taken = [&](const std::string& name) {
        if (exists(name)) return true;
        for (const auto& suffix : companions)
            if (exists(name + suffix)) return true;
        return false;
    };
    std::string name = base;
    // taken runs before unknown is tested, so an error met while checking this very name already
    // ends the loop.
    for (int n = 2; taken(name) && !unknown; ++n) name = base + "-" + std::to_string(n);
    return unknown ? std::string() : name;
}

// Renames the file within its own folder and returns the new name, or an empty string with the
// reason in why if the caller passed one. On success why is left alone.
std::string FileUtils::setAside(const std::string& path, const std::string& tag, std::string* why) {
    const std::string aside = asideName(path, tag);
    if (aside.empty()) {
        if (why) *why = "its folder cannot be read";
        return {};
    }
    if (::rename(path.c_str(), aside.c_str()) != 0) {
        if (why) *why = std::strerror(errno);
        return {};
    }
    return aside;
}

bool FileUtils::createDirectory(const std::string& dir) const {
    if (dir.empty()) return false;
    // The writable folder itself is allowed here, unlike for a write or a removal, since creating
    // it is a sensible request.
    const auto resolved = resolveForWrite(dir, "create folder", /*mayBeTheFolder=*/true);
    if (!resolved) return false;
    const std::string& path = *resolved;
    std::error_code ec;
    fs::create_directories(path, ec);
    // An error is ignored if the folder is there after all, for example because another process
    // made it in the meantime.
    if (ec && !isDirectoryExist(path)) {
        logWarn(kTag, "cannot create folder " + path + ": " + ec.message());
        return false;
    }
    return isDirectoryExist(path);
}

}  // namespace zen
