/*
 * Typed accessors over one stored chat row. The class holds no fields: each getter and setter
 * calls the ManagedObject method for the type declared in MessageModel.cpp, so a read always goes
 * through the stored object. extra and myTimeNumb file the row, textDate orders it within its
 * conversation.
 */
#pragma once
// One chat row: a message, or a time separator row (messageType "time"), filed under its
// conversation id (extra) and the owner key (myTimeNumb).
// Dates are fnd::Date.

#include <cstdint>
#include <string>
#include <utility>

#include "Platform/Foundation/Date.h"
#include "Platform/Store/EntityDescription.h"
#include "Platform/Store/ManagedObject.h"

class MessageModel : public store::ManagedObject {
public:
    // Passed to EntityDescription as the entity's name in MessageModel.cpp.
    static constexpr const char* kEntityName = "MessageModel";
    static store::EntityDescription entityDescription();

    std::string messageType() const { return getString("messageType"); }
    void setMessageType(const std::string& value) { setString("messageType", value); }
    std::string isSendOrGet() const { return getString("isSendOrGet"); }
    void setIsSendOrGet(const std::string& value) { setString("isSendOrGet", value); }
    // Despite its name this is the conversation id and the second column of both indexes; changing
    // it moves the row into another conversation's reads.
    std::string extra() const { return getString("extra"); }
    void setExtra(const std::string& value) { setString("extra", value); }
    // Spelled with a trailing "b", unlike MessageListModel's "myTimeNum"; the attribute strings
    // differ, so a query written for one entity does not match the other.
    std::string myTimeNumb() const { return getString("myTimeNumb"); }
    void setMyTimeNumb(const std::string& value) { setString("myTimeNumb", value); }
    std::string classify() const { return getString("classify"); }
    void setClassify(const std::string& value) { setString("classify", value); }
    fnd::Date textDate() const { return getDate("textDate"); }
    void setTextDate(fnd::Date value) { setDate("textDate", value); }
    // The second index matches this text exactly, so an own row is found again only if the same
    // text written at send time is looked up unchanged.
    std::string textDateStr() const { return getString("textDateStr"); }
    void setTextDateStr(const std::string& value) { setString("textDateStr", value); }
    std::string content() const { return getString("content"); }
    void setContent(const std::string& value) { setString("content", value); }
    // Image and voice blobs are taken by value and moved into setData, as in MessageListModel.
    store::Blob imageData() const { return getData("imageData"); }
    void setImageData(store::Blob value) { setData("imageData", std::move(value)); }
    std::string imageSmallUri() const { return getString("imageSmallUri"); }
    void setImageSmallUri(const std::string& value) { setString("imageSmallUri", value); }
    std::string imageUri() const { return getString("imageUri"); }
    void setImageUri(const std::string& value) { setString("imageUri", value); }
    store::Blob voiceData() const { return getData("voiceData"); }
    void setVoiceData(store::Blob value) { setData("voiceData", std::move(value)); }
    int64_t duration() const { return getInt64("duration"); }
    void setDuration(int64_t value) { setInt64("duration", value); }
    std::string imVoiceUrl() const { return getString("imVoiceUrl"); }
    void setImVoiceUrl(const std::string& value) { setString("imVoiceUrl", value); }
    // A 64-bit integer here, while MessageListModel stores isRead as text.
    int64_t isRead() const { return getInt64("isRead"); }
    void setIsRead(int64_t value) { setInt64("isRead", value); }
    // The delivery mark: own rows are written undelivered and the send's confirmation marks them,
    // as the chat screen's header describes.
    int64_t hasSend() const { return getInt64("hasSend"); }
    void setHasSend(int64_t value) { setInt64("hasSend", value); }
    std::string userNickname() const { return getString("userNickname"); }
    void setUserNickname(const std::string& value) { setString("userNickname", value); }
    std::string userImgSmall() const { return getString("userImgSmall"); }
    void setUserImgSmall(const std::string& value) { setString("userImgSmall", value); }
    std::string userImgLarge() const { return getString("userImgLarge"); }
    void setUserImgLarge(const std::string& value) { setString("userImgLarge", value); }
    std::string userImgNormal() const { return getString("userImgNormal"); }
    void setUserImgNormal(const std::string& value) { setString("userImgNormal", value); }
    std::string groupName() const { return getString("groupName"); }
    void setGroupName(const std::string& value) { setString("groupName", value); }
    std::string operation() const { return getString("operation"); }
    void setOperation(const std::string& value) { setString("operation", value); }
    std::string timeNumber() const { return getString("timeNumber"); }
    void setTimeNumber(const std::string& value) { setString("timeNumber", value); }
};
