// The analytics sink: one JSON line per call.
#include "platform/MobClickCpp.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <nlohmann/json.hpp>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/services/FileUtils.h"

namespace umeng {

namespace {

constexpr const char* kTag = "analytics";

// Writes each analytics call as one JSON line at the end of a log file. The public methods pack
// their arguments, in order, into a JSON array and pass it to append, which adds the time and the
// call's name. The file is opened anew for each line, so no state is kept between calls. Required
// texts pass through a helper that turns null into an empty string, since building a std::string
// from null is undefined.
std::string text(const char* s) { return s ? std::string(s) : std::string(); }

std::mutex& logMutex() {
    static std::mutex m;
    return m;
}

// Why the last line was dropped (empty when it was written): a run of drops for one reason (a
// full disk) says so once, not per line.
std::string gLastDrop;

void dropped(const std::string& why) {
    if (why != gLastDrop) zen::logWarn(kTag, "analytics lines are dropped: " + why);
    gLastDrop = why;
}

// The log opened for appending, never through a link (the log stays in the data folder), and
// only when it is a plain file; -1 (with errno) otherwise. Not waiting in the open: a pipe in its
// place would hold the frame until something read it.
int openLog(const std::string& path, struct stat& st) {
    const int fd = ::open(path.c_str(),
                          O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) return -1;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        errno = EISDIR;
        return -1;
    }
    return fd;
}

// Writes the whole line or, when the disk takes only part of it, takes that part back, so the
// log never ends in a torn record.
bool appendWhole(int fd, off_t sizeBefore, const std::string& line) {
    const char* next = line.data();
    std::size_t left = line.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, next, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            const int error = errno;
            if (::ftruncate(fd, sizeBefore) != 0) {
                zen::logError(kTag, "a line could not be written whole nor taken back");
            }
            errno = error;
            return false;
        }
        next += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

void append(const char* call, nlohmann::ordered_json args) {
    const nlohmann::ordered_json record = {
        {"time", zen::Clock::now()}, {"call", call}, {"args", std::move(args)}};
    // Texts come from the game, but a label with invalid UTF-8 must not stop the report.
    const std::string line =
        record.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + '\n';
    const std::string path = MobClickCpp::logPath();
    std::lock_guard lock(logMutex());
    struct stat st {};
    int fd = openLog(path, st);
    if (fd >= 0 && st.st_size > 0 &&
        static_cast<std::size_t>(st.st_size) + line.size() > MobClickCpp::kRotateBytes) {
        // One previous file is kept; the one before it goes.
        ::close(fd);
        fd = ::rename(path.c_str(), MobClickCpp::previousLogPath().c_str()) == 0 ? openLog(path, st)
                                                                                 : -1;
    }
    if (fd < 0) {
        dropped(errno == ELOOP ? path + " is a link, and the log is never written through one"
                               : path + ": " + std::strerror(errno));
        return;
    }
    const bool written = appendWhole(fd, st.st_size, line);
    const int error = errno;
    ::close(fd);
    if (!written) {
        dropped("cannot append to " + path + ": " + std::strerror(error));
        return;
    }
    gLastDrop.clear();
}

}  // namespace

void MobClickCpp::event(const char* eventId, const char* label) {
    nlohmann::ordered_json args = nlohmann::ordered_json::array({text(eventId)});
    // A null label shortens the array instead of adding an empty text, so a reader can tell "no
    // label" from "".
    if (label) args.push_back(label);
    append("event", std::move(args));
}

void MobClickCpp::startLevel(const char* level) {
    append("startLevel", nlohmann::ordered_json::array({text(level)}));
}
void MobClickCpp::finishLevel(const char* level) {
    append("finishLevel", nlohmann::ordered_json::array({text(level)}));
}
void MobClickCpp::failLevel(const char* level) {
    append("failLevel", nlohmann::ordered_json::array({text(level)}));
}

void MobClickCpp::use(const char* item, int amount, double price) {
    append("use", nlohmann::ordered_json::array({text(item), amount, price}));
}

void MobClickCpp::bonus(double coin, int source) {
    append("bonus", nlohmann::ordered_json::array({coin, source}));
}

void MobClickCpp::eventLog(const char* eventName, const char* firstKey, const char* firstValue,
                           const char* secondKey, const char* secondValue) {
    append("eventLog",
           nlohmann::ordered_json::array({text(eventName), text(firstKey), text(firstValue),
                                          text(secondKey), text(secondValue)}));
}

std::string MobClickCpp::logPath() {
    return zen::FileUtils::getInstance()->getWritablePath() + "analytics.log";
}

std::string MobClickCpp::previousLogPath() { return logPath() + ".1"; }

}  // namespace umeng
