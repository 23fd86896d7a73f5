#pragma once
// One attendance row of "%@queryAtteList". atteResult: 0 not marked today, 1 present and
// 2 absent as sent, 3 absent and 4 present as marked on this device and not yet sent.

#include <cstdint>
#include <string>

#include "Classes/Other/BaseModel.h"

class AtteListModel : public BaseModel {
public:
    int64_t atteId = 0;
    std::string atteDate;
    int64_t atteResult = 0;
    int64_t stuId = 0;
    std::string stuName;
    std::string stuNickname;
    std::string shImgSmall;
    std::string shImgNormal;
    std::string shImgLarge;

protected:
    const FieldTable& fieldTable() const override;
};
