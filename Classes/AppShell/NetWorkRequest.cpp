/*
 * Builds the address a request is sent to, adding a GET's escaped query after ? or &.
 */
#include "Classes/AppShell/NetWorkRequest.h"

std::string NetWorkRequest::fullURL() const {
    if (method != Method::Get || fields.empty()) return url;
    return url + (url.find('?') == std::string::npos ? "?" : "&") + fields.urlEncoded();
}
