/*
 * Sends every request through the one reply handler built by `completion`, which parses the reply
 * as JSON, ends the sign-in instead of calling the success block when "errorCode" is 99, and
 * passes transfer errors to the failure block. `SignInSession::guarded` wraps the whole handler.
 * POST and GET differ only in the client call and in which `SignOut` form ends the sign-in.
 */
#include "Classes/AppShell/TCHttpTool.h"

#include "Classes/AppShell/SignInSession.h"
#include "Classes/AppShell/SignOut.h"
#include "Platform/Foundation/AppContainer.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Net/HttpClient.h"
#include "Platform/Net/JsonReply.h"

namespace {

net::HttpClient::Completion completion(TCHttpTool::Success success, TCHttpTool::Failure failure,
                                       void (*endSignIn)()) {
    // A reply to a request of an earlier sign-in reaches nobody.
    return SignInSession::guarded(net::jsonCompletion(
        [success = std::move(success), endSignIn](const nlohmann::json& reply) {
            // Checked before the success block, so an expired reply never reaches the screen.
            // `endSignIn` is the `SignOut` form chosen by the caller.
            if (TCHttpTool::signInExpired(reply)) {
                endSignIn();
                return;
            }
            if (success) success(reply);
        },
        [failure = std::move(failure)](const net::Error& error) {
            if (failure) failure(error);
        }));
}

}  // namespace

void TCHttpTool::POST(const std::string& url, const net::FormFields& params, Success success, Failure failure) {
    net::HttpClient::shared().postForm(url, params, completion(std::move(success), std::move(failure), &SignOut::shortForm));
}

void TCHttpTool::GET(const std::string& url, const net::FormFields& params, Success success, Failure failure) {
    net::HttpClient::shared().get(url, params, completion(std::move(success), std::move(failure), &SignOut::fullForm));
}

std::string TCHttpTool::documentsPath(const std::string& name) {
    return fnd::AppContainer::documentPath(name);
}

bool TCHttpTool::signInExpired(const nlohmann::json& reply) {
    return fnd::json::integer(reply, "errorCode") == 99;
}

bool TCHttpTool::succeeded(const nlohmann::json& reply) {
    // Exactly the number 1 or the text "1": not true, 1.9 or "1; not ok".
    const nlohmann::json& result = fnd::json::field(reply, "result");
    if (result.is_string()) return result.get_ref<const std::string&>() == "1";
    // An integer 1 converts to 1.0 and matches, and so does a float 1.0. A boolean is not a
    // number, so true fails here.
    return result.is_number() && result.get<double>() == 1.0;
}
