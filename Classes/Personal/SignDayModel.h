#pragma once
// The answer of "%@checkIn": whether today's sign-in had been made before, the points of
// today's and tomorrow's sign-in, the run of consecutive days, the total points and this
// month's sign-ins. Figures are kept as the reply's decimal text ("" when the reply has none).

#include <string>

#include <nlohmann/json.hpp>

#include "Classes/Other/BaseModel.h"

class SignDayModel : public BaseModel {
public:
    nlohmann::json isTodayCheckIn;  // read as a boolean: true when the sign-in was not new
    std::string todayGetBeans;
    std::string tomorrowCanGet;
    std::string continuousNumber;
    std::string allBeans;
    // Entries with "ciCreateTime" (text beginning "yyyy-MM-dd") and "ciContinuousNumber".
    nlohmann::json checkInList = nlohmann::json::array();

    bool signedInBefore() const;

protected:
    const FieldTable& fieldTable() const override;
};
