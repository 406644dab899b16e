// Shared MT19937 and the system random device.
#include "engine/services/Random.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <mutex>

#include "engine/base/Log.h"

namespace zen {
namespace {

// Guards only the replacement source; the shared generator has no lock of its own.
std::mutex& sourceMutex() {
    static std::mutex m;
    return m;
}

std::atomic<bool>& repeatable() {
    static std::atomic<bool> on{false};
    return on;
}

Random::Source& currentSource() {
    static Random::Source source;
    return source;
}

// A read may return fewer bytes than asked, so the loop resumes at `bytes + got`: after 3 of 4
// bytes it asks for the last one. A signal just retries; end of file or another error leaves `got`
// short and yields false.
bool readDevice(std::uint32_t& out) {
    int fd = ::open("/dev/urandom", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    auto* bytes = reinterpret_cast<unsigned char*>(&out);
    std::size_t got = 0;
    while (got < sizeof out) {
        ssize_t n = ::read(fd, bytes + got, sizeof out - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    return got == sizeof out;
}

}  // namespace

std::mt19937& Random::shared() {
    static std::mt19937 generator;
    return generator;
}

void Random::seed(std::uint32_t value) {
    shared().seed(value);
    repeatable() = true;
}

std::uint32_t Random::seedFromSystem() {
    const std::uint32_t value = systemRandom32();
    shared().seed(value);
    repeatable() = false;
    return value;
}

std::uint32_t Random::freshSeed() {
    // Each such call advances the shared generator, so adding, removing or reordering callers
    // changes every later draw of a replayed run.
    if (repeatable()) return static_cast<std::uint32_t>(shared()());
    return systemRandom32();
}

bool Random::isRepeatable() { return repeatable(); }

std::uint32_t Random::systemRandom32() {
    Source source;
    {
        // The source is copied under the lock but called after its release, so a source that
        // itself calls setSystemSource() does not deadlock.
        std::lock_guard lock(sourceMutex());
        source = currentSource();
    }
    if (source) return source();
    std::uint32_t value = 0;
    if (readDevice(value)) return value;
    // One flag for the process: later failures fall back without another log line.
    static std::once_flag reported;
    std::call_once(reported,
                   [] { logWarn("random", "cannot read /dev/urandom, using random_device"); });
    std::random_device device;
    return device();
}

Random::Source Random::setSystemSource(Source source) {
    std::lock_guard lock(sourceMutex());
    Source previous = std::move(currentSource());
    currentSource() = std::move(source);
    return previous;
}

}  // namespace zen
