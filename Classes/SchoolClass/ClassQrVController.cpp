/*
 * Shows one class's QR picture, made from the record's "claQCode" when the view loads. setDict
 * must be called first, because addNewImage reads `dict_` at that moment and the picture is not
 * rebuilt later.
 */
#include "Classes/SchoolClass/ClassQrVController.h"

#include "Classes/Account/QRImageMaker.h"
#include "Classes/AppShell/Common.h"
#include "Platform/Foundation/Json.h"
#include "Platform/UI/Screen.h"

void ClassQrVController::viewDidLoad() {
    navigationItem().setTitleView(Common::doMyNavigation("班级二维码"));
    view()->setBackgroundColor(gfx::Color::whiteColor());

    const auto screen = ui::Screen::size();
    qrImageView_ = ui::ImageView::create(addNewImage());
    // On a 375 by 667 screen the top is (667 - 64 - 375) / 2 = 114, and the 300-high view holds
    // the square code at full width or less.
    qrImageView_->setFrame({{0, (screen.height - 64 - screen.width) / 2}, {screen.width, 300}});
    // The picture keeps its proportions (the code stays square) and stands centred in the view.
    qrImageView_->setContentMode(ui::ContentMode::ScaleAspectFit);
    view()->addSubview(qrImageView_);
}

gfx::Image ClassQrVController::addNewImage() const {
    return QRImageMaker::picture(QRImageMaker::Kind::Class, fnd::json::text(dict_, "claQCode"));
}
