/*
 * Builds the key-to-field tables that RecordMapper uses to read each notice record from a server
 * dictionary and to write it back, plus small readers over the parsed values. Each mapper() builds
 * its table once, as a function-local static on first call, and returns that same table
 * afterwards. BaseModel1 nests replyModel and TCPhoto lists through its records entries, and model
 * nests BaseModel1 the same way, so reading a model reads the whole tree. The list readers return
 * a shared empty vector when a list is unset, so callers can loop over the result without
 * checking.
 */
#include "Classes/Notice/BaseModel1.h"

#include "Platform/Foundation/Text.h"

const RecordMapper<TCPhoto>& TCPhoto::mapper() {
    using M = RecordMapper<TCPhoto>;
    // Every photo key is mapped with M::text, cmpOrder and cmpStatus included, so these values are
    // kept as strings rather than numbers.
    static const M table({M::text("cmpCreateTime", &TCPhoto::cmpCreateTime), M::text("cmpCreatorId", &TCPhoto::cmpCreatorId),
                          M::text("cmpId", &TCPhoto::cmpId), M::text("cmpMessageId", &TCPhoto::cmpMessageId),
                          M::text("cmpOrder", &TCPhoto::cmpOrder), M::text("cmpStatus", &TCPhoto::cmpStatus),
                          M::text("cmpUrlNormal", &TCPhoto::cmpUrlNormal),
                          M::text("cmpUrlOriginal", &TCPhoto::cmpUrlOriginal),
                          M::text("cmpUrlSmall", &TCPhoto::cmpUrlSmall)});
    return table;
}

const RecordMapper<replyModel>& replyModel::mapper() {
    using M = RecordMapper<replyModel>;
    // cmcId is the only reply key mapped with M::number; commClickCell turns that number into the
    // rootId and parentId text with std::to_string.
    static const M table({M::text("cmcContent", &replyModel::cmcContent),
                          M::text("cmcCreateTime", &replyModel::cmcCreateTime),
                          M::text("cmcCreatorHeadImgLarge", &replyModel::cmcCreatorHeadImgLarge),
                          M::text("cmcCreatorHeadImgNormal", &replyModel::cmcCreatorHeadImgNormal),
                          M::text("cmcCreatorHeadImgSmall", &replyModel::cmcCreatorHeadImgSmall),
                          M::text("cmcCreatorId", &replyModel::cmcCreatorId),
                          M::text("cmcCreatorNickname", &replyModel::cmcCreatorNickname),
                          M::text("cmcCreatorUsername", &replyModel::cmcCreatorUsername),
                          M::number("cmcId", &replyModel::cmcId),
                          M::text("cmcMessageId", &replyModel::cmcMessageId),
                          M::text("cmcParentId", &replyModel::cmcParentId),
                          M::text("cmcRootId", &replyModel::cmcRootId),
                          M::text("cmcStatus", &replyModel::cmcStatus),
                          M::text("cmcTargetAccountId", &replyModel::cmcTargetAccountId),
                          M::text("cmcTargetHeadImgLarge", &replyModel::cmcTargetHeadImgLarge),
                          M::text("cmcTargetHeadImgNormal", &replyModel::cmcTargetHeadImgNormal),
                          M::text("cmcTargetHeadImgSmall", &replyModel::cmcTargetHeadImgSmall),
                          M::text("cmcTargetNickname", &replyModel::cmcTargetNickname),
                          M::text("cmcTargetUsername", &replyModel::cmcTargetUsername),
                          M::text("cmcType", &replyModel::cmcType)});
    return table;
}

replyModel::Kind replyModel::kind() const {
    // The checks run in order, so a cmcType whose integer value is 1 gives SystemNotice even when
    // cmcRootId is set.
    if (fnd::text::integerValue(textOf(cmcType)) == 1) return Kind::SystemNotice;
    // Only presence is tested: a cmcRootId that is set, even to an empty string, marks an answer,
    // and a reply with neither field set is Plain.
    if (cmcRootId) return Kind::Answer;
    return Kind::Plain;
}

const RecordMapper<BaseModel1>& BaseModel1::mapper() {
    using M = RecordMapper<BaseModel1>;
    // The ids, type, status, range and counts are numbers, while cmId and the times are text.
    // upsList and readerList stay raw JSON, and replyList and picList become typed records.
    static const M table({M::text("cmId", &BaseModel1::cmId),
                          M::number("cmSchoolId", &BaseModel1::cmSchoolId),
                          M::number("cmClassId", &BaseModel1::cmClassId),
                          M::text("className", &BaseModel1::className),
                          M::text("schoolName", &BaseModel1::schoolName),
                          M::number("cmType", &BaseModel1::cmType),
                          M::text("cmTitle", &BaseModel1::cmTitle),
                          M::number("cmStatus", &BaseModel1::cmStatus),
                          M::number("cmRange", &BaseModel1::cmRange),
                          M::number("cmIsPic", &BaseModel1::cmIsPic),
                          M::text("cmCreateTime", &BaseModel1::cmCreateTime),
                          M::text("dcmCreateTime", &BaseModel1::dcmCreateTime),
                          M::text("cmeContent", &BaseModel1::cmeContent),
                          M::number("cmdUps", &BaseModel1::cmdUps),
                          M::number("aId", &BaseModel1::aId),
                          M::text("aUsername", &BaseModel1::aUsername),
                          M::text("aNickname", &BaseModel1::aNickname),
                          M::text("aCreateTime", &BaseModel1::aCreateTime),
                          M::text("ahImgSmall", &BaseModel1::ahImgSmall),
                          M::text("ahImgNormal", &BaseModel1::ahImgNormal),
                          M::text("ahImgLarge", &BaseModel1::ahImgLarge),
                          M::values("upsList", &BaseModel1::upsList),
                          M::records("replyList", &BaseModel1::replyList),
                          M::records("picList", &BaseModel1::picList),
                          M::values("readerList", &BaseModel1::readerList)});
    return table;
}

const std::vector<replyModel>& BaseModel1::replies() const {
    // When replyList is unset this returns the static empty vector; otherwise it returns a
    // reference into this object, which is valid only while the object lives.
    static const std::vector<replyModel> none;
    return replyList ? *replyList : none;
}

const std::vector<TCPhoto>& BaseModel1::photos() const {
    // Same rule as replies(): the shared empty vector when picList is unset.
    static const std::vector<TCPhoto> none;
    return picList ? *picList : none;
}

const RecordMapper<model>& model::mapper() {
    using M = RecordMapper<model>;
    static const M table({M::records("returnResult", &model::returnResult)});
    return table;
}

const std::vector<BaseModel1>& model::rows() const {
    // An unset returnResult reads as no rows, so a reply without that key shows an empty list.
    static const std::vector<BaseModel1> none;
    return returnResult ? *returnResult : none;
}
