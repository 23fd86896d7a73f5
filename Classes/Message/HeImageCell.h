#pragma once
// A received picture message: the sender's avatar at the left and the picture beside it, the
// sender's nickname above the picture as a received text has it, in a private chat too.
// Received pictures are confirmed by nature: no warning button.

#include <memory>
#include <string>

#include "Classes/Message/MyImageCell.h"
#include "Platform/UI/Label.h"

class HeImageCell : public MyImageCell {
public:
    static constexpr const char* kReuseIdentifier = "heImageCell";

    HeImageCell();
    static std::shared_ptr<HeImageCell> create();
    static std::shared_ptr<HeImageCell> cellWithTableView(ui::TableView& table);
    std::string className() const override { return "HeImageCell"; }

    void setCellValueWithSmallStr(const std::string& smallStr, const std::string& normalStr,
                                  const store::Blob& imageData, const std::string& headImage, int64_t hasSend,
                                  const std::string& classify, const std::string& nameStr);

    std::shared_ptr<ui::Label> nameLabel;

protected:
    void placeViews(const std::string& classify) override;
};
