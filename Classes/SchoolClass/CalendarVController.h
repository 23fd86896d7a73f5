#pragma once
// Placeholder until the course calendar "课程安排" is built: keeps the course period and the
// class form that the class creation form hands it.

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "Platform/UI/ViewController.h"

class CalendarVController : public ui::ViewController {
public:
    static std::shared_ptr<CalendarVController> create() { return std::make_shared<CalendarVController>(); }
    std::string className() const override { return "CalendarVController"; }

    void setStartStr(const std::string& s) { startStr = s; }
    void setEndStr(const std::string& s) { endStr = s; }
    void setDict(const nlohmann::json& d) { dict = d; }

    std::string startStr;       // "yyyy-MM-dd"
    std::string endStr;         // "yyyy-MM-dd"
    nlohmann::json dict = nlohmann::json::object();  // "renshu", "className", "schoolIDStr", ...

protected:
    void viewDidLoad() override;
};
