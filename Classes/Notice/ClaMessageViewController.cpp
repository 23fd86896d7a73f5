/*
 * Runs the class message list screen. It loads rows through TCMessageTool on pull-to-refresh and
 * load-more and keeps them in allDataArr_ as TCCalculateFrame objects, with arrID_ holding each
 * row's cmId at the same index; each table cell is handed its frame and its id. Cell taps come
 * back through the TCTableViewCellDelegate methods, which find the row again by id and then open
 * the photo browser, send a reply from a bar hung on the window, or delete the message and its
 * cached copy. Every network callback holds the screen weakly and checks that it is still alive
 * before touching it.
 */
#include "Classes/Notice/ClaMessageViewController.h"

#include <algorithm>
#include <set>

#include "Classes/AppShell/Common.h"
#include "Classes/AppShell/DataManager.h"
#include "Classes/AppShell/ImageViewController.h"
#include "Classes/AppShell/SignOut.h"
#include "Classes/AppShell/SignInSession.h"
#include "Classes/AppShell/TCHttpTool.h"
#include "Classes/Notice/AddMessageViewController.h"
#include "Classes/Notice/FMDataBase.h"
#include "Classes/Notice/TCMessageTool.h"
#include "Classes/SchoolClass/EmptyListHintView.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Graphics/Font.h"
#include "Platform/Net/HttpClient.h"
#include "Platform/Net/JsonReply.h"
#include "Platform/UI/BarButtonItem.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/ProgressHUD.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/Window.h"

namespace {

// Reads the account id and token from the user defaults each time it is called, so every request
// carries the values stored at that moment.
net::FormFields signedInFields() {
    auto& defaults = fnd::UserDefaults::standard();
    return {{"accountId", fnd::json::integer(defaults.objectForKey("aId"))},
            {"accountToken", defaults.stringForKey("aToken")}};
}

// Takes the rows by value and moves each one into its own frame, keeping their order.
std::vector<std::shared_ptr<TCCalculateFrame>> framesOf(std::vector<BaseModel1> rows) {
    std::vector<std::shared_ptr<TCCalculateFrame>> frames;
    for (auto& row : rows) frames.push_back(std::make_shared<TCCalculateFrame>(std::move(row)));
    return frames;
}

}  // namespace

std::shared_ptr<ClaMessageViewController> ClaMessageViewController::create(int64_t classId, int64_t messType) {
    auto screen = std::make_shared<ClaMessageViewController>();
    screen->classId = classId;
    screen->messType = messType;
    return screen;
}

void ClaMessageViewController::viewDidLoad() {
    view()->setBackgroundColor(gfx::Color::whiteColor());
    // Only messType 2 gets the album title; any other value gets the notice title.
    navigationItem().setTitleView(Common::doMyNavigation(messType == 2 ? "班级相册" : "班级公告"));

    tableView_ = ui::TableView::create(view()->bounds(), ui::TableViewStyle::Plain);
    // The table gets weak references to the screen as data source and delegate, so it does not
    // keep the screen alive.
    tableView_->setDataSource(weakSelf<ClaMessageViewController>());
    tableView_->setDelegate(weakSelf<ClaMessageViewController>());
    tableView_->setTableFooterView(ui::View::create());
    // The rows start below the bars, as the phone insets a list under them.
    const double barBottom = ui::Screen::statusBarHeight + ui::Screen::navigationBarHeight;
    tableView_->setContentInset({barBottom, 0, 0, 0});
    tableView_->setContentOffset({0, -barBottom});
    view()->addSubview(tableView_);

    auto add = ui::Button::create({{0, 0}, {35, 35}});
    add->setImage(gfx::Image::named("add"));
    add->addAction(
        [weak = weakSelf<ClaMessageViewController>()](ui::Control&) {
            // The button action holds the screen weakly, so the button in the navigation bar does
            // not keep the screen alive.
            if (auto self = weak.lock()) self->addMessage();
        },
        ui::ControlEvent::TouchUpInside);
    navigationItem().setRightBarButtonItem(ui::BarButtonItem::withCustomView(add));

    tishiView_ = EmptyListHintView::create("noclassMasage", "班级老师还没有发消息哦");
    view()->addSubview(tishiView_);

    installRefreshControls();
    // Starts the first load through the header's action, which calls refresh() with no rows shown
    // yet.
    header_->beginRefreshing();
}

void ClaMessageViewController::installRefreshControls() {
    auto weak = weakSelf<ClaMessageViewController>();
    // Also called from backClaMessageRegionVC, where the new header and footer replace the ones
    // stored here.
    header_ = ui::RefreshHeader::attach(tableView_, [weak] {
        if (auto self = weak.lock()) self->refresh();
    });
    footer_ = ui::RefreshFooter::attach(tableView_, [weak] {
        if (auto self = weak.lock()) self->loadMore();
    });
}

// A reply bar still open when the screen goes (a sign-out replacing every screen) leaves too.
ClaMessageViewController::~ClaMessageViewController() {
    if (commentText_) commentText_->setInputAccessoryView(nullptr);
    if (commentsView_) commentsView_->removeFromSuperview();
}

void ClaMessageViewController::viewWillDisappear(bool) {
    // The reply bar sits on the window, not on this view, so without this it would stay over the
    // next screen.
    removeReplyBar();
}

// ---- loading

void ClaMessageViewController::refresh() {
    std::optional<std::string> since;
    // With rows shown, the newest row's cache key is passed as since; on a first load since stays
    // unset.
    if (!allDataArr_.empty()) since = FMDataBase::rowKey(allDataArr_.front()->baseModel());
    auto weak = weakSelf<ClaMessageViewController>();
    TCMessageTool::newMessageWith(
        since, classId, static_cast<int>(messType),
        [weak](const nlohmann::json& reply) {
            if (auto self = weak.lock()) {
                self->header_->endRefreshing();
                self->showRefusal(reply);
            }
        },
        [weak, fromNewer = since.has_value()](std::vector<BaseModel1> rows, bool fromCache) {
            auto self = weak.lock();
            if (!self) return;
            self->header_->endRefreshing();
            self->showRows(std::move(rows), fromCache && fromNewer);
        },
        [weak] {
            if (auto self = weak.lock()) self->header_->endRefreshing();
        });
}

void ClaMessageViewController::loadMore() {
    // With no rows there is no last key to page from, so the footer ends at once.
    if (allDataArr_.empty()) {
        footer_->endRefreshingWithNoMoreData();
        return;
    }
    const BaseModel1& last = allDataArr_.back()->baseModel();
    auto weak = weakSelf<ClaMessageViewController>();
    TCMessageTool::moreMessageWith(
        FMDataBase::rowKey(last), classId, static_cast<int>(messType), textOf(last.cmCreateTime),
        [weak](const nlohmann::json& reply) {
            if (auto self = weak.lock()) {
                self->footer_->endRefreshing();
                self->showRefusal(reply);
            }
        },
        [weak](std::vector<BaseModel1> rows, bool) {
            if (auto self = weak.lock()) self->appendRows(std::move(rows));
        },
        [weak] {
            if (auto self = weak.lock()) self->footer_->endRefreshing();
        });
}

// A refresh replaces the rows, except that newer rows served from the cache go in front of the
// rows shown (those already shown are not repeated).
void ClaMessageViewController::showRows(std::vector<BaseModel1> rows, bool mergeInFront) {
    if (mergeInFront) {
        // Only rows already on screen are filtered out; the new ids and frames are inserted as one
        // block in the order received.
        std::set<std::string> shown(arrID_.begin(), arrID_.end());
        std::vector<std::shared_ptr<TCCalculateFrame>> frames;
        std::vector<std::string> ids;
        for (auto& row : rows) {
            const std::string id = textOf(row.cmId);
            if (shown.count(id)) continue;
            ids.push_back(id);
            frames.push_back(std::make_shared<TCCalculateFrame>(std::move(row)));
        }
        allDataArr_.insert(allDataArr_.begin(), frames.begin(), frames.end());
        // Inserting the ids with the frames keeps arrID_[i] equal to the id of allDataArr_[i],
        // which cellForRowAtIndexPath relies on.
        arrID_.insert(arrID_.begin(), ids.begin(), ids.end());
    } else {
        arrID_.clear();
        for (const auto& row : rows) arrID_.push_back(textOf(row.cmId));
        allDataArr_ = framesOf(std::move(rows));
        // A full replacement turns load-more back on after an earlier page had ended it.
        footer_->resetNoMoreData();
    }
    tableView_->reloadData();
    tishiView_->setHidden(!allDataArr_.empty());
}

// Rows already shown are left out; a page without new rows ends the footer.
void ClaMessageViewController::appendRows(std::vector<BaseModel1> rows) {
    std::set<std::string> shown(arrID_.begin(), arrID_.end());
    size_t added = 0;
    for (auto& row : rows) {
        const std::string id = textOf(row.cmId);
        // Inserting into the set also drops repeats within the page itself.
        if (!shown.insert(id).second) continue;
        // Rows added by paging get their device time key here, from cmCreateTime.
        row.dcmCreateTime = FMDataBase::timeKey(textOf(row.cmCreateTime));
        arrID_.push_back(id);
        allDataArr_.push_back(std::make_shared<TCCalculateFrame>(std::move(row)));
        ++added;
    }
    // Example: a page of three rows that are all on screen adds 0, so the footer shows no more
    // data and the table is not reloaded.
    if (added == 0) {
        footer_->endRefreshingWithNoMoreData();
        return;
    }
    footer_->endRefreshing();
    tableView_->reloadData();
}

void ClaMessageViewController::showRefusal(const nlohmann::json& reply) {
    alertViewWithTitle(fnd::json::text(reply, "msg"));
}

std::optional<size_t> ClaMessageViewController::rowOfMessage(const std::string& messageId) const {
    // Searches by id rather than by cell index, so a row still matches after rows have been
    // inserted ahead of it; the first match wins.
    for (size_t i = 0; i < allDataArr_.size(); ++i)
        if (textOf(allDataArr_[i]->baseModel().cmId) == messageId) return i;
    return std::nullopt;
}

// ---- table

std::shared_ptr<ui::TableViewCell> ClaMessageViewController::cellForRowAtIndexPath(ui::TableView&, ui::IndexPath ip) {
    // Out-of-range rows get a blank cell here and a height of 0 below instead of reading past the
    // vectors.
    if (ip.row < 0 || size_t(ip.row) >= allDataArr_.size()) return ui::TableViewCell::create();
    auto cell = TCTableViewCell::initWithLYMultiPicture(allDataArr_[ip.row]);
    cell->mesStr = arrID_[ip.row];
    // The cell holds this screen under its cell-delegate type.
    cell->delegate = std::static_pointer_cast<TCTableViewCellDelegate>(
        std::static_pointer_cast<ClaMessageViewController>(shared_from_this()));
    return cell;
}

double ClaMessageViewController::heightForRowAtIndexPath(ui::TableView&, ui::IndexPath ip) {
    if (ip.row < 0 || size_t(ip.row) >= allDataArr_.size()) return 0;
    // The row height comes from the frame, so any change in a row's content needs a new frame.
    return allDataArr_[ip.row]->cellViewF;
}

void ClaMessageViewController::scrollViewWillBeginDragging(ui::ScrollView&) {
    // Dragging ends editing, and textFieldDidEndEditing then moves the bar back below the screen.
    if (commentText_) commentText_->resignFirstResponder();
}

// ---- photos

void ClaMessageViewController::pictureCell(TCTableViewCell&, ui::GestureRecognizer& tap,
                                           const std::vector<std::string>& urls) {
    auto thumbnail = tap.view();
    if (!thumbnail) return;
    // Example: a thumbnail tagged kFirstTag + 2 opens the browser at urls[2]; tags outside the
    // list are ignored.
    const int index = thumbnail->tag() - LYPhotoView::kFirstTag;
    if (index < 0 || size_t(index) >= urls.size()) return;
    auto browser = ImageViewController::create();
    browser->setPhotoURLs(urls, size_t(index));
    presentViewController(browser, true);
}

// ---- replies

void ClaMessageViewController::commClickCell(TCTableViewCell& cell, ui::Button& button) {
    btntag_ = button.tag();
    // The answer ids are cleared first, so a plain reply never sends values left over from an
    // earlier answer.
    rootID_.clear();
    parentID_.clear();
    targetAccountID_.clear();
    // btntag_ is either the reply button's tag, for a reply to the message, or the index of the
    // reply being answered.
    if (btntag_ != TCTableViewCell::kReplyButtonTag) {
        auto row = rowOfMessage(cell.mesStr);
        if (!row) return;
        const auto& replies = allDataArr_[*row]->baseModel().replies();
        if (btntag_ < 0 || size_t(btntag_) >= replies.size()) return;
        const replyModel& answered = replies[btntag_];
        if (!answered.cmcId) return;  // an answer must name the reply it answers
        // Example: answering replies[1] whose cmcId is 57 sends rootId "57", parentId "57" and
        // that reply's creator as the target.
        rootID_ = std::to_string(*answered.cmcId);
        parentID_ = rootID_;
        targetAccountID_ = textOf(answered.cmcCreatorId);
    }
    messageID_ = cell.mesStr;
    buildReplyBar();
    // Becoming first responder triggers textFieldDidBeginEditing, which moves the bar up onto the
    // screen.
    commentText_->becomeFirstResponder();
}

// The bar waits below the screen as the field's keyboard accessory; while the field edits it
// sits at the bottom of the screen (the keyboard of this device takes no room).
void ClaMessageViewController::buildReplyBar() {
    // Each tap builds a new bar and field, so text typed for an earlier reply is dropped.
    removeReplyBar();
    const gfx::Size screen = ui::Screen::size();
    // Example: on a screen 667 high the bar starts at y 667, just out of sight.
    commentsView_ = ui::View::create({{0, screen.height}, {screen.width, kReplyBarHeight}});
    commentsView_->setBackgroundColor(gfx::Color::whiteColor());
    commentText_ = ui::TextField::create({{5, 5}, {screen.width - 10, kReplyBarHeight - 10}});
    commentText_->setBorderWidth(1);
    commentText_->setBorderColor(gfx::Color::white(212.0 / 255));
    commentText_->setCornerRadius(2);
    commentText_->setClipsToBounds(true);
    commentText_->setBackgroundColor(gfx::Color::clear());
    commentText_->setReturnKeyType(ui::ReturnKeyType::Send);
    commentText_->setFont(gfx::Font::system(15));
    commentText_->setDelegate(weakSelf<ClaMessageViewController>());
    commentsView_->addSubview(commentText_);
    commentText_->setInputAccessoryView(commentsView_);
    // The bar goes on the window so it covers the table and the bars; if the view is not in a
    // window, nothing is added.
    if (auto window = view()->window()) window->addSubview(commentsView_);
}

// The field's accessory is the bar that holds the field: let go of it, or the two keep each
// other alive.
void ClaMessageViewController::removeReplyBar() {
    if (commentText_) {
        // The field gives up the keyboard before its accessory is cleared and the bar is taken
        // down.
        commentText_->resignFirstResponder();
        commentText_->setInputAccessoryView(nullptr);
    }
    if (commentsView_) commentsView_->removeFromSuperview();
}

void ClaMessageViewController::textFieldDidBeginEditing(ui::TextField& field) {
    if (&field != commentText_.get()) return;
    const gfx::Size screen = ui::Screen::size();
    // Example: 667 − 40 puts the bar at y 627, flush with the bottom.
    commentsView_->setFrame({{0, screen.height - kReplyBarHeight}, commentsView_->frame().size});
}

void ClaMessageViewController::textFieldDidEndEditing(ui::TextField& field) {
    if (&field != commentText_.get()) return;
    commentsView_->setFrame({{0, ui::Screen::size().height}, commentsView_->frame().size});
}

bool ClaMessageViewController::textFieldShouldReturn(ui::TextField& field) {
    if (&field == commentText_.get()) sendReply();
    // Returning false skips the field's default return handling; the keyboard is only dismissed
    // once a reply is accepted.
    return false;
}

void ClaMessageViewController::sendReply() {
    // A second Send while the first reply is in flight is ignored.
    if (replying_) return;
    const std::string content = commentText_->text();
    if (content.empty()) {
        alertViewWithTitle("请先填写内容..");
        return;
    }
    net::FormFields form = signedInFields();
    form.set("content", content);
    form.set("clientType", 2);
    form.set("messageId", messageID_);
    // The answer fields go only with an answer to a reply, not with a reply to the message itself.
    if (btntag_ != TCTableViewCell::kReplyButtonTag) {
        form.set("rootId", rootID_);
        form.set("parentId", parentID_);
        form.set("targetAccountId", targetAccountID_);
    }
    replying_ = true;
    showSpinner();
    auto weak = weakSelf<ClaMessageViewController>();
    net::HttpClient::shared().postForm(
        DataManager::sharedManager().hostURL + "replyMessage", form,
        SignInSession::guarded(net::jsonCompletion(
            [weak](const nlohmann::json& reply) {
                auto self = weak.lock();
                // The flag and spinner are reset before the sign-in check, so they are cleared on
                // every outcome.
                if (self) {
                    self->replying_ = false;
                    self->hideSpinner();
                }
                if (TCHttpTool::signInExpired(reply)) {
                    // The bar is taken off the window before signing out, because sign-out
                    // replaces the screens and the bar would otherwise stay.
                    if (self) self->removeReplyBar();
                    SignOut::rootOnlyForm();
                    return;
                }
                if (self) self->replied(reply);
            },
            [weak](const net::Error&) {
                // A network error only clears the busy state; no message is shown and the text
                // stays.
                if (auto self = weak.lock()) {
                    self->replying_ = false;
                    self->hideSpinner();
                }
            })));
}

// An accepted reply goes to the end of its message's replies and every row is laid out again;
// a refused one keeps the text and the keyboard.
void ClaMessageViewController::replied(const nlohmann::json& reply) {
    if (!TCHttpTool::succeeded(reply)) {
        showRefusal(reply);
        return;
    }
    const auto& result = fnd::json::field(reply, "returnResult");
    // Without an object in returnResult the rows are left as they are, but the field is still
    // cleared.
    if (result.is_object()) {
        replyModel added = replyModel::mapper().record(result);
        std::vector<std::shared_ptr<TCCalculateFrame>> frames;
        for (const auto& frame : allDataArr_) {
            BaseModel1 message = frame->baseModel();
            // The reply is added to the message whose cmId matches its cmcMessageId; all other
            // messages are rebuilt unchanged.
            if (textOf(message.cmId) == textOf(added.cmcMessageId)) {
                // A message with no reply list gets an empty one before the reply is appended.
                if (!message.replyList) message.replyList.emplace();
                message.replyList->push_back(added);
            }
            frames.push_back(std::make_shared<TCCalculateFrame>(std::move(message)));
        }
        allDataArr_ = std::move(frames);
        tableView_->reloadData();
    }
    // Resigning moves the bar off the screen; clearing the text readies the field for the next
    // reply.
    commentText_->resignFirstResponder();
    commentText_->setText("");
}

// ---- deletion

void ClaMessageViewController::deleteClickCell(TCTableViewCell& cell, ui::Button&) {
    // A second delete while one is in flight is ignored.
    if (deleting_) return;
    auto row = rowOfMessage(cell.mesStr);
    if (!row) return;
    // The message, id, type and class are copied into the callback so the cached row can still be
    // deleted after the screen is gone.
    const BaseModel1 message = allDataArr_[*row]->baseModel();
    const std::string messageId = cell.mesStr;
    const int type = static_cast<int>(messType);
    const int64_t classID = classId;
    net::FormFields form = signedInFields();
    form.set("messageId", messageId);
    deleting_ = true;
    showSpinner();
    auto weak = weakSelf<ClaMessageViewController>();
    TCHttpTool::POST(
        DataManager::sharedManager().hostURL + "deleteMessage", form,
        [weak, message, messageId, type, classID](const nlohmann::json& reply) {
            auto self = weak.lock();
            if (self) {
                self->deleting_ = false;
                self->hideSpinner();
            }
            if (!TCHttpTool::succeeded(reply)) {
                if (self) self->showRefusal(reply);
                return;
            }
            // The server has deleted it: the cached row goes even when the screen is gone.
            TCMessageTool::deleMessageWithType(type, classID, message, nullptr);
            if (self) self->deleted(messageId);
        },
        [weak](const net::Error&) {
            if (auto self = weak.lock()) {
                self->deleting_ = false;
                self->hideSpinner();
            }
        });
}

void ClaMessageViewController::deleted(const std::string& messageId) {
    // Success is announced even when a refresh has already removed the row.
    alertViewWithTitle("删除成功");
    auto row = rowOfMessage(messageId);
    if (!row) return;
    // Both vectors lose the same index, which keeps ids and frames aligned.
    allDataArr_.erase(allDataArr_.begin() + long(*row));
    arrID_.erase(arrID_.begin() + long(*row));
    tableView_->reloadData();
}

// ---- posting

void ClaMessageViewController::addMessage() {
    auto post = AddMessageViewController::create();
    // The new screen gets this list's type and class, and the delegate link brings it back here
    // through backClaMessageRegionVC.
    post->setMessType(static_cast<int>(messType));
    post->setClassID(static_cast<int>(classId));
    post->setDelegate(std::static_pointer_cast<AddMessageVCDelegate>(
        std::static_pointer_cast<ClaMessageViewController>(shared_from_this())));
    if (auto nav = navigationController()) nav->pushViewController(post, true);
}

void ClaMessageViewController::backClaMessageRegionVC() {
    // Because rows are usually shown by now, this refresh pages from the newest row's key and can
    // merge cached rows in front.
    installRefreshControls();
    header_->beginRefreshing();
}

// ---- overlays

void ClaMessageViewController::showSpinner() { ui::ProgressHUD::showHUDAddedTo(view(), true); }

void ClaMessageViewController::hideSpinner() {
    // This removes every HUD on the view, not only the one this screen showed.
    ui::ProgressHUD::hideAllHUDsForView(view(), true);
}

void ClaMessageViewController::alertViewWithTitle(const std::string& text) {
    // The text is shown only when the screen is inside a navigation controller.
    if (auto nav = navigationController()) Common::showTextHUD(nav->view(), text, 2);
}
