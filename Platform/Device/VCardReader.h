#pragma once
// Reads the people of a vCard file (versions 3.0 and 4.0, and the 2.1 cards older phones
// export): folded lines, escaped characters, quoted-printable values, several numbers a
// person, labels from TYPE parameters or the grouped X-ABLabel lines phones write.

#include <string>
#include <string_view>
#include <vector>

#include "Platform/Device/Contact.h"

namespace dev {

class VCardReader {
public:
    // The cards of the text in order; record ids count from 1. Lines outside a card and
    // properties the address book does not keep are skipped.
    static std::vector<Contact> parse(std::string_view text);
    static std::vector<Contact> readFile(const std::string& path);
};

}  // namespace dev
