#pragma once
// The class chooser's two files in the documents folder: "classfile.txt", the names of the
// classes of the last list fetched (an XML property list whose root is an array of strings),
// and "permission.data", their records in the same order (an archive of PermissionRequest).
// Both are replaced by every successful class list; the sign-out forms remove them.

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Classes/SchoolClass/PermissionRequest.h"

class ClassRecordFiles {
public:
    static constexpr const char* kNamesFile = "classfile.txt";
    static constexpr const char* kRecordsFile = "permission.data";

    // Writes both files from the rows of a class list, in reply order. Answers false when a
    // file could not be written.
    static bool writeClassList(const nlohmann::json& rows);

    // The names of "classfile.txt"; empty when there is none or it cannot be read.
    static std::vector<std::string> readClassNames();
    // The record at `index` of "permission.data"; nothing when there is none there.
    static std::optional<PermissionRequest> recordAt(size_t index);

    // The property list of the names, and the names read back from such a list.
    static std::string propertyList(const std::vector<std::string>& names);
    static std::vector<std::string> namesFromPropertyList(const std::string& xml);
};
