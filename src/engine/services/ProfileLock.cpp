// The data folder's lock file: flock taken without waiting, the holder's process id inside.
#include "engine/services/ProfileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace zen {
namespace {

std::string join(const std::string& folder, const char* name) {
    return folder.empty() || folder.back() == '/' ? folder + name : folder + "/" + name;
}

// The process id the holder wrote, as text; empty when there is none to read.
std::string holderOf(int fd) {
    char text[32] = {};
    const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
    std::string id = n > 0 ? std::string(text, static_cast<size_t>(n)) : std::string();
    while (!id.empty() && (id.back() == '\n' || id.back() == ' ')) id.pop_back();
    return id.find_first_not_of("0123456789") == std::string::npos ? id : std::string();
}

}  // namespace

std::unique_ptr<ProfileLock> ProfileLock::acquire(const std::string& folder, Outcome& outcome,
                                                  std::string& why) {
    const std::string path = join(folder, kFileName);
    // Never through a link: the lock file is written, and must stay in the folder.
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    bool readOnly = false;
    if (fd < 0 && (errno == EACCES || errno == EROFS)) {
        // A folder (or file) that cannot be written can still be locked through a reading
        // descriptor, when the file is there.
        fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        readOnly = fd >= 0;
    }
    if (fd < 0) {
        outcome = Outcome::Unlocked;
        why = errno == ELOOP ? path + " is a link" : path + ": " + std::strerror(errno);
        return nullptr;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        if (error == EWOULDBLOCK) {
            outcome = Outcome::Taken;
            const std::string holder = holderOf(fd);
            why = holder.empty() ? "another process holds " + path
                                 : "process " + holder + " holds " + path;
        } else {
            outcome = Outcome::Unlocked;
            why = path + ": " + std::strerror(error);
        }
        ::close(fd);
        return nullptr;
    }
    if (!readOnly) {
        const std::string id = std::to_string(::getpid()) + "\n";
        if (::ftruncate(fd, 0) == 0) (void)!::pwrite(fd, id.data(), id.size(), 0);
    }
    outcome = Outcome::Held;
    why.clear();
    return std::unique_ptr<ProfileLock>(new ProfileLock(fd, path));
}

ProfileLock::~ProfileLock() {
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace zen
