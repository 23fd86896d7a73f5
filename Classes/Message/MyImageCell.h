#pragma once
// An own picture message: the user's avatar at the right and the picture beside it, drawn
// from the bytes stored in the row (never loaded from its addresses); a warning button while
// the server has not confirmed it ("sendMsgAgain"). A tap on the picture hands its bytes to
// `imageBlock` (the chat opens the full-screen viewer).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "Classes/Message/MessageModel.h"
#include "Platform/Store/Value.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/TableViewCell.h"

class MyImageCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "myImageCell";
    using ImageBlock = std::function<void(const store::Blob& imageData)>;

    explicit MyImageCell(const std::string& reuseIdentifier = kReuseIdentifier);
    static std::shared_ptr<MyImageCell> create();
    static std::shared_ptr<MyImageCell> cellWithTableView(ui::TableView& table);
    std::string className() const override { return "MyImageCell"; }

    // The two addresses are kept for the owner; `classify` is not used here. The warning
    // button shows unless `hasSend` is 1.
    void setCellValueWithSmallStr(const std::string& smallStr, const std::string& normalStr,
                                  const store::Blob& imageData, const std::string& headImage, int64_t hasSend,
                                  const std::string& classify);
    void setMsgModel(std::shared_ptr<MessageModel> row) { msgModel = std::move(row); }
    void setButtonImageBlock(ImageBlock block) { imageBlock = std::move(block); }

    // The warning button: "sendMsgAgain" with the row.
    void imageBtnAction();
    // A tap on the picture: imageBlock with the bytes.
    void tapImageButton();

    std::shared_ptr<ui::ImageView> headImageVIew;  // the avatar
    std::shared_ptr<ui::ImageView> bgImageView;    // the picture
    std::shared_ptr<ui::Button> imageBtn;          // the warning button
    std::shared_ptr<MessageModel> msgModel;
    store::Blob imageData;
    std::string imageUrl, imageSmallUrl;
    ImageBlock imageBlock;

protected:
    // Where the views go for the row just set (own pictures: at the right).
    virtual void placeViews(const std::string& classify);
    void wireActions();

    std::shared_ptr<ui::Button> pictureButton_;  // clear, over the picture

private:
    void showPicture(const store::Blob& bytes);
};
