#pragma once
// Older records of the class message keys with integer ids: one message, one reply, one photo
// and one like. No screen fills them; the shared CustomButton declares a message and a reply
// of these kinds. Texts start empty, numbers at 0, lists empty.

#include <cstdint>
#include <string>
#include <vector>

class UpsList {
public:
    std::string aCreateTime;
    int32_t aId = 0;
    std::string aNickname, aUsername, ahImgLarge, ahImgNormal, ahImgSmall, apMobile, cmuCreateTime;
    int32_t cmuCreatorId = 0;
    int32_t cmuId = 0;
    int32_t cmuMessageId = 0;
};

class PicList {
public:
    std::string cmpCreateTime;
    int32_t cmpCreatorId = 0;
    int32_t cmpId = 0;
    int32_t cmpMessageId = 0;
    int32_t cmpOrder = 0;
    int32_t cmpStatus = 0;
    std::string cmpUrlNormal, cmpUrlOriginal, cmpUrlSmall;
};

class ReplyList {
public:
    std::string cmcContent, cmcCreateTime, cmcCreatorHeadImgLarge, cmcCreatorHeadImgNormal, cmcCreatorHeadImgSmall;
    int32_t cmcCreatorId = 0;
    std::string cmcCreatorNickname, cmcCreatorUsername;
    int32_t cmcId = 0;
    int32_t cmcMessageId = 0;
    int32_t cmcParentId = 0;
    int32_t cmcRootId = 0;
    int32_t cmcStatus = 0;
    int32_t cmcTargetAccountId = 0;
    std::string cmcTargetHeadImgLarge, cmcTargetHeadImgNormal, cmcTargetHeadImgSmall, cmcTargetNickname,
        cmcTargetUsername;
};

class MessageInfo {
public:
    int32_t aId = 0;
    int32_t atTeacherId = 0;
    int32_t cmClassId = 0;
    int32_t cmCreatorId = 0;
    int32_t cmId = 0;
    int32_t replyId = 0;
    int32_t cmcMessageId = 0;
    int32_t cmIsPic = 0;
    int32_t cmRange = 0;
    int32_t cmSchoolId = 0;
    int32_t cmStatus = 0;
    int32_t cmType = 0;
    std::string aCreateTime, aNickname, aUsername, ahImgLarge, ahImgNormal, ahImgSmall, cmCreateTime, cmTitle,
        cmeContent;
    std::vector<PicList> picListArr;
    std::vector<ReplyList> replyListArr;
    std::vector<UpsList> upsListArr;
};
