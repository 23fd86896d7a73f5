#pragma once
// The dictionary-to-record mapping of the class message records. Every field is named like its
// reply key and may be unset: a key that is absent or null, or a value of a kind the field
// cannot hold (a list where text is expected), leaves it unset. A text field takes a number as
// its decimal text (12 and 12.0 both give "12"); a number field takes a text as the number it
// spells. Turning a record back into a dictionary gives every set field under its key, records
// inside lists as dictionaries again, so a record survives the notice cache unchanged.
//
//   static const RecordMapper<TCPhoto> mapper({RecordMapper<TCPhoto>::text("cmpId", &TCPhoto::cmpId)});
//   TCPhoto photo = mapper.record(dictionary);

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "Platform/Foundation/Json.h"

namespace notice_mapping {

inline std::optional<std::string> textValue(const nlohmann::json& value) {
    if (value.is_string() || value.is_number() || value.is_boolean()) return fnd::json::text(value);
    return std::nullopt;
}

inline std::optional<int64_t> numberValue(const nlohmann::json& value) {
    if (value.is_string() || value.is_number() || value.is_boolean()) return fnd::json::integer(value);
    return std::nullopt;
}

}  // namespace notice_mapping

template <class R>
class RecordMapper {
public:
    struct Field {
        std::string name;
        std::function<void(R&, const nlohmann::json&)> read;
        std::function<void(const R&, nlohmann::json&)> write;
    };

    explicit RecordMapper(std::vector<Field> fields) : fields_(std::move(fields)) {}

    // A dictionary that is no JSON object gives a record with every field unset.
    R record(const nlohmann::json& dictionary) const {
        R out;
        if (!dictionary.is_object()) return out;
        for (const Field& field : fields_) {
            auto it = dictionary.find(field.name);
            if (it != dictionary.end() && !it->is_null()) field.read(out, *it);
        }
        return out;
    }

    nlohmann::json dictionary(const R& record) const {
        nlohmann::json out = nlohmann::json::object();
        for (const Field& field : fields_) field.write(record, out);
        return out;
    }

    static Field text(std::string name, std::optional<std::string> R::*member) {
        std::string key = name;
        return {std::move(name), [member](R& r, const nlohmann::json& v) { r.*member = notice_mapping::textValue(v); },
                [member, key](const R& r, nlohmann::json& out) {
                    if (r.*member) out[key] = *(r.*member);
                }};
    }

    static Field number(std::string name, std::optional<int64_t> R::*member) {
        std::string key = name;
        return {std::move(name), [member](R& r, const nlohmann::json& v) { r.*member = notice_mapping::numberValue(v); },
                [member, key](const R& r, nlohmann::json& out) {
                    if (r.*member) out[key] = *(r.*member);
                }};
    }

    // A list whose elements are kept as received (the likes, the readers).
    static Field values(std::string name, std::optional<nlohmann::json> R::*member) {
        std::string key = name;
        return {std::move(name),
                [member](R& r, const nlohmann::json& v) {
                    if (v.is_array()) r.*member = v;
                },
                [member, key](const R& r, nlohmann::json& out) {
                    if (r.*member) out[key] = *(r.*member);
                }};
    }

    // A list of records of the element class E (which offers E::mapper()); elements that are no
    // dictionaries are left out.
    template <class E>
    static Field records(std::string name, std::optional<std::vector<E>> R::*member) {
        std::string key = name;
        return {std::move(name),
                [member](R& r, const nlohmann::json& v) {
                    if (!v.is_array()) return;
                    std::vector<E> list;
                    for (const auto& element : v)
                        if (element.is_object()) list.push_back(E::mapper().record(element));
                    r.*member = std::move(list);
                },
                [member, key](const R& r, nlohmann::json& out) {
                    if (!(r.*member)) return;
                    nlohmann::json list = nlohmann::json::array();
                    for (const E& element : *(r.*member)) list.push_back(E::mapper().dictionary(element));
                    out[key] = std::move(list);
                }};
    }

private:
    std::vector<Field> fields_;
};
