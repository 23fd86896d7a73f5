/*
 * Looks up a reply header by name, with ASCII case folding, and returns the first match in arrival
 * order.
 */
#include "Platform/Net/Response.h"

#include <algorithm>
#include <cctype>

namespace net {

std::string Response::header(std::string_view name) const {
    auto sameName = [name](const std::string& candidate) {
        // Two-range std::equal also needs equal lengths, so "Content" never matches
        // "Content-Type".
        return std::equal(candidate.begin(), candidate.end(), name.begin(), name.end(),
                          [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) ==
                                                      std::tolower(static_cast<unsigned char>(b)); });
    };
    for (const auto& [key, value] : headers) {
        if (sameName(key)) return value;
    }
    return {};
}

}  // namespace net
