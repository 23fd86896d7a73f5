/*
 * Builds the signed-in form fields from stored account values and joins endpoint names onto the
 * shared host address.
 */
#include "Classes/SchoolClass/SchoolClassRequest.h"

#include "Classes/AppShell/DataManager.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/UserDefaults.h"

net::FormFields SchoolClassRequest::signedInFields() {
    auto& defaults = fnd::UserDefaults::standard();
    return {{"accountId", fnd::json::text(defaults.objectForKey("aId"))},
            {"accountToken", defaults.stringForKey("aToken")}};
}

std::string SchoolClassRequest::url(const std::string& endpoint) {
    // This is plain concatenation, so any separator must already end hostURL.
    return DataManager::sharedManager().hostURL + endpoint;
}
