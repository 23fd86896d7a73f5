#pragma once
// Reads a request for the stand-in server within limits that every form of the app fits with
// room to spare, so that a run keeps only what the app could have sent:
//
//   body   32 MiB   the largest form is a class post with nine photos, each scaled to 0.4 of
//                   the picked picture before it is sent; a recipe picture or an avatar is one
//   field   1 MiB   a text field (url-encoded, or a multipart part without a file name): the
//                   screens type names, numbers, lists of ids and notices of some thousand
//                   characters; 1 MiB is some 350,000 Chinese characters
//   fields   4096   fields and parts of one body: a new class sends a field for each lesson
//                   day, some 260 for a school year of weekdays; other forms fewer than twenty
//
// A Content-Length that is no length, or more than one, is refused with 400; a body, a field
// or a count past its limit with 413, and nothing of the request is kept. A stated length past
// the body limit is not read at all; a multipart or chunked body is read up to the first thing
// past a limit; an url-encoded body's fields are counted before they are decoded.

#include <cstddef>
#include <string>

#include "Tests/Support/Server/RecordedRequest.h"

namespace httplib {
struct Request;
class ContentReader;
}  // namespace httplib

namespace support {

struct RequestLimits {
    static constexpr size_t kBodyBytes = size_t{32} << 20;
    static constexpr size_t kFieldBytes = size_t{1} << 20;
    static constexpr size_t kFields = 4096;
};

struct ReadRequest {
    RecordedRequest request;  // the whole request when it was read within the limits
    int refusal = 0;          // else the HTTP status that answers it: 400 or 413
    std::string reason;       // and why, for the answer's body
};

ReadRequest readWithinLimits(const httplib::Request& request, const httplib::ContentReader* reader);

}  // namespace support
