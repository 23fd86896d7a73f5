/*
 * A store entity whose eight string attributes are read and written through ManagedObject's
 * getString and setString. Each accessor pair passes its own name as the attribute key, so the
 * values live in the managed object and not in C++ members.
 */
#pragma once
// A phone contact matched against the server, belonging to the account that loaded it
// (ownerKey, the owner key of the chat rows).

#include <cstdint>
#include <string>
#include <utility>

#include "Platform/Store/EntityDescription.h"
#include "Platform/Store/ManagedObject.h"

class MobileContactsModel : public store::ManagedObject {
public:
    static constexpr const char* kEntityName = "MobileContactsModel";
    static store::EntityDescription entityDescription();

    // The getter and setter of a pair must pass the same key string. If the two differ, a value
    // written by one is never read back by the other.
    std::string phoneContactType() const { return getString("phoneContactType"); }
    void setPhoneContactType(const std::string& value) { setString("phoneContactType", value); }
    std::string phoneName() const { return getString("phoneName"); }
    void setPhoneName(const std::string& value) { setString("phoneName", value); }
    std::string phoneNumber() const { return getString("phoneNumber"); }
    void setPhoneNumber(const std::string& value) { setString("phoneNumber", value); }
    // The key is spelled "fristChar", as the accessor is. Renaming only one side would read or
    // write a different attribute.
    std::string fristChar() const { return getString("fristChar"); }
    void setFristChar(const std::string& value) { setString("fristChar", value); }
    // isRegist and isFriend hold text, not booleans, so callers compare them as strings.
    std::string isRegist() const { return getString("isRegist"); }
    void setIsRegist(const std::string& value) { setString("isRegist", value); }
    std::string isFriend() const { return getString("isFriend"); }
    void setIsFriend(const std::string& value) { setString("isFriend", value); }
    std::string numberAccountId() const { return getString("numberAccountId"); }
    void setNumberAccountId(const std::string& value) { setString("numberAccountId", value); }
    std::string ownerKey() const { return getString("ownerKey"); }
    void setOwnerKey(const std::string& value) { setString("ownerKey", value); }
};
