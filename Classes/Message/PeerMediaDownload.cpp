/*
 * Both the check and the download build the address with DataManager::imageAddress, and an empty
 * address means the path is refused. picture() puts the time-out and the byte cap on the request
 * options. It checks the body size again in the callback, so an oversized body that still arrives
 * is logged and handed on as empty bytes.
 */
#include "Classes/Message/PeerMediaDownload.h"

#include <cstdio>

#include "Classes/AppShell/DataManager.h"
#include "Platform/Net/HttpClient.h"

bool PeerMediaDownload::accepts(const std::string& relativePath) {
    return !DataManager::sharedManager().imageAddress(relativePath).empty();
}

std::optional<net::RequestHandle> PeerMediaDownload::picture(const std::string& relativePath, double timeoutSeconds,
                                                             std::function<void(std::string bytes)> completion) {
    std::string address = DataManager::sharedManager().imageAddress(relativePath);
    if (address.empty()) return std::nullopt;
    net::RequestOptions options;
    options.timeoutSeconds = timeoutSeconds;
    options.maxBodyBytes = kMaxPictureBytes;  // the transfer stops as soon as it goes over
    return net::HttpClient::shared().get(
        address, {},
        [completion = std::move(completion)](const net::Result& result) {
            // Any status other than 200 counts as a failure, even another success code.
            if (!result.ok() || result.response.status != 200) return completion({});
            if (result.response.body.size() > kMaxPictureBytes) {
                std::fprintf(stderr, "chat picture of %zu bytes dropped\n", result.response.body.size());
                return completion({});
            }
            completion(result.response.body);
        },
        options);
}
