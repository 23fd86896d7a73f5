/*
 * Builds a contact's display name, picking between family-first names joined without blanks and
 * given-first names joined with spaces, by whether the name holds East Asian letters.
 */
#include "Platform/Device/Contact.h"

namespace dev {

namespace {

// True when the UTF-8 text holds a CJK ideograph, kana or hangul syllable.
bool hasEastAsianLetters(const std::string& text) {
    for (size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        uint32_t cp = 0;
        int len = 1;
        // The lead byte gives the length. Three- and four-byte sequences are rebuilt from their
        // low bits; for example, E5 B1 B1 gives 0x5C71, inside the CJK range. Two-byte sequences
        // keep cp at 0, which lies in no tested range.
        if (c >= 0xF0 && i + 3 < text.size()) {
            cp = ((c & 0x07u) << 18) | ((text[i + 1] & 0x3Fu) << 12) | ((text[i + 2] & 0x3Fu) << 6) | (text[i + 3] & 0x3Fu);
            len = 4;
        } else if (c >= 0xE0 && i + 2 < text.size()) {
            cp = ((c & 0x0Fu) << 12) | ((text[i + 1] & 0x3Fu) << 6) | (text[i + 2] & 0x3Fu);
            len = 3;
        } else if (c >= 0xC0) {
            len = 2;
        }
        if ((cp >= 0x3040 && cp <= 0x30FF) || (cp >= 0x3400 && cp <= 0x9FFF) || (cp >= 0xAC00 && cp <= 0xD7AF) ||
            (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0x20000 && cp <= 0x2FFFF))
            return true;
        i += len;
    }
    return false;
}

}  // namespace

std::string Contact::compositeName() const {
    if (!formattedName.empty()) return formattedName;
    std::string name;
    // Only family and given names are tested; a middle name alone never chooses this order.
    if (hasEastAsianLetters(familyName + givenName)) {
        name = familyName + middleName + givenName;
    } else {
        // Empty parts are skipped, so no double or trailing blanks appear: given "A", family "C"
        // gives "A C".
        for (const std::string* part : {&givenName, &middleName, &familyName}) {
            if (part->empty()) continue;
            if (!name.empty()) name += ' ';
            name += *part;
        }
    }
    // With no name parts the organisation is used, which may itself be empty.
    return name.empty() ? organization : name;
}

}  // namespace dev
