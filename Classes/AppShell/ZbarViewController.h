#pragma once
// The institution scanner: reads a kindergarten's QR code, looks the whole text up as the
// institution's code and opens the institution card above itself. Nothing opens it yet; it is
// pushed on a navigation stack like the account scanner.

#include <memory>

#include "Classes/AppShell/QRScanViewController.h"
#include "Classes/Kindergarten/Institution.h"

class ZbarViewController : public QRScanViewController {
public:
    static std::shared_ptr<ZbarViewController> create() { return std::make_shared<ZbarViewController>(); }
    std::string className() const override { return "ZbarViewController"; }

    void findInstitutionByQcodeWith(const std::string& text) { lookUp(text, ReadKind::Live); }

    // The record of the last successful lookup.
    std::shared_ptr<Institution> institution;

protected:
    bool lookupRequest(const std::string& text, std::string& endpoint, net::FormFields& fields) override;
    bool showsBusyAfterPhotoRead() const override { return false; }
    void openCard(const nlohmann::json& record) override;
};
