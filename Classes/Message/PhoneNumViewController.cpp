/*
 * Reads the phone's contacts once the user has answered the access request, posts their numbers to
 * "mobileContacts", and stores the contacts the answer matched in ChatStore. It then builds letter
 * sections from the store. The call order is getAddressBook, then _initData, then the reply, then
 * insertData, then showSections, which calls getChineseStringArr and reloads the table.
 * sortedArrForArrays_ and sectionHeadsKeys_ are parallel lists, with entry i of each belonging to
 * table section i. A registered contact who is not yet a friend gets an add button, and
 * addFriendButton sends one friend request at a time, guarded by adding_.
 */
#include "Classes/Message/PhoneNumViewController.h"

#include <algorithm>
#include <unordered_map>

#include "Classes/AppShell/Common.h"
#include "Classes/AppShell/DataManager.h"
#include "Classes/Message/CellContent.h"
#include "Classes/Message/ChatStore.h"
#include "Classes/Message/MessageRequest.h"
#include "Platform/Device/AddressBook.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Graphics/Font.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Screen.h"

namespace {

constexpr const char* kCellIdentifier = "CellId";
constexpr const char* kAskText = "申请添加小伙伴";

// The name the phone shows; without one, the first name and the last name.
std::string nameOf(const dev::Contact& person) {
    std::string name = person.compositeName();
    if (!name.empty()) return name;
    // For example, a given name of "Li" and a family name of "Wang" give "Li Wang"; with no family
    // name, only the given name is used.
    return person.familyName.empty() ? person.givenName : person.givenName + " " + person.familyName;
}

TKAddressBook recordOf(const dev::Contact& person) {
    TKAddressBook record;
    record.recordID = person.recordId;
    record.name = nameOf(person);
    // Only the last phone number and the last email are kept, so a contact with several numbers is
    // matched by its last one.
    if (!person.phoneNumbers.empty()) record.tel = person.phoneNumbers.back().value;
    if (!person.emails.empty()) record.email = person.emails.back().value;
    return record;
}

std::shared_ptr<ui::Label> stateLabel(const gfx::Rect& frame, const std::string& text) {
    auto label = ui::Label::create(frame);
    label->setBackgroundColor(gfx::Color::clear());
    label->setFont(gfx::Font::system(11));
    label->setTextColor(gfx::Color::gray());
    label->setText(text);
    return label;
}

}  // namespace

void PhoneNumViewController::viewDidLoad() {
    view()->setBackgroundColor(gfx::Color::whiteColor());
    navigationItem().setTitleView(Common::doMyNavigation("手机联系人"));
    sectionHeadsKeys_.clear();
    getAddressBook();
    createTableView();
}

void PhoneNumViewController::getAddressBook() {
    // Cleared first so that a repeated call does not append the contacts twice.
    addressBookTemp_.clear();
    // The user's answer comes later on the main loop; the contacts are read and sent then.
    dev::AddressBook::requestAccess([weak = weakSelf<PhoneNumViewController>()](bool) {
        auto self = weak.lock();
        if (!self) return;
        for (const auto& person : dev::AddressBook().people()) self->addressBookTemp_.push_back(recordOf(person));
        self->_initData();
    });
}

void PhoneNumViewController::createTableView() {
    tableView_ = ui::TableView::create(ui::Screen::bounds());
    // The rows start below the navigation bar that lies over the table.
    const double barBottom = ui::Screen::statusBarHeight + ui::Screen::navigationBarHeight;
    tableView_->setContentInset({barBottom, 0, 0, 0});
    tableView_->setContentOffset({0, -barBottom});
    auto self = std::static_pointer_cast<PhoneNumViewController>(shared_from_this());
    tableView_->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
    tableView_->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
    view()->addSubview(tableView_);
}

std::string PhoneNumViewController::telephoneWithReformat(const std::string& number) {
    std::string cleaned = number;
    // Only hyphens are removed: "010-1234" becomes "0101234", while spaces and a leading "+" stay.
    cleaned.erase(std::remove(cleaned.begin(), cleaned.end(), '-'), cleaned.end());
    return cleaned;
}

bool PhoneNumViewController::myContainsString(const std::string& text, const std::string& other) {
    // An empty `other` always matches, because find of an empty string returns 0.
    return text.find(other) != std::string::npos;
}

std::string PhoneNumViewController::phoneNumbersText(const std::vector<TKAddressBook>& contacts) {
    // The text starts with a space and every number is preceded by a comma. Two contacts numbered
    // "1-2" and "34" give " ,12,34", and no contacts give " "; contacts without a number are
    // skipped.
    std::string text = " ";
    for (const auto& contact : contacts)
        if (!contact.tel.empty()) text += "," + telephoneWithReformat(contact.tel);
    return text;
}

void PhoneNumViewController::_initData() {
    MessageRequest::post(
        "mobileContacts", {{"phoneNumbers", phoneNumbersText(addressBookTemp_)}},
        [weak = weakSelf<PhoneNumViewController>()](const nlohmann::json& reply) {
            auto self = weak.lock();
            if (!self) return;
            if (!TCHttpTool::succeeded(reply)) {
                MessageRequest::showRefusal(reply);
                return;
            }
            self->dataArr_ = fnd::json::array(reply, "returnResult");
            // tcdataArr_ keeps only the rows whose "isRegist" is 1, and later fixes the order of
            // the letter sections.
            self->tcdataArr_ = nlohmann::json::array();
            for (const auto& row : self->dataArr_)
                if (fnd::json::integer(row, "isRegist") == 1) self->tcdataArr_.push_back(row);
            // The store is filled before showSections reads it back, so the sections reflect this
            // reply.
            self->insertData();
            Common::dismissGlobalHUD();
            self->showSections();
        },
        [weak = weakSelf<PhoneNumViewController>()](const net::Error&) {
            auto self = weak.lock();
            if (!self) return;
            self->showSections();  // what is kept, under "#" with no registered number known
            MessageRequest::showNetworkProblem();
        });
    Common::showHUDWithTitle("加载中...");
}

void PhoneNumViewController::showSections() {
    sortedArrForArrays_ = getChineseStringArr();
    tableView_->reloadData();
}

bool PhoneNumViewController::deleteData() { return ChatStore::current().replaceContacts(0, nullptr); }

bool PhoneNumViewController::insertData() {
    struct Match {
        const TKAddressBook* contact;
        const nlohmann::json* row;
    };
    // The answer's rows by number, once (the first row of a number counts).
    std::unordered_map<std::string, const nlohmann::json*> rowOfNumber;
    // emplace ignores a later row with a number already present; the keys are the answer's
    // "number" text, compared below with the hyphen-stripped phone number.
    for (const auto& row : dataArr_) rowOfNumber.emplace(fnd::json::text(row, "number"), &row);
    std::vector<Match> matches;
    for (const auto& contact : addressBookTemp_) {
        // A contact with no number, or whose name gives an empty pinyin key, is never stored.
        if (contact.tel.empty() || ChineseString::pinyinKey(contact.name).empty()) continue;
        auto row = rowOfNumber.find(telephoneWithReformat(contact.tel));
        if (row != rowOfNumber.end()) matches.push_back({&contact, row->second});
    }
    return ChatStore::current().replaceContacts(matches.size(), [&](MobileContactsModel& model, size_t i) {
        const auto& [contact, row] = matches[i];
        model.setPhoneNumber(telephoneWithReformat(contact->tel));
        model.setPhoneName(contact->name);
        model.setIsFriend(fnd::json::text(*row, "isFriend"));
        model.setIsRegist(fnd::json::text(*row, "isRegist"));
        if (row->contains("numberAccountId")) model.setNumberAccountId(fnd::json::text(*row, "numberAccountId"));
        const bool registered = fnd::json::integer(*row, "isRegist") != 0;
        // Unregistered numbers go under "#", and registered ones go under the section key of their
        // name's pinyin.
        model.setFristChar(registered ? ChineseString::sectionKey(ChineseString::pinyinKey(contact->name)) : "#");
    });
}

PhoneNumViewController::Section PhoneNumViewController::searchAllArr() { return ChatStore::current().contacts(); }

PhoneNumViewController::Section PhoneNumViewController::searchDate(const std::string& key) {
    return ChatStore::current().contactsOfLetter(key);
}

std::vector<PhoneNumViewController::Section> PhoneNumViewController::getChineseStringArr() {
    sectionHeadsKeys_.clear();
    std::vector<ChineseString> entries;
    for (const auto& contact : searchAllArr()) {
        ChineseString entry;
        entry.string = contact->phoneName();
        entry.phoneNumber = contact->phoneNumber();
        entry.fristChar = contact->fristChar();
        entry.pinYin = ChineseString::pinyinKey(entry.string);
        entries.push_back(std::move(entry));
    }
    // A stable sort keeps address-book order among names with the same pinyin key.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const ChineseString& a, const ChineseString& b) { return a.pinYin < b.pinYin; });

    // The letter sections come in the order in which the answer lists the registered
    // numbers that open them; "#" is always last. The entries of a number keep their
    // pinyin order; a number the answer repeats has opened its sections the first time.
    std::unordered_map<std::string, std::vector<const ChineseString*>> entriesOfNumber;
    // The pointers point into `entries`, which is not changed after this point, so they stay
    // valid.
    for (const auto& entry : entries) entriesOfNumber[entry.phoneNumber].push_back(&entry);
    std::vector<Section> sections;
    // For example, if the registered number of a contact keyed K comes before that of a contact
    // keyed J in the answer, section K comes before section J.
    for (const auto& registered : tcdataArr_) {
        auto withNumber = entriesOfNumber.find(fnd::json::text(registered, "number"));
        if (withNumber == entriesOfNumber.end()) continue;
        for (const ChineseString* entry : withNumber->second) {
            const std::string key = ChineseString::sectionKey(entry->pinYin);
            // "#" is skipped here and appended once at the end; a key that already has a section
            // opens no second one.
            if (key == "#" || std::find(sectionHeadsKeys_.begin(), sectionHeadsKeys_.end(), key) != sectionHeadsKeys_.end())
                continue;
            sectionHeadsKeys_.push_back(key);
            // A section's rows come from the store by letter, not from the entries that opened it.
            sections.push_back(searchDate(key));
        }
        entriesOfNumber.erase(withNumber);
    }
    sectionHeadsKeys_.push_back("#");
    // The "#" section is always added, even when empty, so the table always has at least one
    // section.
    sections.push_back(searchDate("#"));
    return sections;
}

int PhoneNumViewController::numberOfRowsInSection(ui::TableView&, int section) {
    // A section index outside the list has no rows.
    return section >= 0 && size_t(section) < sortedArrForArrays_.size() ? int(sortedArrForArrays_[size_t(section)].size())
                                                                       : 0;
}

std::string PhoneNumViewController::titleForHeaderInSection(ui::TableView&, int section) {
    return section >= 0 && size_t(section) < sectionHeadsKeys_.size() ? sectionHeadsKeys_[size_t(section)] : "";
}

std::shared_ptr<ui::TableViewCell> PhoneNumViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                 ui::IndexPath ip) {
    auto cell = table.dequeueReusableCellWithIdentifier(kCellIdentifier);
    if (!cell) cell = ui::TableViewCell::create(ui::TableViewCellStyle::Default, kCellIdentifier);
    CellContent::clear(*cell);
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    // The text is reset because reused cells still hold another contact's name.
    cell->textLabel()->setText("");
    if (ip.section < 0 || size_t(ip.section) >= sortedArrForArrays_.size()) return cell;
    const auto& section = sortedArrForArrays_[size_t(ip.section)];
    if (ip.row < 0 || size_t(ip.row) >= section.size()) return cell;
    const auto& contact = *section[size_t(ip.row)];
    cell->textLabel()->setText(contact.phoneName());

    const double W = ui::Screen::size().width;
    const bool registered = contact.isRegist() == "1";
    if (registered && fnd::json::integer(nlohmann::json(contact.isFriend())) == 0) {
        auto add = ui::Button::create({{W - 75, 10}, {45, 20}});
        add->setTitle("添加");
        add->setBackgroundColor(gfx::Color::rgb255(105, 215, 200));
        add->titleLabel()->setFont(gfx::Font::system(11));
        add->setCornerRadius(5);
        add->setClipsToBounds(true);
        // The button carries its own row's account, however many rows the list has.
        add->addAction(
            [weak = weakSelf<PhoneNumViewController>(), account = contact.numberAccountId()](ui::Control&) {
                if (auto self = weak.lock()) self->addFriendButton(account);
            },
            ui::ControlEvent::TouchUpInside);
        cell->contentView()->addSubview(add);
    } else if (registered) {
        cell->contentView()->addSubview(stateLabel({{W - 75, 10}, {45, 20}}, "已添加"));
    } else {
        cell->contentView()->addSubview(stateLabel({{W - 80, 10}, {55, 20}}, "对方未开通"));
    }
    return cell;
}

void PhoneNumViewController::addFriendButton(const std::string& numberAccountId) {
    // A tap while a request is pending is dropped.
    if (adding_) return;
    adding_ = MessageRequest::sendFriendApply(
        fnd::json::integer(nlohmann::json(numberAccountId)), MessageRequest::kAsk, kAskText,
        [weak = weakSelf<PhoneNumViewController>()](const nlohmann::json& reply) {
            auto self = weak.lock();
            // The flag is cleared before the outcome is checked, so a refused reply also lets the
            // user send again.
            if (self) self->adding_ = false;
            if (!TCHttpTool::succeeded(reply)) {
                if (self) MessageRequest::showRefusal(reply);
                return;
            }
            // The friend list is marked for reload even if this screen has already closed.
            DataManager::sharedManager().isFriendListReload = true;
            if (self) Common::showHUDWithTitle("发送成功", gfx::Image(), 0, 1);
        },
        [weak = weakSelf<PhoneNumViewController>()](const net::Error&) {
            auto self = weak.lock();
            if (!self) return;
            self->adding_ = false;
            Common::showHUDWithTitle("发送失败", gfx::Image(), 0, 1);
        });
}
