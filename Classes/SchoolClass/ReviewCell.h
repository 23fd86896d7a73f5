#pragma once
// One request to join a class: the pupil's photo and name, when it was made, and the
// agree and refuse buttons (or the answer already given).

#include <memory>
#include <string>

#include "Platform/UI/Button.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/TableViewCell.h"

class ReviewCell : public ui::TableViewCell {
public:
    explicit ReviewCell(const std::string& reuseIdentifier);
    static std::shared_ptr<ReviewCell> create(const std::string& reuseIdentifier) {
        auto cell = std::make_shared<ReviewCell>(reuseIdentifier);
        cell->makeView();
        return cell;
    }
    std::string className() const override { return "ReviewCell"; }

    void makeView();

    std::shared_ptr<ui::ImageView> imageV;
    std::shared_ptr<ui::Label> nameLabe;
    std::shared_ptr<ui::Label> timeLabe;
    std::shared_ptr<ui::Button> agrenBtn;
    std::shared_ptr<ui::Button> RefusedBtn;
};
