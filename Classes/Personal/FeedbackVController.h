#pragma once
// "意见反馈": a free text sent to the server with "%@accountReward". The empty text view shows
// the grey hint "请输入您的意见...", which is not its text and is never sent; nothing, or blanks
// alone, is not sent either. A success shows "提交成功" and closes the screen; a refusal shows
// the server's "msg" and a failure only ends the busy overlay, both keeping the typed text for
// another try. A second "提交" while one is on its way is ignored.

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "Platform/UI/Label.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/TextView.h"
#include "Platform/UI/ViewController.h"

class FeedbackVController : public ui::ViewController,
                            public ui::TableViewDataSource,
                            public ui::TableViewDelegate,
                            public ui::TextViewDelegate {
public:
    static constexpr const char* kHint = "请输入您的意见...";

    static std::shared_ptr<FeedbackVController> create() { return std::make_shared<FeedbackVController>(); }
    std::string className() const override { return "FeedbackVController"; }

    void btnClick();       // "提交"
    void accountReward();  // posts the text

    // Table.
    int numberOfRowsInSection(ui::TableView&, int) override { return 1; }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, ui::IndexPath ip) override;
    double heightForRowAtIndexPath(ui::TableView&, ui::IndexPath) override { return 200; }
    double heightForHeaderInSection(ui::TableView&, int) override { return 10; }

    // A typed line break also closes the keyboard.
    bool shouldChangeTextInRange(ui::TextView& textView, ui::TextRange range, const std::string& replacement) override;
    // The hint shows while the text is empty.
    void textViewDidChange(ui::TextView& textView) override;

    std::shared_ptr<ui::TextView> contTF() const { return contTF_; }

protected:
    void viewDidLoad() override;

private:
    void showReply(const nlohmann::json& reply);

    std::shared_ptr<ui::TableView> tabV_;
    std::shared_ptr<ui::TextView> contTF_;
    std::shared_ptr<ui::Label> hint_;
    bool submitting_ = false;
};
