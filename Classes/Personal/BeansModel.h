#pragma once
// The account's reward points and level, from the "returnResult" of "%@getAccountInfo". The
// server computes every number; the figures are kept as the reply's decimal text ("" when the
// reply has none).

#include <cstdint>
#include <string>

#include "Classes/Other/BaseModel.h"

class BeansModel : public BaseModel {
public:
    std::string thisMonthAllGetBeans;  // gained this month ("当月累计")
    std::string thisMonthGetBeans;     // given this month ("当月获赠豆")
    std::string allBeans;              // the total ("累计总数")
    std::string levelName;
    std::string nextLevelName;
    std::string distanceNextLevel;     // points still missing for the next level
    int64_t levelNumber = 0;           // from 1; chooses the badge
    int64_t nextLevelNumber = 0;

    // A figure as shown: its text, "0" when the reply had none.
    static std::string shown(const std::string& figure);
    // The badge picture of a level: "s_0" and the level less one ("s_00" for level 1, "s_010"
    // for level 11); "" below level 1.
    static std::string badgeName(int64_t levelNumber);

protected:
    const FieldTable& fieldTable() const override;
};
