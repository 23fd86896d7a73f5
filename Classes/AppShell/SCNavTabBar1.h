#pragma once
// The title bar of the paging container: the children's titles as buttons in a grid of three
// columns, a grey line with a moving underline under them, and, when asked for, an arrow at
// the right end.

#include <memory>
#include <string>
#include <vector>

#include "Classes/AppShell/SCNavTabBarDelegate.h"
#include "Classes/AppShell/SCPopView1.h"
#include "Classes/AppShell/SCPopViewDelegate.h"
#include "Platform/Graphics/Image.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/ScrollView.h"
#include "Platform/UI/View.h"

class SCNavTabBar1 : public ui::View, public SCPopViewDelegate {
public:
    static std::shared_ptr<SCNavTabBar1> create(const gfx::Rect& frame, bool showArrowButton);
    SCNavTabBar1(const gfx::Rect& frame, bool showArrowButton);
    std::string className() const override { return "SCNavTabBar1"; }

    std::weak_ptr<SCNavTabBarDelegate> delegate;
    float linlo = 0;  // the page position the underline follows
    std::vector<std::string> itemTitles;
    gfx::Color lineColor;
    gfx::Image arrowImage;

    int currentItemIndex() const { return currentItemIndex_; }
    void setCurrentItemIndex(int index);
    // Measures the titles and builds their buttons.
    void updateData();
    void refresh() {}

    void itemPressed(ui::Button& button);
    void functionButtonPressed();
    void itemPressedWithIndex(int index) override;

    const std::vector<std::shared_ptr<ui::Button>>& items() const { return items_; }
    const std::shared_ptr<ui::View>& underline() const { return line_; }
    const std::shared_ptr<ui::ScrollView>& navgationTabBar() const { return navgationTabBar_; }
    bool popItemMenu() const { return popItemMenu_; }

private:
    void buildBar();
    void showLineWithButtonWidth(double width);

    bool showArrowButton_;
    bool built_ = false;
    int currentItemIndex_ = 0;
    double availableWidth_ = 0;
    std::shared_ptr<ui::ScrollView> navgationTabBar_;
    std::shared_ptr<ui::ImageView> arrowButton_;
    std::shared_ptr<ui::View> line_;
    std::vector<std::shared_ptr<ui::Button>> items_;
    std::vector<double> itemsWidth_;
    bool popItemMenu_ = false;
    std::shared_ptr<SCPopView1> popView_;  // never created here
};
