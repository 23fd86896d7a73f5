#pragma once
// The account scanner of the friend search ("扫一扫"): reads an account's QR code ("2:" and the
// account code), looks the account up and opens the card of the found user above itself.

#include <memory>
#include <vector>

#include "Classes/AppShell/QRScanViewController.h"
#include "Classes/Message/FriendInfoModel.h"
#include "Platform/Store/Context.h"

class SearchZabarViewController : public QRScanViewController {
public:
    static std::shared_ptr<SearchZabarViewController> create() {
        return std::make_shared<SearchZabarViewController>();
    }
    std::string className() const override { return "SearchZabarViewController"; }

    // Looks up a read text: its first two characters are dropped, the rest is the account code.
    void getAccountInfoByQCode(const std::string& text) { lookUp(text, ReadKind::Live); }

    // Accounts kept for the signed-in user (nothing calls these): one more from an account
    // record ("aId", "asRelation", "ahImgNormal", "aNickname", "aUsername", "aUnionCode"),
    // the kept ones by nickname, and forgetting them.
    bool insertData(const nlohmann::json& record);
    std::vector<std::shared_ptr<FriendInfoModel>> searchDate();
    bool deleteData();

protected:
    void viewDidLoad() override;
    bool lookupRequest(const std::string& text, std::string& endpoint, net::FormFields& fields) override;
    bool showsBusyAfterPhotoRead() const override { return true; }
    void openCard(const nlohmann::json& record) override;

private:
    std::shared_ptr<store::Context> context;
    nlohmann::json dataDic = nlohmann::json::object();
};
