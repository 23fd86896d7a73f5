/*
 * Builds the chat store's object model once from the entity descriptions of its four row types,
 * and returns that same shared instance on every call.
 */
#include "Classes/Message/MarvettoModel.h"

#include "Classes/Message/FriendInfoModel.h"
#include "Classes/Message/MessageListModel.h"
#include "Classes/Message/MessageModel.h"
#include "Classes/Message/MobileContactsModel.h"

std::shared_ptr<const store::Model> MarvettoModel::model() {
    // A function-local static is built on the first call only; C++ makes that first initialisation
    // happen once even with concurrent callers.
    static const std::shared_ptr<const store::Model> shared = std::make_shared<store::Model>(
        kName, kVersion,
        std::vector<store::EntityDescription>{MessageModel::entityDescription(), MessageListModel::entityDescription(),
                                              FriendInfoModel::entityDescription(),
                                              MobileContactsModel::entityDescription()});
    return shared;
}
