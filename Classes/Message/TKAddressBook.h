#pragma once
// One contact as the phone-contacts screen reads it from the address book: the name the phone
// shows, its last phone number and its last e-mail address.

#include <cstdint>
#include <string>

struct TKAddressBook {
    int64_t sectionNumber = 0;  // not used
    int64_t recordID = 0;
    std::string name;
    std::string email;
    std::string tel;  // empty for a contact without a phone number
};
