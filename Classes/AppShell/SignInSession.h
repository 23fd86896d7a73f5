#pragma once
// Which sign-in a request belongs to. Every sign-in (the keys of a login reply stored) and
// every sign-out (the keys cleared) starts a new session. A reply to a request made under an
// earlier session is dropped before anyone reads it: a late "errorCode" 99 of an ended
// sign-in never ends a newer one, and an old request's reply never lands in the next
// account's state.
//
//   net::HttpClient::shared().postForm(url, fields, SignInSession::guarded([](const net::Result& r) { ... }));
//
// TCHttpTool guards every request; screens that post directly wrap their completion.

#include <cstdint>

#include "Platform/Net/HttpClient.h"

class SignInSession {
public:
    using Id = uint64_t;

    // Any thread.
    static Id current();
    // Main loop: the sign-in changed; replies to requests made before are dropped.
    static void begin();

    // The completion, run only while the session of this call is still the current one.
    static net::HttpClient::Completion guarded(net::HttpClient::Completion completion);
};
