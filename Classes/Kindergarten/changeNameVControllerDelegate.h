#pragma once
// What the name screen of a kindergarten hands back once the server accepted the change.

#include <nlohmann/json.hpp>

class changeNameVControllerDelegate {
public:
    virtual ~changeNameVControllerDelegate() = default;
    // The kindergarten's school record after the change.
    virtual void getDiction(const nlohmann::json& record) = 0;
};
