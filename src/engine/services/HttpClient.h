// HTTP GET on worker threads with answers handed back on the main thread.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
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
};

// Only http:// and https:// addresses are fetched (redirects included); anything else fails at
// once. Time-outs and the body cap are read when a request is sent. Callbacks run on the main
// thread through MainThreadQueue, never on a worker. Destroying the client aborts transfers in
// flight and joins its threads; answers not yet handed over are dropped.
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
    void send(HttpRequest request);
    // Run at once, beside each other, on the worker pool.
    void sendImmediate(HttpRequest request);

    // Waits until every request sent so far has had its answer handed to the main thread.
    // False on time-out.
    bool waitUntilIdle(std::chrono::milliseconds timeout);

private:
    struct Job {
        HttpRequest request;
        double connectTimeout;
        double readTimeout;
        std::size_t maxBody;
    };
    void enqueue(HttpRequest request, bool serial);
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
    std::vector<std::thread> workers_;
};

}  // namespace zen
