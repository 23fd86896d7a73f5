#pragma once
// "我的Zorbel豆": the reward points and the level of the personal tab's last "%@getAccountInfo"
// reply, in three bands: gained this month, given this month, and the total with the level
// message and the level's badge. It sends nothing. Without a model every figure reads 0;
// without a level (below 1) there is no level message and no badge.

#include <memory>
#include <optional>
#include <string>

#include "Classes/Personal/BeansModel.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/ViewController.h"

class BeansViewController : public ui::ViewController {
public:
    static std::shared_ptr<BeansViewController> create() { return std::make_shared<BeansViewController>(); }
    std::string className() const override { return "BeansViewController"; }

    // Set by the opener before the push.
    void setBeansModel(const std::optional<BeansModel>& model) { beansModel = model; }
    std::optional<BeansModel> beansModel;

    // "恭喜您，成功晋升为'…'！继续加油，您还差…Zorbel豆就可以晋升为'…'啦！"
    static std::string levelText(const BeansModel& model);

    std::shared_ptr<ui::Label> levelLabel() const { return levelLabel_; }
    std::shared_ptr<ui::ImageView> badge() const { return badge_; }

protected:
    void viewDidLoad() override;

private:
    void initView();
    // A band picture with its caption plate and its value; answers the band.
    std::shared_ptr<ui::ImageView> addBand(const std::string& image, double top, double height, double plateTop,
                                           gfx::Size plateSize, gfx::Point captionOrigin, const std::string& caption,
                                           const std::string& value);

    std::shared_ptr<ui::Label> levelLabel_;
    std::shared_ptr<ui::ImageView> badge_;
};
