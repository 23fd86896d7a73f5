/*
 * Reads the address book once access has been answered and keeps only the contacts that have a
 * phone number. It groups them into letter sections, which the table shows, and each tap changes a
 * contact's tick count. Sending the invitation joins the ticked numbers and posts them to one of
 * two request paths. The inviting_ flag blocks a second send until the reply or the failure
 * arrives.
 */
#include "Classes/Kindergarten/InviteParentsViewController.h"

#include "Classes/AppShell/Common.h"
#include "Classes/AppShell/TCHttpTool.h"
#include "Classes/Kindergarten/PersonCell.h"
#include "Classes/Other/ChineseString.h"
#include "Classes/SchoolClass/SchoolClassRequest.h"
#include "Platform/Device/AddressBook.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/Text.h"
#include "Platform/UI/BarButtonItem.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Screen.h"

void InviteParentsViewController::viewDidLoad() {
    view()->setBackgroundColor(gfx::Color::whiteColor());
    creatUI();
    getAddressBook();
}

void InviteParentsViewController::creatUI() {
    // Only personArray_ is cleared here; getArray appends to personArray_, allData_ and
    // headerAlphbet_.
    personArray_.clear();
    navigationItem().setTitle("通讯录");
    auto invite = ui::Button::create({{0, 0}, {40, 30}});
    invite->setTitle("邀请");
    invite->setTitleColor(gfx::Color::whiteColor());
    invite->addTarget(weakSelf<InviteParentsViewController>().lock(), &InviteParentsViewController::rightBtnAction,
                      ui::ControlEvent::TouchUpInside);
    navigationItem().setRightBarButtonItem(ui::BarButtonItem::withCustomView(invite));

    const auto screen = ui::Screen::size();
    // The table is 44 points shorter than the screen.
    tableV_ = ui::TableView::create({{0, 0}, {screen.width, screen.height - 44}}, ui::TableViewStyle::Grouped);
    tableV_->setDataSource(weakSelf<InviteParentsViewController>());
    tableV_->setDelegate(weakSelf<InviteParentsViewController>());
    view()->addSubview(tableV_);
}

void InviteParentsViewController::getAddressBook() {
    addressBookTemp_.clear();
    // Granted or not, the book is read once the user has answered: a refusal reads nobody.
    dev::AddressBook::requestAccess([weak = weakSelf<InviteParentsViewController>()](bool) {
        if (auto self = weak.lock()) {
            self->readPeople();
            self->getArray();
        }
    });
}

void InviteParentsViewController::readPeople() {
    // If the composite name is empty, the name falls back to the given name, or to "given family"
    // when a family name exists. Only the last phone number of a contact is kept.
    for (const auto& contact : dev::AddressBook().people()) {
        PersonMode person;
        person.name = contact.compositeName();
        if (person.name.empty()) {
            person.name = contact.givenName;
            if (!contact.familyName.empty()) person.name = contact.givenName + " " + contact.familyName;
        }
        if (!contact.phoneNumbers.empty()) person.tel = contact.phoneNumbers.back().value;
        addressBookTemp_.push_back(std::move(person));
    }
}

void InviteParentsViewController::getArray() {
    // Each person is copied so it can gain its pinyin key. Contacts without a number never reach
    // the list.
    for (auto person : addressBookTemp_) {
        if (person.tel.empty()) continue;
        person.pinyin = ChineseString::pinyinKey(person.name);
        personArray_.push_back(std::move(person));
    }
    // The sections run A to Z in order, and each keeps personArray_'s order. A key whose first
    // character is not one of 'A' to 'Z', or an empty key, places the contact in no section.
    // Letters with no contacts get neither a section nor an index title.
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        std::vector<PersonMode> section;
        for (const auto& person : personArray_)
            if (!person.pinyin.empty() && person.pinyin.front() == letter) section.push_back(person);
        if (section.empty()) continue;
        allData_.push_back(std::move(section));
        headerAlphbet_.push_back(std::string(1, letter));
    }
    tableV_->reloadData();
}

PersonMode* InviteParentsViewController::person(ui::IndexPath ip) {
    // An index path outside the sections or rows returns null, and callers then skip the row.
    if (ip.section < 0 || size_t(ip.section) >= allData_.size()) return nullptr;
    auto& section = allData_[size_t(ip.section)];
    if (ip.row < 0 || size_t(ip.row) >= section.size()) return nullptr;
    return &section[size_t(ip.row)];
}

int InviteParentsViewController::numberOfRowsInSection(ui::TableView&, int section) {
    if (section < 0 || size_t(section) >= allData_.size()) return 0;
    return int(allData_[size_t(section)].size());
}

std::string InviteParentsViewController::titleForHeaderInSection(ui::TableView&, int section) {
    if (section < 0 || size_t(section) >= headerAlphbet_.size()) return {};
    return headerAlphbet_[size_t(section)];
}

std::shared_ptr<ui::TableViewCell> InviteParentsViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                      ui::IndexPath ip) {
    // The identifier includes the row number, so a cell is only reused for the same row index in
    // any section.
    const std::string identifier = "biaocell:" + std::to_string(ip.row);
    auto cell = std::dynamic_pointer_cast<PersonCell>(table.dequeueReusableCellWithIdentifier(identifier));
    if (!cell) cell = PersonCell::create(ui::TableViewCellStyle::Value1, identifier);
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    cell->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
    PersonMode* contact = person(ip);
    if (!contact) return cell;
    // Eleven characters is a mobile number as it is; longer numbers lose their dashes; a
    // shorter one leaves the row without a name.
    const size_t length = fnd::text::utf16Length(contact->tel);
    // The length is measured before the dashes are removed. For example, "138-0013-8000" has 13
    // UTF-16 units, so it is stored as "13800138000" and the name is shown. The stored number
    // stays changed for the send.
    if (length >= 12) contact->tel = fnd::text::replaceAll(contact->tel, "-", "");
    cell->nameLable()->setText(length >= 11 ? contact->name : "");
    cell->btn()->setHidden(!contact->isTicked());
    return cell;
}

void InviteParentsViewController::didSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath ip) {
    PersonMode* contact = person(ip);
    if (!contact) return;
    // Each tap adds one to numb, and isTicked decides from it whether the row's mark shows after
    // the reload.
    contact->numb += 1;
    table.reloadData();
}

void InviteParentsViewController::rightBtnAction() {
    if (inviting_) return;
    std::vector<std::string> numbers;
    // The numbers of ticked contacts are joined in section order, e.g. "13800138000,13900139000".
    // With none ticked, no request is sent.
    for (const auto& section : allData_)
        for (const auto& contact : section)
            if (contact.isTicked()) numbers.push_back(contact.tel);
    if (numbers.empty()) return;
    inviteTeacher(fnd::text::join(numbers, ","));
}

void InviteParentsViewController::inviteTeacher(const std::string& phoneNumbers) {
    // An empty managerBS_ never equals "3", so it sends the manager invitation without a schoolId.
    const bool teachers = managerBS_ == "3";
    net::FormFields fields;
    if (teachers) fields.set("schoolId", schID_);
    for (const auto& field : SchoolClassRequest::signedInFields()) fields.set(field.first, field.second);
    fields.set("phoneNumbers", phoneNumbers);
    inviting_ = true;
    auto weak = weakSelf<InviteParentsViewController>();
    TCHttpTool::POST(
        SchoolClassRequest::url(teachers ? "inviteTeacher" : "inviteManager"), fields,
        [weak](const nlohmann::json& reply) {
            auto self = weak.lock();
            if (!self) return;
            self->inviting_ = false;
            Common::showHUDWithTitle(TCHttpTool::succeeded(reply) ? "邀请完成" : fnd::json::text(reply, "msg"),
                                     gfx::Image(), 0, 2);
            auto nav = self->navigationController();
            // The screen pops only if it is still on top, so a reply arriving after the user has
            // moved on never closes another screen.
            if (nav && nav->topViewController() == self) nav->popViewController(true);
        },
        [weak](const net::Error&) {
            auto self = weak.lock();
            if (!self) return;
            // On failure the flag is cleared and the screen stays open with its ticks, so the same
            // selection can be sent again.
            self->inviting_ = false;
            Common::showHUDWithTitle("操作失败", gfx::Image(), 0, 2);
        });
}
