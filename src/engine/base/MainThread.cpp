// Which thread is the main thread, and the debug check that engine objects stay on it.
#include "engine/base/MainThread.h"

#include <atomic>
#include <string>
#include <thread>

#include "engine/base/Log.h"

namespace zen::mainThread {
namespace {

std::atomic<std::thread::id>& mainId() {
    static std::atomic<std::thread::id> id{};
    return id;
}

}  // namespace

void adopt() { mainId().store(std::this_thread::get_id()); }

void claim() {
    std::thread::id none{};
    mainId().compare_exchange_strong(none, std::this_thread::get_id());
}

bool isMainThread() {
    const std::thread::id id = mainId().load();
    return id == std::thread::id{} || id == std::this_thread::get_id();
}

void check(const char* what) {
    // Runs on every retain and release in checked builds: one load on the usual path.
    const std::thread::id id = mainId().load(std::memory_order_relaxed);
    if (id == std::this_thread::get_id()) return;
    if (id == std::thread::id{}) {
        claim();
        if (mainId().load() == std::this_thread::get_id()) return;
    }
    fatal("thread", std::string(what) + " off the main thread");
}

}  // namespace zen::mainThread
