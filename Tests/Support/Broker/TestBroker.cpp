/*
 * Runs a private mosquitto broker for one test and publishes to it as the server user. The
 * constructor makes a temporary folder and a random server password, and writes the hashed
 * password file. It then tries up to five times to pick two free loopback ports, write the config
 * and access list, spawn mosquitto, wait for both listeners and connect the server's MQTT
 * connection. registerUser rewrites the password file and signals the broker, then probes with
 * throwaway connections until the new token is accepted. Each publish counts up `sent` in the
 * shared Acks state, and the connection's publish handler counts acknowledgements, so flush can
 * wait for the two to meet.
 */
#include "Tests/Support/Broker/TestBroker.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "Platform/Messaging/Envelope.h"
#include "Platform/Messaging/MessagingToken.h"
#include "Platform/Messaging/MqttConnection.h"
#include "Platform/Messaging/Topics.h"

extern char** environ;

namespace {

using namespace std::chrono_literals;
// The server connection signs in under this name. The access list gives it readwrite on every
// topic, and reloadPasswords always writes it first.
constexpr const char* kServerUser = "tovira-server";

// Answers 2 × bytes lowercase hex digits, each taken from a process-wide generator that is seeded
// once; for example, randomHex(4) gives 8 characters. The mutex lets several threads call it at
// once.
std::string randomHex(int bytes) {
    static std::mt19937_64 generator{std::random_device{}()};
    static std::mutex mutex;
    std::lock_guard lock(mutex);
    std::string text;
    const char* digits = "0123456789abcdef";
    for (int i = 0; i < bytes * 2; ++i) text += digits[generator() % 16];
    return text;
}

// Binding port 0 makes the kernel pick an unused port, which getsockname reads back. The socket is
// closed before returning, so the port is free only at that moment, and that is why the
// constructor retries. Throws if socket, bind or getsockname fails.
int freeLoopbackPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        if (fd >= 0) ::close(fd);
        throw std::runtime_error("TestBroker: no free loopback port");
    }
    ::close(fd);
    return ntohs(address.sin_port);
}

bool acceptsConnections(int port) {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    bool ok = fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    if (fd >= 0) ::close(fd);
    return ok;
}

// A file that cannot be opened gives an empty string, so this can append logs to error messages
// without failing itself.
std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The file holds passwords, tokens or paths to the key, so after writing it is limited to its
// owner. The temporary stream is destroyed at the end of the statement, so the text is flushed
// before chmod.
void writePrivateFile(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::trunc) << text;
    ::chmod(path.c_str(), 0600);
}

// The usual install paths are used when executable; otherwise the bare name is left for
// posix_spawnp to find on PATH.
std::string brokerProgram() {
    for (const char* candidate : {"/usr/sbin/mosquitto", "/usr/local/sbin/mosquitto"})
        if (::access(candidate, X_OK) == 0) return candidate;
    return "mosquitto";
}

// Runs a program with arguments (no shell) and answers its exit status.
int runProgram(const std::vector<std::string>& arguments, const std::filesystem::path& output) {
    std::vector<char*> argv;
    for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The output file is opened in append mode, so several runs can share one log without wiping
    // it.
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    // stderr is duplicated onto the same descriptor, so both streams land in the file.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = -1;
    int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // A failed spawn answers -1 without waiting, the same value as a program ended by a signal.
    if (rc != 0) return -1;
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// One certificate and key for every broker of this process, made once with openssl: an
// elliptic-curve key takes milliseconds. The certificate is its own authority.
class BrokerCertificate {
public:
    // A function-local static: openssl runs at most once per process, on first use, and the
    // destructor removes the folder at exit. If the constructor throws, the next call tries again.
    static const BrokerCertificate& shared() {
        static BrokerCertificate certificate;
        return certificate;
    }
    std::filesystem::path certificateFile() const { return folder_ / "broker-cert.pem"; }
    std::filesystem::path keyFile() const { return folder_ / "broker-key.pem"; }

private:
    BrokerCertificate() {
        // mkdtemp replaces the X's in place, so the buffer then holds the created folder's name.
        char folderTemplate[] = "/tmp/tovira-broker-cert-XXXXXX";
        if (!::mkdtemp(folderTemplate)) throw std::runtime_error("TestBroker: no folder for the certificate");
        folder_ = folderTemplate;
        int status = runProgram({"openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt",
                                 "ec_paramgen_curve:prime256v1", "-nodes", "-days", "2", "-subj",
                                 "/CN=tovira test broker", "-addext", "subjectAltName=IP:127.0.0.1", "-keyout",
                                 keyFile().string(), "-out", certificateFile().string()},
                                folder_ / "openssl.log");
        if (status != 0)
            throw std::runtime_error("TestBroker: openssl could not make a certificate: " +
                                     readFile(folder_ / "openssl.log"));
        ::chmod(keyFile().c_str(), 0600);
    }
    // Runs at process exit; errors are ignored because nothing can act on them then.
    ~BrokerCertificate() {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    std::filesystem::path folder_;
};

}  // namespace

// Shared between the test thread and the MQTT connection's callbacks, always under `mutex`.
// `changed` wakes connectServer and flush. `sent` counts publishes handed to the connection;
// `acknowledged` counts the published callbacks.
struct TestBroker::Acks {
    std::mutex mutex;
    std::condition_variable changed;
    int connectReason = -1;  // -1 until the server connection's CONNACK
    int64_t sent = 0;
    int64_t acknowledged = 0;
};

// The password file does not depend on the ports, so it is written once, before the attempts. Each
// attempt picks new ports in writeConfig and keeps the same server password.
TestBroker::TestBroker(std::string appKey) : appKey_(std::move(appKey)), acks_(std::make_unique<Acks>()) {
    char folderTemplate[] = "/tmp/tovira-broker-XXXXXX";
    if (!::mkdtemp(folderTemplate)) throw std::runtime_error("TestBroker: no temporary folder");
    folder_ = folderTemplate;
    serverPassword_ = randomHex(16);
    reloadPasswords();
    // The free port may be taken by someone else before mosquitto binds it: try another.
    for (int attempt = 1;; ++attempt) {
        try {
            writeConfig();
            start();
            connectServer();
            return;
        } catch (const std::exception&) {
            // Drops any half-made server connection and ends a mosquitto that did start, so the
            // next attempt begins with no process and no connection.
            stopBroker();
            if (attempt == 5) throw;
        }
    }
}

// The server connection goes first, while the broker can still see it close. waitpid reaps the
// child. With pid_ set to -1 at the end, a second call does nothing more.
void TestBroker::stopBroker() {
    server_.reset();
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        int status = 0;
        ::waitpid(pid_, &status, 0);
    }
    pid_ = -1;
}

TestBroker::~TestBroker() {
    stopBroker();
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

// The certificate is its own authority, so its file is also what a client trusts when it checks
// the TLS listener.
im::TlsOptions TestBroker::tls() const {
    return {true, BrokerCertificate::shared().certificateFile().string()};
}

void TestBroker::writeConfig() {
    // Each probe socket is closed before the next one, so both calls may answer the same port; the
    // loop repeats until the two differ.
    port_ = freeLoopbackPort();
    do tlsPort_ = freeLoopbackPort();
    while (tlsPort_ == port_);
    const auto& certificate = BrokerCertificate::shared();
    std::ostringstream acl;
    // A %u pattern applies to every user under their own user name. User u1 may read
    // <appKey>/user/u1 and …/u1/groups, read and write …/u1/session, and read any topic under
    // <appKey>/group/. The `user` section gives the server user every topic.
    acl << "pattern read " << appKey_ << "/user/%u\n"
        << "pattern read " << appKey_ << "/user/%u/groups\n"
        << "pattern readwrite " << appKey_ << "/user/%u/session\n"
        << "pattern read " << appKey_ << "/group/#\n"
        << "user " << kServerUser << "\n"
        << "topic readwrite #\n";
    writePrivateFile(folder_ / "acl", acl.str());

    std::ostringstream config;
    // The folder's files are 0600 and owned by the current user, so an account switched to at
    // startup could not read them.
    if (::geteuid() == 0) config << "user root\n";  // otherwise it would switch to "mosquitto"
    // With per_listener_settings false, the password file, access list and anonymous rule apply to
    // both listeners. The certificate lines follow the second listener, so only tlsPort_ speaks
    // TLS.
    config << "per_listener_settings false\n"
           << "listener " << port_ << " 127.0.0.1\n"
           << "listener " << tlsPort_ << " 127.0.0.1\n"
           << "certfile " << certificate.certificateFile().string() << "\n"
           << "keyfile " << certificate.keyFile().string() << "\n"
           << "tls_version tlsv1.2\n"
           << "allow_anonymous false\n"
           << "password_file " << (folder_ / "passwd").string() << "\n"
           << "acl_file " << (folder_ / "acl").string() << "\n"
           << "persistence false\n"
           << "max_queued_messages 100000\n"
           << "log_dest file " << (folder_ / "mosquitto.log").string() << "\n"
           << "log_type error\nlog_type warning\nlog_type notice\n";
    writePrivateFile(folder_ / "mosquitto.conf", config.str());
}

// Spawns mosquitto with stdout and stderr in output.log, which is truncated on each start, and
// posix_spawnp stores the pid in pid_. It then polls every 10 ms until both listeners accept. If
// mosquitto exits first, for example because a port was taken, it is reaped, pid_ is cleared and
// the logs go into the exception. After 10 s the call throws with pid_ still set, so stopBroker
// ends the process.
void TestBroker::start() {
    std::string program = brokerProgram();
    std::string configPath = (folder_ / "mosquitto.conf").string();
    std::string logPath = (folder_ / "output.log").string();
    std::vector<char*> argv{program.data(), const_cast<char*>("-c"), configPath.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    int rc = posix_spawnp(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) throw std::runtime_error("TestBroker: cannot start " + program);

    auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!acceptsConnections(port_) || !acceptsConnections(tlsPort_)) {
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            throw std::runtime_error("TestBroker: mosquitto ended: " + readFile(logPath) +
                                     readFile(folder_ / "mosquitto.log"));
        }
        if (std::chrono::steady_clock::now() > deadline)
            throw std::runtime_error("TestBroker: mosquitto does not accept connections");
        std::this_thread::sleep_for(10ms);
    }
}

// Each call rebuilds the whole file from serverPassword_ and tokens_, so a user registered again
// keeps only the newest token. The staging file is hashed and then renamed over `passwd`, so the
// broker never reads a plain or half-written file. Before start, pid_ is -1: no signal is sent,
// and mosquitto reads the file at startup.
void TestBroker::reloadPasswords() {
    // mosquitto_passwd -U hashes a plain "name:password" file in place; the tokens never
    // appear on a command line.
    std::ostringstream plain;
    plain << kServerUser << ":" << serverPassword_ << "\n";
    for (const auto& [userId, token] : tokens_) plain << userId << ":" << token << "\n";
    auto staging = folder_ / "passwd.new";
    writePrivateFile(staging, plain.str());
    if (runProgram({"mosquitto_passwd", "-U", staging.string()}, folder_ / "output.log") != 0)
        throw std::runtime_error("TestBroker: mosquitto_passwd failed");
    std::filesystem::rename(staging, folder_ / "passwd");
    if (pid_ > 0) ::kill(pid_, SIGHUP);
}

void TestBroker::connectServer() {
    im::MqttConnection::Handlers handlers;
    // The handlers keep a raw pointer: acks_ is declared before server_, so the connection is
    // destroyed first, and stopBroker also resets it early.
    Acks* acks = acks_.get();
    handlers.connected = [acks](int reason) {
        std::lock_guard lock(acks->mutex);
        acks->connectReason = reason;
        acks->changed.notify_all();
    };
    handlers.published = [acks](int) {
        std::lock_guard lock(acks->mutex);
        ++acks->acknowledged;
        acks->changed.notify_all();
    };
    {
        std::lock_guard lock(acks_->mutex);
        // Reset so that a retried attempt waits for its own CONNACK, not for an earlier one.
        acks_->connectReason = -1;
    }
    server_ = std::make_unique<im::MqttConnection>("tovira-server-" + randomHex(4), std::move(handlers));
    server_->start(host(), port_, kServerUser, serverPassword_);
    std::unique_lock lock(acks_->mutex);
    // The predicate keeps waiting through notifies from acknowledgements and spurious wake-ups. A
    // time-out or a nonzero reason code both throw.
    if (!acks_->changed.wait_for(lock, 10s, [&] { return acks_->connectReason >= 0; }) || acks_->connectReason != 0)
        throw std::runtime_error("TestBroker: the server connection was refused");
}

// A throwaway connection to the plain port. Its state sits in a shared_ptr, so a callback that
// arrives after this returns still writes to live memory. No answer within 2 s counts as refused,
// because `reason` stays -1.
bool TestBroker::credentialsAccepted(const std::string& username, const std::string& password) {
    struct Answer {
        std::mutex mutex;
        std::condition_variable changed;
        int reason = -1;
    };
    auto answer = std::make_shared<Answer>();
    im::MqttConnection::Handlers handlers;
    handlers.connected = [answer](int reason) {
        std::lock_guard lock(answer->mutex);
        answer->reason = reason;
        answer->changed.notify_all();
    };
    im::MqttConnection probe("tovira-probe-" + randomHex(4), std::move(handlers));
    probe.start(host(), port_, username, password);
    std::unique_lock lock(answer->mutex);
    answer->changed.wait_for(lock, 2s, [&] { return answer->reason >= 0; });
    return answer->reason == 0;
}

std::string TestBroker::registerUser(const std::string& userId) {
    // ':' would break the name:password line and '\n' would break the file into more lines; '/',
    // '+' and '#' are topic separators and wildcards. '.' is refused too.
    if (userId.empty() || userId.find_first_of(":/+#\n.") != std::string::npos)
        throw std::invalid_argument("TestBroker: unusable user id");
    // The token is made from the user id and 24 random hex digits.
    std::string token = im::MessagingToken::make(userId, randomHex(12));
    tokens_[userId] = token;
    reloadPasswords();
    // The broker rereads the file on SIGHUP; wait until it takes the new token.
    auto deadline = std::chrono::steady_clock::now() + 10s;
    // Each probe can take up to 2 s, and the 10 s deadline is checked only between probes, 20 ms
    // apart.
    while (!credentialsAccepted(userId, token)) {
        if (std::chrono::steady_clock::now() > deadline)
            throw std::runtime_error("TestBroker: the broker does not take the new token");
        std::this_thread::sleep_for(20ms);
    }
    return token;
}

void TestBroker::setGroups(const std::string& userId, const std::vector<std::string>& groupIds) {
    // The list is sent as a JSON array, for example {"g7"} becomes ["g7"]. It is retained, so a
    // client that subscribes later still gets the latest list, and flush waits until the broker
    // has stored it.
    publish(im::Topics::groups(appKey_, userId), nlohmann::json(groupIds).dump(), true);
    flush();
}

std::string TestBroker::sendEnvelope(const std::string& topic, const std::string& sender, const std::string& target,
                                     int conversationType, const std::string& objectName,
                                     const std::string& content) {
    im::Envelope envelope;
    envelope.objectName = objectName;
    envelope.content = content;
    envelope.senderUserId = sender;
    envelope.targetId = target;
    envelope.conversationType = conversationType;
    // sentTime is wall-clock milliseconds since the epoch. Message ids run m1, m2, … for each
    // broker.
    envelope.sentTime = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::system_clock::now().time_since_epoch())
                            .count();
    envelope.messageId = "m" + std::to_string(nextMessageId_++);
    publishRaw(topic, envelope.serialize());
    return envelope.messageId;
}

std::string TestBroker::sendPrivate(const std::string& fromUserId, const std::string& toUserId,
                                    const std::string& objectName, const std::string& contentJson) {
    // Conversation type 1, published on the recipient's user topic, with targetId set to the
    // sender.
    return sendEnvelope(im::Topics::user(appKey_, toUserId), fromUserId, fromUserId, 1, objectName, contentJson);
}

std::string TestBroker::sendGroup(const std::string& fromUserId, const std::string& groupId,
                                  const std::string& objectName, const std::string& contentJson) {
    // Conversation type 3 on the group topic, with targetId set to the group.
    return sendEnvelope(im::Topics::group(appKey_, groupId), fromUserId, groupId, 3, objectName, contentJson);
}

std::string TestBroker::sendSystem(const std::string& toUserId, const std::string& objectName,
                                   const std::string& contentJson) {
    // Conversation type 6 from the fixed sender "__system__", with targetId set to the recipient.
    return sendEnvelope(im::Topics::user(appKey_, toUserId), "__system__", toUserId, 6, objectName, contentJson);
}

void TestBroker::publishRaw(const std::string& topic, const std::string& payload) { publish(topic, payload, false); }

// Every publish uses QoS 1, so the broker acknowledges each one, and flush relies on those
// acknowledgements.
void TestBroker::publish(const std::string& topic, const std::string& payload, bool retain) {
    {
        std::lock_guard lock(acks_->mutex);
        // Counted before the call, so the total already includes this message by the time its
        // acknowledgement can arrive on the connection's thread.
        ++acks_->sent;
    }
    if (server_->publish(topic, payload, 1, retain) < 0) {
        std::lock_guard lock(acks_->mutex);
        // Taken back when the connection refuses the message, so flush never waits for an
        // acknowledgement that cannot come.
        --acks_->sent;
        throw std::runtime_error("TestBroker: publish failed");
    }
}

void TestBroker::flush() {
    std::unique_lock lock(acks_->mutex);
    // Returns after at most 10 s even if some acknowledgements are still missing; it does not
    // throw.
    acks_->changed.wait_for(lock, 10s, [&] { return acks_->acknowledged >= acks_->sent; });
}
