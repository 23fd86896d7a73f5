#pragma once
// The class message records: one class notice (type 3) or class album entry (type 2) as
// "queryMessageList" sends it (`BaseModel1`), one reply to it (`replyModel`), one of its photos
// (`TCPhoto`), and the wrapper a whole list reply is read into (`model`). Plain values filled
// and turned back into dictionaries by the RecordMapper rules: every field may be unset, and a
// reader treats an unset text as "" and an unset list as empty.
//
// The poster's account token that the server puts into each message is not kept: the records
// go into the notice cache, and a token is never stored.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Classes/Notice/RecordMapper.h"

using OptionalText = std::optional<std::string>;
using OptionalNumber = std::optional<int64_t>;

class TCPhoto {
public:
    static const RecordMapper<TCPhoto>& mapper();

    OptionalText cmpCreateTime, cmpCreatorId, cmpId, cmpMessageId, cmpOrder, cmpStatus;
    OptionalText cmpUrlNormal;
    OptionalText cmpUrlOriginal;  // the full-screen photo browser
    OptionalText cmpUrlSmall;     // the photo grid of the row

    bool operator==(const TCPhoto&) const = default;
};

class replyModel {
public:
    static const RecordMapper<replyModel>& mapper();

    OptionalText cmcContent;
    OptionalText cmcCreateTime;
    OptionalText cmcCreatorHeadImgLarge, cmcCreatorHeadImgNormal, cmcCreatorHeadImgSmall;
    OptionalText cmcCreatorId;  // the replier; "targetAccountId" when the reply is answered
    OptionalText cmcCreatorNickname;
    OptionalText cmcCreatorUsername;
    OptionalNumber cmcId;       // "rootId" and "parentId" when the reply is answered
    OptionalText cmcMessageId;  // the cmId of the message replied to
    OptionalText cmcParentId;
    OptionalText cmcRootId;  // set on an answer to a reply
    OptionalText cmcStatus;
    OptionalText cmcTargetAccountId;
    OptionalText cmcTargetHeadImgLarge, cmcTargetHeadImgNormal, cmcTargetHeadImgSmall;
    OptionalText cmcTargetNickname;
    OptionalText cmcTargetUsername;
    OptionalText cmcType;  // "1": a system notice line

    enum class Kind { SystemNotice, Answer, Plain };
    Kind kind() const;

    bool operator==(const replyModel&) const = default;
};

class BaseModel1 {
public:
    static const RecordMapper<BaseModel1>& mapper();
    static BaseModel1 initWithDictionary(const nlohmann::json& dictionary) { return mapper().record(dictionary); }
    nlohmann::json dictionary() const { return mapper().dictionary(*this); }

    OptionalText cmId;  // the message id, sent as "messageId"
    OptionalNumber cmSchoolId;
    OptionalNumber cmClassId;
    OptionalText className;
    OptionalText schoolName;
    OptionalNumber cmType;  // 2 album entry, 3 notice
    OptionalText cmTitle;
    OptionalNumber cmStatus;
    OptionalNumber cmRange;  // 1 the whole class, 2 chosen readers
    OptionalNumber cmIsPic;
    OptionalText cmCreateTime;   // "yyyy-MM-dd HH:mm:ss"
    OptionalText dcmCreateTime;  // the time key, set on the device
    OptionalText cmeContent;
    OptionalNumber cmdUps;
    OptionalNumber aId;  // the poster: the signed-in user's own message when equal to "aId"
    OptionalText aUsername;
    OptionalText aNickname;
    OptionalText aCreateTime;
    OptionalText ahImgSmall, ahImgNormal, ahImgLarge;
    std::optional<nlohmann::json> upsList;
    std::optional<std::vector<replyModel>> replyList;
    std::optional<std::vector<TCPhoto>> picList;
    std::optional<nlohmann::json> readerList;

    // Readers' views of the lists: empty when unset.
    const std::vector<replyModel>& replies() const;
    const std::vector<TCPhoto>& photos() const;

    bool operator==(const BaseModel1&) const = default;
};

// The wrapper of a whole list reply; the reply's other keys are not read.
class model {
public:
    static const RecordMapper<model>& mapper();

    std::optional<std::vector<BaseModel1>> returnResult;

    const std::vector<BaseModel1>& rows() const;
};

// What an unset text reads as.
inline const std::string& textOf(const OptionalText& text) {
    static const std::string empty;
    return text ? *text : empty;
}
