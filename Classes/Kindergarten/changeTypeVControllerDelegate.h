#pragma once
// What the type screen of a kindergarten hands back once the server accepted the change.

#include <nlohmann/json.hpp>

class changeTypeVControllerDelegate {
public:
    virtual ~changeTypeVControllerDelegate() = default;
    // The kindergarten's school record after the change.
    virtual void parmDicTion(const nlohmann::json& record) = 0;
};
