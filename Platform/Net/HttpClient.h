#pragma once
// HTTP client of the app: form posts, multipart uploads and GETs on libcurl. Transfers run on
// one thread of their own that keeps connections open for reuse; each completion runs on the
// main run loop. TLS certificates are always verified. Every request has a time-out.
//
//   net::HttpClient::shared().postForm(url, {{"accountId", 12}, {"content", text}},
//       [](const net::Result& result) { ... });
//
// Until its completion has run, a request holds a work token of the main loop, so
// RunLoop::runUntilIdle() waits for its reply.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Net/FilePart.h"
#include "Platform/Net/FormFields.h"
#include "Platform/Net/RequestHandle.h"
#include "Platform/Net/RequestOptions.h"
#include "Platform/Net/Response.h"

namespace net {

class CurlWorker;

class HttpClient {
public:
    using Completion = std::function<void(const Result&)>;

    static HttpClient& shared();

    HttpClient();
    ~HttpClient();  // requests still in flight complete with a Cancelled error
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Any thread. The fields of a GET go into the address's query.
    RequestHandle get(const std::string& url, const FormFields& query, Completion completion,
                      RequestOptions options = {});
    RequestHandle postForm(const std::string& url, const FormFields& fields, Completion completion,
                           RequestOptions options = {});
    RequestHandle postMultipart(const std::string& url, const FormFields& fields,
                                std::vector<FilePart> files, Completion completion,
                                RequestOptions options = {});

    // Connections opened so far; equal counts before and after a request mean it reused one.
    long connectionsOpened() const;

private:
    std::shared_ptr<CurlWorker> worker_;
};

}  // namespace net
