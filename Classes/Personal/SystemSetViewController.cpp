/*
 * Shows one notification switch in a grouped table placed below the bars. The switch starts from
 * the stored "vibration" integer. Flipping it calls Click1, which sets or clears messaging quiet
 * hours, stores the new value and posts it under the same name through the notification center. A
 * footer states what the setting covers.
 */
#include "Classes/Personal/SystemSetViewController.h"

#include "Classes/AppShell/Common.h"
#include "Classes/Personal/SystemSetViewCell.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Messaging/Client.h"
#include "Platform/UI/Screen.h"

namespace {
// Stored under "vibration". Any value other than kNoticesOff is read as on.
constexpr int kNoticesOff = 1;
constexpr int kNoticesOn = 2;
}  // namespace

void SystemSetViewController::viewDidLoad() {
    view()->setBackgroundColor(gfx::Color::whiteColor());
    navigationItem().setTitleView(Common::doMyNavigation("通知管理", {70, 30}));

    tableView_ = ui::TableView::create(ui::Screen::bounds(), ui::TableViewStyle::Grouped);
    const double barBottom = ui::Screen::statusBarHeight + ui::Screen::navigationBarHeight;
    // The inset and the matching negative offset start the first row below the status and
    // navigation bars instead of under them.
    tableView_->setContentInset({barBottom, 0, 0, 0});
    tableView_->setContentOffset({0, -barBottom});
    auto self = std::static_pointer_cast<SystemSetViewController>(shared_from_this());
    tableView_->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
    tableView_->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
    view()->addSubview(tableView_);
}

std::shared_ptr<ui::TableViewCell> SystemSetViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                  ui::IndexPath) {
    auto cell = SystemSetViewCell::tableWithTableView(table);
    cell->labelText()->setText("消息通知");
    auto toggle = cell->switchView();
    toggle->setAccessibilityLabel("消息通知开关");
    // Earlier targets are cleared before the action is added, since a reused cell passes through
    // here again.
    toggle->removeTarget(nullptr);
    toggle->addAction(
        [weak = weakSelf<SystemSetViewController>()](ui::Control& control) {
            auto self = weak.lock();
            auto* toggle = dynamic_cast<ui::Switch*>(&control);
            if (self && toggle) self->Click1(*toggle);
        },
        ui::ControlEvent::ValueChanged);
    // Absent means on.
    toggle->setOn(fnd::UserDefaults::standard().integerForKey("vibration") != kNoticesOff);
    return cell;
}

std::shared_ptr<ui::View> SystemSetViewController::viewForFooterInSection(ui::TableView& table, int) {
    const double width = table.frame().size.width;
    auto footer = ui::View::create({{0, 0}, {width, 40}});
    auto label = ui::Label::create({{20, 0}, {width - 20, 40}});
    label->setFont(gfx::Font::system(13));
    label->setTextColor(gfx::Color::rgb255(200, 200, 200));
    label->setText("  以上设置针对于好友聊天和班级群");
    footer->addSubview(label);
    return footer;
}

void SystemSetViewController::didSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath ip) {
    // Animated deselection, so a tapped row does not stay highlighted.
    table.deselectRowAtIndexPath(ip, true);
}

void SystemSetViewController::Click1(ui::Switch& toggle) {
    auto& client = im::Client::shared();
    int value = kNoticesOn;
    if (toggle.isOn()) {
        // Switched on: any quiet hours are removed. Switched off (else branch): quiet hours are
        // set and the stored value becomes kNoticesOff.
        client.removeConversationNotificationQuietHours(nullptr, nullptr);
    } else {
        client.setConversationNotificationQuietHours("00:00:00", 1439, nullptr, nullptr);
        value = kNoticesOff;
    }
    auto& defaults = fnd::UserDefaults::standard();
    defaults.setInteger(value, "vibration");
    defaults.synchronize();
    // Posted after saving, so observers that read the defaults see the new value.
    setUpWithDictNum(value, "vibration");
}

void SystemSetViewController::setUpWithDictNum(int value, const std::string& name) {
    // The payload carries the same key, for example {"vibration": 1} after switching off.
    fnd::NotificationCenter::defaultCenter().post(name, nullptr, nlohmann::json{{name, value}});
}
