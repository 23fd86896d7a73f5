#pragma once
// A button that carries context values for its action. The screen that owns the button is
// held weakly, so a button kept by a bar item never keeps its screen alive.

#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "Platform/UI/Button.h"
#include "Platform/UI/ViewController.h"

class MessageInfo;
class ReplyList;

class CustomButton : public ui::Button {
public:
    explicit CustomButton(const gfx::Rect& frame = {}) : ui::Button(ui::ButtonType::Custom, frame) {}
    static std::shared_ptr<CustomButton> create(const gfx::Rect& frame = {}) {
        return std::make_shared<CustomButton>(frame);
    }
    std::string className() const override { return "CustomButton"; }

    struct IndexPath {
        int section = 0;
        int row = 0;
    };

    int64_t claId = 0;
    std::string claName;
    std::weak_ptr<ui::ViewController> viewController;
    int64_t messId = 0;
    int64_t messRow = 0;
    std::string nickName;
    std::shared_ptr<MessageInfo> mInfo;
    std::shared_ptr<ReplyList> replyInfo;
    nlohmann::json picListArr = nlohmann::json::array();
    int64_t picNumber = 0;
    IndexPath buttonIndexPath;
    bool attendBool = false;
    bool isSelectImg = false;
    int64_t upsCount = 0;
    int64_t studentId = 0;
    int64_t atteId = 0;
};
