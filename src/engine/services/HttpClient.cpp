// libcurl transfers on a small pool of threads; answers are posted to the main-thread queue.
#include "engine/services/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <memory>
#include <unordered_map>

#include "engine/base/Log.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/base/ResetHooks.h"
#include "engine/services/CurlLibrary.h"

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

// What the two libcurl callbacks share during one perform() call. It owns nothing: body points
// into the response being built and aborting at the client's flag, and both outlive the transfer.
struct Transfer {
    std::vector<std::uint8_t>* body;
    std::size_t maxBody;
    bool tooLarge = false;
    const std::atomic<bool>* aborting;
};

size_t onBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    std::size_t n = size * count;
    // The chunk is refused whole before it is stored, so body never grows past maxBody. With a cap
    // of 10 and 8 bytes held, a chunk of 2 fits exactly and one of 4 stops the transfer.
    if (t->body->size() + n > t->maxBody) {
        t->tooLarge = true;
        return 0;  // makes libcurl stop with a write error
    }
    t->body->insert(t->body->end(), data, data + n);
    return n;
}

int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    // A non-zero result makes libcurl abandon the transfer. This is how the destructor cuts short
    // a request in flight instead of waiting for its time-outs.
    return static_cast<Transfer*>(user)->aborting->load() ? 1 : 0;
}

// A default weak_ptr and one whose object died are both "expired"; only the first means "no owner".
bool hasOwner(const std::weak_ptr<const void>& owner) {
    const std::weak_ptr<const void> none;
    // owner_before compares control blocks, not objects, and a control block outlasts its object.
    // A dead owner therefore still differs from an empty weak_ptr, which expired() could not show.
    return owner.owner_before(none) || none.owner_before(owner);
}

bool sameOwner(const std::weak_ptr<const void>& a, const std::weak_ptr<const void>& b) {
    return !a.owner_before(b) && !b.owner_before(a);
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

// An entry stands for an answer still owed. Delivering and cancelling both begin by removing the
// entry under the mutex, so whichever comes first gets the callback and it runs at most once.
struct HttpClient::Pending {
    struct Entry {
        HttpRequest::Callback callback;
        std::weak_ptr<const void> owner;
        // Recorded when the request is sent, so that deliver() can tell "never had an owner" (call
        // it) from "the owner has died" (drop it).
        bool owned = false;
        std::string tag;
    };
    std::mutex mutex;
    std::unordered_map<HttpRequestId, Entry> entries;

    bool contains(HttpRequestId id) {
        std::lock_guard lock(mutex);
        return entries.count(id) != 0;
    }

    // Takes out the entries `match` accepts; the caller destroys them outside the lock, so a
    // capture's destructor may call back into the client.
    template <typename Match>
    std::vector<Entry> take(Match match) {
        std::vector<Entry> out;
        std::lock_guard lock(mutex);
        for (auto it = entries.begin(); it != entries.end();) {
            if (match(it->first, it->second)) {
                out.push_back(std::move(it->second));
                it = entries.erase(it);
            } else {
                ++it;
            }
        }
        return out;
    }

    // Runs on the main thread. The owner is checked here, right before the call, so an answer
    // that was queued while its owner was still alive is dropped all the same.
    static void deliver(const std::shared_ptr<Pending>& self, HttpRequestId id,
                        const HttpResponse& response) {
        // Declared outside the locked block so that the callback runs, and its captures are
        // destroyed, with the mutex free. A callback may then send or cancel requests without
        // deadlocking on it.
        Entry entry;
        {
            std::lock_guard lock(self->mutex);
            auto it = self->entries.find(id);
            // No entry means the request was cancelled after its answer was queued.
            if (it == self->entries.end()) return;
            entry = std::move(it->second);
            self->entries.erase(it);
        }
        if (entry.owned && entry.owner.expired()) return;
        if (entry.callback) entry.callback(response);
    }

    // The queued closure holds its own share of Pending, so it stays valid after the client is
    // destroyed. By then the entries have been emptied and deliver() finds nothing to call.
    static void post(std::shared_ptr<Pending> self, HttpRequestId id, HttpResponse response) {
        MainThreadQueue::shared().post(
            [self = std::move(self), id, response = std::move(response)] {
                deliver(self, id, response);
            });
    }
};

HttpClient* HttpClient::getInstance() {
    std::lock_guard lock(sharedMutex());
    static std::once_flag hookAdded;
    // Registered once per process, even when the client is destroyed and created again. For that
    // reason the hook looks the client up each time it runs and keeps no pointer to it.
    std::call_once(hookAdded, [] {
        // Answers meant for one test's views must never reach the next test.
        ResetHooks::add("http", [] {
            HttpClient* client = nullptr;
            {
                std::lock_guard lock(sharedMutex());
                client = sharedSlot().get();
            }
            // Outside the lock: a dropped capture may itself reach for the shared client.
            if (client) client->cancelEverything();
        });
    });
    if (!sharedSlot()) sharedSlot() = std::make_unique<HttpClient>();
    return sharedSlot().get();
}

void HttpClient::destroyInstance() {
    std::lock_guard lock(sharedMutex());
    sharedSlot().reset();
}

HttpClient::HttpClient(int parallelWorkers) : pending_(std::make_shared<Pending>()) {
    // Exactly one worker serves the serial queue, which is what keeps send() requests in order.
    // The default of 4 parallel workers makes five threads in all, and a count of zero or less
    // still gives one parallel worker.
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
        // Jobs still queued will not reach a worker, so they are taken off the count here, before
        // the queues are cleared. A job already running takes itself off in workerLoop().
        outstanding_ -= serialQueue_.size() + parallelQueue_.size();
        serialQueue_.clear();
        parallelQueue_.clear();
    }
    wake_.notify_all();
    // The workers use this object's queues, mutex and flags, so all of them must have ended before
    // any member is destroyed.
    for (auto& worker : workers_) worker.join();
    // Destroyed here, on the destroying thread, never on a worker.
    auto dropped = pending_->take([](HttpRequestId, const Pending::Entry&) { return true; });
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

HttpRequestId HttpClient::send(HttpRequest request) {
    return enqueue(std::move(request), /*serial=*/true);
}

HttpRequestId HttpClient::sendImmediate(HttpRequest request) {
    return enqueue(std::move(request), /*serial=*/false);
}

// Copies the current settings into the job, registers the callback, then queues the job. Later
// changes to time-outs or the body cap leave it untouched. Returns 0 only when the client is
// stopping; a refused address still gets an id and a failed answer.
HttpRequestId HttpClient::enqueue(HttpRequest request, bool serial) {
    Job job;
    {
        std::lock_guard lock(mutex_);
        if (stopping_) return 0;
        job = Job{nextId_++, request.url, request.tag, connectTimeout_, readTimeout_, maxBody_};
    }
    {
        std::lock_guard lock(pending_->mutex);
        bool owned = hasOwner(request.owner);
        // This must come before the job is queued. A worker that found no entry would take the
        // request for a cancelled one and skip it.
        pending_->entries[job.id] = {std::move(request.callback), std::move(request.owner), owned,
                                     request.tag};
    }
    if (!hasWebScheme(job.url)) {
        // The address comes from outside; never let it reach file:// or other handlers.
        HttpResponse refused;
        refused.url = job.url;
        refused.tag = job.tag;
        refused.errorText = "refused: only http and https addresses are fetched";
        logWarn(kTag, refused.errorText + " (" + job.url + ")");
        // Refusals take the same road as real answers, through the main-thread queue. They are not
        // added to outstanding_, because no worker would ever count them down.
        Pending::post(pending_, job.id, std::move(refused));
        return job.id;
    }
    const HttpRequestId id = job.id;
    {
        std::lock_guard lock(mutex_);
        (serial ? serialQueue_ : parallelQueue_).push_back(std::move(job));
        ++outstanding_;
    }
    // Both kinds of worker sleep on this one condition. Waking a single thread could pick one that
    // serves the other queue, and the job would be left lying.
    wake_.notify_all();
    return id;
}

// Only the callback's entry is removed; the job stays queued until a worker takes it and finds the
// entry gone. An unknown or already answered id changes nothing.
void HttpClient::cancel(HttpRequestId id) {
    auto dropped =
        pending_->take([id](HttpRequestId key, const Pending::Entry&) { return key == id; });
}

void HttpClient::cancelAll(const std::weak_ptr<const void>& owner) {
    // An empty owner matches nothing, rather than every request sent without one.
    if (!hasOwner(owner)) return;
    auto dropped = pending_->take([&](HttpRequestId, const Pending::Entry& e) {
        return e.owned && sameOwner(e.owner, owner);
    });
}

void HttpClient::cancelTag(const std::string& tag) {
    auto dropped =
        pending_->take([&](HttpRequestId, const Pending::Entry& e) { return e.tag == tag; });
}

void HttpClient::cancelEverything() {
    auto dropped = pending_->take([](HttpRequestId, const Pending::Entry&) { return true; });
}

std::size_t HttpClient::pendingCount() const {
    std::lock_guard lock(pending_->mutex);
    return pending_->entries.size();
}

bool HttpClient::waitUntilIdle(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    // Zero means the answers have been posted, not that their callbacks have run. Cancelled jobs
    // count until a worker has discarded them.
    return idle_.wait_for(lock, timeout, [this] { return outstanding_ == 0; });
}

void HttpClient::workerLoop(bool serial) {
    std::deque<Job>& queue = serial ? serialQueue_ : parallelQueue_;
    // The first worker to start loads libcurl, off the thread that draws the first frame.
    const CurlLibrary* lib = CurlLibrary::get();
    // Without a handle the loop still runs, and perform() answers each job with an error, so
    // callers hear of the failure.
    CURL* curl = lib ? lib->easy_init() : nullptr;  // kept per worker so connections are reused
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return stopping_ || !queue.empty(); });
            if (stopping_) break;
            job = std::move(queue.front());
            queue.pop_front();
        }
        // A request cancelled while it waited is not fetched at all.
        if (pending_->contains(job.id)) {
            HttpResponse response = perform(curl, job);
            std::lock_guard lock(mutex_);
            // The destructor sets stopping_ under this same mutex, so once it has done so no
            // further answer is posted.
            if (!stopping_) Pending::post(pending_, job.id, std::move(response));
        }
        {
            std::lock_guard lock(mutex_);
            // Counted down only after the answer is posted, which is what waitUntilIdle() relies
            // on. Skipped jobs are counted down here as well.
            --outstanding_;
        }
        idle_.notify_all();
    }
    if (curl) lib->easy_cleanup(curl);
}

HttpResponse HttpClient::perform(void* handle, const Job& job) {
    HttpResponse response;
    response.url = job.url;
    response.tag = job.tag;
    auto* curl = static_cast<CURL*>(handle);
    const CurlLibrary* lib = CurlLibrary::get();
    if (!curl || !lib) {
        response.errorText = lib ? "cannot start a transfer" : CurlLibrary::loadError();
        logError(kTag, response.errorText);
        return response;
    }
    // Clears the options of the previous job but keeps the handle's open connections for reuse.
    lib->easy_reset(curl);
    Transfer transfer{&response.body, job.maxBody, false, &aborting_};
    char errorBuffer[CURL_ERROR_SIZE] = {0};
    // Rounded up to whole seconds and at least 1: 2.3 becomes 3. A zero here would switch
    // libcurl's stall check off, and a zero connect time-out below would select libcurl's own
    // default.
    auto readSeconds = static_cast<long>(std::max(1.0, std::ceil(job.readTimeout)));
    auto connectMs = static_cast<long>(std::max(1.0, job.connectTimeout * 1000.0));

    lib->easy_setopt(curl, CURLOPT_URL, job.url.c_str());
    lib->easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    lib->easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // Set apart from the first address, so a redirect cannot lead to another scheme either.
    lib->easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    lib->easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    lib->easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    // Keeps libcurl from using signals for time-outs, which do not work in a program with several
    // threads.
    lib->easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    lib->easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, connectMs);
    // No byte for readSeconds: the server stalled.
    lib->easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    lib->easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, readSeconds);
    // Stops early when the server announces too large a size; onBody() covers answers whose length
    // is not known beforehand.
    lib->easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(job.maxBody));
    lib->easy_setopt(curl, CURLOPT_WRITEFUNCTION, &onBody);
    lib->easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    lib->easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    lib->easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &onProgress);
    lib->easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
    lib->easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
    lib->easy_setopt(curl, CURLOPT_USERAGENT, "Zintra");

    CURLcode rc = lib->easy_perform(curl);
    lib->easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.statusCode);
    // The buffer lives in this call's frame while the handle lives on, so the pointer must not
    // stay behind.
    lib->easy_setopt(curl, CURLOPT_ERRORBUFFER, nullptr);

    if (rc == CURLE_OK) {
        // A completed 404 also arrives as CURLE_OK. It counts as failed, but its body is kept for
        // the caller.
        response.succeeded = response.statusCode >= 200 && response.statusCode < 300;
        if (!response.succeeded) {
            response.errorText = "server answered " + std::to_string(response.statusCode);
        }
    } else {
        // A broken transfer may have left part of the body, which must not pass for an answer.
        response.body.clear();
        if (transfer.tooLarge || rc == CURLE_FILESIZE_EXCEEDED) {
            response.errorText = "answer larger than " + std::to_string(job.maxBody) + " bytes";
        } else {
            std::string detail = errorBuffer[0] ? errorBuffer : lib->easy_strerror(rc);
            if (rc == CURLE_OPERATION_TIMEDOUT) {
                // The connect time stays 0 until a connection is made, so it shows which of the
                // two time-outs struck.
                curl_off_t connectedAt = 0;
                lib->easy_getinfo(curl, CURLINFO_CONNECT_TIME_T, &connectedAt);
                detail = (connectedAt > 0 ? "read timed out: " : "connect timed out: ") + detail;
            }
            response.errorText = detail;
        }
    }
    // Transfers cut off by the client's own shutdown are not worth a warning.
    if (!response.succeeded && !aborting_) {
        logWarn(kTag, "GET " + response.url + " failed: " + response.errorText);
    }
    return response;
}

}  // namespace zen
