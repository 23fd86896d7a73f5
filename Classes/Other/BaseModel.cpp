/*
 * Fills reply models from JSON dictionaries: each key is matched against the field table a
 * subclass supplies, using the setter-name rule that stringToSEL spells out, and the first field
 * that matches receives the value. sameSetter applies that rule without building any setter
 * strings.
 */
#include "Classes/Other/BaseModel.h"

namespace {

std::string upperFirst(const std::string& name) {
    std::string out = name;
    // Only an ASCII lower-case first letter changes: "name" becomes "Name", while "_id" stays as
    // it is.
    if (!out.empty() && out[0] >= 'a' && out[0] <= 'z') out[0] = static_cast<char>(out[0] - 'a' + 'A');
    return out;
}

}  // namespace

const BaseModel::FieldTable& BaseModel::fieldTable() const {
    static const FieldTable none;
    return none;
}

std::string BaseModel::stringToSEL(const std::string& name) {
    // For example, "stuName" becomes "setStuName:".
    return "set" + upperFirst(name) + ":";
}

namespace {

// Whether the key reaches the field: their setter names (stringToSEL) are equal, that is the
// two are equal once a lower-case first letter is upper-cased. Compared in place.
bool sameSetter(std::string_view key, std::string_view field) {
    if (key.size() != field.size()) return false;
    if (key.empty()) return true;
    auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
    // Only the first letter ignores case, so a key "StuName" reaches the field "stuName".
    return upper(key[0]) == upper(field[0]) && key.substr(1) == field.substr(1);
}

}  // namespace

void BaseModel::setAttributes(const nlohmann::json& dic) {
    // Anything but a dictionary leaves the model as it was.
    if (!dic.is_object()) return;
    const FieldTable& fields = fieldTable();
    for (auto it = dic.begin(); it != dic.end(); ++it) {
        const std::string& key = it.key();
        for (const Field& field : fields) {
            if (!sameSetter(key, field.name)) continue;
            if (it.value().is_null()) {
                static const nlohmann::json emptyText = "";
                static const nlohmann::json emptyList = nlohmann::json::array();
                // Only the exact key "replyList" gets an empty list; every other null becomes "".
                field.set(*this, key == "replyList" ? emptyList : emptyText);
            } else {
                field.set(*this, it.value());
            }
            // Only the first matching field is set for each key.
            break;
        }
    }
}
