/*
 * Builds the shared bar button and the guarded "updateSchool" request for the edit screens. The
 * reply handlers hold the screen only weakly, so a pending post never keeps it alive.
 */
#include "Classes/Kindergarten/SchoolEditViewController.h"

#include "Classes/AppShell/Common.h"
#include "Classes/AppShell/TCHttpTool.h"
#include "Classes/SchoolClass/SchoolClassRequest.h"
#include "Platform/Foundation/Json.h"
#include "Platform/UI/BarButtonItem.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/NavigationController.h"

void SchoolEditViewController::addModifyButton() {
    auto modify = ui::Button::create({{0, 0}, {40, 30}});
    modify->setTitle("修改");
    modify->setTitleColor(gfx::Color::whiteColor());
    modify->addTarget(weakSelf<SchoolEditViewController>().lock(), &SchoolEditViewController::completeClick,
                      ui::ControlEvent::TouchUpInside);
    navigationItem().setRightBarButtonItem(ui::BarButtonItem::withCustomView(modify));
}

void SchoolEditViewController::updateSchool(const net::FormFields& change,
                                            std::function<void(const nlohmann::json& record)> handBack) {
    // A second call while a post is out returns at once, so "修改" tapped twice sends one change.
    if (updating_) return;
    updating_ = true;
    auto fields = SchoolClassRequest::signedInFields();
    fields.set("schoolId", fnd::json::text(dict_, "schId"));
    // These are set after the signed-in fields and "schoolId", so a field of `change` with one of
    // those names replaces it.
    for (const auto& [name, value] : change) fields.set(name, value);
    auto weak = weakSelf<SchoolEditViewController>();
    TCHttpTool::POST(
        SchoolClassRequest::url("updateSchool"), fields,
        [weak, handBack = std::move(handBack)](const nlohmann::json& reply) {
            auto self = weak.lock();
            // The flag clears on any reply, accepted or refused, so a refused change can be sent
            // again.
            if (self) self->updating_ = false;
            if (!TCHttpTool::succeeded(reply)) {
                if (self) Common::showHUDWithTitle(fnd::json::text(reply, "msg"), gfx::Image(), 0, 1);
                return;
            }
            // The details screen gets the new record even when this screen was left meanwhile.
            handBack(fnd::json::field(reply, "returnResult"));
            if (!self) return;
            auto nav = self->navigationController();
            // Pops only when this screen is still on top; if the user already left or pushed
            // another screen, nothing is popped.
            if (nav && nav->topViewController() == self) nav->popViewController(true);
        },
        [weak](const net::Error&) {
            if (auto self = weak.lock()) self->updating_ = false;
        });
}
