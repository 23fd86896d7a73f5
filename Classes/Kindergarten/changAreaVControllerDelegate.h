#pragma once
// What the address screen of a kindergarten hands back once the server accepted the change.

#include <nlohmann/json.hpp>

class changAreaVControllerDelegate {
public:
    virtual ~changAreaVControllerDelegate() = default;
    // The kindergarten's school record after the change.
    virtual void getArea(const nlohmann::json& record) = 0;
};
