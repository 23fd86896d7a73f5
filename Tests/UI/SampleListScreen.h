/*
 * A roster screen whose rows come from a map of index letter to names, so sections sort by letter
 * and each section keeps its names in arrival order. The test stands in for the server:
 * viewDidLoad starts a refresh, the refresh and load-more callbacks only count requests, and the
 * test answers with showRows or appendRows, which reload the table and end the header's or
 * footer's refreshing. A swipe-to-delete edits the map before the table drops the row, and
 * selecting a row records its name. showSampleRoster puts the screen in the first of four tabs and
 * makes the window key.
 */
#pragma once
// A class roster screen built the way the app's list screens are built: lettered sections
// with an index, pull-to-refresh, load-more and swipe-to-delete, inside a navigation stack
// of a tab bar. The test plays the server: it answers a refresh or a load-more by calling
// showRows or appendRows.

#include <map>

#include "Platform/UI/Application.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/RefreshFooter.h"
#include "Platform/UI/RefreshHeader.h"
#include "Platform/UI/TabBarController.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/Window.h"

class SampleRosterViewController : public ui::ViewController,
                                   public ui::TableViewDataSource,
                                   public ui::TableViewDelegate {
public:
    static std::shared_ptr<SampleRosterViewController> create() { return std::make_shared<SampleRosterViewController>(); }

    // Counted by the header's callback; the first load begun in viewDidLoad brings it to 1 before
    // any pull.
    int refreshRequests = 0;
    int loadMoreRequests = 0;
    // Names of selected rows, in the order they were selected.
    std::vector<std::string> opened;

    // (index letter, name) pairs, as the server's reply would give them
    using Entry = std::pair<std::string, std::string>;
    // The map is cleared first so that a refresh does not add every name a second time; appendRows
    // then also ends the footer's refreshing.
    void showRows(const std::vector<Entry>& entries) {
        groups_.clear();
        appendRows(entries);
        header_->endRefreshing();
    }
    // A letter not yet seen makes a new section placed by key order, e.g. "Z" after "W"; last
    // moves the footer to its no-more-data state instead of back to idle.
    void appendRows(const std::vector<Entry>& entries, bool last = false) {
        for (auto& [letter, name] : entries) groups_[letter].push_back(name);
        table_->reloadData();
        if (last) footer_->endRefreshingWithNoMoreData();
        else footer_->endRefreshing();
    }
    std::shared_ptr<ui::TableView> table() const { return table_; }
    std::shared_ptr<ui::RefreshHeader> header() const { return header_; }
    std::shared_ptr<ui::RefreshFooter> footer() const { return footer_; }

    // One section per distinct letter.
    int numberOfSectionsInTableView(ui::TableView&) override { return int(groups_.size()); }
    int numberOfRowsInSection(ui::TableView&, int s) override { return int(group(s).second.size()); }
    // Cells are reused by identifier: the image, rounding and accessory are set up only on a new
    // cell, while both texts are set on every call so a reused cell does not keep another row's
    // name.
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, ui::IndexPath ip) override {
        auto cell = table.dequeueReusableCellWithIdentifier("rosterCell");
        if (!cell) {
            cell = ui::TableViewCell::create(ui::TableViewCellStyle::Subtitle, "rosterCell");
            cell->imageView()->setImage(gfx::Image::named("01_179").scaledTo({40, 40}));
            cell->imageView()->setCornerRadius(20);
            cell->imageView()->setClipsToBounds(true);
            cell->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
        }
        // at() throws std::out_of_range for a row past the section's names.
        const std::string& name = group(ip.section).second.at(size_t(ip.row));
        cell->textLabel()->setText(name);
        // Row 2 gives 1000 + 74 % 9000 = 1074; the multiplication and modulo bind before the
        // addition.
        cell->detailTextLabel()->setText("家长电话 138****" + std::to_string(1000 + ip.row * 37 % 9000));
        cell->detailTextLabel()->setTextColor(gfx::Color::gray());
        return cell;
    }
    std::string titleForHeaderInSection(ui::TableView&, int s) override { return group(s).first; }
    std::vector<std::string> sectionIndexTitlesForTableView(ui::TableView&) override {
        std::vector<std::string> out;
        for (auto& [letter, names] : groups_) out.push_back(letter);
        return out;
    }
    bool canEditRowAtIndexPath(ui::TableView&, ui::IndexPath) override { return true; }
    // The map is changed before the table is told, so its counts already lack the row; a section
    // left empty loses its letter and the later sections move up by one.
    void commitEditingStyle(ui::TableView& table, ui::TableViewCellEditingStyle, ui::IndexPath ip) override {
        auto it = std::next(groups_.begin(), ip.section);
        it->second.erase(it->second.begin() + ip.row);
        if (it->second.empty()) groups_.erase(it);
        table.deleteRowsAtIndexPaths({ip}, ui::TableViewRowAnimation::Fade);
    }
    double heightForRowAtIndexPath(ui::TableView&, ui::IndexPath) override { return 60; }
    void didSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath ip) override {
        table.deselectRowAtIndexPath(ip, true);
        opened.push_back(group(ip.section).second.at(size_t(ip.row)));
    }

protected:
    void viewDidLoad() override {
        setTitle("班级通讯录");
        view()->setBackgroundColor(gfx::Color::whiteColor());
        // Starts under the 64-point navigation area and stops 49 points above the bottom of the
        // 667-point screen for the tab bar: 554 points tall.
        table_ = ui::TableView::create({0, 64, 375, 667 - 64 - 49});
        table_->setDataSource(weakSelf<SampleRosterViewController>());
        table_->setDelegate(weakSelf<SampleRosterViewController>());
        table_->setSectionHeaderHeight(24);
        table_->setSeparatorInset({0, 70, 0, 0});
        view()->addSubview(table_);
        // The callbacks capture a weak pointer so that the header and footer, which this
        // controller holds, do not keep it alive through them.
        std::weak_ptr<SampleRosterViewController> weak = weakSelf<SampleRosterViewController>();
        header_ = ui::RefreshHeader::attach(table_, [weak] {
            if (auto self = weak.lock()) ++self->refreshRequests;
        });
        footer_ = ui::RefreshFooter::attach(table_, [weak] {
            if (auto self = weak.lock()) ++self->loadMoreRequests;
        });
        header_->beginRefreshing();  // the first load
    }

private:
    // std::next walks s entries from the start; s must be below groups_.size().
    const std::pair<const std::string, std::vector<std::string>>& group(int s) const {
        return *std::next(groups_.begin(), s);
    }
    std::map<std::string, std::vector<std::string>> groups_;
    std::shared_ptr<ui::TableView> table_;
    std::shared_ptr<ui::RefreshHeader> header_;
    std::shared_ptr<ui::RefreshFooter> footer_;
};

// The roster in the first tab of a four-tab bar, green navigation bar, on the key window.
inline std::shared_ptr<SampleRosterViewController> showSampleRoster(const std::shared_ptr<ui::Window>& window) {
    auto roster = SampleRosterViewController::create();
    auto nav = ui::NavigationController::create(roster);
    nav->navigationBar().setBarTintColor(gfx::Color::rgb255(0, 160, 75));
    nav->navigationBar().setTitleColor(gfx::Color::whiteColor());
    nav->navigationBar().setTitleFont(gfx::Font::boldSystem(18));
    nav->tabBarItem().title = "班级";
    nav->tabBarItem().image = gfx::Image::named("tab_home");
    nav->tabBarItem().selectedImage = gfx::Image::named("tab_home_selected");
    nav->tabBarItem().selectedTitleColor = gfx::Color::rgb255(0, 160, 75);
    auto tabs = ui::TabBarController::create();
    std::vector<std::shared_ptr<ui::ViewController>> screens{nav};
    // The other three tabs are plain controllers with only a title and an image.
    for (auto [title, image] : std::vector<std::pair<std::string, std::string>>{
             {"消息", "tab_mes-1"}, {"园所", "tab_kindergarten"}, {"我的", "tab_more"}}) {
        auto vc = ui::ViewController::create();
        vc->tabBarItem().title = title;
        vc->tabBarItem().image = gfx::Image::named(image);
        screens.push_back(vc);
    }
    tabs->setViewControllers(screens);
    // The tab controller becomes the root, so the roster's view loads and its first refresh
    // begins.
    window->setRootViewController(tabs);
    window->makeKeyAndVisible();
    return roster;
}
