// libcurl transfers on a small pool of threads; answers are posted to the main-thread queue.
#include "engine/services/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <memory>

#include "engine/base/Log.h"
#include "engine/base/MainThreadQueue.h"

namespace zen {
namespace {

constexpr const char* kTag = "http";

bool hasWebScheme(const std::string& url) {
    auto startsWith = [&](const char* prefix) {
        std::size_t n = std::char_traits<char>::length(prefix);
        if (url.size() <= n) return false;
        for (std::size_t i = 0; i < n; ++i) {
            if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i]) return false;
        }
        return true;
    };
    return startsWith("http://") || startsWith("https://");
}

struct Transfer {
    std::vector<std::uint8_t>* body;
    std::size_t maxBody;
    bool tooLarge = false;
    const std::atomic<bool>* aborting;
};

size_t onBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    std::size_t n = size * count;
    if (t->body->size() + n > t->maxBody) {
        t->tooLarge = true;
        return 0;  // makes libcurl stop with a write error
    }
    t->body->insert(t->body->end(), data, data + n);
    return n;
}

int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<Transfer*>(user)->aborting->load() ? 1 : 0;
}

void postAnswer(HttpRequest::Callback callback, HttpResponse response) {
    if (!callback) return;
    MainThreadQueue::shared().post(
        [callback = std::move(callback), response = std::move(response)] { callback(response); });
}

std::unique_ptr<HttpClient>& sharedSlot() {
    static std::unique_ptr<HttpClient> slot;
    return slot;
}

std::mutex& sharedMutex() {
    static std::mutex m;
    return m;
}

}  // namespace

HttpClient* HttpClient::getInstance() {
    std::lock_guard lock(sharedMutex());
    if (!sharedSlot()) sharedSlot() = std::make_unique<HttpClient>();
    return sharedSlot().get();
}

void HttpClient::destroyInstance() {
    std::lock_guard lock(sharedMutex());
    sharedSlot().reset();
}

HttpClient::HttpClient(int parallelWorkers) {
    static std::once_flag curlReady;
    std::call_once(curlReady, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    workers_.emplace_back([this] { workerLoop(/*serial=*/true); });
    for (int i = 0; i < std::max(1, parallelWorkers); ++i) {
        workers_.emplace_back([this] { workerLoop(/*serial=*/false); });
    }
}

HttpClient::~HttpClient() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        aborting_ = true;
        outstanding_ -= serialQueue_.size() + parallelQueue_.size();
        serialQueue_.clear();
        parallelQueue_.clear();
    }
    wake_.notify_all();
    for (auto& worker : workers_) worker.join();
}

void HttpClient::setTimeoutForConnect(double seconds) {
    std::lock_guard lock(mutex_);
    connectTimeout_ = seconds;
}

double HttpClient::getTimeoutForConnect() const {
    std::lock_guard lock(mutex_);
    return connectTimeout_;
}

void HttpClient::setTimeoutForRead(double seconds) {
    std::lock_guard lock(mutex_);
    readTimeout_ = seconds;
}

double HttpClient::getTimeoutForRead() const {
    std::lock_guard lock(mutex_);
    return readTimeout_;
}

void HttpClient::setMaxBodySize(std::size_t bytes) {
    std::lock_guard lock(mutex_);
    maxBody_ = bytes;
}

std::size_t HttpClient::getMaxBodySize() const {
    std::lock_guard lock(mutex_);
    return maxBody_;
}

void HttpClient::send(HttpRequest request) { enqueue(std::move(request), /*serial=*/true); }

void HttpClient::sendImmediate(HttpRequest request) {
    enqueue(std::move(request), /*serial=*/false);
}

void HttpClient::enqueue(HttpRequest request, bool serial) {
    if (!hasWebScheme(request.url)) {
        // The address comes from outside; never let it reach file:// or other handlers.
        HttpResponse refused;
        refused.url = request.url;
        refused.tag = request.tag;
        refused.errorText = "refused: only http and https addresses are fetched";
        logWarn(kTag, refused.errorText + " (" + request.url + ")");
        postAnswer(std::move(request.callback), std::move(refused));
        return;
    }
    {
        std::lock_guard lock(mutex_);
        if (stopping_) return;
        Job job{std::move(request), connectTimeout_, readTimeout_, maxBody_};
        (serial ? serialQueue_ : parallelQueue_).push_back(std::move(job));
        ++outstanding_;
    }
    wake_.notify_all();
}

bool HttpClient::waitUntilIdle(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    return idle_.wait_for(lock, timeout, [this] { return outstanding_ == 0; });
}

void HttpClient::workerLoop(bool serial) {
    std::deque<Job>& queue = serial ? serialQueue_ : parallelQueue_;
    CURL* curl = curl_easy_init();  // kept per worker so connections are reused
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return stopping_ || !queue.empty(); });
            if (stopping_) break;
            job = std::move(queue.front());
            queue.pop_front();
        }
        HttpResponse response = perform(curl, job);
        {
            std::lock_guard lock(mutex_);
            if (!stopping_) postAnswer(std::move(job.request.callback), std::move(response));
            --outstanding_;
        }
        idle_.notify_all();
    }
    if (curl) curl_easy_cleanup(curl);
}

HttpResponse HttpClient::perform(void* handle, const Job& job) {
    HttpResponse response;
    response.url = job.request.url;
    response.tag = job.request.tag;
    auto* curl = static_cast<CURL*>(handle);
    if (!curl) {
        response.errorText = "cannot start a transfer";
        logError(kTag, response.errorText);
        return response;
    }
    curl_easy_reset(curl);
    Transfer transfer{&response.body, job.maxBody, false, &aborting_};
    char errorBuffer[CURL_ERROR_SIZE] = {0};
    auto readSeconds = static_cast<long>(std::max(1.0, std::ceil(job.readTimeout)));
    auto connectMs = static_cast<long>(std::max(1.0, job.connectTimeout * 1000.0));

    curl_easy_setopt(curl, CURLOPT_URL, job.request.url.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, connectMs);
    // No byte for readSeconds: the server stalled.
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, readSeconds);
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(job.maxBody));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &onBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &onProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "Zintra");

    CURLcode rc = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.statusCode);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, nullptr);

    if (rc == CURLE_OK) {
        response.succeeded = response.statusCode >= 200 && response.statusCode < 300;
        if (!response.succeeded) {
            response.errorText = "server answered " + std::to_string(response.statusCode);
        }
    } else {
        response.body.clear();
        if (transfer.tooLarge || rc == CURLE_FILESIZE_EXCEEDED) {
            response.errorText = "answer larger than " + std::to_string(job.maxBody) + " bytes";
        } else {
            std::string detail = errorBuffer[0] ? errorBuffer : curl_easy_strerror(rc);
            if (rc == CURLE_OPERATION_TIMEDOUT) {
                curl_off_t connectedAt = 0;
                curl_easy_getinfo(curl, CURLINFO_CONNECT_TIME_T, &connectedAt);
                detail = (connectedAt > 0 ? "read timed out: " : "connect timed out: ") + detail;
            }
            response.errorText = detail;
        }
    }
    if (!response.succeeded && !aborting_) {
        logWarn(kTag, "GET " + response.url + " failed: " + response.errorText);
    }
    return response;
}

}  // namespace zen
