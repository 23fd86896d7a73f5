/*
 * Shows the picker's albums as a table with one section of one row per album, and pushes a photo
 * grid for the album tapped. The albums arrive through setPhotoGroupArray, possibly before the
 * view exists, so reloads are skipped until viewDidLoad builds the table and reloads it once.
 * maxCount and block are copied into each grid when it is made. With multiAlbumSelect one grid is
 * made once and reused; otherwise every tap clears the selected flag of every photo in every album
 * and makes a new grid.
 */
#include "Classes/AppShell/GWLPhotoGroupTableViewController.h"

#include "Platform/UI/Label.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Screen.h"

std::shared_ptr<GWLPhotoGroupTableViewController> GWLPhotoGroupTableViewController::create()
{
    return std::make_shared<GWLPhotoGroupTableViewController>();
}

void GWLPhotoGroupTableViewController::viewDidLoad()
{
    extendsUnderBars = false;
    setTitle("相簿");
    view()->setBackgroundColor(gfx::Color::whiteColor());
    tableView = ui::TableView::create(ui::Screen::bounds());
    tableView->setBackgroundColor(gfx::Color::whiteColor());
    tableView->setTableFooterView(ui::View::create());  // no separators below the last album
    tableView->setDataSource(weakSelf<GWLPhotoGroupTableViewController>());
    tableView->setDelegate(weakSelf<GWLPhotoGroupTableViewController>());
    view()->addSubview(tableView);

    auto cancelItem = ui::BarButtonItem::withTitle("取消");
    cancelItem->setTarget(std::static_pointer_cast<GWLPhotoGroupTableViewController>(shared_from_this()),
                          &GWLPhotoGroupTableViewController::cancel);
    navigationItem().setRightBarButtonItem(cancelItem);
    // The albums may have been set before the view loaded; this reload shows them.
    reloadData();
}

void GWLPhotoGroupTableViewController::setPhotoGroupArray(std::vector<std::shared_ptr<GWLPhotoGroup>> groups)
{
    photoGroupArray = std::move(groups);
    reloadData();
}

void GWLPhotoGroupTableViewController::reloadData()
{
    // tableView is null until viewDidLoad, so before then this does nothing and the array is only
    // stored.
    if (tableView) tableView->reloadData();
}

int GWLPhotoGroupTableViewController::numberOfSectionsInTableView(ui::TableView&)
{
    return static_cast<int>(photoGroupArray.size());
}

std::shared_ptr<ui::TableViewCell> GWLPhotoGroupTableViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                         ui::IndexPath ip)
{
    auto cell = std::dynamic_pointer_cast<GWLPhotoGroupCell>(
        table.dequeueReusableCellWithIdentifier(GWLPhotoGroupCell::kReuseIdentifier));
    if (!cell) cell = GWLPhotoGroupCell::create();
    // The section is checked against the array, so an index past the end returns the cell without
    // setting an album on it.
    if (ip.section >= 0 && static_cast<size_t>(ip.section) < photoGroupArray.size())
        cell->setPhotoGroup(*photoGroupArray[static_cast<size_t>(ip.section)]);
    return cell;
}

bool GWLPhotoGroupTableViewController::shouldHighlightRowAtIndexPath(ui::TableView&, ui::IndexPath ip)
{
    // An album without photos does not highlight.
    return ip.section >= 0 && static_cast<size_t>(ip.section) < photoGroupArray.size() &&
           !photoGroupArray[static_cast<size_t>(ip.section)]->photoALAssets.empty();
}

void GWLPhotoGroupTableViewController::didSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath ip)
{
    // The row is deselected at once, so it does not stay highlighted.
    table.deselectRowAtIndexPath(ip, true);
    if (ip.section >= 0) didSelectRowAtIndex(static_cast<size_t>(ip.section));
}

void GWLPhotoGroupTableViewController::didSelectRowAtIndex(size_t index)
{
    if (index >= photoGroupArray.size()) return;
    auto& group = *photoGroupArray[index];
    // An empty album opens nothing, which matches its row not highlighting in
    // shouldHighlightRowAtIndexPath.
    if (group.photoALAssets.empty()) return;

    std::shared_ptr<GWLPhotoGroupDetailController> grid;
    if (multiAlbumSelect) {
        // maxCount and block are copied only when the shared grid is made, so changes made after
        // the first album was opened do not reach it.
        if (!photoGroupDetailController) {
            photoGroupDetailController = GWLPhotoGroupDetailController::create();
            photoGroupDetailController->maxCount = maxCount;
            photoGroupDetailController->block = block;
        }
        grid = photoGroupDetailController;
    } else {
        // Clearing the flag of every photo in every album drops any earlier choice before the
        // fresh grid is made.
        for (auto& album : photoGroupArray)
            for (auto& photo : album->photoALAssets) photo->selected = false;
        grid = GWLPhotoGroupDetailController::create();
        grid->maxCount = maxCount;
        grid->block = block;
    }
    grid->setPhotoALAssets(group.photoALAssets);
    if (auto nav = navigationController()) nav->pushViewController(grid, true);
}

void GWLPhotoGroupTableViewController::showErrorMessageView()
{
    auto errorView = ui::View::create(ui::Screen::bounds());
    errorView->setBackgroundColor(gfx::Color::whiteColor());
    // A 15-point label centred vertically: on a 568-point-tall view its y is (568 - 15) / 2 =
    // 276.5.
    auto label = ui::Label::create({0, (errorView->frame().height() - 15) / 2, errorView->frame().width(), 15});
    label->setText("未能读取到任何照片");
    label->setFont(gfx::Font::system(15));
    label->setTextColor(gfx::Color::lightGray());
    label->setTextAlignment(ui::TextAlignment::Center);
    errorView->addSubview(label);
    view()->addSubview(errorView);
    // Only a weak reference is kept; the view hierarchy owns the error view.
    errorMessageView = errorView;
}

void GWLPhotoGroupTableViewController::cancel(ui::BarButtonItem&)
{
    // When the list sits inside a navigation controller, that controller is dismissed; otherwise
    // this controller dismisses itself.
    if (auto nav = navigationController())
        nav->dismissViewController(true);
    else
        dismissViewController(true);
}
