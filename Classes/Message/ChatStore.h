#pragma once
// The messaging subsystem's share of the object store: chat rows (MessageModel), conversation
// rows (MessageListModel), cached people (FriendInfoModel: friends and group members) and
// phone contacts (MobileContactsModel). Every query, write and deletion of these four
// entities goes through here.
//
// A ChatStore is the one context seen through one owner key: the public ID ("aUsername") of
// the account it was made for. Every fetch filters by that key and every new row carries it,
// so several accounts signed in one after the other on one device each see only their own
// chats, friends, group members and contacts. `current()` reads the key at the moment it is
// called; keep a ChatStore (or its key) to finish work for the account that started it, such
// as confirming a sent message after the reply.
//
// Main loop only, as the context. Every query also finds the rows made but not yet written.
// A save the file is too busy for waits and is done from the main loop once the file is free
// (it counts as saved); a store another program held when the app started opens the same way
// (rows wait meanwhile as they do for a busy save). While the file is held a query answers at
// once from the rows the context holds: those waiting and those read before that are still in
// use. A change that must see every stored row (replacing a cached list, deleting a
// conversation) is refused then. A file found damaged is moved aside and a new one takes the
// rows. A failed query gives no rows and any other failed save is undone; both leave one line
// on stderr.
//
//   auto chats = ChatStore::current();
//   auto row = chats.newMessage(conversationId);
//   row->setMessageType("0");
//   ...
//   if (chats.save()) show(row);

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Classes/Message/FriendInfoModel.h"
#include "Classes/Message/MessageListModel.h"
#include "Classes/Message/MessageModel.h"
#include "Classes/Message/MobileContactsModel.h"
#include "Platform/Foundation/Date.h"
#include "Platform/Store/Context.h"

class ChatStore {
public:
    // The app's context (DataManager's) and the signed-in owner key as it is now.
    static ChatStore current();
    // The user default "aUsername".
    static std::string currentOwnerKey();

    ChatStore(std::shared_ptr<store::Context> context, std::string ownerKey);

    // False when the app has no store (it could not be opened for another reason than a file
    // held by another program): every fetch is then empty and nothing can be written.
    bool isOpen() const { return context_ != nullptr; }
    const std::string& ownerKey() const { return ownerKey_; }

    // Writes every pending change of the context at once, or leaves them to be written once a
    // held file is free; false (changes undone) on any other failure.
    bool save();

    // ---- chat rows -------------------------------------------------------------------------

    // Every row of the conversation, oldest first (textDate ascending; rows of one moment, such
    // as a time separator and its message, in the order they were written).
    std::vector<std::shared_ptr<MessageModel>> messagesOfConversation(const std::string& conversationId);
    // The newest row of the conversation (the last of that order), or null (one row, read
    // through the index).
    std::shared_ptr<MessageModel> lastMessageOfConversation(const std::string& conversationId);
    // The own row with that client message id, or null (the first match).
    std::shared_ptr<MessageModel> ownMessage(const std::string& conversationId, const std::string& clientMessageId);

    // A new chat row filed under the conversation and the owner key; stored by the next save.
    // Null when the store is not open.
    std::shared_ptr<MessageModel> newMessage(const std::string& conversationId);
    // A new time separator row for the moment: messageType "time", textDate the moment,
    // textDateStr its separator text. Stored by the next save.
    std::shared_ptr<MessageModel> newTimeSeparator(const std::string& conversationId, fnd::Date moment);

    // The client message id of an own row written at `moment`: its UTC text
    // "yyyy-MM-dd HH:mm:ss +0000", as the server echoes it. When an own row of this owner and
    // conversation already holds that text (two messages within one second), the next free
    // second is taken, so each confirmation names exactly one row.
    std::string newClientMessageId(const std::string& conversationId, fnd::Date moment);
    static std::string clientMessageIdText(fnd::Date moment);

    // The confirmation of a send: the own row gets hasSend 1 and is saved. False when there is
    // no such row or the save failed.
    bool markDelivered(const std::string& conversationId, const std::string& clientMessageId);
    // Own rows whose upload is out, by owner, conversation and client message id, whichever
    // chat screen started it (a chat opened again sees the uploads of the one before): an
    // upload begins when it is sent and ends with its reply or failure.
    void beginUpload(const std::string& conversationId, const std::string& clientMessageId) const;
    void endUpload(const std::string& conversationId, const std::string& clientMessageId) const;
    bool isUploading(const std::string& conversationId, const std::string& clientMessageId) const;

    // A received voice message was played: isRead 1, saved at once (a failed save is ignored).
    void markPlayed(MessageModel& row);

    // The text of a time separator row: hour and minute of the moment in the device's time
    // zone ("09:05").
    static std::string timeSeparatorText(fnd::Date moment);

    // ---- conversation rows -----------------------------------------------------------------

    // The conversation row of the conversation, or null. Should the conversation have more than
    // one (one made while the file was held beside an older one), the newest.
    std::shared_ptr<MessageListModel> conversation(const std::string& conversationId);
    // That row, or a new one filed under the conversation and the owner key (the upsert);
    // the caller sets the rest and saves. Null when the store is not open.
    std::shared_ptr<MessageListModel> conversationForWriting(const std::string& conversationId);
    // The conversation list: the owner's conversation rows, newest msgDate first, one per
    // conversation (its newest).
    std::vector<std::shared_ptr<MessageListModel>> conversations();
    // The same, or nothing when the store could not be read (not open, or the query failed).
    std::optional<std::vector<std::shared_ptr<MessageListModel>>> readConversations();
    // Deletes every chat row of the conversation and its conversation row(s), and saves. False,
    // deleting nothing, when they cannot all be read now.
    bool deleteConversation(const std::string& conversationId);

    // ---- cached people ---------------------------------------------------------------------

    static constexpr int64_t kFriend = 1;          // asType of the follow list
    static constexpr int64_t kGroupMember = 2;     // asType of a group's members
    static constexpr int64_t kScannedAccount = 3;  // asType of accounts the QR scanner kept

    // The friends, by nickname; those of one section letter (firstChar).
    std::vector<std::shared_ptr<FriendInfoModel>> friends();
    std::vector<std::shared_ptr<FriendInfoModel>> friendsOfLetter(const std::string& letter);
    // The members of one group, by nickname.
    std::vector<std::shared_ptr<FriendInfoModel>> groupMembers(const std::string& groupId);

    // Replaces the cached list as a whole with `count` new rows, each filled by fill(row, i)
    // (the kind, the owner key and the group are set already). One save: a failure, or a file
    // that cannot be read now, keeps the list as it was. Rows stored before rows had owners are
    // dropped on the way.
    using FillFriend = std::function<void(FriendInfoModel& row, size_t index)>;
    bool replaceFriends(size_t count, const FillFriend& fill);
    bool replaceGroupMembers(const std::string& groupId, size_t count, const FillFriend& fill);

    // Accounts kept by the QR scanner, by nickname; one more (saved at once); all forgotten.
    std::vector<std::shared_ptr<FriendInfoModel>> scannedAccounts();
    bool addScannedAccount(const std::function<void(FriendInfoModel& row)>& fill);
    bool deleteScannedAccounts();

    // ---- phone contacts --------------------------------------------------------------------

    // The contacts (phoneContactType "1"), by name; those of one section letter (fristChar).
    std::vector<std::shared_ptr<MobileContactsModel>> contacts();
    std::vector<std::shared_ptr<MobileContactsModel>> contactsOfLetter(const std::string& letter);
    using FillContact = std::function<void(MobileContactsModel& row, size_t index)>;
    bool replaceContacts(size_t count, const FillContact& fill);

private:
    // The rows a query answers, with the waiting ones (empty on failure).
    template <class T>
    std::vector<std::shared_ptr<T>> fetch(const store::FetchRequest& request);
    template <class T>
    std::optional<std::vector<std::shared_ptr<T>>> tryFetch(const store::FetchRequest& request);
    // Every row the request matches, stored or waiting; nothing when the file cannot be read,
    // held included.
    template <class T>
    std::optional<std::vector<std::shared_ptr<T>>> fetchEvery(const store::FetchRequest& request);
    template <class T>
    std::optional<std::vector<std::shared_ptr<T>>> read(const store::FetchRequest& request, bool answerWhileHeld);
    bool replacePeople(const store::Predicate& old, size_t count, const std::function<void(FriendInfoModel&, size_t)>& fill);

    std::shared_ptr<store::Context> context_;
    std::string ownerKey_;
};
