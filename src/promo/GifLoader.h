// Decodes animated icons once per file, on a worker thread, and shares the decoded frames.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/resources/GifImage.h"

// A 3 MB GIF takes tens of milliseconds to decode: on the main thread, a panel filling with a few
// of them freezes. Requests are decoded in order on one worker; the answer comes back on the main
// thread. A decoded picture is shared while any icon holds it, so a grid built again, or two icons
// of one file, decode it once.
class GifLoader {
public:
    using Image = std::shared_ptr<const zen::GifImage>;
    // Called on the main thread with the picture, or null when the file cannot be shown (logged).
    using Done = std::function<void(Image)>;

    static GifLoader& shared();

    // The picture of that file when it is decoded and still held somewhere; null otherwise.
    Image find(const std::string& fullPath) const;
    // Decodes the file off the main thread unless it is at hand (then `done` runs now) or already
    // under way (then `done` waits for the same answer).
    void request(const std::string& fullPath, Done done);
    // Decodes it on the spot when it is not at hand (for callers that need the picture now).
    Image load(const std::string& fullPath);

    // Waits until every request has been decoded and its answer posted (for tests and benches).
    bool waitUntilIdle(std::chrono::milliseconds timeout);
    // Files decoded since start: a file decoded twice while held would show here.
    size_t decodeCount() const;

private:
    GifLoader() = default;
    static Image decodeFile(const std::string& fullPath);
    void work();
    void deliver(const std::string& fullPath, Image image);

    mutable std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<std::string> queue_;
    size_t busy_ = 0;  // queued or being decoded
    size_t decodes_ = 0;
    bool started_ = false;
    // Main thread only.
    std::map<std::string, std::weak_ptr<const zen::GifImage>> held_;
    std::map<std::string, std::vector<Done>> waiting_;
};
