#pragma once
// "入园考勤": today's attendance of one class. The teacher marks pupils present or absent on
// the device and sends the marks as the attendance notice with "发送通知"; a successful send
// queries the list again. Only the marks of this screen's own table are collected, and a
// second tap on "发送通知" while a send is in flight is ignored.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Classes/SchoolClass/AtteListModel.h"
#include "Classes/SchoolClass/AttendTableView.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Net/HttpClient.h"
#include "Platform/UI/ViewController.h"

class AttendViewController : public ui::ViewController {
public:
    static std::shared_ptr<AttendViewController> create() { return std::make_shared<AttendViewController>(); }
    std::string className() const override { return "AttendViewController"; }

    // Class ids are 64-bit wide.
    void setClassID(int64_t classID) { classID_ = classID; }
    int64_t classID() const { return classID_; }

    void attendNotAction(const fnd::Notification& notification);
    void sendAction();
    void addQueryAtteList(net::HttpClient& client);
    void alertViewWithTitle(const std::string& text);

    const std::map<std::string, std::string>& attendDic() const { return attendDic_; }
    std::shared_ptr<AttendTableView> attendTableView() const { return attendTableView_; }

    // "已发送%d/%d": the rows already sent (atteResult not 0) of all rows.
    static std::string sentCountText(const std::vector<AtteListModel>& rows);
    // The "unionCheck" of a send: the UNIX time in whole seconds, never the same twice.
    static std::string nextUnionCheck();

protected:
    void viewDidLoad() override;

private:
    void createTishiView();
    void _initViews();
    net::FormFields listFields() const;
    // Replaces the rows with a list reply's; answers false when the reply is a refusal.
    bool takeList(const nlohmann::json& reply);
    void showSendReply(const nlohmann::json& reply);
    void sendFailed();

    int64_t classID_ = 0;
    std::shared_ptr<std::vector<AtteListModel>> data_ = std::make_shared<std::vector<AtteListModel>>();
    std::map<std::string, std::string> attendDic_;
    std::shared_ptr<AttendTableView> attendTableView_;
    std::shared_ptr<ui::View> tishiView_;
    std::shared_ptr<ui::Label> countLabel_;
    fnd::ObserverToken markToken_;
    bool sending_ = false;
};
