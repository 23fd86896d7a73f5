#pragma once
// What a finished request hands back: the server's reply, or why there is none.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace net {

using Headers = std::vector<std::pair<std::string, std::string>>;

struct Error {
    enum class Kind {
        TimedOut,          // no complete reply within the request's time-out
        ConnectionFailed,  // no connection, refused, dropped, TLS failure
        Cancelled,         // the client shut down with the request in flight
        BadStatus,         // an HTTP error status where a reply was expected
        BadReply,          // a body that is not what the caller reads (not a JSON object)
    };
    Kind kind = Kind::ConnectionFailed;
    std::string message;
    int status = 0;  // the HTTP status, when a reply arrived
};

struct Response {
    int status = 0;
    Headers headers;  // in arrival order, names as the server wrote them
    std::string body;

    // The first header of that name, ignoring case; empty when absent.
    std::string header(std::string_view name) const;
};

struct Result {
    std::optional<Error> error;  // set when the request failed; `response` is then empty
    Response response;

    bool ok() const { return !error.has_value(); }
};

}  // namespace net
