/*
 * Typed accessors over one stored conversation row. The class has no fields of its own: each
 * getter and setter calls the ManagedObject method that matches the type the entity description
 * declares for that name (text for most, a date for msgDate, a 64-bit integer for gId, binary for
 * headImageData).
 */
#pragma once
// One conversation row of the conversation list, one per conversation id (aUnicode) and owner
// key (myTimeNum).
// Dates are fnd::Date.

#include <cstdint>
#include <string>
#include <utility>

#include "Platform/Foundation/Date.h"
#include "Platform/Store/EntityDescription.h"
#include "Platform/Store/ManagedObject.h"

class MessageListModel : public store::ManagedObject {
public:
    // Passed to EntityDescription as the entity's name in MessageListModel.cpp.
    static constexpr const char* kEntityName = "MessageListModel";
    static store::EntityDescription entityDescription();

    // aUnicode with myTimeNum is the key of one row; the first index holds them owner first, so a
    // lookup names the owner and then the conversation id.
    std::string aUnicode() const { return getString("aUnicode"); }
    void setAUnicode(const std::string& value) { setString("aUnicode", value); }
    std::string myTimeNum() const { return getString("myTimeNum"); }
    void setMyTimeNum(const std::string& value) { setString("myTimeNum", value); }
    std::string classify() const { return getString("classify"); }
    void setClassify(const std::string& value) { setString("classify", value); }
    std::string friendName() const { return getString("friendName"); }
    void setFriendName(const std::string& value) { setString("friendName", value); }
    std::string gGroupName() const { return getString("gGroupName"); }
    void setGGroupName(const std::string& value) { setString("gGroupName", value); }
    std::string headImageStr() const { return getString("headImageStr"); }
    void setHeadImageStr(const std::string& value) { setString("headImageStr", value); }
    std::string nickName() const { return getString("nickName"); }
    void setNickName(const std::string& value) { setString("nickName", value); }
    std::string textStr() const { return getString("textStr"); }
    void setTextStr(const std::string& value) { setString("textStr", value); }
    std::string messageType() const { return getString("messageType"); }
    void setMessageType(const std::string& value) { setString("messageType", value); }
    // The second index orders an owner's rows by this date, which the newest-first conversation
    // list is read by.
    fnd::Date msgDate() const { return getDate("msgDate"); }
    void setMsgDate(fnd::Date value) { setDate("msgDate", value); }
    // Stored as text here, while MessageModel keeps its isRead as a 64-bit integer, so the two are
    // not compared alike.
    std::string isRead() const { return getString("isRead"); }
    void setIsRead(const std::string& value) { setString("isRead", value); }
    std::string operation() const { return getString("operation"); }
    void setOperation(const std::string& value) { setString("operation", value); }
    int64_t gId() const { return getInt64("gId"); }
    void setGId(int64_t value) { setInt64("gId", value); }
    // The setter takes the blob by value and moves it into setData, so a caller that passes it
    // with std::move avoids a copy.
    store::Blob headImageData() const { return getData("headImageData"); }
    void setHeadImageData(store::Blob value) { setData("headImageData", std::move(value)); }
};
