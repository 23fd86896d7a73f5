#include "Tests/Support/Server/ApiServer.h"

#include <httplib.h>
#include <sys/socket.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>

#include "Tests/Support/Server/ConnectionSockets.h"
#include "Tests/Support/Server/RequestReader.h"

namespace support {

namespace {

// Under this prefix the endpoint is the rest of the path, for example "/jx/api/user/login" gives
// "user/login". Under kRecipePath, query parameter `a` names the endpoint instead.
const std::string kApiPrefix = "/jx/api/";
const std::string kRecipePath = "/video/pwlqa/index.php";

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The extension is lowercased first, so "a.JPG" gives "image/jpeg". Unknown or missing extensions
// give application/octet-stream.
std::string contentTypeForFile(const std::filesystem::path& path) {
    std::string extension = path.extension().string();
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (extension == ".png") return "image/png";
    if (extension == ".jpg" || extension == ".jpeg") return "image/jpeg";
    if (extension == ".gif") return "image/gif";
    if (extension == ".amr") return "audio/amr";
    if (extension == ".json") return "application/json";
    if (extension == ".html") return "text/html; charset=utf-8";
    if (extension == ".txt") return "text/plain; charset=utf-8";
    return "application/octet-stream";
}

bool startsWith(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

// The body goes out as it is. httplib compresses a body set with set_content whenever the client
// accepts it, with brotli at its slowest quality when offered: some 0.3 ms of this server's time
// for every small JSON reply, more than the whole round trip. A body of known length handed
// over by a provider is sent uncompressed. `sent` runs once the reply is out (a body not empty).
void sendAsIs(httplib::Response& response, std::string body, const std::string& contentType,
              httplib::ContentProviderResourceReleaser sent = nullptr) {
    // An empty body goes through set_content, and `sent` is never called for it.
    if (body.empty()) {
        response.set_content(body, contentType);
        return;
    }
    // The provider may run after this returns, so it owns the body through the shared_ptr. Each
    // call writes at most what is left: a 10-byte body asked for 4096 bytes at offset 8 writes 2
    // bytes. Past the end it answers false.
    auto shared = std::make_shared<const std::string>(std::move(body));
    response.set_content_provider(shared->size(), contentType,
                                  [shared](size_t offset, size_t length, httplib::DataSink& sink) {
                                      if (offset >= shared->size()) return false;
                                      return sink.write(shared->data() + offset,
                                                        std::min(length, shared->size() - offset));
                                  },
                                  std::move(sent));
}

}  // namespace

ApiServer::ApiServer(std::filesystem::path fileRoot, int port) : fileRoot_(std::move(fileRoot)) {
    server_ = std::make_unique<httplib::Server>();
    // Connections stay open as long as the client keeps them, as a production server's do.
    server_->set_keep_alive_max_count(1u << 30);
    server_->set_keep_alive_timeout(60);
    server_->set_tcp_nodelay(true);
    // What httplib reads itself (a method without a handler) stays within the body limit too.
    server_->set_payload_max_length(RequestLimits::kBodyBytes);
    // A list of photos opens a connection per picture and keeps each open: enough threads to
    // serve them all at once, as a production server does.
    server_->new_task_queue = [] { return new httplib::ThreadPool(64); };
    // The ".*" pattern routes every GET path to handle. The POST handler takes a ContentReader, so
    // the body reaches readWithinLimits unread instead of being buffered by httplib.
    server_->Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
        handle(request, response, nullptr);
    });
    server_->Post(".*", [this](const httplib::Request& request, httplib::Response& response,
                               const httplib::ContentReader& reader) { handle(request, response, &reader); });
    // Port 0 lets httplib pick a free port. A requested port is kept only if binding to it
    // succeeds.
    if (port == 0) {
        port_ = server_->bind_to_any_port("127.0.0.1");
    } else if (server_->bind_to_port("127.0.0.1", port)) {
        port_ = port;
    }
    if (port_ <= 0) throw std::runtime_error("the stand-in API server could not listen on 127.0.0.1");
    // listen runs on its own thread. The constructor polls every 1 ms until the server is running,
    // so a request sent right after construction finds it accepting.
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

ApiServer::~ApiServer() {
    stop();
}

std::string ApiServer::rootUrl() const {
    return "http://127.0.0.1:" + std::to_string(port_) + "/";
}

std::string ApiServer::apiBase() const {
    return rootUrl() + "jx/api/";
}

// A standing reply removes any builder for the endpoint, so whichever of reply and replyBy came
// last wins. Queued replies still come before both.
void ApiServer::reply(const std::string& endpoint, ScriptedReply reply) {
    std::lock_guard lock(mutex_);
    builders_.erase(endpoint);
    defaults_[endpoint] = std::move(reply);
}

void ApiServer::reply(const std::string& endpoint, const nlohmann::json& body) {
    reply(endpoint, ScriptedReply::json(body));
}

// Removes any standing reply for the endpoint, so this builder answers every request that has no
// queued reply.
void ApiServer::replyBy(const std::string& endpoint, std::function<ScriptedReply(const RecordedRequest&)> build) {
    std::lock_guard lock(mutex_);
    defaults_.erase(endpoint);
    builders_[endpoint] = std::move(build);
}

// One-shot replies, used in FIFO order, one per request, before any builder or standing reply.
void ApiServer::enqueue(const std::string& endpoint, ScriptedReply reply) {
    std::lock_guard lock(mutex_);
    queues_[endpoint].push_back(std::move(reply));
}

void ApiServer::enqueue(const std::string& endpoint, const nlohmann::json& body) {
    enqueue(endpoint, ScriptedReply::json(body));
}

// Each regular .json file becomes a standing reply for the endpoint named by its stem:
// "login.json" gives "login". A folder that cannot be read loads nothing and answers 0.
int ApiServer::loadReplies(const std::filesystem::path& folder) {
    int loaded = 0;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        reply(entry.path().stem().string(), ScriptedReply::text(readFile(entry.path()), "application/json"));
        ++loaded;
    }
    return loaded;
}

void ApiServer::setFileRoot(std::filesystem::path fileRoot) {
    std::lock_guard lock(mutex_);
    fileRoot_ = std::move(fileRoot);
}

void ApiServer::setFallbackReply(ScriptedReply reply) {
    std::lock_guard lock(mutex_);
    fallback_ = std::move(reply);
}

void ApiServer::setRequestObserver(std::function<void(const RecordedRequest&)> observer) {
    std::lock_guard lock(mutex_);
    observer_ = std::move(observer);
}

std::vector<RecordedRequest> ApiServer::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

std::vector<RecordedRequest> ApiServer::requests(const std::string& endpoint) const {
    std::lock_guard lock(mutex_);
    std::vector<RecordedRequest> matching;
    for (const auto& request : requests_) {
        if (request.endpoint == endpoint) matching.push_back(request);
    }
    return matching;
}

// Searches from the newest request back and throws out_of_range when the endpoint was never seen.
RecordedRequest ApiServer::last(const std::string& endpoint) const {
    std::lock_guard lock(mutex_);
    for (auto it = requests_.rbegin(); it != requests_.rend(); ++it) {
        if (it->endpoint == endpoint) return *it;
    }
    throw std::out_of_range("the stand-in server received no \"" + endpoint + "\" request");
}

int ApiServer::count(const std::string& endpoint) const {
    return static_cast<int>(requests(endpoint).size());
}

// Counts distinct client remote ports seen since the last clearRequests, which stands for distinct
// connections.
int ApiServer::connectionCount() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(connections_.size());
}

void ApiServer::clearRequests() {
    std::lock_guard lock(mutex_);
    requests_.clear();
    connections_.clear();
}

// stopped_ makes a second call return at once. The notify wakes delayed replies, which then answer
// 503 instead of sleeping on.
void ApiServer::stop() {
    {
        std::lock_guard lock(mutex_);
        if (stopped_) return;
        stopped_ = true;
    }
    stopping_.notify_all();
    server_->stop();
    // Idle keep-alive connections would otherwise hold the server's threads for their time-out.
    for (int socket : connectionSockets(port_)) shutDownSocket(socket);
    if (thread_.joinable()) thread_.join();
}

void ApiServer::handle(const httplib::Request& request, httplib::Response& response,
                       const httplib::ContentReader* reader) {
    // A refused request returns before the log is touched, so it never shows up in requests() or
    // connectionCount().
    ReadRequest read = record(request, reader);
    if (read.refusal) {
        refuse(response, read.refusal, read.reason, request.remote_port);
        return;
    }
    const RecordedRequest& recorded = read.request;
    std::optional<ScriptedReply> reply;
    std::optional<ScriptedReply> fallback;
    // The builder and observer are copied out and run after the lock is released, so they may call
    // back into this server, such as requests(), without deadlock.
    std::function<ScriptedReply(const RecordedRequest&)> build;
    std::function<void(const RecordedRequest&)> observer;
    {
        std::lock_guard lock(mutex_);
        fallback = fallback_;
        observer = observer_;
        requests_.push_back(recorded);
        connections_.insert(recorded.remotePort);
        auto queued = queues_.find(recorded.endpoint);
        if (queued != queues_.end() && !queued->second.empty()) {
            reply = std::move(queued->second.front());
            queued->second.pop_front();
        } else if (auto builder = builders_.find(recorded.endpoint); builder != builders_.end()) {
            build = builder->second;
        } else if (auto standing = defaults_.find(recorded.endpoint); standing != defaults_.end()) {
            reply = standing->second;
        }
    }
    if (build) reply = build(recorded);
    if (observer) observer(recorded);
    if (!reply) {
        // Files are tried only when nothing is scripted, so a scripted reply always wins over a
        // file at the same path.
        if (recorded.method == "GET" && serveFile(recorded, response)) return;
        bool serviceRequest = startsWith(recorded.path, kApiPrefix) || recorded.path == kRecipePath;
        // fallback_ may itself be empty, in which case a service request still falls through to
        // the 404 below.
        if (serviceRequest) reply = fallback;
    }
    if (!reply) {
        response.status = 404;
        sendAsIs(response, "no reply scripted for \"" + recorded.endpoint + "\"", "text/plain; charset=utf-8");
        return;
    }
    // A stop that begins during the delay ends the wait early, and the client gets 503 with no
    // body.
    if (reply->delaySeconds > 0 && !waitUnlessStopping(reply->delaySeconds)) {
        response.status = 503;
        return;
    }
    if (reply->drop) {
        cutOff(response);
        return;
    }
    response.status = reply->statusCode;
    // The header is set as given and the body goes out unchanged, so a scripted body that is
    // already compressed reaches the client byte for byte.
    if (!reply->contentEncoding.empty()) response.set_header("Content-Encoding", reply->contentEncoding);
    sendAsIs(response, reply->body, reply->contentType);
}

ReadRequest ApiServer::record(const httplib::Request& request, const httplib::ContentReader* reader) {
    // Endpoint examples: "/video/pwlqa/index.php?a=list" gives "list"; without `a` it gives the
    // empty endpoint; any other path keeps its full path, such as "/img/a.png".
    ReadRequest read = readWithinLimits(request, reader);
    RecordedRequest& recorded = read.request;
    if (startsWith(recorded.path, kApiPrefix)) {
        recorded.endpoint = recorded.path.substr(kApiPrefix.size());
    } else if (recorded.path == kRecipePath) {
        recorded.endpoint = recorded.query.contains("a") ? recorded.query.at("a") : "";
    } else {
        recorded.endpoint = recorded.path;
    }
    return read;
}

// The root is copied under the lock so a concurrent setFileRoot cannot change it mid-read; an
// empty root turns file serving off. relative_path drops the leading '/', and any ".." segment is
// refused. For example, "/pics/a.png" under root /tmp/f reads /tmp/f/pics/a.png whole into memory.
bool ApiServer::serveFile(const RecordedRequest& request, httplib::Response& response) {
    std::filesystem::path root;
    {
        std::lock_guard lock(mutex_);
        root = fileRoot_;
    }
    if (root.empty()) return false;
    std::filesystem::path relative = std::filesystem::path(request.path).relative_path();
    for (const auto& segment : relative) {
        if (segment == "..") return false;
    }
    std::filesystem::path file = root / relative;
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) return false;
    response.status = 200;
    sendAsIs(response, readFile(file), contentTypeForFile(file));
    return true;
}

void ApiServer::refuse(httplib::Response& response, int status, const std::string& reason, int remotePort) const {
    // The rest of the body is never read: the connection ends once the answer is out, so that
    // no worker waits for a body it will not keep.
    response.status = status;
    response.set_header("Connection", "close");
    // The callback runs once the answer is sent. It shuts down only this server port's sockets
    // whose peer uses the client's remote port.
    sendAsIs(response, "refused: " + reason, "text/plain; charset=utf-8", [port = port_, remotePort](bool) {
        for (int socket : connectionSockets(port, remotePort)) shutDownSocket(socket);
    });
}

void ApiServer::cutOff(httplib::Response& response) {
    // The headers and the start of the body, then the connection ends: the client sees a reply
    // cut off. The server's own writer ends it, so no other socket is ever touched.
    static const std::string partial = "{\"result\":";
    // The declared length is 64 bytes, but the provider writes only the short prefix and then
    // answers false, so httplib ends the connection short of what it promised. `partial` is
    // static, so it outlives the provider.
    response.status = 200;
    response.set_content_provider(64, "application/json", [](size_t, size_t, httplib::DataSink& sink) {
        sink.write(partial.data(), partial.size());
        return false;
    });
}

// Answers true when the full delay passed and false as soon as stop sets stopped_; wait_for with a
// predicate answers that predicate's value.
bool ApiServer::waitUnlessStopping(double seconds) {
    std::unique_lock lock(mutex_);
    return !stopping_.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return stopped_; });
}

}  // namespace support
