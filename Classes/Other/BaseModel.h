#pragma once
// Base of the reply models that are filled straight from a reply dictionary: each reply key
// goes to the field of the same name. A model lists its fields in a table; keys without a
// field are skipped. A JSON null becomes "" (an empty list under "replyList"), so a number
// field reads it as 0.
//
//   class AtteListModel : public BaseModel {
//   public:
//       std::string stuName;
//       int64_t atteResult = 0;
//   protected:
//       const FieldTable& fieldTable() const override {
//           static const FieldTable table = {textField("stuName", &AtteListModel::stuName),
//                                            integerField("atteResult", &AtteListModel::atteResult)};
//           return table;
//       }
//   };
//   auto row = BaseModel::initContentWithDic<AtteListModel>(reply);

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Platform/Foundation/Json.h"

class BaseModel {
public:
    virtual ~BaseModel() = default;

    // A new model of type M filled from the dictionary.
    template <class M>
    static M initContentWithDic(const nlohmann::json& dic) {
        M model;
        model.setAttributes(dic);
        return model;
    }

    // Models of type M from the dictionaries of a list (a reply's "returnResult"), in order;
    // anything but a list gives none.
    template <class M>
    static std::vector<M> initContentsWithArray(const nlohmann::json& list) {
        const nlohmann::json& rows = fnd::json::array(list);
        std::vector<M> models;
        models.reserve(rows.size());
        for (const auto& row : rows) models.push_back(initContentWithDic<M>(row));
        return models;
    }

    // Fills the fields named by the dictionary's keys; nothing is reported.
    void setAttributes(const nlohmann::json& dic);

    // The setter a key reaches: "set", the first character upper-cased, the rest, ":".
    static std::string stringToSEL(const std::string& name);

protected:
    struct Field {
        std::string name;
        std::function<void(BaseModel&, const nlohmann::json&)> set;
    };
    using FieldTable = std::vector<Field>;

    // The model's fields; none by default.
    virtual const FieldTable& fieldTable() const;

    template <class M>
    static Field textField(std::string name, std::string M::*member) {
        return {std::move(name), [member](BaseModel& m, const nlohmann::json& v) {
                    static_cast<M&>(m).*member = fnd::json::text(v);
                }};
    }
    template <class M>
    static Field integerField(std::string name, int64_t M::*member) {
        return {std::move(name), [member](BaseModel& m, const nlohmann::json& v) {
                    static_cast<M&>(m).*member = fnd::json::integer(v);
                }};
    }
    template <class M>
    static Field numberField(std::string name, double M::*member) {
        return {std::move(name), [member](BaseModel& m, const nlohmann::json& v) {
                    static_cast<M&>(m).*member = fnd::json::number(v);
                }};
    }
    // The value as the reply gives it (lists, dictionaries).
    template <class M>
    static Field valueField(std::string name, nlohmann::json M::*member) {
        return {std::move(name), [member](BaseModel& m, const nlohmann::json& v) { static_cast<M&>(m).*member = v; }};
    }
};
