/*
 * Runs every HTTP request on one background thread that drives a single curl multi handle, with
 * libcurl opened at run time and reached only through curl(). Callers queue transfers with start()
 * under mutex_, and wake() writes to an eventfd the thread also waits on. Each turn of run() moves
 * queued transfers into active_ through makeActive(), drops cancelled ones, lets curl progress,
 * then hands each finished reply or error to HttpTransfer::deliver. Easy handles are reset and
 * kept in idle_ for reuse. stop() must run before the multi handle is cleaned up, which the
 * destructor ensures; every transfer still queued or running at stop is abandoned.
 */
#include "Platform/Net/CurlWorker.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string_view>

#include "Platform/Foundation/SharedLibrary.h"

namespace net {

namespace {

// libcurl and what it loads (TLS, HTTP/2, IDN, Kerberos, LDAP...) are some twenty libraries:
// they are loaded by the transfer thread when it starts, not by the loader before main().
struct Curl {
    decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&curl_easy_init) easy_init = nullptr;
    decltype(&curl_easy_reset) easy_reset = nullptr;
    decltype(&curl_easy_setopt) easy_setopt = nullptr;
    decltype(&curl_easy_strerror) easy_strerror = nullptr;
    decltype(&curl_global_init) global_init = nullptr;
    decltype(&curl_mime_addpart) mime_addpart = nullptr;
    decltype(&curl_mime_data) mime_data = nullptr;
    decltype(&curl_mime_filename) mime_filename = nullptr;
    decltype(&curl_mime_free) mime_free = nullptr;
    decltype(&curl_mime_init) mime_init = nullptr;
    decltype(&curl_mime_name) mime_name = nullptr;
    decltype(&curl_mime_type) mime_type = nullptr;
    decltype(&curl_multi_add_handle) multi_add_handle = nullptr;
    decltype(&curl_multi_cleanup) multi_cleanup = nullptr;
    decltype(&curl_multi_info_read) multi_info_read = nullptr;
    decltype(&curl_multi_init) multi_init = nullptr;
    decltype(&curl_multi_perform) multi_perform = nullptr;
    decltype(&curl_multi_poll) multi_poll = nullptr;
    decltype(&curl_multi_remove_handle) multi_remove_handle = nullptr;
    decltype(&curl_slist_append) slist_append = nullptr;
    decltype(&curl_slist_free_all) slist_free_all = nullptr;
};

// Resolves each needed symbol into a fresh table and aborts the process if any is missing, so a
// returned table never holds a null pointer.
Curl loadCurl() {
    Curl c;
    // Static, so the library stays open for the rest of the process and the resolved pointers stay
    // valid.
    static fnd::SharedLibrary library("libcurl.so.4");
    // The && chain stops at the first symbol that fails to resolve, and the message then shows the
    // library's error.
    bool loaded = library.loaded() &&
                  library.resolve("curl_easy_cleanup", c.easy_cleanup) &&
                  library.resolve("curl_easy_getinfo", c.easy_getinfo) &&
                  library.resolve("curl_easy_init", c.easy_init) &&
                  library.resolve("curl_easy_reset", c.easy_reset) &&
                  library.resolve("curl_easy_setopt", c.easy_setopt) &&
                  library.resolve("curl_easy_strerror", c.easy_strerror) &&
                  library.resolve("curl_global_init", c.global_init) &&
                  library.resolve("curl_mime_addpart", c.mime_addpart) &&
                  library.resolve("curl_mime_data", c.mime_data) &&
                  library.resolve("curl_mime_filename", c.mime_filename) &&
                  library.resolve("curl_mime_free", c.mime_free) &&
                  library.resolve("curl_mime_init", c.mime_init) &&
                  library.resolve("curl_mime_name", c.mime_name) &&
                  library.resolve("curl_mime_type", c.mime_type) &&
                  library.resolve("curl_multi_add_handle", c.multi_add_handle) &&
                  library.resolve("curl_multi_cleanup", c.multi_cleanup) &&
                  library.resolve("curl_multi_info_read", c.multi_info_read) &&
                  library.resolve("curl_multi_init", c.multi_init) &&
                  library.resolve("curl_multi_perform", c.multi_perform) &&
                  library.resolve("curl_multi_poll", c.multi_poll) &&
                  library.resolve("curl_multi_remove_handle", c.multi_remove_handle) &&
                  library.resolve("curl_slist_append", c.slist_append) &&
                  library.resolve("curl_slist_free_all", c.slist_free_all);
    if (!loaded) {
        // As a library missing at start would: nothing can be sent without it.
        std::fprintf(stderr, "net: libcurl could not be loaded (install libcurl4): %s\n", library.error().c_str());
        std::abort();
    }
    // Run once, here, before any handle is made: curl() calls loadCurl only when its static is
    // first set up.
    c.global_init(CURL_GLOBAL_DEFAULT);
    return c;
}

// Loaded once, on first use (thread-safe).
const Curl& curl() {
    static const Curl library = loadCurl();
    return library;
}

// curl calls this once per complete header line, CR LF included. For "Content-Type:
// text/html\r\n" it stores the name "Content-Type" and the value "text/html". Lines without a
// colon, such as the blank line that ends the headers, are skipped.
size_t appendHeader(char* data, size_t size, size_t count, void* userData) {
    auto* headers = static_cast<Headers*>(userData);
    std::string_view line(data, size * count);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
    if (line.starts_with("HTTP/")) {
        headers->clear();  // a new status line: an interim or redirected reply came first
    } else if (auto colon = line.find(':'); colon != std::string_view::npos) {
        std::string_view value = line.substr(colon + 1);
        auto valueStart = value.find_first_not_of(" \t");
        value = valueStart == std::string_view::npos ? std::string_view() : value.substr(valueStart);
        headers->emplace_back(line.substr(0, colon), value);
    }
    // Returning any other count would make curl end the transfer with an error.
    return size * count;
}

}  // namespace

// Holds one running transfer together with the curl objects and buffers its easy handle points at.
// Each one lives in a unique_ptr, so its address stays fixed while curl holds pointers into it.
struct CurlWorker::Active {
    std::shared_ptr<HttpTransfer> transfer;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    curl_mime* mime = nullptr;
    Response response;
    // Replaced in makeActive by the request's own limit when that limit is positive.
    size_t maxBodyBytes = BodyLimit::kReply;
    bool bodyTooLarge = false;
    // Zeroed so that finish can tell from its first byte whether curl wrote a message.
    char errorText[CURL_ERROR_SIZE] = {};

    // Keeps the body up to its limit; answering less than was handed ends the transfer.
    static size_t appendBody(char* data, size_t size, size_t count, void* userData) {
        auto* active = static_cast<Active*>(userData);
        const size_t bytes = size * count;
        // The body never grows past maxBodyBytes, so the subtraction cannot wrap. With a limit of
        // 100 and 90 bytes kept, a 20-byte chunk exceeds the 10 left: the body is dropped and the
        // write error ends the transfer.
        if (bytes > active->maxBodyBytes - active->response.body.size()) {
            active->bodyTooLarge = true;
            active->response.body.clear();
            return 0;
        }
        active->response.body.append(data, bytes);
        return bytes;
    }

    // The easy handle is the worker's: it goes back to the idle handles (or is cleaned up)
    // before the transfer's headers and form parts it points at are freed here.
    ~Active() {
        if (mime) curl().mime_free(mime);
        if (headers) curl().slist_free_all(headers);
    }
};

// The eventfd is non-blocking, so draining it never stalls the thread. It starts at zero, so the
// first wait sleeps until something is started.
CurlWorker::CurlWorker() : wakeFd_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
    if (wakeFd_ < 0) {
        std::perror("net: no event descriptor for the transfer thread");
        std::abort();
    }
    // The multi handle is made on the thread itself, which means libcurl is first loaded there
    // rather than on the caller's thread.
    thread_ = std::thread([this] {
        multi_.store(curl().multi_init());
        run();
    });
}

// stop() joins the thread first, so nothing else touches the multi handle when it is cleaned up
// here.
CurlWorker::~CurlWorker() {
    stop();
    if (CURLM* multi = multi_.load()) curl().multi_cleanup(multi);
    close(wakeFd_);
}

// Queues the transfer under the lock unless a stop has begun. Clearing `transfer` marks that it
// was queued.
void CurlWorker::start(std::shared_ptr<HttpTransfer> transfer) {
    {
        std::lock_guard lock(mutex_);
        if (!stopping_) {
            started_.push_back(std::move(transfer));
            transfer = nullptr;
        }
    }
    // After stop the thread no longer reads started_, so the transfer gets its Cancelled error
    // straight away on the caller's thread.
    if (transfer) {
        transfer->abandon();
        return;
    }
    wake();
}

void CurlWorker::wake() {
    // One write that the thread's wait sees, whether it is waiting already or about to; one
    // read clears it (curl's own wake-up pair costs a send and two receives).
    const uint64_t one = 1;
    // eventfd adds up the writes: three wakes before the thread looks leave a count of 3, and one
    // read brings it back to zero.
    [[maybe_unused]] ssize_t written = write(wakeFd_, &one, sizeof one);
}

// Only the first call sets stopping_ and joins. Later calls, such as the one from the destructor
// after an explicit stop, return at once.
void CurlWorker::stop() {
    {
        std::lock_guard lock(mutex_);
        if (stopping_) return;
        stopping_ = true;
    }
    wake();
    if (thread_.joinable()) thread_.join();
}

// Each turn checks stopping_, takes in new transfers, removes cancelled ones, lets curl send and
// receive, and delivers the finished ones, then sleeps until a wake-up, a curl timer or
// kIdleWaitMilliseconds passes.
void CurlWorker::run() {
    for (;;) {
        {
            std::lock_guard lock(mutex_);
            if (stopping_) break;
        }
        addStarted();
        // Runs after addStarted, so a transfer cancelled while it waited in started_ is skipped
        // there and never reaches curl.
        removeCancelled();
        int running = 0;
        curl().multi_perform(multi_, &running);
        finishDone();
        // Every start, cancel and stop wakes the thread, and curl shortens the wait to its own
        // timers (time-outs, connecting): an idle thread need not look round every second.
        curl_waitfd woken{wakeFd_, CURL_WAIT_POLLIN, 0};
        // curl fills in woken.revents when the eventfd became readable during the wait.
        curl().multi_poll(multi_, &woken, 1, kIdleWaitMilliseconds, nullptr);
        if (woken.revents != 0) {
            // Reading resets the counter to zero, so the next poll sleeps again instead of
            // returning at once.
            uint64_t count = 0;
            [[maybe_unused]] ssize_t drained = read(wakeFd_, &count, sizeof count);
        }
    }
    // Shutdown: transfers still queued and those in flight are collected so each gets a Cancelled
    // error.
    std::vector<std::shared_ptr<HttpTransfer>> left;
    {
        std::lock_guard lock(mutex_);
        left.swap(started_);
    }
    // Each easy handle leaves the multi handle before active_.clear() destroys its Active and
    // frees the headers and form parts it points at.
    for (auto& [easy, active] : active_) {
        release(easy);
        left.push_back(active->transfer);
    }
    active_.clear();
    for (CURL* easy : idle_) curl().easy_cleanup(easy);
    idle_.clear();
    // Done last, after every curl object is gone, because deliver posts to the main loop.
    for (auto& transfer : left) transfer->abandon();
}

// Reuses the most recently released handle. A new one is made only when none is idle.
CURL* CurlWorker::takeEasy() {
    if (idle_.empty()) return curl().easy_init();
    CURL* easy = idle_.back();
    idle_.pop_back();
    return easy;
}

void CurlWorker::release(CURL* easy) {
    curl().multi_remove_handle(multi_, easy);
    // At most kIdleHandles (8) are kept: when 8 are already idle, a ninth released handle is
    // cleaned up instead.
    if (idle_.size() >= kIdleHandles) {
        curl().easy_cleanup(easy);
        return;
    }
    // Every option back to its default, so nothing of the last transfer (its URL, its
    // headers, pointers to its buffers) carries over; the handle keeps its allocations.
    curl().easy_reset(easy);
    idle_.push_back(easy);
}

void CurlWorker::addStarted() {
    std::vector<std::shared_ptr<HttpTransfer>> started;
    {
        std::lock_guard lock(mutex_);
        started.swap(started_);
    }
    for (auto& transfer : started) {
        // A transfer cancelled before it started is dropped here without a delivery: cancel() has
        // already taken its completion and work token.
        if (transfer->isCancelled()) continue;
        auto active = makeActive(std::move(transfer));
        CURL* easy = active->easy;
        curl().multi_add_handle(multi_, easy);
        // Keyed by the easy handle, the only thing curl's done messages carry to identify a
        // transfer.
        active_.emplace(easy, std::move(active));
    }
}

// Takes out each transfer the main loop cancelled so curl stops working on it. No result is
// delivered for it.
void CurlWorker::removeCancelled() {
    for (auto it = active_.begin(); it != active_.end();) {
        if (it->second->transfer->isCancelled()) {
            release(it->first);
            it = active_.erase(it);
        } else {
            ++it;
        }
    }
}

void CurlWorker::finishDone() {
    int left = 0;
    // curl queues one message per finished transfer. The loop reads until none is left.
    while (CURLMsg* message = curl().multi_info_read(multi_, &left)) {
        if (message->msg == CURLMSG_DONE) finish(message->easy_handle, message->data.result);
    }
}

void CurlWorker::finish(CURL* easy, CURLcode code) {
    auto it = active_.find(easy);
    // A handle that is no longer in active_ (removed as cancelled) has nothing left to deliver.
    if (it == active_.end()) return;
    std::unique_ptr<Active> active = std::move(it->second);
    active_.erase(it);

    long connects = 0;
    // CURLINFO_NUM_CONNECTS counts only connections made new for this transfer, so a reused
    // connection adds 0.
    curl().easy_getinfo(easy, CURLINFO_NUM_CONNECTS, &connects);
    connectionsOpened_ += connects;

    Result result;
    // Checked before `code`: an oversized body ends in curl's write error, which would otherwise
    // be reported as a connection failure. The HTTP status is still kept in the error.
    if (active->bodyTooLarge) {
        long status = 0;
        curl().easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        result.error = Error{Error::Kind::BadReply,
                             "the reply is larger than " + std::to_string(active->maxBodyBytes) + " bytes",
                             static_cast<int>(status)};
    } else if (code == CURLE_OK) {
        long status = 0;
        curl().easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        active->response.status = static_cast<int>(status);
        result.response = std::move(active->response);
    } else {
        Error error;
        // Only curl's time-out becomes TimedOut; every other failure code becomes
        // ConnectionFailed. The message comes from curl's buffer, or from the code's generic text
        // when the buffer is empty.
        error.kind = code == CURLE_OPERATION_TIMEDOUT ? Error::Kind::TimedOut : Error::Kind::ConnectionFailed;
        error.message = active->errorText[0] ? active->errorText : curl().easy_strerror(code);
        result.error = std::move(error);
    }
    // The handle goes back before delivery. `active` and the header list and form parts it owns
    // are freed only when this function returns.
    release(easy);
    active->transfer->deliver(std::move(result));
}

std::unique_ptr<CurlWorker::Active> CurlWorker::makeActive(std::shared_ptr<HttpTransfer> transfer) {
    auto active = std::make_unique<Active>();
    active->transfer = std::move(transfer);
    const HttpTransfer::Request& request = active->transfer->request();
    CURL* easy = takeEasy();
    active->easy = easy;

    std::string url = request.url;
    if (request.method == HttpTransfer::Method::Get && !request.fields.empty()) {
        url += url.find('?') == std::string::npos ? '?' : '&';
        url += request.fields.urlEncoded();
    }
    // curl copies string options, so the local `url` may go out of scope once makeActive returns.
    curl().easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl().easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // Stops curl from using signals for its time-outs, which it needs when it runs on a thread
    // other than the main one.
    curl().easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl().easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl().easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    // An empty string asks for every encoding curl supports, and curl decodes the body before
    // appendBody sees it.
    curl().easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    // Every request has a time-out: zero would mean none to curl, so it takes the default.
    double timeout = request.options.timeoutSeconds > 0 ? request.options.timeoutSeconds
                                                        : RequestOptions{}.timeoutSeconds;
    // 2.5 seconds gives 2500 ms. Anything under a millisecond is raised to 1 ms, because 0 would
    // mean no time-out.
    curl().easy_setopt(easy, CURLOPT_TIMEOUT_MS, std::max(1L, static_cast<long>(timeout * 1000)));
    curl().easy_setopt(easy, CURLOPT_FORBID_REUSE, request.options.reuseConnection ? 0L : 1L);
    curl().easy_setopt(easy, CURLOPT_ERRORBUFFER, active->errorText);
    // A limit of zero or less falls back to the default, so every reply has a cap.
    active->maxBodyBytes = request.options.maxBodyBytes > 0 ? request.options.maxBodyBytes : BodyLimit::kReply;
    curl().easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Active::appendBody);
    // Both callbacks get pointers into the Active, which stays at the same address when its
    // unique_ptr is moved into active_.
    curl().easy_setopt(easy, CURLOPT_WRITEDATA, active.get());
    curl().easy_setopt(easy, CURLOPT_HEADERFUNCTION, appendHeader);
    curl().easy_setopt(easy, CURLOPT_HEADERDATA, &active->response.headers);

    // No "Expect: 100-continue" round trip before large bodies.
    active->headers = curl().slist_append(active->headers, "Expect:");
    for (const auto& [name, value] : request.options.headers) {
        active->headers = curl().slist_append(active->headers, (name + ": " + value).c_str());
    }

    switch (request.method) {
        case HttpTransfer::Method::Get:
            curl().easy_setopt(easy, CURLOPT_HTTPGET, 1L);
            break;
        case HttpTransfer::Method::PostForm: {
            std::string body = request.fields.urlEncoded();
            active->headers = curl().slist_append(
                active->headers, "Content-Type: application/x-www-form-urlencoded; charset=utf-8");
            // The size must be set before COPYPOSTFIELDS so curl copies exactly that many bytes.
            // The copy lets `body` end with this block.
            curl().easy_setopt(easy, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
            curl().easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, body.c_str());
            break;
        }
        case HttpTransfer::Method::PostMultipart: {
            // The form is tied to this easy handle. curl copies part names and data, and the form
            // itself is freed in ~Active.
            active->mime = curl().mime_init(easy);
            for (const auto& [name, value] : request.fields) {
                curl_mimepart* part = curl().mime_addpart(active->mime);
                curl().mime_name(part, name.c_str());
                curl().mime_data(part, value.data(), value.size());
            }
            for (const FilePart& file : request.files) {
                curl_mimepart* part = curl().mime_addpart(active->mime);
                curl().mime_name(part, file.fieldName.c_str());
                curl().mime_data(part, reinterpret_cast<const char*>(file.bytes.data()), file.bytes.size());
                curl().mime_filename(part, file.fileName.c_str());
                curl().mime_type(part, file.contentType.c_str());
            }
            curl().easy_setopt(easy, CURLOPT_MIMEPOST, active->mime);
            break;
        }
    }
    // Set after the switch, because a form post appends its Content-Type to the list above.
    curl().easy_setopt(easy, CURLOPT_HTTPHEADER, active->headers);
    return active;
}

}  // namespace net
