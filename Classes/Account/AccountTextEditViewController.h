#pragma once
// The common design of the screens that edit one text of the signed-in account (nickname,
// full name, public ID): one field with the current value, "保存" posts "updateAccount",
// success stores the text, raises the reload flags and goes back.

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "Platform/UI/TextField.h"
#include "Platform/UI/ViewController.h"

class DataManager;

class AccountTextEditViewController : public ui::ViewController, public ui::TextFieldDelegate {
public:
    static constexpr int kFieldTag = 101;

    struct Design {
        std::string title;
        std::string defaultsKey;  // shown and stored
        std::string placeholder;
        double stripTop = 104;
        double fieldWidthInset = 0;  // the field is the screen width less this
        std::string hint;            // under the strip; none when empty
        std::string emptyToast;
        std::string formField;
        bool sendsClientType = false;
        bool isPublicId = false;  // also stores "aIsChanged" and "isLogin_userName"
        bool raisesReceiveReload = false;
    };

    explicit AccountTextEditViewController(Design design) : design_(std::move(design)) {}

    void doSave();
    void singleTap();
    bool textFieldShouldReturn(ui::TextField& field) override;

protected:
    void viewDidLoad() override;
    // The screen's answer to a reply of its save and to a failed save.
    void saveAnswered(const nlohmann::json& reply, const std::string& text);
    void saveFailed();
    std::shared_ptr<ui::TextField> field() const;

private:
    void _initRightItem();
    void _initViews();
    // What a reply to the save means for the account, whether or not the screen is still
    // there: a success stores the text and raises the reload flags; a refusal says "msg".
    static void editAnswered(const Design& design, const nlohmann::json& reply, const std::string& text);

    Design design_;
    DataManager* _dataManager = nullptr;
    bool saving_ = false;
};
