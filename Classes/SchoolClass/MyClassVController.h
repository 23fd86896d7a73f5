/*
 * A table screen that is its own data source and delegate; every table method reads ClassArray_.
 * The caller sets the user id and type before the view loads, because viewDidLoad sends the
 * request with them.
 */
#pragma once
// "我的班级": the classes of the signed-in user, asked once by kindergarten id for an
// administrator of one kindergarten (type 2), else by teacher id; "暂无班级" when none.

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "Platform/UI/TableView.h"
#include "Platform/UI/ViewController.h"

class MyClassVController : public ui::ViewController,
                           public ui::TableViewDataSource,
                           public ui::TableViewDelegate {
public:
    static std::shared_ptr<MyClassVController> create() { return std::make_shared<MyClassVController>(); }
    std::string className() const override { return "MyClassVController"; }

    // Read only when classArrayData builds its request; setting it later has no effect until that
    // runs again.
    void setUserIdStr(const std::string& userIdStr) { UserIdStr_ = userIdStr; }
    void setTypeStr(const std::string& typeStr) { typeStr_ = typeStr; }
    const nlohmann::json& ClassArray() const { return ClassArray_; }
    std::shared_ptr<ui::View> tishiView() const { return tishiView_; }

    void classArrayData();
    void createTishiView();

    int numberOfRowsInSection(ui::TableView&, int) override { return int(ClassArray_.size()); }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, ui::IndexPath ip) override;
    double heightForHeaderInSection(ui::TableView&, int) override { return 10; }
    void didSelectRowAtIndexPath(ui::TableView&, ui::IndexPath ip) override;

protected:
    void viewDidLoad() override;

private:
    void showList(const nlohmann::json& reply);

    std::string UserIdStr_;
    std::string typeStr_;
    // Starts as an empty array, so the row count is 0 and showList's empty check works before any
    // reply has come.
    nlohmann::json ClassArray_ = nlohmann::json::array();
    std::shared_ptr<ui::TableView> tabV_;
    std::shared_ptr<ui::View> tishiView_;
};
