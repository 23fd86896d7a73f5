#pragma once
// A second, small singleton holding one dictionary (read by the update prompt only).

#include <nlohmann/json.hpp>

class DataCenter {
public:
    static DataCenter& sharedInstance() {
        static DataCenter instance;
        return instance;
    }
    nlohmann::json myDic = nlohmann::json::object();

private:
    DataCenter() = default;
};
