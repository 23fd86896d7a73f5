/*
 * Declares a table screen whose view is a screen-sized table that it feeds itself with zero
 * sections and zero rows, so the table stays empty.
 */
#pragma once
// An empty table screen: no sections, no rows. Nothing opens it yet.

#include <memory>

#include "Platform/UI/Screen.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/ViewController.h"

class FindTableViewController : public ui::ViewController, public ui::TableViewDataSource {
public:
    static std::shared_ptr<FindTableViewController> create() { return std::make_shared<FindTableViewController>(); }
    std::string className() const override { return "FindTableViewController"; }

    int numberOfSectionsInTableView(ui::TableView&) override { return 0; }
    int numberOfRowsInSection(ui::TableView&, int) override { return 0; }
    // Answers any request with a fresh blank cell.
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, ui::IndexPath) override {
        return ui::TableViewCell::create();
    }

    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }

protected:
    void loadView() override {
        tableView_ = ui::TableView::create(ui::Screen::bounds());
        // The table holds the screen as its data source through weakSelf, and the table becomes
        // the whole view.
        tableView_->setDataSource(weakSelf<FindTableViewController>());
        setView(tableView_);
    }

private:
    std::shared_ptr<ui::TableView> tableView_;
};
