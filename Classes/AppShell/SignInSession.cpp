/*
 * Sessions are numbered by one process-wide atomic counter that begin advances. A guarded
 * completion compares the number captured when it was wrapped with the current one.
 */
#include "Classes/AppShell/SignInSession.h"

#include <atomic>

namespace {

std::atomic<SignInSession::Id>& counter() {
    static std::atomic<SignInSession::Id> value{0};
    return value;
}

}  // namespace

SignInSession::Id SignInSession::current() {
    return counter().load();
}

void SignInSession::begin() {
    counter().fetch_add(1);
}

net::HttpClient::Completion SignInSession::guarded(net::HttpClient::Completion completion) {
    return [session = current(), completion = std::move(completion)](const net::Result& result) {
        if (session != current()) return;
        if (completion) completion(result);
    };
}
