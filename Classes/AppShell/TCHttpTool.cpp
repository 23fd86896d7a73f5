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
    return fnd::json::integer(reply, "result") == 1;
}
