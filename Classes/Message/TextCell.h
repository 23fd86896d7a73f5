#pragma once
// A received text message: the sender's avatar at the left, the nickname beside it, and the
// text in a white bubble below the nickname, as wide as the text needs.

#include <memory>
#include <string>

#include "Platform/UI/AttributedText.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/TableViewCell.h"

class TextCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "TextCell";
    explicit TextCell(const std::string& reuseIdentifier = kReuseIdentifier);
    static std::shared_ptr<TextCell> create() { return std::make_shared<TextCell>(); }
    // A cell waiting for reuse as "TextCell", else a new one.
    static std::shared_ptr<TextCell> TextCellWithTableView(ui::TableView& table);
    std::string className() const override { return "TextCell"; }

    // `rendered` (the text with emoji pictures) and `classify` are not used: the bubble shows
    // `content` as plain text, `textSize` its size in the bubble (ChatBubbleStyle::textSize).
    void setCellValue(const ui::AttributedText& rendered, const std::string& headImageStr, const std::string& nameStr,
                      const std::string& classify, const std::string& content, gfx::Size textSize);

    std::shared_ptr<ui::ImageView> iconImage;
    std::shared_ptr<ui::Label> nameLable;
    std::shared_ptr<ui::Button> textContentImage;  // the bubble
    std::shared_ptr<ui::Label> textContentLable;
};
