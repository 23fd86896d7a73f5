/*
 * Shows the class names from ClassRecordFiles as selectable tags and reports the tapped class to a
 * delegate before popping itself. The user's role decides where the names come from. A manager
 * sees the names already on file and can pick a school through a region chooser. Teachers and
 * employees request the list for their own stored id at once. Each successful queryClassList reply
 * is written to the record files before the tags reload, and a value under tagKey records that a
 * school has been chosen.
 */
#include "Classes/SchoolClass/TCChooseClassViewController.h"

#include <cstdlib>

#include "Classes/AppShell/Common.h"
#include "Classes/AppShell/DataManager.h"
#include "Classes/AppShell/TCChooseRegionViewController.h"
#include "Classes/AppShell/TCHttpTool.h"
#include "Classes/SchoolClass/ClassRecordFiles.h"
#include "Classes/SchoolClass/ClassRole.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Foundation/Text.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Graphics/Font.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/BarButtonItem.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Screen.h"

// content equal to "1" lets the region chooser open by itself on a first load. separate is passed
// on to the region chooser, which also gets setA(111) when separate is 0.
std::shared_ptr<TCChooseClassViewController> TCChooseClassViewController::initWithContent(
    std::optional<std::string> content, int32_t separate) {
    auto vc = create();
    vc->stringID_ = std::move(content);
    vc->separate_ = separate;
    return vc;
}

void TCChooseClassViewController::viewDidLoad() {
    view()->setBackgroundColor(gfx::Color::whiteColor());
    const auto screen = ui::Screen::size();

    auto tagList = TCTagListView::create({{10, 20}, {screen.width - 20, screen.height - 10}});
    tagList->setBackgroundColor(gfx::Color::whiteColor());
    tagList->canSeletedTags = true;
    tagList->tagColor = gfx::Color::rgb255(180, 180, 180);
    tagList->tagCornerRadius = 5;
    view()->addSubview(tagList);
    // Held weakly, so the view hierarchy owns the tag list and reloadTags does nothing once it is
    // gone.
    tagListView_ = tagList;

    auto& defaults = fnd::UserDefaults::standard();
    // Only when no school has been chosen yet (nothing under tagKey) and the opener passed "1".
    // Systems below 8.0 get only a hint instead of the chooser.
    if (!defaults.hasKey(tagKey()) && stringID_ && *stringID_ == "1") {
        // atof reads the leading number, so "7.1.2" compares as 7.1.
        if (std::atof(ui::Application::shared().systemVersion().c_str()) < 8.0) {
            Common::showHUDWithTitle("先选择园所", gfx::Image(), 0, 2);
        } else {
            // Pushed once this screen is on the stack.
            fnd::RunLoop::main().post([weak = weakSelf<TCChooseClassViewController>()] {
                if (auto self = weak.lock()) self->openRegionChooser(false);
            });
        }
    }

    navigationItem().setTitleView(Common::doMyNavigation("班级选择", {70, 30}));

    // Managers get the school button and the names on file, and teachers and employees fetch a
    // fresh list by their stored id. With no role, the list stays empty.
    switch (ClassRole::current()) {
    case ClassRole::Kind::Manager: {
        auto button = ui::Button::create({{0, 0}, {60, 35}});
        button->setTitle("选园所", ui::ControlState::Normal);
        button->setTitle("选园所", ui::ControlState::Selected);
        button->titleLabel()->setFont(gfx::Font::system(16));
        button->addTarget(weakSelf<TCChooseClassViewController>().lock(), &TCChooseClassViewController::rightBtnCliock,
                          ui::ControlEvent::TouchUpInside);
        navigationItem().setRightBarButtonItem(ui::BarButtonItem::withCustomView(button));
        // No request is made here; the tags show whatever the last reply wrote until a school is
        // chosen.
        reloadTags();
        break;
    }
    case ClassRole::Kind::Teacher:
        requestClassList("teacherId", defaults.integerForKey("teacherId"));
        break;
    case ClassRole::Kind::Employee:
        requestClassList("schoolId", defaults.integerForKey("schoolId"));
        break;
    case ClassRole::Kind::None:
        break;
    }
}

void TCChooseClassViewController::rightBtnCliock() { openRegionChooser(true); }

// withContent is true from the button and false from the automatic first-load push. Without a
// navigation controller nothing happens.
void TCChooseClassViewController::openRegionChooser(bool withContent) {
    auto nav = navigationController();
    if (!nav) return;
    auto region = withContent ? TCChooseRegionViewController::initWithContent(separate_)
                              : TCChooseRegionViewController::create();
    region->setDelegate(weakSelf<TCChooseClassViewController>());
    if (separate_ == 0) region->setA(111);
    region->hidesBottomBarWhenPushed = true;
    nav->pushViewController(region, true);
}

// The region chooser calls this with the picked school. The flag under tagKey is written first, so
// later loads skip the automatic push, and then the school's classes are requested.
void TCChooseClassViewController::viewControllerWithRegionViewController(TCChooseRegionViewController&,
                                                                         int32_t schoolId, const std::string&) {
    auto& defaults = fnd::UserDefaults::standard();
    defaults.setString("YES", tagKey());
    defaults.synchronize();
    requestClassList("schoolId", schoolId);
}

void TCChooseClassViewController::requestClassList(const std::string& idField, int64_t id) {
    auto& defaults = fnd::UserDefaults::standard();
    net::FormFields fields{{"accountId", fnd::json::text(defaults.objectForKey("aId"))},
                           {"accountToken", defaults.stringForKey("aToken")}};
    // The id goes out as decimal text under the field name the caller picked, e.g. "schoolId" =
    // "42".
    fields.set(idField, fnd::text::numberText(id));
    TCHttpTool::POST(DataManager::sharedManager().hostURL + "queryClassList", fields,
                     [weak = weakSelf<TCChooseClassViewController>()](const nlohmann::json& reply) {
                         if (auto self = weak.lock()) self->showClassList(reply);
                     },
                     nullptr);  // a failed request shows nothing; files and tags stay
}

// A failed reply shows its msg and leaves the files and tags as they were. A success replaces the
// stored list before the tags are rebuilt, which keeps names and records aligned.
void TCChooseClassViewController::showClassList(const nlohmann::json& reply) {
    if (!TCHttpTool::succeeded(reply)) {
        Common::showHUDWithTitle(fnd::json::text(reply, "msg"), gfx::Image(), 0, 1);
        return;
    }
    ClassRecordFiles::writeClassList(fnd::json::field(reply, "returnResult"));
    reloadTags();
}

void TCChooseClassViewController::reloadTags() {
    auto tagList = tagListView_.lock();
    if (!tagList) return;
    tagList->tags = ClassRecordFiles::readClassNames();
    tagList->reloadData();
    // The selection block is set again on every reload, and it holds the controller weakly so the
    // tag list does not keep it alive.
    tagList->setCompletionBlockWithSeleted([weak = weakSelf<TCChooseClassViewController>()](int64_t index) {
        if (auto self = weak.lock()) self->tagTapped(index);
    });
}

void TCChooseClassViewController::tagTapped(int64_t index) {
    // The names and the records come from one reply; without a record at this position the
    // opener is told nothing rather than a wrong class.
    if (index < 0) return;
    auto record = ClassRecordFiles::recordAt(static_cast<size_t>(index));
    if (!record) return;
    if (auto d = delegate_.lock()) d->viewControllerWithChooseClassViewController(*this, record->claName, record->claId);
    // The screen pops even when no delegate is set.
    if (auto nav = navigationController()) nav->popViewController(true);
}
