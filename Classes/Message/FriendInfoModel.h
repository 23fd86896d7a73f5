#pragma once
// A cached person: asType 1 a friend, 2 a member of the group `groupId`. Each row belongs to
// the account that loaded it (ownerKey, the owner key of the chat rows); rows stored before
// the owner column existed belong to nobody.

#include <cstdint>
#include <string>
#include <utility>

#include "Platform/Store/EntityDescription.h"
#include "Platform/Store/ManagedObject.h"

class FriendInfoModel : public store::ManagedObject {
public:
    static constexpr const char* kEntityName = "FriendInfoModel";
    static store::EntityDescription entityDescription();

    int64_t acoundId() const { return getInt64("acoundId"); }
    void setAcoundId(int64_t value) { setInt64("acoundId", value); }
    std::string ahImgNormal() const { return getString("ahImgNormal"); }
    void setAhImgNormal(const std::string& value) { setString("ahImgNormal", value); }
    std::string aNickname() const { return getString("aNickname"); }
    void setANickname(const std::string& value) { setString("aNickname", value); }
    std::string aUnionCode() const { return getString("aUnionCode"); }
    void setAUnionCode(const std::string& value) { setString("aUnionCode", value); }
    std::string aUsername() const { return getString("aUsername"); }
    void setAUsername(const std::string& value) { setString("aUsername", value); }
    std::string firstChar() const { return getString("firstChar"); }
    void setFirstChar(const std::string& value) { setString("firstChar", value); }
    int64_t asRelation() const { return getInt64("asRelation"); }
    void setAsRelation(int64_t value) { setInt64("asRelation", value); }
    int64_t asType() const { return getInt64("asType"); }
    void setAsType(int64_t value) { setInt64("asType", value); }
    std::string ownerKey() const { return getString("ownerKey"); }
    void setOwnerKey(const std::string& value) { setString("ownerKey", value); }
    std::string groupId() const { return getString("groupId"); }
    void setGroupId(const std::string& value) { setString("groupId", value); }
};
