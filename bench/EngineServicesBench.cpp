// Speed of the settings store's committed writes and of an HTTP round trip on loopback.
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "engine/base/MainThreadQueue.h"
#include "engine/services/HttpClient.h"
#include "engine/services/TempDir.h"
#include "engine/services/UserDefault.h"

namespace {

// Each set is one committed transaction in WAL mode, as the game does after every change.
void BM_SettingsCommittedWrite(benchmark::State& state) {
    zen::test::TempDir dir;
    zen::UserDefault store(dir.file("UserDefault.sqlite"));
    std::string keys[42];
    for (int i = 0; i < 42; ++i) keys[i] = "key" + std::to_string(i);
    int i = 0;
    for (auto _ : state) {
        bool ok = store.setIntegerForKey(keys[i % 42], i);
        benchmark::DoNotOptimize(ok);
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SettingsCommittedWrite)->UseRealTime();

void BM_SettingsRead(benchmark::State& state) {
    zen::test::TempDir dir;
    zen::UserDefault store(dir.file("UserDefault.sqlite"));
    store.setIntegerForKey("numGems", 5);
    for (auto _ : state) benchmark::DoNotOptimize(store.getFloatForKey("numGems"));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SettingsRead);

// Send, wait for the answer to reach the main-thread queue, deliver it.
void BM_HttpLoopbackRoundTrip(benchmark::State& state) {
    httplib::Server server;
    const std::string body(static_cast<std::size_t>(state.range(0)), 'x');
    server.Get("/x", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content(body, "text/plain");
    });
    server.set_tcp_nodelay(true);  // as production servers do; else Nagle stalls small answers
    int port = server.bind_to_any_port("127.0.0.1");
    std::thread serving([&] { server.listen_after_bind(); });
    // A stop() that comes before the accept loop has started is lost, and join() would hang.
    while (!server.is_running()) std::this_thread::yield();
    const std::string url = "http://127.0.0.1:" + std::to_string(port) + "/x";
    {
        zen::HttpClient client;
        std::size_t received = 0;
        for (auto _ : state) {
            client.send({url, "b", [&](const zen::HttpResponse& r) { received += r.body.size(); }});
            client.waitUntilIdle(std::chrono::seconds(10));
            zen::MainThreadQueue::shared().drain();
        }
        if (received != body.size() * state.iterations()) state.SkipWithError("answers missing");
        state.SetBytesProcessed(static_cast<int64_t>(received));
    }
    server.stop();
    serving.join();
}
BENCHMARK(BM_HttpLoopbackRoundTrip)->Arg(64)->Arg(256 * 1024)->UseRealTime();

}  // namespace
