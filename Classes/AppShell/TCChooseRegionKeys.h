#pragma once
// The user-default keys in which a kindergarten chooser remembers its choice. A chooser whose
// `separate` flag is non-zero uses the plain keys, one whose flag is 0 the same keys with the
// prefix "separate", so the class home tab and the kindergarten tab each keep their own
// choice. The name of the last kindergarten tapped in any chooser is shared.

#include <string>

struct TCChooseRegionKeys {
    std::string provinceId;
    std::string cityIndexRow;
    std::string kindergartenIndexRow;
    std::string clickKindergarten;
    std::string schIdValue;
    std::string recordKindergarten = "TCRecordKindergarten";

    static TCChooseRegionKeys forSeparate(int separate)
    {
        const std::string prefix = separate != 0 ? "" : "separate";
        return {prefix + "provinceId", prefix + "TCCityIndexRow", prefix + "TCKindergartenIndexRow",
                prefix + "TCClickKindergarten", prefix + "TCSchIdValue"};
    }

    static constexpr const char* kHaveClicked = "HaveClicked";
};
