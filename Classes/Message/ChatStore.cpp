/*
 * Reads and writes one account's stored chat data: message rows, conversation rows, cached
 * friends, group members, scanned accounts and phone contacts. It works through a store context
 * and an owner key fixed when the `ChatStore` is made. Queries filter on that owner key. Reads go
 * through `read`, which counts unsaved inserts and, when another program holds the file, may
 * answer from the context's memory. Writes insert or delete in the context and end with `save`,
 * which may wait for a busy file and rolls back on a store error. With no context, reads come back
 * empty and inserting writes return false or null.
 */
#include "Classes/Message/ChatStore.h"

#include <cstdio>
#include <set>

#include "Classes/AppShell/DataManager.h"
#include "Platform/Foundation/DateFormatter.h"
#include "Platform/Foundation/Text.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Store/Key.h"
#include "Platform/Store/StoreError.h"

using store::Key;

// `DataManager` may not exist yet, giving a store with no context. The owner key is read from
// "aUsername" now, so a `ChatStore` keeps the account it was made for.
ChatStore ChatStore::current() {
    std::shared_ptr<store::Context> context;
    if (DataManager::exists()) context = DataManager::sharedManager().context;
    return ChatStore(std::move(context), currentOwnerKey());
}

std::string ChatStore::currentOwnerKey() { return fnd::UserDefaults::standard().stringForKey("aUsername"); }

ChatStore::ChatStore(std::shared_ptr<store::Context> context, std::string ownerKey)
    : context_(std::move(context)), ownerKey_(std::move(ownerKey)) {}

bool ChatStore::save() {
    if (!context_) return false;
    // Read before the save so that a save already waiting for the file prints nothing again: the
    // busy message is printed once per wait.
    const bool waitedAlready = context_->isWaitingForFile();
    try {
        if (!context_->saveWhenFree() && !waitedAlready)
            std::fprintf(stderr, "chat store busy: the changes wait and are saved once it is free\n");
        // A deferred save still returns true: the changes stay in the context and callers treat
        // them as stored.
        return true;
    } catch (const store::StoreError& error) {
        std::fprintf(stderr, "chat store not saved: %s\n", error.what());
        // On a store error the context's changes are rolled back and false is returned, so callers
        // do not show rows that were not written.
        context_->rollback();
        return false;
    }
}

template <class T>
std::vector<std::shared_ptr<T>> ChatStore::fetch(const store::FetchRequest& request) {
    // `fetch` turns a failed read into an empty list, so its callers cannot tell "none" from "not
    // read"; `tryFetch` and `fetchEvery` return nullopt on failure.
    return tryFetch<T>(request).value_or(std::vector<std::shared_ptr<T>>{});
}

template <class T>
std::optional<std::vector<std::shared_ptr<T>>> ChatStore::tryFetch(const store::FetchRequest& request) {
    return read<T>(request, true);
}

template <class T>
std::optional<std::vector<std::shared_ptr<T>>> ChatStore::fetchEvery(const store::FetchRequest& request) {
    // `fetchEvery` never answers from memory when the file is held. The callers that delete with
    // it fail instead of deleting only what the context holds.
    return read<T>(request, false);
}

template <class T>
std::optional<std::vector<std::shared_ptr<T>>> ChatStore::read(const store::FetchRequest& request,
                                                                bool answerWhileHeld) {
    if (!context_) return std::nullopt;
    // Rows made but not yet written (a save waiting for a busy file) count as stored.
    store::FetchRequest withPending = request;
    withPending.includesPendingInserts = true;
    try {
        return context_->fetch<T>(withPending);
    } catch (const store::StoreError& error) {
        // Held by another program: answered at once from what the context holds.
        if (answerWhileHeld && store::isBusyFile(error)) return context_->fetchWithoutReading<T>(withPending);
        std::fprintf(stderr, "chat store not read (%s): %s\n", request.entityName.c_str(), error.what());
        return std::nullopt;
    }
}

// ---- chat rows -------------------------------------------------------------------------------

std::vector<std::shared_ptr<MessageModel>> ChatStore::messagesOfConversation(const std::string& conversationId) {
    // Oldest first by `textDate`. Rows with the same `textDate` keep insertion order, which keeps
    // a separator ahead of the message made at the same moment.
    return fetch<MessageModel>({MessageModel::kEntityName,
                                Key("myTimeNumb") == ownerKey_ && Key("extra") == conversationId,
                                {{"textDate", true}, store::SortDescriptor::insertionOrder()}});
}

std::shared_ptr<MessageModel> ChatStore::lastMessageOfConversation(const std::string& conversationId) {
    // One row: the newest `textDate`, and among equal dates the last inserted. For a separator and
    // message sharing a moment this is the message.
    auto rows = fetch<MessageModel>({MessageModel::kEntityName,
                                     Key("myTimeNumb") == ownerKey_ && Key("extra") == conversationId,
                                     {{"textDate", false}, store::SortDescriptor::insertionOrder(false)},
                                     1});
    return rows.empty() ? nullptr : rows.front();
}

std::shared_ptr<MessageModel> ChatStore::ownMessage(const std::string& conversationId,
                                                    const std::string& clientMessageId) {
    // The client message id is kept in `textDateStr`; the lookup asks for one row with no sort
    // order.
    auto rows = fetch<MessageModel>({MessageModel::kEntityName,
                                     Key("myTimeNumb") == ownerKey_ && Key("extra") == conversationId &&
                                         Key("textDateStr") == clientMessageId,
                                     {},
                                     1});
    return rows.empty() ? nullptr : rows.front();
}

std::shared_ptr<MessageModel> ChatStore::newMessage(const std::string& conversationId) {
    if (!context_) return nullptr;
    auto row = context_->insertNewObject<MessageModel>(MessageModel::kEntityName);
    // `extra` and `myTimeNumb` are the two fields that all four message queries here filter on.
    // The row is only inserted; the caller's save writes it.
    row->setExtra(conversationId);
    row->setMyTimeNumb(ownerKey_);
    return row;
}

std::shared_ptr<MessageModel> ChatStore::newTimeSeparator(const std::string& conversationId, fnd::Date moment) {
    auto row = newMessage(conversationId);
    if (!row) return nullptr;
    row->setMessageType("time");
    row->setTextDate(moment);
    // `textDateStr` holds only the hour and minute, e.g. "14:05"; `textDate` keeps the full moment
    // for ordering and the 300-second rule.
    row->setTextDateStr(timeSeparatorText(moment));
    return row;
}

std::string ChatStore::clientMessageIdText(fnd::Date moment) {
    // A fixed format, POSIX locale and UTC, so the id text does not depend on the device's
    // settings; the static formatter is built once.
    static const fnd::DateFormatter utc("yyyy-MM-dd HH:mm:ss", "en_US_POSIX", "UTC");
    return utc.string(moment) + " +0000";
}

std::string ChatStore::newClientMessageId(const std::string& conversationId, fnd::Date moment) {
    // Whole seconds: the text has no fraction, so a later second is the next free text.
    for (int laterSeconds = 0;; ++laterSeconds) {
        std::string id = clientMessageIdText(moment.addingTimeInterval(laterSeconds));
        if (!ownMessage(conversationId, id)) return id;
    }
}

bool ChatStore::markDelivered(const std::string& conversationId, const std::string& clientMessageId) {
    auto row = ownMessage(conversationId, clientMessageId);
    if (!row) return false;
    // `hasSend` 1 marks the own message delivered. An id with no row returns false without saving.
    row->setHasSend(1);
    return save();
}

void ChatStore::beginUpload(const std::string& conversationId, const std::string& clientMessageId) const {
    // Kept in `DataManager` rather than in the store, keyed by owner, conversation and client id,
    // so two accounts' uploads with the same ids stay apart.
    DataManager::sharedManager().chatUploadsInFlight.emplace(ownerKey_, conversationId, clientMessageId);
}

void ChatStore::endUpload(const std::string& conversationId, const std::string& clientMessageId) const {
    DataManager::sharedManager().chatUploadsInFlight.erase({ownerKey_, conversationId, clientMessageId});
}

bool ChatStore::isUploading(const std::string& conversationId, const std::string& clientMessageId) const {
    return DataManager::sharedManager().chatUploadsInFlight.contains({ownerKey_, conversationId, clientMessageId});
}

void ChatStore::markPlayed(MessageModel& row) {
    row.setIsRead(1);
    // Saved only when the row belongs to this store's context; a row from another context is only
    // marked.
    if (row.managedObjectContext() == context_.get()) save();
}

std::string ChatStore::timeSeparatorText(fnd::Date moment) {
    // Example: a time part of 14:05:33 gives "14:05". Text that does not split into exactly a date
    // and a time, or a clock with fewer than two parts, gives an empty string.
    auto parts = fnd::text::split(fnd::DateFormatter::format(moment, "yyyy-MM-dd HH:mm:ss"), " ");
    if (parts.size() != 2) return {};
    auto clock = fnd::text::split(parts[1], ":");
    if (clock.size() < 2) return {};
    return clock[0] + ":" + clock[1];
}

// ---- conversation rows -------------------------------------------------------------------

std::shared_ptr<MessageListModel> ChatStore::conversation(const std::string& conversationId) {
    // Conversation rows use other field names (`myTimeNum`, `aUnicode`) than message rows
    // (`myTimeNumb`, `extra`). When there are several rows, the newest by `msgDate` is returned.
    auto rows = fetch<MessageListModel>({MessageListModel::kEntityName,
                                         Key("myTimeNum") == ownerKey_ && Key("aUnicode") == conversationId,
                                         {{"msgDate", false}, store::SortDescriptor::insertionOrder(false)},
                                         1});
    return rows.empty() ? nullptr : rows.front();
}

std::shared_ptr<MessageListModel> ChatStore::conversationForWriting(const std::string& conversationId) {
    // Reuses the newest existing row. Only when none is found is a row inserted, which is not
    // saved here: the caller's save writes it.
    if (auto row = conversation(conversationId)) return row;
    if (!context_) return nullptr;
    auto row = context_->insertNewObject<MessageListModel>(MessageListModel::kEntityName);
    row->setAUnicode(conversationId);
    row->setMyTimeNum(ownerKey_);
    return row;
}

std::vector<std::shared_ptr<MessageListModel>> ChatStore::conversations() {
    return readConversations().value_or(std::vector<std::shared_ptr<MessageListModel>>{});
}

std::optional<std::vector<std::shared_ptr<MessageListModel>>> ChatStore::readConversations() {
    auto rows = tryFetch<MessageListModel>({MessageListModel::kEntityName,
                                            Key("myTimeNum") == ownerKey_,
                                            {{"msgDate", false}, store::SortDescriptor::insertionOrder(false)}});
    // A failed read is passed on as nullopt, unlike `conversations`, which turns it into an empty
    // list.
    if (!rows) return rows;
    // A row made while the file was held may stand beside the conversation's older one: the
    // newest speaks for the conversation.
    std::set<std::string> listed;
    // Rows come newest first, so the first of each `aUnicode` is kept and later ones dropped; rows
    // A(new), B, A(old) become A(new), B.
    std::erase_if(*rows, [&listed](const auto& row) { return !listed.insert(row->aUnicode()).second; });
    return rows;
}

bool ChatStore::deleteConversation(const std::string& conversationId) {
    auto messages = fetchEvery<MessageModel>(
        {MessageModel::kEntityName, Key("myTimeNumb") == ownerKey_ && Key("extra") == conversationId});
    auto conversationRows = fetchEvery<MessageListModel>(
        {MessageListModel::kEntityName, Key("myTimeNum") == ownerKey_ && Key("aUnicode") == conversationId});
    // Both sets are read before anything is deleted, so a failed read or a missing context deletes
    // nothing.
    if (!messages || !conversationRows) return false;
    for (auto& row : *messages) context_->deleteObject(row);
    for (auto& row : *conversationRows) context_->deleteObject(row);
    return save();
}

// ---- cached people -----------------------------------------------------------------------

std::vector<std::shared_ptr<FriendInfoModel>> ChatStore::friends() {
    return fetch<FriendInfoModel>({FriendInfoModel::kEntityName,
                                   Key("ownerKey") == ownerKey_ && Key("asType") == kFriend,
                                   {{"aNickname", true}}});
}

std::vector<std::shared_ptr<FriendInfoModel>> ChatStore::friendsOfLetter(const std::string& letter) {
    return fetch<FriendInfoModel>({FriendInfoModel::kEntityName,
                                   Key("ownerKey") == ownerKey_ && Key("asType") == kFriend &&
                                       Key("firstChar") == letter,
                                   {{"aNickname", true}}});
}

std::vector<std::shared_ptr<FriendInfoModel>> ChatStore::groupMembers(const std::string& groupId) {
    return fetch<FriendInfoModel>({FriendInfoModel::kEntityName,
                                   Key("ownerKey") == ownerKey_ && Key("asType") == kGroupMember &&
                                       Key("groupId") == groupId,
                                   {{"aNickname", true}}});
}

bool ChatStore::replacePeople(const store::Predicate& old, size_t count,
                              const std::function<void(FriendInfoModel&, size_t)>& fill) {
    // Rows with no owner key are deleted along with the old set, whichever account this store is
    // for.
    auto oldRows =
        fetchEvery<FriendInfoModel>({FriendInfoModel::kEntityName, old || Key("ownerKey") == store::Value()});
    // If the read fails nothing changes. Otherwise the old rows are deleted, `count` new rows are
    // inserted in the same context, and one save writes both.
    if (!oldRows) return false;
    for (auto& row : *oldRows) context_->deleteObject(row);
    for (size_t i = 0; i < count; ++i) {
        auto row = context_->insertNewObject<FriendInfoModel>(FriendInfoModel::kEntityName);
        row->setOwnerKey(ownerKey_);
        fill(*row, i);
    }
    return save();
}

bool ChatStore::replaceFriends(size_t count, const FillFriend& fill) {
    return replacePeople(Key("ownerKey") == ownerKey_ && Key("asType") == kFriend, count,
                         [&](FriendInfoModel& row, size_t i) {
                             // `asType` is set before the caller's `fill` runs on each new row.
                             row.setAsType(kFriend);
                             fill(row, i);
                         });
}

bool ChatStore::replaceGroupMembers(const std::string& groupId, size_t count, const FillFriend& fill) {
    // Only this group's members are replaced; other groups' members and the friends list are left
    // as they are.
    return replacePeople(Key("ownerKey") == ownerKey_ && Key("asType") == kGroupMember && Key("groupId") == groupId,
                         count, [&](FriendInfoModel& row, size_t i) {
                             row.setAsType(kGroupMember);
                             row.setGroupId(groupId);
                             fill(row, i);
                         });
}

std::vector<std::shared_ptr<FriendInfoModel>> ChatStore::scannedAccounts() {
    return fetch<FriendInfoModel>({FriendInfoModel::kEntityName,
                                   Key("ownerKey") == ownerKey_ && Key("asType") == kScannedAccount,
                                   {{"aNickname", true}}});
}

bool ChatStore::addScannedAccount(const std::function<void(FriendInfoModel& row)>& fill) {
    // Unlike the replace methods, this only adds a row and keeps the earlier ones; it saves at
    // once.
    if (!context_) return false;
    auto row = context_->insertNewObject<FriendInfoModel>(FriendInfoModel::kEntityName);
    row->setOwnerKey(ownerKey_);
    row->setAsType(kScannedAccount);
    fill(*row);
    return save();
}

bool ChatStore::deleteScannedAccounts() {
    // `count` 0 with no `fill`: `replacePeople` deletes the scanned accounts and ownerless rows
    // and inserts nothing, so the null `fill` is never called.
    return replacePeople(Key("ownerKey") == ownerKey_ && Key("asType") == kScannedAccount, 0, nullptr);
}

// ---- phone contacts ----------------------------------------------------------------------

std::vector<std::shared_ptr<MobileContactsModel>> ChatStore::contacts() {
    // Only contacts of type "1" are read here. `replaceContacts` leaves other types alone unless
    // they have no owner key.
    return fetch<MobileContactsModel>({MobileContactsModel::kEntityName,
                                       Key("ownerKey") == ownerKey_ && Key("phoneContactType") == "1",
                                       {{"phoneName", true}}});
}

std::vector<std::shared_ptr<MobileContactsModel>> ChatStore::contactsOfLetter(const std::string& letter) {
    return fetch<MobileContactsModel>({MobileContactsModel::kEntityName,
                                       Key("ownerKey") == ownerKey_ && Key("phoneContactType") == "1" &&
                                           Key("fristChar") == letter,
                                       {{"phoneName", true}}});
}

bool ChatStore::replaceContacts(size_t count, const FillContact& fill) {
    // As in `replacePeople`, ownerless rows go with the old ones, and a failed read returns false
    // before anything is deleted.
    auto oldRows = fetchEvery<MobileContactsModel>(
        {MobileContactsModel::kEntityName,
         (Key("ownerKey") == ownerKey_ && Key("phoneContactType") == "1") || Key("ownerKey") == store::Value()});
    if (!oldRows) return false;
    for (auto& row : *oldRows) context_->deleteObject(row);
    for (size_t i = 0; i < count; ++i) {
        auto row = context_->insertNewObject<MobileContactsModel>(MobileContactsModel::kEntityName);
        row->setOwnerKey(ownerKey_);
        // Every new contact gets this account's owner key and type "1" before the caller's `fill`
        // runs, so the reads above find it.
        row->setPhoneContactType("1");
        fill(*row, i);
    }
    return save();
}
