#include "Classes/Message/FriendInfoModel.h"

#include "Platform/Foundation/Json.h"

store::EntityDescription FriendInfoModel::entityDescription() {
    using store::AttributeType;
    store::EntityDescription entity(kEntityName, {
        {"acoundId", AttributeType::Int64},
        {"ahImgNormal", AttributeType::String},
        {"aNickname", AttributeType::String},
        {"aUnionCode", AttributeType::String},
        {"aUsername", AttributeType::String},
        {"firstChar", AttributeType::String},
        {"asRelation", AttributeType::Int64},
        {"asType", AttributeType::Int64},
        {"ownerKey", AttributeType::String},
        {"groupId", AttributeType::String},
    }, {
        {{"ownerKey", "asType", "aNickname"}},
    });
    entity.setObjectClass<FriendInfoModel>();
    return entity;
}

void FriendInfoModel::setAccountRecord(const nlohmann::json& record) {
    setAcoundId(fnd::json::integer(record, "aId"));
    setAsRelation(fnd::json::integer(record, "asRelation"));
    setAhImgNormal(fnd::json::text(record, "ahImgNormal"));
    setANickname(fnd::json::text(record, "aNickname"));
    setAUsername(fnd::json::text(record, "aUsername"));
    setAUnionCode(fnd::json::text(record, "aUnionCode"));
}
