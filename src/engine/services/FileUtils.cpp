// File look-up through search paths, the writable folder, and crash-safe whole-file writes.
#include "engine/services/FileUtils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/base/Log.h"

#ifndef ZINTRA_ASSET_DIR
#define ZINTRA_ASSET_DIR "assets"
#endif

namespace zen {
namespace fs = std::filesystem;

namespace {

constexpr const char* kTag = "files";

bool isAbsolute(const std::string& path) { return !path.empty() && path.front() == '/'; }

std::string join(const std::string& dir, const std::string& name) {
    if (dir.empty()) return name;
    if (dir.back() == '/') return dir + name;
    return dir + "/" + name;
}

std::string withTrailingSlash(std::string dir) {
    if (dir.empty() || dir.back() != '/') dir += '/';
    return dir;
}

bool isRegularFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string envOrEmpty(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

std::string environmentWritableDir() {
    if (auto dir = envOrEmpty("ZINTRA_DATA_DIR"); !dir.empty()) return dir;
    if (auto xdg = envOrEmpty("XDG_DATA_HOME"); isAbsolute(xdg)) return join(xdg, "zintra");
    if (auto home = envOrEmpty("HOME"); !home.empty()) return join(home, ".local/share/zintra");
    // No home at all (a bare service account): keep data beside the process rather than fail.
    return "zintra-data";
}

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

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (name.empty()) return {};
    if (isAbsolute(name)) return isRegularFile(name) ? name : std::string();
    std::vector<std::string> dirs;
    {
        std::lock_guard lock(mutex_);
        for (const auto& path : searchPaths_) {
            dirs.push_back(isAbsolute(path) ? path : join(assetRoot_, path));
        }
    }
    for (const auto& dir : dirs) {
        std::string candidate = join(dir, name);
        if (isRegularFile(candidate)) return candidate;
    }
    std::string inWritable = join(getWritablePath(), name);
    return isRegularFile(inWritable) ? inWritable : std::string();
}

bool FileUtils::isFileExist(const std::string& name) const {
    return !fullPathForFilename(name).empty();
}

bool FileUtils::isDirectoryExist(const std::string& path) const {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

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

std::string FileUtils::writableDirLocked() const {
    return withTrailingSlash(writableOverride_.empty() ? environmentWritableDir()
                                                       : writableOverride_);
}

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

void FileUtils::setWritablePath(const std::string& dir) {
    std::lock_guard lock(mutex_);
    writableOverride_ = dir;
}

std::string FileUtils::resolveForWrite(const std::string& path) const {
    return isAbsolute(path) ? path : join(getWritablePath(), path);
}

bool FileUtils::writeStringToFile(const std::string& text, const std::string& path) const {
    return writeBytesToFile(text.data(), text.size(), path);
}

bool FileUtils::writeDataToFile(const std::vector<std::uint8_t>& data,
                                const std::string& path) const {
    return writeBytesToFile(data.data(), data.size(), path);
}

bool FileUtils::writeBytesToFile(const void* bytes, std::size_t size,
                                 const std::string& path) const {
    if (path.empty()) {
        logError(kTag, "write refused: empty path");
        return false;
    }
    const std::string target = resolveForWrite(path);
    const fs::path targetPath(target);
    std::string dir = targetPath.parent_path().string();
    if (dir.empty()) dir = ".";
    // A unique name per attempt, so a temporary file left by a crash never blocks the next write.
    std::string tmpl = join(dir, "." + targetPath.filename().string() + ".tmp-XXXXXX");
    std::vector<char> tmpName(tmpl.begin(), tmpl.end());
    tmpName.push_back('\0');
    int fd = ::mkostemp(tmpName.data(), O_CLOEXEC);
    if (fd < 0) {
        logError(kTag, "cannot write " + target + ": " + std::strerror(errno));
        return false;
    }
    const auto* data = static_cast<const std::uint8_t*>(bytes);
    bool ok = writeAll(fd, data, size) && ::fchmod(fd, 0644) == 0 && ::fsync(fd) == 0;
    int savedErrno = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        savedErrno = errno;
    }
    if (ok && ::rename(tmpName.data(), target.c_str()) != 0) {
        ok = false;
        savedErrno = errno;
    }
    if (!ok) {
        ::unlink(tmpName.data());
        logError(kTag, "cannot write " + target + ": " + std::strerror(savedErrno));
        return false;
    }
    syncDirectory(dir);
    return true;
}

bool FileUtils::removeFile(const std::string& path) const {
    if (path.empty()) return false;
    const std::string target = resolveForWrite(path);
    if (::unlink(target.c_str()) == 0 || errno == ENOENT) return true;
    logWarn(kTag, "cannot remove " + target + ": " + std::strerror(errno));
    return false;
}

bool FileUtils::createDirectory(const std::string& path) const {
    if (path.empty()) return false;
    std::error_code ec;
    fs::create_directories(path, ec);
    if (ec && !isDirectoryExist(path)) {
        logWarn(kTag, "cannot create folder " + path + ": " + ec.message());
        return false;
    }
    return isDirectoryExist(path);
}

}  // namespace zen
