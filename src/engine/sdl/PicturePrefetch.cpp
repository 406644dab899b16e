// Picture files decoded on worker threads before any renderer asks for them.
#include "engine/sdl/PicturePrefetch.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>

#include "engine/resources/Texture.h"

namespace zen {

SDL_Surface* PicturePrefetch::decode(const std::string& path) {
    SDL_Surface* surface = IMG_Load(path.c_str());
    // No renderer keeps three bytes a pixel: it would widen a JPEG's pixels on the main thread
    // as it made the texture, a slow per-pixel conversion; here it is one pass on the worker.
    if (surface && surface->format->BytesPerPixel == 3) {
        SDL_Surface* wide = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGB888, 0);
        if (wide) {
            SDL_FreeSurface(surface);
            surface = wide;
        }
    }
    return surface;
}

unsigned PicturePrefetch::defaultWorkers() {
    return std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
}

PicturePrefetch::PicturePrefetch(unsigned workers) : most_(std::max(1u, workers)) {}

PicturePrefetch::~PicturePrefetch() { stop(); }

void PicturePrefetch::decodeAhead(const Texture& texture) {
    if (texture.hasPixels() || texture.path().empty() || decoding_.count(texture.id())) return;
    Job job{texture.path(), {}};
    decoding_.emplace(texture.id(), job.done.get_future());
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(job));
    // A worker is started only when none is free, up to the most allowed.
    if (idle_ == 0 && workers_.size() < most_)
        workers_.emplace_back([this] { work(); });
    else
        wake_.notify_one();
}

void PicturePrefetch::work() {
    std::unique_lock lock(mutex_);
    while (true) {
        ++idle_;
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        --idle_;
        if (queue_.empty()) break;  // stopping, nothing left
        Job job = std::move(queue_.front());
        queue_.pop_front();
        lock.unlock();
        job.done.set_value(decode(job.path));
        lock.lock();
    }
    lock.unlock();
    // SDL keeps this thread's error text in thread storage that it frees only for threads it
    // started itself.
    SDL_TLSCleanup();
}

std::optional<SDL_Surface*> PicturePrefetch::take(uint64_t textureId) {
    auto it = decoding_.find(textureId);
    if (it == decoding_.end()) return std::nullopt;
    SDL_Surface* surface = it->second.get();
    decoding_.erase(it);
    return surface;
}

void PicturePrefetch::stop() {
    std::deque<Job> unwanted;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        unwanted.swap(queue_);
    }
    for (Job& job : unwanted) job.done.set_value(nullptr);
    wake_.notify_all();
    for (std::thread& worker : workers_) worker.join();
    workers_.clear();
    for (auto& [id, decoding] : decoding_)
        if (SDL_Surface* surface = decoding.get()) SDL_FreeSurface(surface);
    decoding_.clear();
}

}  // namespace zen
