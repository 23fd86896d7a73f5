#pragma once
// Property lists in their XML form, as the phone's bundles ship them: <array>, <dict> with
// <key>s, <string>, <integer>, <real>, <true/>, <false/>, <date> and <data> (kept as text).
// Read with libxml2 into JSON values.

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace fnd {

class PropertyList {
public:
    // Nothing when the file is missing or not an XML property list.
    static std::optional<nlohmann::json> readFile(const std::string& path);
    static std::optional<nlohmann::json> parse(const std::string& xml);
};

}  // namespace fnd
