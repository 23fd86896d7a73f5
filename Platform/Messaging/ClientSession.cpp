#include "Platform/Messaging/ClientSession.h"

#include <mqtt_protocol.h>

#include <chrono>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <random>

#include "Platform/Foundation/Json.h"
#include "Platform/Messaging/Envelope.h"
#include "Platform/Messaging/Topics.h"

namespace im {

namespace {

std::string newConnectionId() {
    std::random_device device;
    std::mt19937_64 generator(device());
    char text[33];
    std::snprintf(text, sizeof text, "%016llx%016llx", static_cast<unsigned long long>(generator()),
                  static_cast<unsigned long long>(generator()));
    return text;
}

int64_t nowMilliseconds() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

bool refusesCredentials(int reasonCode) {
    return reasonCode == MQTT_RC_BAD_USERNAME_OR_PASSWORD || reasonCode == MQTT_RC_NOT_AUTHORIZED ||
           reasonCode == CONNACK_REFUSED_BAD_USERNAME_PASSWORD || reasonCode == CONNACK_REFUSED_NOT_AUTHORIZED;
}

}  // namespace

ClientSession::ClientSession(std::shared_ptr<ClientCore> core, std::string appKey, std::string userId,
                             Outcome outcome)
    : core_(std::move(core)),
      appKey_(std::move(appKey)),
      userId_(std::move(userId)),
      connectionId_(newConnectionId()),
      outcome_(std::move(outcome)) {
    MqttConnection::Handlers handlers;
    handlers.connected = [this](int reasonCode) { connected(reasonCode); };
    handlers.disconnected = [this](int rc) { disconnected(rc); };
    handlers.message = [this](const std::string& topic, const std::string& payload) { received(topic, payload); };
    handlers.subscribed = [this](int mid) { subscribed(mid); };
    connection_ = std::make_unique<MqttConnection>("tovira-" + connectionId_, std::move(handlers));
}

ClientSession::~ClientSession() { end(); }

void ClientSession::start(const std::string& host, int port, const std::string& token, const TlsOptions& tls) {
    {
        std::lock_guard lock(mutex_);
        work_ = fnd::RunLoop::main().beginWork();
        reportStatus(ConnectionStatus::Connecting);
    }
    int rc = connection_->start(host, port, userId_, token, tls);
    std::lock_guard lock(mutex_);
    if (rc != 0) reportError(ConnectErrorCode::BrokerUnreachable, ConnectionStatus::NetworkUnavailable);
}

void ClientSession::end() {
    {
        std::lock_guard lock(mutex_);
        if (ended_) return;
        ended_ = true;
        work_.reset();
    }
    connection_->stop();
}

void ClientSession::connected(int reasonCode) {
    std::lock_guard lock(mutex_);
    if (ended_ || kicked_) return;
    if (reasonCode != 0) {
        // A refusal is final: reconnecting with the same credentials would be refused again.
        if (refusesCredentials(reasonCode))
            reportTokenIncorrect();
        else
            reportError(ConnectErrorCode::ProtocolRefused, ConnectionStatus::Unconnected);
        stopFromNetworkThread();
        return;
    }
    ready_ = false;
    pendingSubscriptions_.clear();
    if (!everReady_) {
        nlohmann::json claim = {{"connection", connectionId_}, {"since", nowMilliseconds()}};
        connection_->publish(Topics::session(appKey_, userId_), claim.dump(), 1, true);
    }
    subscribeEverything();
}

void ClientSession::subscribeEverything() {
    // Groups first: their list arrives before the session check ends, so the group topics are
    // subscribed before the connection counts as ready.
    int first = connection_->subscribe({Topics::user(appKey_, userId_), Topics::groups(appKey_, userId_)}, 1);
    int second = connection_->subscribe({Topics::session(appKey_, userId_)}, 1);
    if (first >= 0) pendingSubscriptions_.insert(first);
    if (second >= 0) pendingSubscriptions_.insert(second);
    std::vector<std::string> groups;
    for (const auto& id : groupIds_) groups.push_back(Topics::group(appKey_, id));
    if (!groups.empty()) {
        int mid = connection_->subscribe(groups, 1);
        if (mid >= 0) pendingSubscriptions_.insert(mid);
    }
}

void ClientSession::subscribed(int mid) {
    std::lock_guard lock(mutex_);
    pendingSubscriptions_.erase(mid);
    becomeReadyIfSubscribed();
}

void ClientSession::becomeReadyIfSubscribed() {
    if (ready_ || ended_ || kicked_ || !pendingSubscriptions_.empty()) return;
    ready_ = true;
    if (!everReady_) {
        everReady_ = true;
        reportSuccess();
    } else {
        reportStatus(ConnectionStatus::Connected);
    }
}

void ClientSession::disconnected(int rc) {
    std::lock_guard lock(mutex_);
    if (ended_ || kicked_ || rc == 0) return;
    ready_ = false;
    if (!outcomeReported_)
        reportError(ConnectErrorCode::BrokerUnreachable, ConnectionStatus::NetworkUnavailable);
    else
        reportStatus(ConnectionStatus::NetworkUnavailable);
}

void ClientSession::received(const std::string& topic, const std::string& payload) {
    {
        std::lock_guard lock(mutex_);
        if (ended_ || kicked_) return;
        if (topic == Topics::session(appKey_, userId_)) {
            followSession(payload);
            return;
        }
        if (topic == Topics::groups(appKey_, userId_)) {
            followGroups(payload);
            return;
        }
    }
    deliverEnvelope(topic, payload);
}

void ClientSession::followSession(const std::string& payload) {
    auto claim = fnd::json::parseObject(payload);
    if (!claim || !fnd::json::field(*claim, "connection").is_string()) return;
    if (fnd::json::text(*claim, "connection") == connectionId_) return;
    kicked_ = true;
    ready_ = false;
    if (outcomeReported_)
        reportStatus(ConnectionStatus::KickedOfflineByOtherClient);
    else
        reportError(ConnectErrorCode::ProtocolRefused, ConnectionStatus::KickedOfflineByOtherClient);
    stopFromNetworkThread();
}

void ClientSession::followGroups(const std::string& payload) {
    auto list = fnd::json::parse(payload);
    std::set<std::string> wanted;
    if (list && list->is_array()) {
        for (const auto& entry : *list) {
            std::string id = entry.is_string() ? entry.get<std::string>()
                             : entry.is_number_integer() ? entry.dump()
                                                         : std::string();
            // An id that is not one topic level ("#", "a/b") would subscribe to other topics.
            if (Topics::isUsableId(id)) wanted.insert(std::move(id));
            else std::fprintf(stderr, "im: ignored a group id that cannot name a topic\n");
        }
    } else if (!payload.empty()) {
        std::fprintf(stderr, "im: ignored a group list that is not a JSON array\n");
        return;
    }
    std::vector<std::string> added;
    for (const auto& id : wanted)
        if (!groupIds_.count(id)) added.push_back(Topics::group(appKey_, id));
    for (const auto& id : groupIds_)
        if (!wanted.count(id)) connection_->unsubscribe(Topics::group(appKey_, id));
    groupIds_ = std::move(wanted);
    if (added.empty()) return;
    int mid = connection_->subscribe(added, 1);
    if (mid >= 0 && !ready_) pendingSubscriptions_.insert(mid);
}

void ClientSession::deliverEnvelope(const std::string& topic, const std::string& payload) {
    auto envelope = Envelope::parse(payload);
    if (!envelope) {
        std::fprintf(stderr, "im: skipped a message on %s that is not a valid JSON envelope\n", topic.c_str());
        return;
    }
    // The ids become conversation ids on the device: each must be what one topic level may be
    // (not empty, no "/", no wildcard).
    if (!Topics::isUsableId(envelope->senderUserId) || !Topics::isUsableId(envelope->targetId)) {
        std::fprintf(stderr, "im: skipped a message on %s whose sender or target is not a usable id\n", topic.c_str());
        return;
    }
    if (!fitsTopic(*envelope, topic)) {
        std::fprintf(stderr, "im: skipped a message on %s whose conversation is not the topic's\n", topic.c_str());
        return;
    }
    Message message;
    message.conversationType = static_cast<ConversationType>(envelope->conversationType);
    message.targetId = envelope->targetId;
    message.senderUserId = envelope->senderUserId;
    message.objectName = envelope->objectName;
    message.sentTime = envelope->sentTime;
    message.messageId = envelope->messageId;
    message.content = core_->registry.decode(envelope->objectName, envelope->content);
    core_->deliver(message);
}

// A group topic carries only that group's messages; the user's own topic carries private
// messages, filed under their sender, and system messages.
bool ClientSession::fitsTopic(const Envelope& envelope, const std::string& topic) const {
    const auto type = static_cast<ConversationType>(envelope.conversationType);
    if (auto groupId = Topics::groupIdOf(appKey_, topic))
        return type == ConversationType::Group && envelope.targetId == *groupId;
    if (topic != Topics::user(appKey_, userId_)) return false;
    if (type == ConversationType::Private) return envelope.targetId == envelope.senderUserId;
    return type == ConversationType::System;
}

void ClientSession::stopFromNetworkThread() {
    // Ends the loop without joining it (this runs on it); end() or the destructor joins.
    connection_->stop();
}

void ClientSession::reportStatus(ConnectionStatus status) {
    std::weak_ptr<ClientSession> weak = weak_from_this();
    fnd::RunLoop::main().post([weak, core = core_, status] {
        auto self = weak.lock();
        if (!self) return;
        {
            std::lock_guard lock(self->mutex_);
            if (self->ended_) return;
        }
        core->announce(status);
    });
}

void ClientSession::reportSuccess() {
    if (outcomeReported_) return;
    outcomeReported_ = true;
    reportStatus(ConnectionStatus::Connected);
    fnd::RunLoop::main().post([success = std::move(outcome_.success), userId = userId_, work = std::move(work_)] {
        if (success) success(userId);
    });
}

void ClientSession::reportError(ConnectErrorCode code, ConnectionStatus status) {
    if (outcomeReported_) return;
    outcomeReported_ = true;
    reportStatus(status);
    fnd::RunLoop::main().post([error = std::move(outcome_.error), code, work = std::move(work_)] {
        if (error) error(code);
    });
}

void ClientSession::reportTokenIncorrect() {
    if (outcomeReported_) return;
    outcomeReported_ = true;
    reportStatus(ConnectionStatus::TokenIncorrect);
    fnd::RunLoop::main().post([tokenIncorrect = std::move(outcome_.tokenIncorrect), work = std::move(work_)] {
        if (tokenIncorrect) tokenIncorrect();
    });
}

}  // namespace im
