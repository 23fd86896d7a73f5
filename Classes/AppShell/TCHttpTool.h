#pragma once
// The request helper of nearly every screen: posts a form and hands the reply object back on
// the main loop. A reply with "errorCode" 99 (number or text) ends the sign-in (the short
// form) and reaches neither block. A failed transfer, an error status or a body that is not a
// JSON object reaches the failure block. Every request times out after 15 seconds. A reply to
// a request made before the latest sign-in or sign-out reaches neither block (SignInSession).
//
// Blocks run even when the screen that asked is gone: capture it weakly.

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "Platform/Net/FormFields.h"
#include "Platform/Net/Response.h"

class TCHttpTool {
public:
    using Success = std::function<void(const nlohmann::json& reply)>;
    using Failure = std::function<void(const net::Error& error)>;

    // Any thread; either block may be empty.
    static void POST(const std::string& url, const net::FormFields& params, Success success, Failure failure);
    // The same as a GET with the fields in the query; code 99 runs the full form.
    static void GET(const std::string& url, const net::FormFields& params, Success success, Failure failure);

    // The path of `name` in the documents folder.
    static std::string documentsPath(const std::string& name);

    // "errorCode" read as an integer is 99.
    static bool signInExpired(const nlohmann::json& reply);
    // "result" is the number 1 or the text "1": the one successful reply.
    static bool succeeded(const nlohmann::json& reply);
};
