// 1,000 sequential small form posts to the stand-in API server, each waiting for its reply, as
// screens post one after another: the app's HTTP client (worker thread, reply handed to the
// main loop) beside libcurl called by hand on this thread with one reused handle. Both send the
// same request (the client's headers, compressed replies accepted) and keep the reply's
// headers, so the server does the same work for each. Both should travel over one reused
// connection: a note reports the connections the client opened and the server saw.

#include <curl/curl.h>

#include <stdexcept>
#include <string>

#include "Platform/Foundation/RunLoop.h"
#include "Platform/Net/HttpClient.h"
#include "Tests/Support/Server/ApiServer.h"
#include "tools/bench/Support/Comparison.h"

namespace {

constexpr int kPosts = 1000;

size_t keepBytes(char* data, size_t size, size_t count, void* bytes) {
    static_cast<std::string*>(bytes)->append(data, size * count);
    return size * count;
}

// The same posts with a blocking libcurl handle kept for the whole run.
class HandWrittenPoster {
public:
    explicit HandWrittenPoster(const std::string& url) : easy_(curl_easy_init()) {
        headers_ = curl_slist_append(headers_, "Expect:");
        headers_ = curl_slist_append(headers_, "Content-Type: application/x-www-form-urlencoded; charset=utf-8");
        curl_easy_setopt(easy_, CURLOPT_URL, url.c_str());
        curl_easy_setopt(easy_, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy_, CURLOPT_TIMEOUT_MS, 15000L);
        curl_easy_setopt(easy_, CURLOPT_ACCEPT_ENCODING, "");
        curl_easy_setopt(easy_, CURLOPT_HTTPHEADER, headers_);
        curl_easy_setopt(easy_, CURLOPT_WRITEFUNCTION, keepBytes);
        curl_easy_setopt(easy_, CURLOPT_WRITEDATA, &body_);
        curl_easy_setopt(easy_, CURLOPT_HEADERFUNCTION, keepBytes);
        curl_easy_setopt(easy_, CURLOPT_HEADERDATA, &replyHeaders_);
    }
    ~HandWrittenPoster() {
        curl_easy_cleanup(easy_);
        curl_slist_free_all(headers_);
    }

    void post(int i) {
        const std::string form = "accountId=12&accountToken=t0k3n&i=" + std::to_string(i);
        body_.clear();
        replyHeaders_.clear();
        curl_easy_setopt(easy_, CURLOPT_POSTFIELDSIZE, static_cast<long>(form.size()));
        curl_easy_setopt(easy_, CURLOPT_COPYPOSTFIELDS, form.c_str());
        long status = 0;
        if (curl_easy_perform(easy_) != CURLE_OK ||
            curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &status) != CURLE_OK || status != 200 || body_.empty())
            throw std::runtime_error("a hand-written post failed");
    }

private:
    CURL* easy_;
    curl_slist* headers_ = nullptr;
    std::string body_;
    std::string replyHeaders_;
};

}  // namespace

int main() {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    support::ApiServer server;
    server.reply("ping", {{"result", 1}, {"msg", "ok"}});
    fnd::RunLoop& loop = fnd::RunLoop::main();
    const std::string url = server.apiBase() + "ping";
    long clientConnections = 0;
    {
        net::HttpClient client;
        HandWrittenPoster byHand(url);

        bench::Comparison posts;
        posts.work = "network: 1,000 sequential small form posts";
        posts.baselineName = "libcurl called by hand, blocking, one handle";
        // What is left is two hand-offs a request (to the transfer thread and back to the main
        // loop) that a blocking call on one thread does not make.
        posts.goal = 1.5;
        posts.rounds = 9;
        posts.roundSeconds = 0.5;
        posts.project = [&] {
            return bench::seconds([&] {
                for (int i = 0; i < kPosts; ++i) {
                    bool done = false, ok = false;
                    client.postForm(url, {{"accountId", 12}, {"accountToken", "t0k3n"}, {"i", i}},
                                    [&](const net::Result& result) {
                                        done = true;
                                        ok = result.ok() && result.response.status == 200;
                                    });
                    if (!loop.runUntil([&] { return done; }, 10) || !ok) throw std::runtime_error("a post failed");
                }
            });
        };
        posts.baseline = [&] {
            return bench::seconds([&] {
                for (int i = 0; i < kPosts; ++i) byHand.post(i);
            });
        };
        bench::run(posts);
        clientConnections = client.connectionsOpened();
    }
    bench::note("connections for all posts", "the app's client opened " + std::to_string(clientConnections) +
                                                 ", the server saw " + std::to_string(server.connectionCount()) +
                                                 " (both clients together)");
    curl_global_cleanup();
    return 0;
}
