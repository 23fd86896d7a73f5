#pragma once
// A request as the stand-in API server received it, for a test to look at.

#include <string>
#include <utility>
#include <vector>

namespace support {

// Decoded name-value pairs in the order they arrived.
class Fields {
public:
    using Field = std::pair<std::string, std::string>;

    void add(std::string name, std::string value) { fields_.emplace_back(std::move(name), std::move(value)); }

    // The first value of `name`; throws std::out_of_range naming the field when absent.
    const std::string& at(const std::string& name) const;
    bool contains(const std::string& name) const;
    std::vector<std::string> names() const;

    bool empty() const { return fields_.empty(); }
    size_t size() const { return fields_.size(); }
    std::vector<Field>::const_iterator begin() const { return fields_.begin(); }
    std::vector<Field>::const_iterator end() const { return fields_.end(); }

    // Parses "a=1&b=%E4%B8%AD+x" ("+" is a blank).
    static Fields parseUrlEncoded(const std::string& text);

private:
    std::vector<Field> fields_;
};

struct UploadedFile {
    std::string name;         // the form field
    std::string filename;
    std::string contentType;
    std::string bytes;
};

struct RecordedRequest {
    std::string method;    // "GET", "POST"
    std::string path;      // "/jx/api/queryAtteList"
    std::string endpoint;  // "queryAtteList"; the recipe action ("getRecipe"); a file's path
    Fields query;
    Fields form;           // url-encoded fields, or the text parts of a multipart form
    std::vector<UploadedFile> files;
    std::string contentType;
    std::string body;      // raw body of a non-multipart request
    int remotePort = 0;    // tells connections apart
};

}  // namespace support
