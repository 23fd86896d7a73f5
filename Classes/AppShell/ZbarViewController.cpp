/*
 * Fills the two hooks the scanner base class calls: the lookup request, built from the scanned
 * text and the stored account id and token, and opening the institution card from the returned
 * record.
 */
#include "Classes/AppShell/ZbarViewController.h"

#include "Classes/Kindergarten/InstitutionDetailsViewController.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/NavigationController.h"

bool ZbarViewController::lookupRequest(const std::string& text, std::string& endpoint, net::FormFields& fields) {
    auto& defaults = fnd::UserDefaults::standard();
    endpoint = "findInstitutionByQcode";
    fields = {{"accountId", defaults.stringForKey("aId")},
              {"accountToken", defaults.stringForKey("aToken")},
              {"qCode", text}};
    // Always true, so every scanned text is sent.
    return true;
}

void ZbarViewController::openCard(const nlohmann::json& record) {
    institution = std::make_shared<Institution>(BaseModel::initContentWithDic<Institution>(record));
    auto card = InstitutionDetailsViewController::create();
    card->isCode = true;
    card->institution = institution;
    // The card is filled before it is pushed.
    card->showData();
    if (auto nav = navigationController()) nav->pushViewController(card, true);
}
