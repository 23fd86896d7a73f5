#pragma once
// "手机联系人": the phone's contacts matched against the server. Every opening asks for the
// address book (without blocking the main loop), sends all numbers in one request
// ("mobileContacts") and lists the contacts whose numbers the answer names, in sections by
// the first pinyin letter of the name, each with its state: "添加" (an account that is no
// friend yet; a button sending a friend request), "已添加" or "对方未开通". The matched contacts
// are kept in the chat store for the signed-in account, replaced at each successful load; a
// failed load shows what is kept.

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Classes/Message/MobileContactsModel.h"
#include "Classes/Message/TKAddressBook.h"
#include "Classes/Other/ChineseString.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/ViewController.h"

class PhoneNumViewController : public ui::ViewController,
                               public ui::TableViewDataSource,
                               public ui::TableViewDelegate {
public:
    using Section = std::vector<std::shared_ptr<MobileContactsModel>>;

    static std::shared_ptr<PhoneNumViewController> create() { return std::make_shared<PhoneNumViewController>(); }
    std::string className() const override { return "PhoneNumViewController"; }

    const std::vector<TKAddressBook>& addressBookTemp() const { return addressBookTemp_; }
    const nlohmann::json& dataArr() const { return dataArr_; }
    const std::vector<std::string>& sectionHeadsKeys() const { return sectionHeadsKeys_; }
    const std::vector<Section>& sortedArrForArrays() const { return sortedArrForArrays_; }
    std::shared_ptr<ui::TableView> tableView() const { return tableView_; }

    // The number as sent: every "-" taken out.
    static std::string telephoneWithReformat(const std::string& number);
    static bool myContainsString(const std::string& text, const std::string& other);
    // " " and then ",<number>" for each contact that has a number, in address-book order.
    static std::string phoneNumbersText(const std::vector<TKAddressBook>& contacts);

    // The kept contacts of the signed-in account: forgotten, replaced by the matched ones of
    // the last answer (one save), all of them by name, those of one section.
    bool deleteData();
    bool insertData();
    Section searchAllArr();
    Section searchDate(const std::string& key);
    // Rebuilds sectionHeadsKeys and answers the sections.
    std::vector<Section> getChineseStringArr();

    // The friend request of a row's "添加" button, for the account that row names.
    void addFriendButton(const std::string& numberAccountId);

    int numberOfSectionsInTableView(ui::TableView&) override { return int(sortedArrForArrays_.size()); }
    int numberOfRowsInSection(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, ui::IndexPath ip) override;
    std::string titleForHeaderInSection(ui::TableView&, int section) override;
    std::vector<std::string> sectionIndexTitlesForTableView(ui::TableView&) override { return sectionHeadsKeys_; }
    double heightForHeaderInSection(ui::TableView&, int) override { return 15; }
    double heightForRowAtIndexPath(ui::TableView&, ui::IndexPath) override { return 40; }

protected:
    void viewDidLoad() override;

private:
    void getAddressBook();
    void createTableView();
    void _initData();
    void showSections();

    std::vector<TKAddressBook> addressBookTemp_;
    nlohmann::json dataArr_ = nlohmann::json::array();
    nlohmann::json tcdataArr_ = nlohmann::json::array();
    std::vector<std::string> sectionHeadsKeys_;
    std::vector<Section> sortedArrForArrays_;
    std::shared_ptr<ui::TableView> tableView_;
    bool adding_ = false;
};
