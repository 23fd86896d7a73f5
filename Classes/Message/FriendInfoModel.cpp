/*
 * Describes the stored friend row: its ten typed attributes, a group of ownerKey, asType and
 * aNickname, and the row class that reads of the entity produce.
 */
#include "Classes/Message/FriendInfoModel.h"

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
    // Rows of this entity are built as FriendInfoModel, so the header's typed getters apply to
    // fetched rows.
    entity.setObjectClass<FriendInfoModel>();
    return entity;
}
