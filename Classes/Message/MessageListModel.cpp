/*
 * Describes the stored conversation-row entity: fourteen attributes with their types, two
 * composite indexes, and MessageListModel as the class its records are made into, so the accessors
 * in MessageListModel.h must use exactly these attribute names.
 */
#include "Classes/Message/MessageListModel.h"

store::EntityDescription MessageListModel::entityDescription() {
    using store::AttributeType;
    // Each index leads with the owner key myTimeNum, so it helps only reads that fix the signed-in
    // owner first.
    store::EntityDescription entity(kEntityName, {
        {"aUnicode", AttributeType::String},
        {"myTimeNum", AttributeType::String},
        {"classify", AttributeType::String},
        {"friendName", AttributeType::String},
        {"gGroupName", AttributeType::String},
        {"headImageStr", AttributeType::String},
        {"nickName", AttributeType::String},
        {"textStr", AttributeType::String},
        {"messageType", AttributeType::String},
        {"msgDate", AttributeType::Date},
        {"isRead", AttributeType::String},
        {"operation", AttributeType::String},
        {"gId", AttributeType::Int64},
        {"headImageData", AttributeType::Binary},
    }, {
        {{"myTimeNum", "aUnicode"}},  // the row of one conversation
        {{"myTimeNum", "msgDate"}},   // the conversation list, newest first
    });
    entity.setObjectClass<MessageListModel>();
    return entity;
}
