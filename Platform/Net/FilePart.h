#pragma once
// A file in a multipart form: the form field's name, the file name and type the server sees,
// and the bytes.

#include <cstdint>
#include <string>
#include <vector>

namespace net {

struct FilePart {
    std::string fieldName;
    std::string fileName;
    std::string contentType;
    std::vector<uint8_t> bytes;
};

}  // namespace net
