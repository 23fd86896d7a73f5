#pragma once
// "班级二维码": the class's QR picture ("1:" and the class code on the "user_zabar" card).

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "Platform/Graphics/Image.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/ViewController.h"

class ClassQrVController : public ui::ViewController {
public:
    static std::shared_ptr<ClassQrVController> create() { return std::make_shared<ClassQrVController>(); }
    std::string className() const override { return "ClassQrVController"; }

    void setDict(const nlohmann::json& dict) { dict_ = dict; }
    // A new picture of the class code.
    gfx::Image addNewImage() const;
    std::shared_ptr<ui::ImageView> qrImageView() const { return qrImageView_; }

protected:
    void viewDidLoad() override;

private:
    nlohmann::json dict_ = nlohmann::json::object();
    std::shared_ptr<ui::ImageView> qrImageView_;
};
