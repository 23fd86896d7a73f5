#pragma once
// Downloads of what a chat partner's message names: the small picture of an image message,
// fetched when the message arrives. This is the one place such a download starts, so its
// guards hold for every receiver: the path must stay on the image host and inside its
// folders, the transfer has a time-out, and a body larger than the cap is dropped.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "Platform/Net/RequestHandle.h"

class PeerMediaDownload {
public:
    static constexpr double kTimeoutSeconds = 15;  // the app's; a test may give a shorter one
    // A chat picture is a phone photo made small; anything larger is not one.
    static constexpr size_t kMaxPictureBytes = 4u << 20;

    // Whether picture() would fetch the path: it is not empty and stays on the image host.
    static bool accepts(const std::string& relativePath);

    // Starts the download of the picture at `relativePath` on the image host; `completion`
    // runs on the main loop with the bytes, or with nothing when the download failed, timed
    // out after `timeoutSeconds`, answered an error status or went over the cap. Answers the
    // transfer's handle (cancelling it means `completion` never runs), or nothing, and never
    // calls `completion`, when the path is refused (see accepts()).
    static std::optional<net::RequestHandle> picture(const std::string& relativePath, double timeoutSeconds,
                                                     std::function<void(std::string bytes)> completion);
};
