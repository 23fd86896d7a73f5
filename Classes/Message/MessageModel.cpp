/*
 * Describes the stored chat-row entity: twenty-three attributes with their types, two composite
 * indexes for reading a conversation and for finding one own row, and MessageModel as the class of
 * its records.
 */
#include "Classes/Message/MessageModel.h"

store::EntityDescription MessageModel::entityDescription() {
    using store::AttributeType;
    // Both indexes lead with myTimeNumb and then extra, so each serves only lookups that fix owner
    // and conversation; they differ in the last column, textDate for ordering and textDateStr for
    // an exact text match. duration, isRead and hasSend are the only integer attributes.
    store::EntityDescription entity(kEntityName, {
        {"messageType", AttributeType::String},
        {"isSendOrGet", AttributeType::String},
        {"extra", AttributeType::String},
        {"myTimeNumb", AttributeType::String},
        {"classify", AttributeType::String},
        {"textDate", AttributeType::Date},
        {"textDateStr", AttributeType::String},
        {"content", AttributeType::String},
        {"imageData", AttributeType::Binary},
        {"imageSmallUri", AttributeType::String},
        {"imageUri", AttributeType::String},
        {"voiceData", AttributeType::Binary},
        {"duration", AttributeType::Int64},
        {"imVoiceUrl", AttributeType::String},
        {"isRead", AttributeType::Int64},
        {"hasSend", AttributeType::Int64},
        {"userNickname", AttributeType::String},
        {"userImgSmall", AttributeType::String},
        {"userImgLarge", AttributeType::String},
        {"userImgNormal", AttributeType::String},
        {"groupName", AttributeType::String},
        {"operation", AttributeType::String},
        {"timeNumber", AttributeType::String},
    }, {
        // The rows of one conversation in time order, and its newest row with a limit.
        {{"myTimeNumb", "extra", "textDate"}},
        // An own row by its client message id (the send's confirmation).
        {{"myTimeNumb", "extra", "textDateStr"}},
    });
    entity.setObjectClass<MessageModel>();
    return entity;
}
