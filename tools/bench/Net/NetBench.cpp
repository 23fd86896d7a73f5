// 1,000 sequential small form posts to the stand-in API server, each waiting for its reply on
// the main loop, as screens post one after another. All of them should travel over one
// reused connection: the counters report the connections the client opened and the server saw.

#include <benchmark/benchmark.h>

#include "Platform/Foundation/RunLoop.h"
#include "Platform/Net/HttpClient.h"
#include "Tests/Support/Server/ApiServer.h"

namespace {

constexpr int kPostsPerRound = 1000;

void SequentialSmallPosts(benchmark::State& state) {
    support::ApiServer server;
    server.reply("ping", {{"result", 1}, {"msg", "ok"}});
    fnd::RunLoop& loop = fnd::RunLoop::main();
    net::HttpClient client;
    const std::string url = server.apiBase() + "ping";

    for (auto _ : state) {
        for (int i = 0; i < kPostsPerRound; ++i) {
            bool done = false, ok = false;
            client.postForm(url, {{"accountId", 12}, {"accountToken", "t0k3n"}, {"i", i}},
                            [&](const net::Result& result) {
                                done = true;
                                ok = result.ok() && result.response.status == 200;
                            });
            if (!loop.runUntil([&] { return done; }, 10) || !ok) {
                state.SkipWithError("a post failed");
                return;
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * kPostsPerRound);
    state.counters["requests_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations() * kPostsPerRound), benchmark::Counter::kIsRate);
    state.counters["client_connections_opened"] = static_cast<double>(client.connectionsOpened());
    state.counters["server_connections_seen"] = server.connectionCount();
}

}  // namespace

BENCHMARK(SequentialSmallPosts)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

BENCHMARK_MAIN();
