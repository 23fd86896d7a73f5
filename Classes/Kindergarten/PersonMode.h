#pragma once
// One contact of the invitation list: the name, the phone number sent when it is ticked, how
// often its row was tapped (odd: ticked) and the upper-case initials of the name.

#include <cstdint>
#include <string>

struct PersonMode {
    std::string name;
    std::string tel;
    int64_t numb = 0;
    std::string pinyin;

    bool isTicked() const { return numb % 2 == 1; }
};
