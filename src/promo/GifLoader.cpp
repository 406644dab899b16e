// Decodes animated icons once per file, on a worker thread, and shares the decoded frames.
#include "promo/GifLoader.h"

#include <fstream>
#include <iterator>
#include <optional>
#include <utility>

#include "engine/base/Log.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/base/ResetHooks.h"
#include "engine/resources/GifDecoder.h"
#include "promo/InstantGifData.h"

namespace {

// Turns a GIF file into a shared, read-only picture, either on the spot through load() or through
// a queue that one detached worker empties. The worker touches just the queue and the counters,
// under mutex_, and posts each result to the main thread, where deliver() records it and runs the
// waiting callbacks. held_ and waiting_ have no lock, so find(), load(), request() and deliver()
// belong on the main thread.
constexpr const char* kLogTag = "gif";

}  // namespace

GifLoader& GifLoader::shared() {
    // Never destroyed: the worker may still be decoding while the program ends.
    static GifLoader* loader = [] {
        auto* made = new GifLoader();
        // Answers still queued are dropped by a reset; their waiters must not wait forever.
        zen::ResetHooks::add("promo.gifs", [made] {
            made->waiting_.clear();
            made->held_.clear();
        });
        return made;
    }();
    return *loader;
}

// held_ keeps weak pointers, so lock() gives null once the last holder has let the picture go,
// even while its entry is still in the map.
GifLoader::Image GifLoader::find(const std::string& fullPath) const {
    auto it = held_.find(fullPath);
    return it == held_.end() ? nullptr : it->second.lock();
}

GifLoader::Image GifLoader::decodeFile(const std::string& fullPath) {
    std::ifstream in(fullPath, std::ios::binary | std::ios::ate);
    if (!in) {
        zen::logWarn(kLogTag, "'" + fullPath + "' cannot be read");
        return nullptr;
    }
    const std::streamoff size = in.tellg();
    // The file was opened at its end, so tellg() gave its size; testing it before the buffer is
    // allocated bounds the memory used. Exactly 4194304 bytes still passes.
    if (size < 0 || size_t(size) > InstantGifData::kMaxFileBytes) {
        zen::logWarn(kLogTag, "'" + fullPath + "' is too big for an animated icon");
        return nullptr;
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) {
        zen::logWarn(kLogTag, "'" + fullPath + "' cannot be read");
        return nullptr;
    }
    std::string why;
    std::optional<zen::GifImage> decoded = zen::GifDecoder::decode(bytes, &why);
    if (!decoded) {
        zen::logWarn(kLogTag, "'" + fullPath + "' cannot be shown: " + why);
        return nullptr;
    }
    return std::make_shared<const zen::GifImage>(std::move(*decoded));
}

GifLoader::Image GifLoader::load(const std::string& fullPath) {
    if (Image image = find(fullPath)) return image;
    Image image = decodeFile(fullPath);
    {
        std::lock_guard lock(mutex_);
        ++decodes_;
    }
    if (image) held_[fullPath] = image;
    return image;
}

void GifLoader::request(const std::string& fullPath, Done done) {
    if (Image image = find(fullPath)) {
        if (done) done(image);
        return;
    }
    std::vector<Done>& waiting = waiting_[fullPath];
    const bool underWay = !waiting.empty();
    // A null callback is stored too: a non-empty list is what marks the file as under way, so two
    // requests before the answer give one decode and two calls.
    waiting.push_back(std::move(done));
    if (underWay) return;
    std::lock_guard lock(mutex_);
    queue_.push_back(fullPath);
    ++busy_;
    if (!started_) {
        started_ = true;
        std::thread([this] { work(); }).detach();
    }
    wake_.notify_one();
}

void GifLoader::work() {
    for (;;) {
        std::string path;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return !queue_.empty(); });
            path = std::move(queue_.front());
            queue_.pop_front();
        }
        // Decoding runs without the lock, so request() on the main thread is not held up by it.
        Image image = decodeFile(path);
        // Posted before busy_ drops, so waitUntilIdle() returning true means the answers have been
        // queued for the main thread, not that their callbacks have run.
        zen::MainThreadQueue::shared().post([this, path, image] { deliver(path, image); });
        std::lock_guard lock(mutex_);
        ++decodes_;
        --busy_;
        idle_.notify_all();
    }
}

void GifLoader::deliver(const std::string& fullPath, Image image) {
    if (image) held_[fullPath] = image;
    auto it = waiting_.find(fullPath);
    if (it == waiting_.end()) return;
    std::vector<Done> callbacks = std::move(it->second);
    // The entry goes before the callbacks run: one that requests the same file again then starts a
    // fresh list instead of changing the one being walked.
    waiting_.erase(it);
    for (Done& done : callbacks)
        if (done) done(image);
    // Pictures nobody holds any more are forgotten.
    for (auto h = held_.begin(); h != held_.end();) h = h->second.expired() ? held_.erase(h) : std::next(h);
}

bool GifLoader::waitUntilIdle(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    return idle_.wait_for(lock, timeout, [this] { return busy_ == 0; });
}

size_t GifLoader::decodeCount() const {
    std::lock_guard lock(mutex_);
    return decodes_;
}
