// Tests for the HTTP client against a real server on the loopback interface.
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "engine/base/MainThreadQueue.h"
#include "engine/base/ResetHooks.h"
#include "engine/services/HttpClient.h"

namespace zen {
namespace {

using namespace std::chrono_literals;

// A loopback server with a few behaviours the client must cope with.
class TestServer {
public:
    // All routes are set before the loop starts. Handlers run on the server's own threads, so
    // counters they share are guarded by mutex_; bigSize and parties are set by a test before it
    // sends.
    TestServer() {
        server_.Get("/ok", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("hello", "text/plain");
        });
        server_.Get("/bytes", [](const httplib::Request&, httplib::Response& res) {
            // The length of 3 keeps the leading zero byte, which would otherwise end the text at
            // once.
            res.set_content(std::string("\x00\x01\xff", 3), "application/octet-stream");
        });
        server_.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("not here", "text/plain");
        });
        server_.Get("/fail",
                    [](const httplib::Request&, httplib::Response& res) { res.status = 503; });
        server_.Get("/redirect-file", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("file:///etc/hostname");
        });
        server_.Get("/big", [this](const httplib::Request&, httplib::Response& res) {
            // The whole body is set at once, so its length is announced up front, unlike the
            // chunked route below.
            res.set_content(std::string(bigSize, 'x'), "text/plain");
        });
        server_.Get("/big-chunked", [this](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("text/plain", [this](size_t, httplib::DataSink& sink) {
                std::string chunk(4096, 'y');
                // Sends whole chunks until bigSize is reached: for 65537 bytes that is 17 chunks,
                // or 69632 bytes, with no length announced beforehand.
                for (std::size_t sent = 0; sent < bigSize; sent += chunk.size()) {
                    // A write fails once the client has hung up; returning false ends the answer.
                    if (!sink.write(chunk.data(), chunk.size())) return false;
                }
                sink.done();
                return true;
            });
        });
        // Answers only once `parties` requests are inside at the same time.
        server_.Get("/together", [this](const httplib::Request& req, httplib::Response& res) {
            std::unique_lock lock(mutex_);
            ++inside_;
            cv_.notify_all();
            // Waiting gives up the lock, so the other requests can enter and be counted. If the
            // client sent them one by one, the first would time out and answer "alone".
            bool met = cv_.wait_for(lock, 10s, [this] { return inside_ >= parties; });
            res.set_content(met ? req.get_param_value("n") : "alone", "text/plain");
        });
        // Counts how many of these run at once.
        server_.Get("/one", [this](const httplib::Request& req, httplib::Response& res) {
            {
                std::lock_guard lock(mutex_);
                // Raising the count and recording the peak under one lock keeps a brief overlap
                // from being missed.
                maxConcurrent = std::max(maxConcurrent, ++current_);
            }
            // Done without the lock, to give a second request the chance to overlap if the client
            // allows it.
            std::this_thread::yield();
            {
                std::lock_guard lock(mutex_);
                --current_;
            }
            res.set_content(req.get_param_value("n"), "text/plain");
        });
        // Sends nothing until released.
        server_.Get("/stall", [this](const httplib::Request&, httplib::Response& res) {
            std::unique_lock lock(mutex_);
            // Counts arrivals and never goes down, so it also tells how many requests reached the
            // route in total.
            ++stalled_;
            cv_.notify_all();
            // The limit lets the handler end even if nobody releases it.
            cv_.wait_for(lock, 20s, [this] { return released_; });
            res.set_content("late", "text/plain");
        });
        // Small answers go out at once instead of being held back to be merged with later data.
        server_.set_tcp_nodelay(true);
        port = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // bind_to_any_port already listens, so early connections just wait in the queue. But a
        // stop() before the loop runs is lost and the loop would never end, so wait for it.
        while (!server_.is_running()) std::this_thread::yield();
    }
    ~TestServer() {
        // Handlers held in "/stall" must be let go first; otherwise the join below would wait for
        // them, up to their 20 s limit.
        release();
        server_.stop();
        thread_.join();
    }
    // Blocks until `n` requests wait inside "/stall", i.e. are in flight.
    bool waitForStalled(int n) {
        // Returns false after 10 s, so a request that never arrives fails the test instead of
        // hanging it.
        std::unique_lock lock(mutex_);
        return cv_.wait_for(lock, 10s, [&] { return stalled_ >= n; });
    }
    int stalledCount() {
        std::lock_guard lock(mutex_);
        return stalled_;
    }
    void release() {
        {
            // Set under the lock, so a handler between checking the flag and going to sleep cannot
            // miss the wake-up.
            std::lock_guard lock(mutex_);
            released_ = true;
        }
        cv_.notify_all();
    }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port) + path;
    }

    int port = 0;
    std::size_t bigSize = 0;
    int parties = 0;
    // Written under mutex_, but read by the test only after the client is idle and no handler is
    // counting.
    int maxConcurrent = 0;

private:
    httplib::Server server_;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable cv_;
    int inside_ = 0;
    int current_ = 0;
    int stalled_ = 0;
    bool released_ = false;
};

// A listening socket whose accept queue is full, so new connections never complete.
class StalledListener {
public:
    StalledListener() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        // The port stays 0, so the system picks a free one; getsockname then writes it into addr,
        // which the fillers connect to.
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(fd_, 0);
        socklen_t len = sizeof addr;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port = ntohs(addr.sin_port);
        for (int i = 0; i < 4; ++i) {
            // Non-blocking, because connecting to a full queue would otherwise hang this
            // constructor.
            int c = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
            ::connect(c, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
            // Kept open until the destructor, since closing them could make room in the queue.
            fillers_.push_back(c);
        }
    }
    ~StalledListener() {
        for (int c : fillers_) ::close(c);
        ::close(fd_);
    }
    int port = 0;

private:
    int fd_ = -1;
    std::vector<int> fillers_;
};

// A port with nothing listening on it.
int closedPort() {
    // The socket is bound but never listens. Binding to port 0 finds a number that was free, and
    // closing leaves nothing there, so a connection is refused.
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);
    return ntohs(addr.sin_port);
}

class HttpClientTest : public ::testing::Test {
protected:
    // The queue is shared by the whole process, so calls left by an earlier test are run off
    // before this one starts.
    void SetUp() override { MainThreadQueue::shared().drain(); }

    // Sends, waits until the answer is handed over, then delivers it as a frame would.
    std::vector<HttpResponse> fetch(const std::vector<std::string>& urls, bool immediate = false) {
        // The callbacks share ownership of the list, so a late answer still has somewhere to go
        // after fetch() has returned.
        auto answers = std::make_shared<std::vector<HttpResponse>>();
        for (std::size_t i = 0; i < urls.size(); ++i) {
            // The tag is the position in urls, so an answer can be matched to its request whatever
            // the order of arrival.
            HttpRequest request{urls[i], std::to_string(i),
                                [answers](const HttpResponse& r) { answers->push_back(r); }};
            immediate ? client.sendImmediate(std::move(request)) : client.send(std::move(request));
        }
        // Idle means that the answers are queued for the main thread, not that the callbacks have
        // run; that takes the drain below.
        EXPECT_TRUE(client.waitUntilIdle(20s));
        EXPECT_TRUE(answers->empty()) << "nothing is delivered before the main thread drains";
        MainThreadQueue::shared().drain();
        return *answers;
    }
    HttpResponse fetchOne(const std::string& url) {
        auto all = fetch({url});
        // The failed checks are already recorded in fetch(); the default response only avoids
        // reading from an empty list.
        return all.empty() ? HttpResponse{} : all.front();
    }

    // Declared before the client so that it is destroyed after it: the client ends its transfers
    // while the server still runs.
    TestServer server;
    HttpClient client;
};

TEST_F(HttpClientTest, SuccessNeedsA2xxAnswerAndKeepsTagAndBody) {
    auto ok = fetchOne(server.url("/ok"));
    EXPECT_TRUE(ok.succeeded);
    EXPECT_EQ(ok.statusCode, 200);
    EXPECT_EQ(ok.bodyText(), "hello");
    EXPECT_EQ(ok.tag, "0");
    EXPECT_EQ(ok.url, server.url("/ok"));
    EXPECT_TRUE(ok.errorText.empty());

    auto bytes = fetchOne(server.url("/bytes"));
    EXPECT_EQ(bytes.body, (std::vector<std::uint8_t>{0x00, 0x01, 0xff}));

    struct Case {
        const char* path;
        long status;
    };
    // No handler exists for "/unrouted", so the server library answers 404 itself, while
    // "/missing" sets it with a body.
    for (const auto& c : {Case{"/missing", 404}, Case{"/fail", 503}, Case{"/unrouted", 404}}) {
        auto r = fetchOne(server.url(c.path));
        EXPECT_FALSE(r.succeeded) << c.path;
        EXPECT_EQ(r.statusCode, c.status) << c.path;
        EXPECT_NE(r.errorText.find(std::to_string(c.status)), std::string::npos) << r.errorText;
    }
}

TEST_F(HttpClientTest, NetworkFailuresAreReportedAsFailures) {
    auto refused = fetchOne("http://127.0.0.1:" + std::to_string(closedPort()) + "/x");
    EXPECT_FALSE(refused.succeeded);
    // Status 0 means that no HTTP answer arrived at all, as opposed to an answer such as 404.
    EXPECT_EQ(refused.statusCode, 0);
    EXPECT_FALSE(refused.errorText.empty());

    // Must stay alive during the fetch, since its full queue is what keeps the connection from
    // completing.
    StalledListener stalled;
    client.setTimeoutForConnect(0.3);
    auto timedOut = fetchOne("http://127.0.0.1:" + std::to_string(stalled.port) + "/x");
    EXPECT_FALSE(timedOut.succeeded);
    EXPECT_NE(timedOut.errorText.find("connect timed out"), std::string::npos)
        << timedOut.errorText;
    // libcurl names the wait; far below its 30 s default shows the setting took effect.
    auto after = timedOut.errorText.find("after ");
    ASSERT_NE(after, std::string::npos) << timedOut.errorText;
    // Skips the 6 characters of "after " and reads the number up to the first non-digit. The bound
    // of 10000 ms leaves a slow machine ample room above the 300 ms set.
    EXPECT_LT(std::stol(timedOut.errorText.substr(after + 6)), 10000) << timedOut.errorText;
}

TEST_F(HttpClientTest, AStalledAnswerHitsTheReadTimeOut) {
    // One second is far below the 20 s for which the route holds its answer, so the client has to
    // give up first.
    client.setTimeoutForRead(1);
    auto r = fetchOne(server.url("/stall"));
    EXPECT_FALSE(r.succeeded);
    EXPECT_NE(r.errorText.find("read timed out"), std::string::npos) << r.errorText;
}

TEST_F(HttpClientTest, AnswersOverTheBodyCapFail) {
    // 64 * 1024 is 65536, the number the error text must name below.
    client.setMaxBodySize(64 * 1024);
    server.bigSize = 64 * 1024;
    EXPECT_TRUE(fetchOne(server.url("/big")).succeeded) << "exactly the cap is fine";

    // One byte over the cap. "/big" announces its length and "/big-chunked" does not, so the
    // second can only be caught while the body arrives.
    server.bigSize = 64 * 1024 + 1;
    for (const char* path : {"/big", "/big-chunked"}) {
        auto r = fetchOne(server.url(path));
        EXPECT_FALSE(r.succeeded) << path;
        // What had arrived before the cap was hit is not handed over.
        EXPECT_TRUE(r.body.empty());
        EXPECT_NE(r.errorText.find("larger than 65536"), std::string::npos) << r.errorText;
    }
}

TEST_F(HttpClientTest, OnlyWebAddressesAreFetched) {
    // Besides other schemes, the list holds an empty address and one with a single slash after
    // "http:".
    for (const char* url : {"file:///etc/passwd", "ftp://127.0.0.1/x", "gopher://h/", "", "http:/x",
                            "javascript:alert(1)"}) {
        auto r = fetchOne(url);
        EXPECT_FALSE(r.succeeded) << url;
        // A refusal reaches the callback like any other failure, so callers need no separate path
        // for it.
        EXPECT_NE(r.errorText.find("refused"), std::string::npos) << url;
    }
    // The first address is plain http and passes the check, so the target of the redirect has to
    // be restricted as well.
    auto redirected = fetchOne(server.url("/redirect-file"));
    EXPECT_FALSE(redirected.succeeded) << "a redirect cannot leave http either";
}

TEST_F(HttpClientTest, ImmediateRequestsRunSideBySide) {
    // The route answers properly only when all three requests are inside together, which proves
    // that they overlap.
    server.parties = 3;
    std::vector<std::string> urls;
    for (int i = 0; i < 3; ++i) urls.push_back(server.url("/together?n=" + std::to_string(i)));
    auto answers = fetch(urls, /*immediate=*/true);
    ASSERT_EQ(answers.size(), 3u);
    // Requests running side by side may finish in any order, so answers are compared by tag. Tag
    // and body carry the same number.
    std::map<std::string, std::string> byTag;
    for (const auto& a : answers) byTag[a.tag] = a.bodyText();
    EXPECT_EQ(byTag, (std::map<std::string, std::string>{{"0", "0"}, {"1", "1"}, {"2", "2"}}));
}

TEST_F(HttpClientTest, QueuedRequestsRunOneAfterAnotherInOrder) {
    std::vector<std::string> urls;
    for (int i = 0; i < 6; ++i) urls.push_back(server.url("/one?n=" + std::to_string(i)));
    auto answers = fetch(urls);
    ASSERT_EQ(answers.size(), 6u);
    // Position, tag and body must all agree, so a swapped order or an answer given to the wrong
    // request would show.
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(answers[i].tag, std::to_string(i));
        EXPECT_EQ(answers[i].bodyText(), std::to_string(i));
    }
    // A peak of 1 means that no two queued requests were inside the server together.
    EXPECT_EQ(server.maxConcurrent, 1);
}

TEST_F(HttpClientTest, CallbacksRunOnTheThreadThatDrainsTheQueue) {
    // No lock is needed as long as the callbacks run only in the drain below, on this thread.
    std::vector<std::thread::id> seen;
    for (int i = 0; i < 4; ++i) {
        client.sendImmediate({server.url("/ok"), "t", [&](const HttpResponse&) {
                                  seen.push_back(std::this_thread::get_id());
                              }});
    }
    ASSERT_TRUE(client.waitUntilIdle(20s));
    EXPECT_TRUE(seen.empty());
    MainThreadQueue::shared().drain();
    ASSERT_EQ(seen.size(), 4u);
    for (auto id : seen) EXPECT_EQ(id, std::this_thread::get_id());
}

TEST(HttpClientShutdownTest, DestroyingTheClientAbortsTransfersAndDropsTheirAnswers) {
    TestServer server;
    MainThreadQueue::shared().drain();
    // Lives outside the inner scope, so the callbacks' reference stays valid while the client
    // shuts down.
    int answered = 0;
    {
        HttpClient client;
        client.setTimeoutForRead(30);
        // Covers both ways of sending: three transfers side by side, and three in the queue, where
        // each waits for the one before.
        for (int i = 0; i < 3; ++i) {
            client.sendImmediate(
                {server.url("/stall"), "s", [&](const HttpResponse&) { ++answered; }});
            client.send({server.url("/stall"), "q", [&](const HttpResponse&) { ++answered; }});
        }
    }  // must return well before the 30 s read time-out
    // Runs whatever the client may have queued before it went, to show that none of it still calls
    // back.
    MainThreadQueue::shared().drain();
    EXPECT_EQ(answered, 0);
}

// Records the thread on which each copy of it dies.
class DeathWitness {
public:
    // Shared by all copies of a witness and held by the test too, so it can be read after the
    // client is gone.
    struct Record {
        std::mutex mutex;
        std::vector<std::thread::id> threads;
        std::atomic<int> calls{0};
    };
    explicit DeathWitness(std::shared_ptr<Record> record) : record_(std::move(record)) {}
    // Has to be stated, because declaring a move constructor would otherwise remove copying.
    DeathWitness(const DeathWitness&) = default;
    // The source loses its record, so a moved-from shell leaves no entry when it dies.
    DeathWitness(DeathWitness&& other) noexcept : record_(std::move(other.record_)) {}
    ~DeathWitness() {
        if (!record_) return;
        std::lock_guard lock(record_->mutex);
        // Deaths may come from several threads at once, hence the lock above.
        record_->threads.push_back(std::this_thread::get_id());
    }
    void operator()(const HttpResponse&) const { ++record_->calls; }

private:
    std::shared_ptr<Record> record_;
};

TEST(HttpClientShutdownTest, CallbacksOfTransfersInFlightDieOnTheDestroyingThread) {
    TestServer server;
    MainThreadQueue::shared().drain();
    auto record = std::make_shared<DeathWitness::Record>();
    {
        HttpClient client;
        client.sendImmediate({server.url("/stall"), "s", DeathWitness(record)});
        client.sendImmediate({server.url("/stall"), "s", DeathWitness(record)});
        client.send({server.url("/stall"), "q", DeathWitness(record)});
        client.send({server.url("/stall"), "q", DeathWitness(record)});  // still queued
        // The two immediate requests and the first queued one make three; the fourth waits behind
        // it. Without this wait the client might be destroyed before any transfer began.
        ASSERT_TRUE(server.waitForStalled(3)) << "three transfers must be in flight";
    }
    MainThreadQueue::shared().drain();
    EXPECT_EQ(record->calls, 0);
    std::lock_guard lock(record->mutex);
    // Without this check, an empty list would let the loop below pass without testing anything.
    ASSERT_FALSE(record->threads.empty());
    for (auto id : record->threads) EXPECT_EQ(id, std::this_thread::get_id());
}

TEST_F(HttpClientTest, AnswersOfAGoneOwnerOrACancelledRequestAreDropped) {
    std::vector<std::string> heard;
    // Makes a callback that notes its label, so the final list shows exactly which requests were
    // heard, and in what order.
    auto listen = [&](const char* who) {
        return [&heard, who](const HttpResponse&) { heard.emplace_back(who); };
    };
    // Owners only count as alive or gone; the numbers they hold are not used.
    auto view = std::make_shared<int>(0);
    auto closedView = std::make_shared<int>(0);
    auto otherView = std::make_shared<int>(0);

    client.send({server.url("/ok"), "t", listen("no owner")});
    client.send({server.url("/ok"), "t", listen("live owner"), view});
    // The request must not keep its owner alive, or the reset below could not mark it as gone.
    client.send({server.url("/ok"), "t", listen("gone owner"), closedView});
    HttpRequestId id = client.send({server.url("/ok"), "t", listen("cancelled")});
    client.send({server.url("/ok"), "t", listen("owner cancelled"), otherView});
    client.send({server.url("/ok"), "promo", listen("tag cancelled")});
    // A refused address still gets an id of its own and a queued answer, so it can be cancelled
    // like the rest.
    HttpRequestId refused = client.send({"ftp://x/", "t", listen("refused, cancelled")});
    ASSERT_TRUE(client.waitUntilIdle(20s));
    // Every answer is queued for the main thread by now; the drops below must still hold.
    closedView.reset();
    // The four calls cancel by id, by the id of a refused request, by owner and by tag; each
    // matches one request here.
    client.cancel(id);
    client.cancel(refused);
    client.cancelAll(otherView);
    client.cancelTag("promo");
    MainThreadQueue::shared().drain();
    EXPECT_EQ(heard, (std::vector<std::string>{"no owner", "live owner"}));
    // Dropped answers must leave the pending count as well, not merely stay silent.
    EXPECT_EQ(client.pendingCount(), 0u);
    EXPECT_NE(id, refused);
}

TEST_F(HttpClientTest, ACancelledQueuedRequestIsNotFetched) {
    // Occupies the queue: queued requests run one at a time, so the next one cannot start until
    // this is released.
    client.send({server.url("/stall"), "blocker", [](const HttpResponse&) {}});
    // The blocker must be inside the server first, so that the cancel below hits a request that is
    // still waiting.
    ASSERT_TRUE(server.waitForStalled(1));
    bool heard = false;
    HttpRequestId id =
        client.send({server.url("/stall"), "waiting", [&](const HttpResponse&) { heard = true; }});
    client.cancel(id);
    // Lets the blocker finish, after which the queue would move on to the cancelled request if it
    // were still there.
    server.release();
    ASSERT_TRUE(client.waitUntilIdle(20s));
    MainThreadQueue::shared().drain();
    EXPECT_FALSE(heard);
    EXPECT_EQ(server.stalledCount(), 1) << "the cancelled request never reached the server";
}

TEST(HttpClientResetTest, ResetHooksDropTheSharedClientsPendingAnswers) {
    TestServer server;
    MainThreadQueue::shared().drain();
    HttpClient* shared = HttpClient::getInstance();
    int heard = 0;
    shared->send({server.url("/ok"), "t", [&](const HttpResponse&) { ++heard; }});
    // The answer is now queued for the main thread, so the reset has something to drop.
    ASSERT_TRUE(shared->waitUntilIdle(20s));
    ResetHooks::runAll();
    MainThreadQueue::shared().drain();
    EXPECT_EQ(heard, 0);

    // The same client is used again without being recreated, so the reset must clear pending work
    // and not shut it down.
    shared->send({server.url("/ok"), "t", [&](const HttpResponse&) { ++heard; }});
    ASSERT_TRUE(shared->waitUntilIdle(20s));
    MainThreadQueue::shared().drain();
    EXPECT_EQ(heard, 1) << "the client keeps working after a reset";
    // Destroyed while the server and the counter its callbacks refer to still exist.
    HttpClient::destroyInstance();
}

}  // namespace
}  // namespace zen
