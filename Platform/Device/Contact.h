#pragma once
// One person of the address book, as far as the app reads it.

#include <cstdint>
#include <string>
#include <vector>

namespace dev {

struct LabeledValue {
    std::string label;  // "cell", "home", "work", a custom label..., or empty
    std::string value;
    bool operator==(const LabeledValue&) const = default;
};

struct Contact {
    int64_t recordId = 0;  // 1, 2, ... in the order of the address book
    std::string formattedName;  // the card's FN
    std::string givenName;
    std::string familyName;
    std::string middleName;
    std::string nickname;
    std::string organization;
    std::vector<LabeledValue> phoneNumbers;  // in the card's order
    std::vector<LabeledValue> emails;

    // The name the phone shows for the person: the card's formatted name; otherwise the name
    // parts (family name first, without blanks, for Chinese, Japanese and Korean names); for
    // a card without a name, the organisation.
    std::string compositeName() const;
};

}  // namespace dev
