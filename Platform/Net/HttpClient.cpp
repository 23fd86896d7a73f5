/*
 * Thin front over the transfer thread. Each request method packs its arguments into an
 * HttpTransfer::Request. startTransfer then creates the shared transfer, which holds only a weak
 * reference to the worker, queues it on the worker, and gives the caller a handle to it. The
 * client alone owns the worker, and stopping it on destruction makes every transfer still in
 * flight complete with a Cancelled error.
 */
#include "Platform/Net/HttpClient.h"

#include "Platform/Foundation/RunLoop.h"
#include "Platform/Net/CurlWorker.h"
#include "Platform/Net/HttpTransfer.h"

namespace net {

namespace {

RequestHandle startTransfer(const std::shared_ptr<CurlWorker>& worker, HttpTransfer::Request request,
                            HttpClient::Completion completion) {
    // The transfer takes the main loop's work token as it is built, so the loop counts it before
    // the worker can ever see it.
    auto transfer = std::make_shared<HttpTransfer>(std::move(request), std::move(completion), worker);
    worker->start(transfer);
    return RequestHandle(std::move(transfer));
}

}  // namespace

HttpClient& HttpClient::shared() {
    // Function-local statics are destroyed in reverse order of construction, so touching the loop
    // first keeps it alive while the client's destructor posts its Cancelled results.
    fnd::RunLoop::main();  // built first, so it outlives the client at exit
    static HttpClient client;
    return client;
}

HttpClient::HttpClient() : worker_(std::make_shared<CurlWorker>()) {}

HttpClient::~HttpClient() {
    // Joins the transfer thread. Transfers in flight are abandoned, and their results are posted
    // to the main loop.
    worker_->stop();
}

RequestHandle HttpClient::get(const std::string& url, const FormFields& query, Completion completion,
                              RequestOptions options) {
    // The empty braces are the file list: a GET sends no files.
    return startTransfer(worker_, {HttpTransfer::Method::Get, url, query, {}, std::move(options)},
                         std::move(completion));
}

RequestHandle HttpClient::postForm(const std::string& url, const FormFields& fields, Completion completion,
                                   RequestOptions options) {
    return startTransfer(worker_, {HttpTransfer::Method::PostForm, url, fields, {}, std::move(options)},
                         std::move(completion));
}

RequestHandle HttpClient::postMultipart(const std::string& url, const FormFields& fields,
                                        std::vector<FilePart> files, Completion completion,
                                        RequestOptions options) {
    return startTransfer(worker_,
                         {HttpTransfer::Method::PostMultipart, url, fields, std::move(files), std::move(options)},
                         std::move(completion));
}

long HttpClient::connectionsOpened() const {
    return worker_->connectionsOpened();
}

}  // namespace net
