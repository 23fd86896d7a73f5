/*
 * Describes the stored phone-contact entity: eight text attributes, including the isRegist and
 * isFriend flags, and one composite index ordered by owner key, contact type, then name, with
 * MobileContactsModel as the class of its records.
 */
#include "Classes/Message/MobileContactsModel.h"

store::EntityDescription MobileContactsModel::entityDescription() {
    using store::AttributeType;
    store::EntityDescription entity(kEntityName, {
        {"phoneContactType", AttributeType::String},
        {"phoneName", AttributeType::String},
        {"phoneNumber", AttributeType::String},
        {"fristChar", AttributeType::String},
        {"isRegist", AttributeType::String},
        {"isFriend", AttributeType::String},
        {"numberAccountId", AttributeType::String},
        {"ownerKey", AttributeType::String},
    }, {
        {{"ownerKey", "phoneContactType", "phoneName"}},
    });
    entity.setObjectClass<MobileContactsModel>();
    return entity;
}
