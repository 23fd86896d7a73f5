#pragma once
// "通讯录": the contacts of the phone's address book that have a phone number, in sections by
// the first letter of their name's pinyin. A tap ticks or unticks a contact; "邀请" sends the
// numbers of the ticked contacts as an invitation to join a kindergarten as teachers
// (`managerBS` "3") or to become managers (anything else), then closes. Only one invitation
// is on its way at a time.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Classes/Kindergarten/PersonMode.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/ViewController.h"

class InviteParentsViewController : public ui::ViewController,
                                    public ui::TableViewDataSource,
                                    public ui::TableViewDelegate {
public:
    static std::shared_ptr<InviteParentsViewController> create() {
        auto vc = std::make_shared<InviteParentsViewController>();
        vc->extendsUnderBars = false;
        return vc;
    }
    std::string className() const override { return "InviteParentsViewController"; }

    void setManagerBS(std::optional<std::string> managerBS) { managerBS_ = std::move(managerBS); }
    void setSchID(const std::string& schID) { schID_ = schID; }
    // The opener's school record; kept, read by nothing here.
    void setDict(const nlohmann::json& dict) { dict_ = dict; }
    const std::optional<std::string>& managerBS() const { return managerBS_; }
    const std::string& schID() const { return schID_; }

    const std::vector<std::vector<PersonMode>>& allData() const { return allData_; }
    const std::vector<std::string>& headerAlphbet() const { return headerAlphbet_; }
    std::shared_ptr<ui::TableView> tableV() const { return tableV_; }

    // "邀请".
    void rightBtnAction();

    int numberOfSectionsInTableView(ui::TableView&) override { return int(allData_.size()); }
    int numberOfRowsInSection(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, ui::IndexPath ip) override;
    std::string titleForHeaderInSection(ui::TableView&, int section) override;
    std::vector<std::string> sectionIndexTitlesForTableView(ui::TableView&) override { return headerAlphbet_; }
    double heightForHeaderInSection(ui::TableView&, int section) override { return section == 0 ? 30 : 15; }
    void didSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath ip) override;

protected:
    void viewDidLoad() override;

private:
    void creatUI();
    // Asks for the address book and reads it once the user has answered.
    void getAddressBook();
    void readPeople();
    // The sections of the contacts that have a number.
    void getArray();
    PersonMode* person(ui::IndexPath ip);
    void inviteTeacher(const std::string& phoneNumbers);

    std::optional<std::string> managerBS_;
    std::string schID_;
    nlohmann::json dict_;
    std::vector<PersonMode> addressBookTemp_;
    std::vector<PersonMode> personArray_;
    std::vector<std::vector<PersonMode>> allData_;
    std::vector<std::string> headerAlphbet_;
    std::shared_ptr<ui::TableView> tableV_;
    bool inviting_ = false;
};
