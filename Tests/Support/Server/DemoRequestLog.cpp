/*
 * Builds one log line per request: the method and path, then the query fields and the form fields,
 * then each uploaded file by name, file name and byte count. Values of secret-named fields become
 * "***", and other values longer than 60 characters are cut to 60 followed by "...".
 */
#include "Tests/Support/Server/DemoRequestLog.h"

#include <algorithm>
#include <cctype>

namespace support {

namespace {

const size_t kLongestShownValue = 60;

std::string lowercase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

void appendFields(std::string& line, const Fields& fields) {
    for (const auto& [name, value] : fields) {
        line += ' ';
        line += name;
        line += '=';
        if (isSecretField(name)) {
            line += "***";
        } else if (value.size() > kLongestShownValue) {
            line += value.substr(0, kLongestShownValue) + "...";
        } else {
            line += value;
        }
    }
}

}  // namespace

// Lowercases the name before the substring match, so "accessToken" and "PASSWORD" both count.
bool isSecretField(const std::string& name) {
    std::string lower = lowercase(name);
    return lower.find("token") != std::string::npos || lower.find("password") != std::string::npos;
}

std::string demoLogLine(const RecordedRequest& request) {
    std::string line = request.method + " " + request.path;
    appendFields(line, request.query);
    appendFields(line, request.form);
    for (const auto& file : request.files) {
        line += " " + file.name + "=<" + file.filename + ", " + std::to_string(file.bytes.size()) + " bytes>";
    }
    return line;
}

}  // namespace support
