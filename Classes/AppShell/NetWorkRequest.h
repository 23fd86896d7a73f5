#pragma once
// One request of the older request object: what it sends, its tag and time-out, the button
// of the screen that started it (for the like and reward requests) and, for a request sent
// with a completion, where its reply goes.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Platform/Net/FilePart.h"
#include "Platform/Net/FormFields.h"
#include "Platform/Net/Response.h"

namespace ui {
class Button;
}

class NetWorkRequest {
public:
    enum class Method { Get, Post };

    Method method = Method::Post;
    std::string url;          // the API base address and the endpoint, without the query
    net::FormFields fields;   // the query of a GET, the form of a POST, in sending order
    std::vector<net::FilePart> files;  // a POST with files goes as multipart
    int64_t tag = 0;
    double timeOutSeconds = 5;
    bool reuseConnection = true;
    bool usesDownloadCache = false;  // answered from the stored reply once there is one
    std::weak_ptr<ui::Button> button;  // the "button" of the request's user information
    // A request with its own completion reports to it alone, never to whichever delegate the
    // object has by then: the parsed reply, or the failure.
    using Completion = std::function<void(const NetWorkRequest& request, const nlohmann::json* reply,
                                          const net::Error* error)>;
    Completion completion;

    bool isMultipart() const { return !files.empty(); }
    // The address as sent: a GET with its escaped query.
    std::string fullURL() const;
};
