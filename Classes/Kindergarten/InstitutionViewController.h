#pragma once
// A list of the account's kindergartens like "我的园所", which no screen opens: its add button
// is always there, its table starts under the bars, it asks for the list whenever it comes
// into view, an administrator's reply adds no row, and its hint is never shown.

#include <memory>
#include <string>

#include "Classes/Kindergarten/MyGardenViewController.h"

class InstitutionViewController : public MyGardenViewController {
public:
    static std::shared_ptr<InstitutionViewController> create() { return std::make_shared<InstitutionViewController>(); }
    std::string className() const override { return "InstitutionViewController"; }

protected:
    bool showsAddButton() const override { return true; }
    gfx::Rect tableFrame() const override;
    bool usesTenPointHeader() const override { return false; }
    void createTishiView() override;
    bool listsInstitutionReply() const override { return false; }
    bool showsEmptyHint() const override { return false; }
};
