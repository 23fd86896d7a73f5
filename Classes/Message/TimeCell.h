#pragma once
// A time separator row of a chat: its text ("09:05") centred in grey.

#include <memory>
#include <string>

#include "Platform/UI/Label.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/TableViewCell.h"

class TimeCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "timeCell";
    explicit TimeCell(ui::TableViewCellStyle style = ui::TableViewCellStyle::Subtitle,
                      const std::string& reuseIdentifier = kReuseIdentifier);
    static std::shared_ptr<TimeCell> create() { return std::make_shared<TimeCell>(); }
    // A cell waiting for reuse as "timeCell", else a new one of the subtitle style.
    static std::shared_ptr<TimeCell> cellWithTableView(ui::TableView& table);
    std::string className() const override { return "TimeCell"; }

    std::shared_ptr<ui::Label> timeLabel;
};
