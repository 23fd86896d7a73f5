#pragma once
// The footer row of a list that loads more: "更多..." with a grey spinner. Nothing uses it yet.

#include <memory>
#include <string>

#include "Platform/UI/ActivityIndicatorView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/TableViewCell.h"

class LoadMoreCell : public ui::TableViewCell {
public:
    explicit LoadMoreCell(const std::string& reuseIdentifier = "");
    static std::shared_ptr<LoadMoreCell> create(const std::string& reuseIdentifier = "");
    std::string className() const override { return "LoadMoreCell"; }

    // 0 "更多...", 1 nothing, 2 "更新中...".
    void setType(int type);
    int type() const { return type_; }
    void setText(const std::string& text) { label_->setText(text); }
    // The label at half the rectangle's width, the spinner beside it.
    void setCellFrame(const gfx::Rect& rect);
    void spinnerStartAnimating() { spinner_->startAnimating(); }
    void spinnerStopAnimating() { spinner_->stopAnimating(); }

    const std::shared_ptr<ui::Label>& label() const { return label_; }
    const std::shared_ptr<ui::ActivityIndicatorView>& spinner() const { return spinner_; }

private:
    std::shared_ptr<ui::Label> label_;
    std::shared_ptr<ui::ActivityIndicatorView> spinner_;
    int type_ = 0;
};
