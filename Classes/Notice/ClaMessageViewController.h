#pragma once
// "班级公告" (type 3) or "班级相册" (type 2): the class messages of one class, newest first, from
// the notice cache and the server (TCMessageTool), with pull-to-refresh and load-more. The user
// replies to a message or answers one of its replies in a bar at the bottom ("replyMessage"),
// deletes an own message ("deleteMessage"), opens its photos in the photo browser and posts a
// new one with the "add" button (AddMessageViewController), after which the list refreshes.
// A reply or deletion in flight ignores further taps.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Classes/Notice/AddMessageVCDelegate.h"
#include "Classes/Notice/TCCalculateFrame.h"
#include "Classes/Notice/TCTableViewCell.h"
#include "Platform/UI/RefreshFooter.h"
#include "Platform/UI/RefreshHeader.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/TextField.h"
#include "Platform/UI/ViewController.h"

class ClaMessageViewController : public ui::ViewController,
                                 public ui::TableViewDataSource,
                                 public ui::TableViewDelegate,
                                 public ui::TextFieldDelegate,
                                 public TCTableViewCellDelegate,
                                 public AddMessageVCDelegate {
public:
    static constexpr double kReplyBarHeight = 40;

    // `messType` 2 the class album, 3 the class notices.
    static std::shared_ptr<ClaMessageViewController> create(int64_t classId, int64_t messType);
    ~ClaMessageViewController() override;
    std::string className() const override { return "ClaMessageViewController"; }

    int64_t classId = 0;   // the class whose messages are listed
    int64_t messType = 3;  // 2 the class album, 3 the class notices

    // The rows shown, newest first, and their message ids.
    const std::vector<std::shared_ptr<TCCalculateFrame>>& allDataArr() const { return allDataArr_; }
    const std::vector<std::string>& arrID() const { return arrID_; }
    std::shared_ptr<ui::TableView> tableView() const { return tableView_; }
    std::shared_ptr<ui::View> tishiView() const { return tishiView_; }
    std::shared_ptr<ui::View> commentsView() const { return commentsView_; }
    std::shared_ptr<ui::TextField> commentText() const { return commentText_; }
    std::shared_ptr<ui::RefreshHeader> refreshHeader() const { return header_; }
    std::shared_ptr<ui::RefreshFooter> refreshFooter() const { return footer_; }

    void refresh();
    void loadMore();

    // Table.
    int numberOfRowsInSection(ui::TableView&, int) override { return int(allDataArr_.size()); }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, ui::IndexPath ip) override;
    double heightForRowAtIndexPath(ui::TableView&, ui::IndexPath ip) override;
    void scrollViewWillBeginDragging(ui::ScrollView&) override;

    // Cells.
    void commClickCell(TCTableViewCell& cell, ui::Button& button) override;
    void deleteClickCell(TCTableViewCell& cell, ui::Button& button) override;
    void pictureCell(TCTableViewCell& cell, ui::GestureRecognizer& tap, const std::vector<std::string>& urls) override;

    // The reply bar's field.
    void textFieldDidBeginEditing(ui::TextField&) override;
    void textFieldDidEndEditing(ui::TextField&) override;
    bool textFieldShouldReturn(ui::TextField&) override;

    void backClaMessageRegionVC() override;

protected:
    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;

private:
    void installRefreshControls();
    void showRows(std::vector<BaseModel1> rows, bool mergeInFront);
    void appendRows(std::vector<BaseModel1> rows);
    void showRefusal(const nlohmann::json& reply);  // its "msg", when it has one
    std::optional<size_t> rowOfMessage(const std::string& messageId) const;
    void buildReplyBar();
    void removeReplyBar();
    void sendReply();
    void replied(const nlohmann::json& reply);
    void deleted(const std::string& messageId);
    void addMessage();
    void showSpinner();
    void hideSpinner();
    void alertViewWithTitle(const std::string& text);

    std::vector<std::shared_ptr<TCCalculateFrame>> allDataArr_;
    std::vector<std::string> arrID_;
    std::shared_ptr<ui::TableView> tableView_;
    std::shared_ptr<ui::View> tishiView_;
    std::shared_ptr<ui::RefreshHeader> header_;
    std::shared_ptr<ui::RefreshFooter> footer_;

    // The reply being written.
    std::shared_ptr<ui::View> commentsView_;
    std::shared_ptr<ui::TextField> commentText_;
    std::string messageID_;
    int btntag_ = TCTableViewCell::kReplyButtonTag;
    std::string rootID_, parentID_, targetAccountID_;
    bool replying_ = false;
    bool deleting_ = false;
};
