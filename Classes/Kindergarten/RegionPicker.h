#pragma once
// The province / city / district picker of the kindergarten address and creation screens, in
// a white panel at the bottom of the screen with "取消" and "确认". Its rows come from
// "locationList": provinces with their "cityList", cities with their "distinctList"; a level
// that is not a list reads as empty. The city column follows the selected province, the
// district column the selected city. Taking the selection chooses the ids and names of the
// selected rows; a level whose column has no rows, or whose row has no usable id (a number or
// a text that is not empty), stays unchosen. A screen may name the region the wheels open on.
// Each screen that shows the picker holds its own.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Platform/UI/PickerView.h"
#include "Platform/UI/View.h"

class RegionPicker : public ui::PickerViewDataSource,
                     public ui::PickerViewDelegate,
                     public std::enable_shared_from_this<RegionPicker> {
public:
    static std::shared_ptr<RegionPicker> create() { return std::make_shared<RegionPicker>(); }

    // Builds the hidden panel with the picker (`bgView`); the screen adds it on top of its view.
    void createPickView();
    // Posts "locationList"; its "returnResult" becomes the provinces whatever "result" says.
    void getAreaDatawith(int level);
    // "取消": hides the panel, keeping what was taken.
    void cancelClik();
    // "确认": takes the rows the picker shows, then hides the panel.
    void completeClik();
    // The wheels stand on this province, city and district once the lists hold all three
    // (by name); otherwise they stay on the first rows. Nothing is chosen by it.
    void openOnRegion(const std::string& province, const std::string& city, const std::string& district);
    void show() { bgView->setHidden(false); }
    void hide() { bgView->setHidden(true); }

    // The ids and names of the selected rows become the chosen ones; then `onSelectionTaken`.
    void takeSelection();
    std::function<void()> onSelectionTaken;

    // Province, city and district are all chosen.
    bool hasRegion() const { return shengID && shiID && quID; }
    // "%@%@%@" of the chosen names.
    std::string regionText() const { return shengName + shiName + quName; }

    int numberOfComponentsInPickerView(ui::PickerView&) override { return 3; }
    int numberOfRowsInComponent(ui::PickerView& picker, int component) override;
    std::string titleForRow(ui::PickerView&, int row, int component) override;
    void didSelectRow(ui::PickerView& picker, int row, int component) override;

    nlohmann::json provArray = nlohmann::json::array();
    nlohmann::json CaArray = nlohmann::json::array();
    std::vector<std::string> cityArray;
    nlohmann::json DiArray = nlohmann::json::array();
    std::vector<std::string> distincArray;
    std::optional<std::string> shengID, shiID, quID;  // as received, absent until chosen
    std::string shengName, shiName, quName;
    std::shared_ptr<ui::PickerView> pickV;
    std::shared_ptr<ui::View> bgView;

private:
    struct Region {
        std::string province, city, district;
    };
    // The element at the selected row of a column, when the column has one.
    static const nlohmann::json* selected(const nlohmann::json& list, int row);
    void turnToOpeningRegion();

    std::optional<Region> openingRegion_;
};
