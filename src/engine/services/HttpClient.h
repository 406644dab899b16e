// HTTP GET on worker threads with answers handed back on the main thread.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace zen {

struct HttpResponse {
    std::string url;
    std::string tag;
    long statusCode = 0;  // 0 when no answer came back
    std::vector<std::uint8_t> body;
    std::string errorText;
    // True only for a completed transfer with a 2xx status.
    bool succeeded = false;

    std::string bodyText() const { return std::string(body.begin(), body.end()); }
};

struct HttpRequest {
    using Callback = std::function<void(const HttpResponse&)>;
    std::string url;
    std::string tag;
    Callback callback;
    // When set, the answer is dropped unless this is still alive at the moment the callback would
    // run (e.g. Node::lifetime() of the view that asked). Left empty, the answer always arrives.
    std::weak_ptr<const void> owner = {};
};

// Names one sent request for cancel(); 0 is never used.
using HttpRequestId = std::uint64_t;

// Only http:// and https:// addresses are fetched (redirects included); anything else fails at
// once. Time-outs and the body cap are read when a request is sent. Callbacks run on the main
// thread through MainThreadQueue, never on a worker; workers never hold a callback, so its
// captures are destroyed on the main thread (after it ran, or when it is dropped) or on the
// thread that destroys the client. Destroying the client aborts transfers in flight and joins its
// threads; answers not yet delivered are dropped, including those already queued.
class HttpClient {
public:
    static HttpClient* getInstance();
    static void destroyInstance();

    explicit HttpClient(int parallelWorkers = 4);
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    void setTimeoutForConnect(double seconds);
    double getTimeoutForConnect() const;
    // The longest wait for the next byte of an answer; whole seconds, at least one.
    void setTimeoutForRead(double seconds);
    double getTimeoutForRead() const;
    void setMaxBodySize(std::size_t bytes);
    std::size_t getMaxBodySize() const;

    // Queued: these requests run one after another, in the order sent.
    HttpRequestId send(HttpRequest request);
    // Run at once, beside each other, on the worker pool.
    HttpRequestId sendImmediate(HttpRequest request);

    // Each drops the answers of the matching requests: a queued request is not fetched, a
    // transfer in flight runs to its end unheard, an answer already queued for the main thread is
    // not delivered. The dropped callbacks are destroyed on the calling thread. Main thread.
    void cancel(HttpRequestId id);
    void cancelAll(const std::weak_ptr<const void>& owner);
    void cancelTag(const std::string& tag);
    void cancelEverything();
    // Requests whose answer has not been delivered or dropped yet.
    std::size_t pendingCount() const;

    // Waits until every request sent so far has had its answer handed to the main thread.
    // False on time-out.
    bool waitUntilIdle(std::chrono::milliseconds timeout);

private:
    // What a worker needs: no callback, so nothing of the caller's is ever touched off the main
    // thread.
    struct Job {
        HttpRequestId id = 0;
        std::string url;
        std::string tag;
        double connectTimeout = 0;
        double readTimeout = 0;
        std::size_t maxBody = 0;
    };
    // Callbacks waiting for their answer, shared with the answers queued for the main thread so
    // that those can tell a dropped request after the client itself is gone.
    struct Pending;
    HttpRequestId enqueue(HttpRequest request, bool serial);
    void workerLoop(bool serial);
    HttpResponse perform(void* curl, const Job& job);

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Job> serialQueue_;
    std::deque<Job> parallelQueue_;
    std::size_t outstanding_ = 0;
    bool stopping_ = false;
    std::atomic<bool> aborting_{false};  // read by transfers in flight
    double connectTimeout_ = 30.0;
    double readTimeout_ = 30.0;
    std::size_t maxBody_ = 8u << 20;
    HttpRequestId nextId_ = 1;
    std::shared_ptr<Pending> pending_;
    std::vector<std::thread> workers_;
};

}  // namespace zen
