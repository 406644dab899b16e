// One game per data folder: an exclusive lock on a file in it, held for the life of the process.
#pragma once

#include <memory>
#include <string>

namespace zen {

// The lock is flock(2) on "<folder>/zintra.lock", taken without waiting. The system drops it
// when the process ends in any way, a kill included, so a crash never leaves the profile locked.
// The holder writes its process id into the file for whoever finds the profile taken.
class ProfileLock {
public:
    static constexpr const char* kFileName = "zintra.lock";

    enum class Outcome {
        Held,      // this process holds the folder
        Taken,     // another process holds it; nothing was written
        Unlocked,  // the lock file cannot be used (a read-only folder, a link in its place): the
                   // game runs without the lock, as it would with no way to take one
    };

    // Tries once. Held comes with the lock, which lasts as long as the returned object; the
    // other outcomes return null, with `why` saying what was found (for Taken, the holder's
    // process id when it is known).
    static std::unique_ptr<ProfileLock> acquire(const std::string& folder, Outcome& outcome,
                                                std::string& why);

    ~ProfileLock();
    ProfileLock(const ProfileLock&) = delete;
    ProfileLock& operator=(const ProfileLock&) = delete;

    const std::string& path() const { return path_; }

private:
    ProfileLock(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}

    int fd_ = -1;
    std::string path_;
};

}  // namespace zen
