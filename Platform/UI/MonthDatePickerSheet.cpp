/*
 * Builds a month-picking sheet. The constructor creates a dimming backdrop and a white panel
 * holding four tagged buttons, a title, seven weekday labels and a day grid, then selects today.
 * rebuild() recreates one button per day of month_, colours the chosen day and today, adds an
 * optional mark dot, and records the buttons and marks in days_ and marks_. layoutSubviews places
 * everything by tag. setDate, the month steppers and pickDay all end in rebuild; the delegate
 * hears of done and cancel.
 */
#include "Platform/UI/MonthDatePickerSheet.h"

#include "Platform/UI/Application.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/Window.h"

namespace ui {

namespace {
// These two heights fix the panel's height: five rows give 80 + 5*40 + 10 = 290.
constexpr double kRowHeight = 40;
constexpr double kHeaderHeight = 80;
}  // namespace

MonthDatePickerSheet::MonthDatePickerSheet() : View(Screen::bounds()) {
    setBackgroundColor(gfx::Color::black().withAlpha(0.3));
    panel_ = View::create();
    panel_->setBackgroundColor(gfx::Color::whiteColor());
    addSubview(panel_);
    auto* self = this;
    auto button = [&](const std::string& title, std::function<void()> fn) {
        auto b = Button::create(ButtonType::System);
        b->setTitle(title);
        b->setTitleColor(tintColor());
        b->addAction([fn](Control&) { fn(); }, ControlEvent::TouchUpInside);
        panel_->addSubview(b);
        return b;
    };
    // Tags 1 to 4 are how layoutSubviews finds the cancel, done, previous and next buttons. Cancel
    // dismisses before telling the delegate; done only reports and leaves the sheet shown.
    button("取消", [self] {
        // Keeps the sheet alive across dismiss, which removes it from its superview, until the
        // delegate has been told.
        auto keep = self->sharedSelf();
        self->dismiss();
        if (auto d = self->delegate()) d->datePickerCancelPressed(*self);
    })->setTag(1);
    button("确定", [self] {
        auto keep = self->sharedSelf();
        if (auto d = self->delegate()) d->datePickerDonePressed(*self, self->date_);
    })->setTag(2);
    button("<", [self] { self->showPreviousMonth(); })->setTag(3);
    button(">", [self] { self->showNextMonth(); })->setTag(4);
    title_ = Label::create();
    title_->setFont(gfx::Font::boldSystem(17));
    title_->setTextAlignment(TextAlignment::Center);
    panel_->addSubview(title_);
    // The labels get tags 100 to 106 in this order, matching layout columns 0 to 6, where column 0
    // holds weekday 1.
    const char* weekdays[] = {"日", "一", "二", "三", "四", "五", "六"};
    for (int i = 0; i < 7; ++i) {
        auto l = Label::create();
        l->setText(weekdays[i]);
        l->setFont(gfx::Font::system(12));
        l->setTextColor(gfx::Color::gray());
        l->setTextAlignment(TextAlignment::Center);
        l->setTag(100 + i);
        panel_->addSubview(l);
    }
    grid_ = View::create();
    panel_->addSubview(grid_);
    // Runs rebuild, so the grid and title exist before the first layout.
    setDate(fnd::Date::now());
}

void MonthDatePickerSheet::setDate(fnd::Date d) {
    date_ = d;
    // month_ is always the first day of a month, and stepping by months keeps it so.
    month_ = calendar_.firstDayOfMonth(d);
    rebuild();
}

void MonthDatePickerSheet::showPreviousMonth() {
    month_ = calendar_.addingMonths(month_, -1);
    rebuild();
}

void MonthDatePickerSheet::showNextMonth() {
    month_ = calendar_.addingMonths(month_, 1);
    rebuild();
}

// Days are 1-based: day 31 of a 30-day month, or day 0, gives null.
std::shared_ptr<Button> MonthDatePickerSheet::buttonForDay(int day) const {
    return day >= 1 && day <= int(days_.size()) ? days_[size_t(day - 1)] : nullptr;
}

bool MonthDatePickerSheet::isMarked(int day) const {
    return day >= 1 && day <= int(marks_.size()) && marks_[size_t(day - 1)];
}

void MonthDatePickerSheet::pickDay(int day) {
    if (day < 1 || day > int(days_.size())) return;
    auto keep = sharedSelf();
    // The new date is the 1st plus day-1 days, so day 15 is 14 days after the 1st.
    date_ = calendar_.addingDays(month_, day - 1);
    rebuild();
    // Without closesOnSelection, a pick only moves the highlight; the done button reports it
    // later.
    if (closesOnSelection)
        if (auto d = delegate()) d->datePickerDonePressed(*this, date_);
}

void MonthDatePickerSheet::rebuild() {
    // Iterates over a copy because removal changes the list. Each old day button takes its dot
    // with it.
    for (auto& sub : std::vector(grid_->subviews())) sub->removeFromSuperview();
    days_.clear();
    marks_.clear();
    fnd::DateComponents m = calendar_.components(month_);
    title_->setText(std::to_string(m.year) + "年" + std::to_string(m.month) + "月");
    fnd::DateComponents chosen = calendar_.components(date_);
    fnd::DateComponents today = calendar_.components(fnd::Date::now());
    int count = calendar_.numberOfDaysInMonth(month_);
    auto* self = this;
    for (int day = 1; day <= count; ++day) {
        fnd::Date date = calendar_.addingDays(month_, day - 1);
        auto b = Button::create(ButtonType::Custom);
        b->setTitle(std::to_string(day));
        // The chosen day is matched by year, month and day, so a date_ in another month highlights
        // nothing here.
        bool isChosen = chosen.year == m.year && chosen.month == m.month && chosen.day == day;
        bool isToday = today.year == m.year && today.month == m.month && today.day == day;
        // The chosen day wins over today: it gets a white title on the selected background, while
        // today alone gets todayColor.
        b->setTitleColor(isChosen ? gfx::Color::whiteColor() : isToday ? todayColor : gfx::Color::black());
        if (isChosen) b->setBackgroundColor(selectedDayBackgroundColor);
        b->setTag(day);
        b->addAction([self, day](Control&) { self->pickDay(day); }, ControlEvent::TouchUpInside);
        grid_->addSubview(b);
        days_.push_back(b);
        // With hasItems unset, no day is marked.
        bool marked = hasItems && hasItems(date);
        marks_.push_back(marked);
        if (marked) {
            auto dot = View::create();
            dot->setBackgroundColor(isChosen ? gfx::Color::whiteColor() : todayColor);
            dot->setCornerRadius(2);
            dot->setUserInteractionEnabled(false);
            // Tag 1000+day keeps the dot distinct from its button's tag (day), so layoutSubviews
            // can find it with viewWithTag.
            dot->setTag(1000 + day);
            b->addSubview(dot);
        }
    }
    setNeedsLayout();
}

void MonthDatePickerSheet::layoutSubviews() {
    double w = bounds().width(), h = bounds().height();
    // weekday 1 of the month's first day maps to column 0.
    int firstColumn = calendar_.components(month_).weekday - 1;
    // Rounds up to whole weeks: a month starting in column 5 with 31 days needs (5+31+6)/7 = 6
    // rows.
    int rows = (firstColumn + int(days_.size()) + 6) / 7;
    double panelHeight = kHeaderHeight + rows * kRowHeight + 10;
    // The panel is pinned to the bottom edge; the rest of the sheet stays as dimmed backdrop.
    panel_->setFrame({0, h - panelHeight, w, panelHeight});
    double cell = w / 7;
    for (auto& sub : panel_->subviews()) {
        switch (sub->tag()) {
        case 1: sub->setFrame({8, 6, 50, 32}); break;
        case 2: sub->setFrame({w - 58, 6, 50, 32}); break;
        case 3: sub->setFrame({w / 2 - 100, 6, 32, 32}); break;
        case 4: sub->setFrame({w / 2 + 68, 6, 32, 32}); break;
        default:
            if (sub->tag() >= 100 && sub->tag() < 107) sub->setFrame({cell * (sub->tag() - 100), 52, cell, 20});
        }
    }
    title_->setFrame({w / 2 - 68, 6, 136, 32});
    grid_->setFrame({0, kHeaderHeight, w, rows * kRowHeight});
    for (size_t i = 0; i < days_.size(); ++i) {
        int slot = firstColumn + int(i);
        // Each button is a square of the smaller of cell width and row height, less 4, centred in
        // its cell; a radius of half that side makes it round. A width of 320 gives a cell of
        // about 45.7 and a side of 36.
        double side = std::min(cell, kRowHeight) - 4;
        // slot counts cells from the first row's column 0: with firstColumn 3, day 10 (i 9) is
        // slot 12, which is column 5 of row 1.
        gfx::Rect f{cell * (slot % 7) + (cell - side) / 2, kRowHeight * (slot / 7) + (kRowHeight - side) / 2, side, side};
        days_[i]->setFrame(f);
        days_[i]->setCornerRadius(side / 2);
        // The check skips a match on the button itself, so only a dot is moved, centred near the
        // button's lower edge.
        if (auto dot = days_[i]->viewWithTag(1000 + int(i) + 1); dot && dot != days_[i])
            dot->setFrame({side / 2 - 2, side - 6, 4, 4});
    }
}

void MonthDatePickerSheet::presentInView(const std::shared_ptr<View>& view) {
    // The host is the given view's window, else the key window; with neither, nothing is shown.
    std::shared_ptr<View> host = view ? std::static_pointer_cast<View>(view->window()) : nullptr;
    if (!host) host = Application::shared().keyWindow();
    if (!host) return;
    // Rebuilds so today's colour and the marks reflect hasItems at presentation time.
    rebuild();
    setFrame(host->bounds());
    host->addSubview(sharedSelf());
}

void MonthDatePickerSheet::dismiss() { removeFromSuperview(); }

}  // namespace ui
