/*
 * Turns an httplib request into a `RecordedRequest`, or into a refusal with an HTTP status (400 or
 * 413) and a reason. It checks the stated length before any body is read, then records the method,
 * path, headers and query. Next it streams the body through the content reader, counting bytes as
 * they arrive. For a multipart body, text parts become form fields and parts with a filename
 * become files. Form fields are recorded only when the whole body was read within limits.
 */
#include "Tests/Support/Server/RequestReader.h"

#include <httplib.h>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace support {

namespace {

bool startsWith(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

ReadRequest refused(int status, std::string reason) {
    ReadRequest refusal;
    refusal.refusal = status;
    refusal.reason = std::move(reason);
    return refusal;
}

// The refusal of the request's stated length, before any of its body is read; none when it
// states none or a length within the limit.
std::optional<ReadRequest> refuseStatedLength(const httplib::Request& request) {
    // A request stating several lengths is refused, since it cannot be told which one holds.
    const size_t stated = request.get_header_value_count("Content-Length");
    if (stated == 0) return std::nullopt;
    if (stated > 1) return refused(400, "more than one Content-Length");
    const std::string text = request.get_header_value("Content-Length");
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos)
        return refused(400, "a Content-Length that is no length");
    size_t length = 0;
    // The limit is checked after each digit, so a long digit string is refused before `length` can
    // wrap around.
    for (char digit : text) {
        length = length * 10 + size_t(digit - '0');
        if (length > RequestLimits::kBodyBytes) return refused(413, "a body past 32 MiB");
    }
    return std::nullopt;
}

// The fields of an url-encoded body; their number is counted before anything is decoded.
std::optional<ReadRequest> readUrlEncoded(const std::string& body, Fields& fields) {
    // k ampersands split into at most k+1 pairs, so refusing at `kFields` ampersands caps the
    // fields at `kFields` before any decoding work is done.
    if (size_t(std::count(body.begin(), body.end(), '&')) >= RequestLimits::kFields)
        return refused(413, "more than 4096 fields");
    fields = Fields::parseUrlEncoded(body);
    for (const auto& [name, value] : fields)
        if (name.size() > RequestLimits::kFieldBytes || value.size() > RequestLimits::kFieldBytes)
            return refused(413, "a field past 1 MiB");
    return std::nullopt;
}

}  // namespace

ReadRequest readWithinLimits(const httplib::Request& request, const httplib::ContentReader* reader) {
    if (auto refusal = refuseStatedLength(request)) return *refusal;
    ReadRequest read;
    RecordedRequest& recorded = read.request;
    recorded.method = request.method;
    recorded.path = request.path;
    recorded.remotePort = request.remote_port;
    recorded.contentType = request.get_header_value("Content-Type");
    // `path` carries no query, so the query is cut from the raw target.
    if (auto question = request.target.find('?'); question != std::string::npos) {
        recorded.query = Fields::parseUrlEncoded(request.target.substr(question + 1));
    }
    // With no content reader there is no body to read, so the request is done here.
    if (!reader) return read;

    // A body without a stated length (chunked) is counted as it comes.
    size_t bodyBytes = 0;
    std::string pastLimit;
    // Once the total passes the limit, returning false stops the reader, which then reports the
    // body as not whole.
    auto counted = [&](size_t length) {
        bodyBytes += length;
        if (bodyBytes > RequestLimits::kBodyBytes) pastLimit = "a body past 32 MiB";
        return pastLimit.empty();
    };
    bool whole = true;
    if (request.is_multipart_form_data()) {
        std::vector<UploadedFile> parts;
        whole = (*reader)(
            [&](const httplib::MultipartFormData& header) {
                // Refuses the header of the part after `kFields` parts, before that part's bytes
                // are read.
                if (parts.size() == RequestLimits::kFields) pastLimit = "more than 4096 fields";
                if (!pastLimit.empty()) return false;
                parts.push_back({header.name, header.filename, header.content_type, {}});
                return true;
            },
            [&](const char* data, size_t length) {
                if (!counted(length)) return false;
                // Each part's content follows its header, so `parts` is never empty here.
                UploadedFile& part = parts.back();
                // Only text parts have a per-field limit; file parts are bounded only by the total
                // body limit.
                if (part.filename.empty() && part.bytes.size() + length > RequestLimits::kFieldBytes) {
                    pastLimit = "a field past 1 MiB";
                    return false;
                }
                part.bytes.append(data, length);
                return true;
            });
        if (whole && pastLimit.empty()) {
            for (auto& part : parts) {
                if (part.filename.empty()) {
                    recorded.form.add(part.name, part.bytes);
                } else {
                    recorded.files.push_back(std::move(part));
                }
            }
        }
    } else {
        whole = (*reader)([&](const char* data, size_t length) {
            if (!counted(length)) return false;
            recorded.body.append(data, length);
            return true;
        });
        // The raw body is kept in `body` even after its fields are parsed.
        if (whole && startsWith(recorded.contentType, "application/x-www-form-urlencoded")) {
            if (auto refusal = readUrlEncoded(recorded.body, recorded.form)) return *refusal;
        }
    }
    // A limit that stopped the reader also makes `whole` false, so the 413 is checked first;
    // otherwise it would be reported as an unreadable 400.
    if (!pastLimit.empty()) return refused(413, pastLimit);
    if (!whole) return refused(400, "a body that could not be read");
    return read;
}

}  // namespace support
