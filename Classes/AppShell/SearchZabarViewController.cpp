/*
 * Fits account lookup into the QR scanner. The base scanner asks lookupRequest for the endpoint
 * and form fields of a read text, then hands the found record to openCard, which pushes the friend
 * card. The kept-account calls only forward to the current ChatStore, and viewDidLoad takes its
 * store context from the data manager.
 */
#include "Classes/AppShell/SearchZabarViewController.h"

#include "Classes/AppShell/Common.h"
#include "Classes/AppShell/DataManager.h"
#include "Classes/Message/ChatStore.h"
#include "Classes/Message/SearchFriendInfoController.h"
#include "Platform/Foundation/Text.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/NavigationController.h"

void SearchZabarViewController::viewDidLoad() {
    QRScanViewController::viewDidLoad();
    context = dataManager->context;
}

bool SearchZabarViewController::lookupRequest(const std::string& text, std::string& endpoint,
                                              net::FormFields& fields) {
    // Whatever the prefix ("1:", "2:", "3:"), the server decides. A text too short to carry a
    // prefix cannot be an account code.
    if (fnd::text::utf16Length(text) < 2) {
        Common::showHUDWithTitle("获取信息失败", gfx::Image(), 0, 1);
        return false;
    }
    auto& defaults = fnd::UserDefaults::standard();
    endpoint = "getAccountInfoByQCode";
    fields = {{"accountId", defaults.stringForKey("aId")},
              {"accountToken", defaults.stringForKey("aToken")},
              {"accountUnionCode", fnd::text::utf16Substring(text, 2)}};
    return true;
}

void SearchZabarViewController::openCard(const nlohmann::json& record) {
    auto card = SearchFriendInfoController::create();
    card->dataDic = record;
    card->isSeaZbar = true;
    // Outside a navigation stack the card is built but never shown.
    if (auto nav = navigationController()) nav->pushViewController(card, true);
}

bool SearchZabarViewController::insertData(const nlohmann::json& record) {
    return ChatStore::current().addScannedAccount([&record](FriendInfoModel& row) { row.setAccountRecord(record); });
}

std::vector<std::shared_ptr<FriendInfoModel>> SearchZabarViewController::searchDate() {
    return ChatStore::current().scannedAccounts();
}

bool SearchZabarViewController::deleteData() { return ChatStore::current().deleteScannedAccounts(); }
