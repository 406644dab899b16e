// Reading a piped script on a thread: poll the pipe and a wake-up pipe of its own, cut lines,
// hand them over under a lock.
#include "engine/sdl/ScriptLineReader.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/sdl/SessionScript.h"

namespace zen {

ScriptLineReader::ScriptLineReader(int fd, bool closeWhenDone, std::string name)
    : fd_(fd), closeWhenDone_(closeWhenDone), name_(std::move(name)) {
    if (::pipe2(wake_, O_CLOEXEC) != 0) {
        // Without a way to wake it the thread could not be stopped while the writer is quiet.
        failure_ = std::string("cannot start reading: ") + std::strerror(errno);
        ended_ = true;
        return;
    }
    thread_ = std::thread([this] { run(); });
}

ScriptLineReader::~ScriptLineReader() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    room_.notify_all();
    if (wake_[1] >= 0) {
        const char byte = 0;
        [[maybe_unused]] ssize_t n = ::write(wake_[1], &byte, 1);
    }
    if (thread_.joinable()) thread_.join();
    for (int& fd : wake_)
        if (fd >= 0) ::close(fd);
    if (closeWhenDone_ && fd_ >= 0) ::close(fd_);
}

ScriptRunner::NextLine ScriptLineReader::next() {
    std::string failure;
    ScriptRunner::NextLine out;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!lines_.empty()) {
            out = ScriptRunner::NextLine::line(std::move(lines_.front()));
            lines_.pop_front();
        } else {
            out = ended_ ? ScriptRunner::NextLine::end() : ScriptRunner::NextLine::notYet();
        }
        failure.swap(failure_);
    }
    room_.notify_all();
    if (!failure.empty()) logError("script", name_ + ": " + failure);
    return out;
}

bool ScriptLineReader::push(std::string line) {
    std::unique_lock<std::mutex> lock(mutex_);
    room_.wait(lock, [this] { return stopping_ || lines_.size() < kMaxWaitingLines; });
    if (stopping_) return false;
    lines_.push_back(std::move(line));
    return true;
}

void ScriptLineReader::run() {
    std::string line;
    bool any = false;  // something of the current line has been read (an empty line counts)
    char buffer[4096];
    for (;;) {
        pollfd fds[2] = {{fd_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            std::lock_guard<std::mutex> lock(mutex_);
            failure_ = std::string("cannot wait for the script: ") + std::strerror(errno);
            break;
        }
        if (fds[1].revents != 0) return;  // stopping
        const ssize_t n = ::read(fd_, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN) continue;
            std::lock_guard<std::mutex> lock(mutex_);
            failure_ = std::string("cannot read the script: ") + std::strerror(errno);
            break;
        }
        if (n == 0) {
            // The writer has gone: a last line without its line end still counts.
            if (any && !push(std::move(line))) return;
            break;
        }
        for (ssize_t i = 0; i < n; ++i) {
            any = true;
            if (buffer[i] == '\n') {
                if (!push(std::move(line))) return;
                line.clear();
                any = false;
            } else if (line.size() <= SessionScript::kMaxLineBytes) {
                line.push_back(buffer[i]);
            }
        }
    }
    std::lock_guard<std::mutex> lock(mutex_);
    ended_ = true;
}

}  // namespace zen
