// A loopback promotion server with a catalogue and pictures the test chooses, a host whose
// installed apps the test chooses, and a way to let every HTTP answer arrive.
#pragma once

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/MainThreadQueue.h"
#include "engine/services/HttpClient.h"
#include "platform/HostBridge.h"
#include "promo/AppsManager.h"
#include "promo/GifLoader.h"
#include "ui/UiTestSupport.h"

// Answers real HTTP requests from a loopback server on its own thread, so promotion tests run the
// true client path against content they choose. A test registers bodies, statuses and failure
// counts by path; the request handler looks them up and logs each request under the same mutex.
// The fixture points the AppsManager singleton at that server and installs a host that records
// opened packages. After each action that may send requests, a test calls settle(), which
// alternates between waiting for the client and running the queued answers. The gift helpers build
// the catalogue text to serve.
class PromoServer {
public:
    PromoServer() {
        server_.Get(R"(/(.*))", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(mutex_);
            requests_.push_back(req.path);
            // Counted before the outcome is chosen, so 503 and 404 answers count as well. With
            // failFirst(path, 2), requests 1 and 2 get 503 and request 3 goes on to the file
            // lookup.
            const int seen = ++counts_[req.path];
            auto failing = failFirst_.find(req.path);
            if (failing != failFirst_.end() && seen <= failing->second) {
                res.status = 503;
                return;
            }
            auto file = files_.find(req.path);
            if (file == files_.end()) {
                res.status = 404;
                return;
            }
            res.status = file->second.status;
            res.set_content(file->second.body, "application/octet-stream");
        });
        // One request per connection, so stopping never waits for an idle keep-alive to time out.
        server_.set_keep_alive_max_count(1);
        // Binding here, before the thread starts, means port_ is final once the constructor
        // returns, so base() needs no lock.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::yield();
    }
    ~PromoServer() {
        // Stop must come before join: the thread sits in listen_after_bind() until the server is
        // told to end.
        server_.stop();
        thread_.join();
    }

    std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }
    void serve(const std::string& path, std::string body, int status = 200) {
        std::lock_guard lock(mutex_);
        files_[path] = {std::move(body), status};
    }
    // The first n requests of that path answer 503.
    void failFirst(const std::string& path, int n) {
        std::lock_guard lock(mutex_);
        // The limit is compared with all requests for the path since the server began, so calling
        // this after n of them have arrived has no effect.
        failFirst_[path] = n;
    }
    int count(const std::string& path) {
        std::lock_guard lock(mutex_);
        // A path nobody asked for gets a new entry of 0, which is why this method is not const.
        return counts_[path];
    }
    std::vector<std::string> requests() {
        std::lock_guard lock(mutex_);
        return requests_;
    }

private:
    struct File {
        std::string body;
        int status = 200;
    };
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    // Guards the maps and the request list below, which the test and the server's handlers both
    // use.
    std::mutex mutex_;
    std::map<std::string, File> files_;
    std::map<std::string, int> failFirst_;
    std::map<std::string, int> counts_;
    std::vector<std::string> requests_;
};

class PromoHost : public Orvane::HostBridge {
public:
    void moxuInit() override {}
    void showBanner() override {}
    void hideBanner() override {}
    void showAd(int, const std::string&) override {}
    void exchangePP(const std::string&, const std::string&) override {}
    void exchangeListAll() override {}
    void eventLog(const std::string&, const std::string&, const std::string&, const std::string&,
                  const std::string&) override {}
    void showComment() override {}
    void openApp(const std::string& packageName) override { opened.push_back(packageName); }
    bool isExistApp(const std::string& packageName) override {
        return installed.count(packageName) != 0;
    }

    std::set<std::string> installed;
    std::vector<std::string> opened;
};

class PromoTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        host_ = std::make_shared<PromoHost>();
        Orvane::HostBridge::install(host_);
        apps()->reset();
        apps()->setServerBase(server_.base());
    }
    void TearDown() override {
        // Late answers are let in while the server and the host still exist; otherwise they could
        // arrive during a later test.
        settle();
        apps()->reset();
        apps()->setServerBase("");
        Orvane::HostBridge::install(nullptr);
        UiTest::TearDown();
    }

    static AppsManager* apps() { return AppsManager::getInstance(); }

    // Lets every request, and every request an answer sends in turn, be answered.
    static void settle() {
        zen::HttpClient* client = zen::HttpClient::getInstance();
        for (int round = 0; round < 50; ++round) {
            EXPECT_TRUE(client->waitUntilIdle(std::chrono::seconds(20)));
            // Animated icons are decoded off the main thread and answer through the same queue.
            EXPECT_TRUE(GifLoader::shared().waitUntilIdle(std::chrono::seconds(20)));
            if (zen::MainThreadQueue::shared().drain() == 0 && client->pendingCount() == 0 &&
                GifLoader::shared().waitUntilIdle(std::chrono::milliseconds(0)))
                return;
        }
        ADD_FAILURE() << "HTTP answers kept coming";
    }

    PromoServer server_;
    std::shared_ptr<PromoHost> host_;
};

// One "gift" element; the children come in the order given.
struct GiftXml {
    // A list of pairs keeps the order and allows a repeated name. Texts are inserted unescaped, so
    // they must already be valid XML.
    std::vector<std::pair<std::string, std::string>> children;
    std::string compact() const {
        std::string out = "<gift>";
        for (const auto& [name, text] : children) out += "<" + name + ">" + text + "</" + name + ">";
        return out + "</gift>";
    }
    // Puts each text on its own line, so a parser sees it with line breaks and spaces around it
    // that the compact form lacks.
    std::string indented() const {
        std::string out = "  <gift>\n";
        for (const auto& [name, text] : children)
            out += "    <" + name + ">\n      " + text + "\n    </" + name + ">\n";
        return out + "  </gift>\n";
    }
};

inline std::string catalogue(const std::vector<GiftXml>& gifts, bool indented) {
    std::string out = indented ? "<?xml version=\"1.0\"?>\n<apps>\n" : "<apps>";
    for (const GiftXml& gift : gifts) out += indented ? gift.indented() : gift.compact();
    return out + "</apps>";
}
