#include "Classes/Other/BaseModel.h"

namespace {

std::string upperFirst(const std::string& name) {
    std::string out = name;
    if (!out.empty() && out[0] >= 'a' && out[0] <= 'z') out[0] = static_cast<char>(out[0] - 'a' + 'A');
    return out;
}

}  // namespace

const BaseModel::FieldTable& BaseModel::fieldTable() const {
    static const FieldTable none;
    return none;
}

std::string BaseModel::stringToSEL(const std::string& name) {
    return "set" + upperFirst(name) + ":";
}

void BaseModel::setAttributes(const nlohmann::json& dic) {
    if (!dic.is_object()) return;
    const FieldTable& fields = fieldTable();
    for (auto it = dic.begin(); it != dic.end(); ++it) {
        const std::string setter = stringToSEL(it.key());
        for (const Field& field : fields) {
            if (stringToSEL(field.name) != setter) continue;
            if (it.value().is_null())
                field.set(*this, it.key() == "replyList" ? nlohmann::json::array() : nlohmann::json(""));
            else
                field.set(*this, it.value());
            break;
        }
    }
}
