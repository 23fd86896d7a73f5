#pragma once
// Downloads of what a chat partner's message names: the small picture of an image message,
// fetched when the message arrives. This is the one place such a download starts, so its
// guards hold for every receiver: the path must stay on the image host and inside its
// folders, the transfer has a time-out, and a body larger than the cap is dropped.

#include <cstddef>
#include <functional>
#include <string>

class PeerMediaDownload {
public:
    static constexpr double kTimeoutSeconds = 15;  // the app's; a test may give a shorter one
    // A chat picture is a phone photo made small; anything larger is not one.
    static constexpr size_t kMaxPictureBytes = 4u << 20;

    // Starts the download of the picture at `relativePath` on the image host; `completion`
    // runs on the main loop with the bytes, or with nothing when the download failed, timed
    // out after `timeoutSeconds`, answered an error status or went over the cap. Answers false,
    // and never calls `completion`, when the path is refused (empty, or it would leave the host).
    static bool picture(const std::string& relativePath, double timeoutSeconds,
                        std::function<void(std::string bytes)> completion);
};
