// Picture files decoded on worker threads before any renderer asks for them.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <future>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

struct SDL_Surface;

namespace zen {

class Texture;

// The first screen names its pictures while it is being built, before there is a window to draw
// them in: each is decoded on a worker as soon as it is named, and the renderer takes the
// results when the first frame shows them. Called from the main thread; the workers only decode.
class PicturePrefetch {
public:
    // A picture file decoded into a surface every renderer takes as it is (null with SDL's
    // error set when the file cannot be decoded). Any thread.
    static SDL_Surface* decode(const std::string& path);

    explicit PicturePrefetch(unsigned workers = defaultWorkers());
    // Waits for the workers still decoding and frees what was never taken.
    ~PicturePrefetch();
    PicturePrefetch(const PicturePrefetch&) = delete;
    PicturePrefetch& operator=(const PicturePrefetch&) = delete;

    // Queues the texture's file for decoding, once per texture; a texture with its own pixels
    // or no file is left alone.
    void decodeAhead(const Texture& texture);
    // The texture's decoded picture, waiting for it if need be (null when its file could not be
    // decoded), which the caller then owns; nothing when it was never asked for.
    std::optional<SDL_Surface*> take(uint64_t textureId);
    // Lets go of every picture not taken; the workers end.
    void stop();

private:
    static unsigned defaultWorkers();
    void work();

    struct Job {
        std::string path;
        std::promise<SDL_Surface*> done;
    };
    const unsigned most_;
    std::unordered_map<uint64_t, std::future<SDL_Surface*>> decoding_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> queue_;  // guarded by mutex_
    bool stopping_ = false;  // guarded by mutex_
    unsigned idle_ = 0;      // workers waiting for a job, guarded by mutex_
    std::vector<std::thread> workers_;
};

}  // namespace zen
