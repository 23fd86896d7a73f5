/*
 * Declares the name screen: a table of one row whose cell holds nameTF_, a weak delegate that
 * receives the new record, and the text the field opens with.
 */
#pragma once
// "修改园所名称": the kindergarten's name in a field; "修改" sends a name that is not empty,
// as typed.

#include <memory>
#include <string>

#include "Classes/Kindergarten/SchoolEditViewController.h"
#include "Classes/Kindergarten/changeNameVControllerDelegate.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/TextField.h"

class changeNameVController : public SchoolEditViewController,
                              public ui::TextFieldDelegate,
                              public ui::TableViewDataSource,
                              public ui::TableViewDelegate {
public:
    // The screen is made with extendsUnderBars turned off.
    static std::shared_ptr<changeNameVController> create() {
        auto vc = std::make_shared<changeNameVController>();
        vc->extendsUnderBars = false;
        return vc;
    }
    std::string className() const override { return "changeNameVController"; }

    void setDelegate(const std::weak_ptr<changeNameVControllerDelegate>& delegate) { delegate_ = delegate; }
    // The name is read once, when the view loads, so set it before then.
    void setGardenStr(const std::string& gardenStr) { gardenStr_ = gardenStr; }
    std::shared_ptr<ui::TextField> nameTF() const { return nameTF_; }

    void completeClick() override;
    void changeName();

    // Return closes the keyboard.
    bool textFieldShouldReturn(ui::TextField& field) override;
    int numberOfRowsInSection(ui::TableView&, int) override { return 1; }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, ui::IndexPath ip) override;
    double heightForHeaderInSection(ui::TableView&, int) override { return 10; }

protected:
    void viewDidLoad() override;

private:
    void creatUI();

    // Held weakly, so this screen never keeps the delegate alive; a gone delegate gets no record.
    std::weak_ptr<changeNameVControllerDelegate> delegate_;
    std::string gardenStr_;
    // The same field object is added to each cell the table asks for.
    std::shared_ptr<ui::TextField> nameTF_;
    std::shared_ptr<ui::TableView> tabV_;
};
