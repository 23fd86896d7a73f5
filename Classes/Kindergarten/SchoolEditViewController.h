#pragma once
// What the three edit screens of a kindergarten share: the school record they were handed
// (`dict`), the bar button "修改", and the post of "updateSchool" that, when the server accepts
// the change, hands the kindergarten's new record back and closes the screen. One change is
// on its way at a time; a refusal shows its "msg" and the screen stays with the user's input.

#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "Platform/Net/FormFields.h"
#include "Platform/UI/ViewController.h"

class SchoolEditViewController : public ui::ViewController {
public:
    void setDict(const nlohmann::json& dict) { dict_ = dict; }
    const nlohmann::json& dict() const { return dict_; }

    // "修改".
    virtual void completeClick() = 0;

protected:
    // The bar button "修改" (white, 40 x 30) that calls completeClick().
    void addModifyButton();
    // Posts "updateSchool" with "accountId", "accountToken", "schoolId" (the record's "schId"
    // as received), then `change`; "result" 1 runs `handBack` with the new record, then closes.
    // `handBack` runs even when the screen is gone by then: it must not capture the screen.
    void updateSchool(const net::FormFields& change, std::function<void(const nlohmann::json& record)> handBack);

private:
    nlohmann::json dict_ = nlohmann::json::object();
    bool updating_ = false;
};
