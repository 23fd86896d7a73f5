/*
 * Builds upper-case pinyin keys for names and groups names into alphabetical sections by the first
 * letter of that key. sectionNames runs each name through pinyinKey and then sectionKey, and
 * collects the names in an ordered map. It then emits the letter sections in map order and appends
 * the "#" section last.
 */
#include "Classes/Other/ChineseString.h"

#include "Classes/Other/pinyinFirstLetter.h"

#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <map>

std::string ChineseString::pinyinKey(std::string_view name)
{
    // The name is decoded from UTF-8 into UTF-16 units, so a character outside the basic plane is
    // looked up as two separate halves.
    const icu::UnicodeString units =
        icu::UnicodeString::fromUTF8(icu::StringPiece(name.data(), int32_t(name.size())));
    icu::UnicodeString key;
    for (int32_t i = 0; i < units.length(); ++i) {
        // Each unit gives one character: its letter, or its low byte read as Latin-1.
        const auto byte = static_cast<unsigned char>(firstLetterOfHanzi(units.charAt(i)));
        // A zero byte adds nothing, so the key can be shorter than the name and its positions need
        // not match the name's characters.
        if (byte == 0) continue;
        // u_toupper takes the byte as a code point. So 'w' (0x77) becomes 'W', and a byte from
        // 0x80 to 0xFF is re-encoded as two UTF-8 bytes in the result.
        key.append(static_cast<UChar32>(u_toupper(byte)));
    }
    std::string utf8;
    key.toUTF8String(utf8);
    return utf8;
}

std::string ChineseString::sectionKey(std::string_view pinYin)
{
    // Only ASCII 'A' to 'Z' count. An upper-cased Latin-1 letter such as 'É' starts with a
    // non-ASCII byte and goes to "#".
    if (!pinYin.empty() && pinYin.front() >= 'A' && pinYin.front() <= 'Z')
        return std::string(1, pinYin.front());
    return "#";
}

std::vector<ChineseString::Section> ChineseString::sectionNames(const std::vector<std::string>& names,
                                                                bool alwaysAddHashSection)
{
    std::map<std::string, std::vector<std::string>> byKey;  // "#" sorts before "A"; moved last below
    // An empty name gives an empty key and is filed under "#".
    for (const auto& name : names) byKey[sectionKey(pinyinKey(name))].push_back(name);

    std::vector<Section> sections;
    for (auto& [key, members] : byKey) {
        if (key == "#") continue;
        // Names are ordered by std::string comparison, that is by their UTF-8 bytes, not by their
        // pinyin keys.
        std::sort(members.begin(), members.end());
        sections.push_back({key, std::move(members)});
    }
    auto hash = byKey.find("#");
    // With alwaysAddHashSection and no "#" names, an empty "#" section still closes the list, so
    // names all under A give sections A then #.
    if (hash != byKey.end() || alwaysAddHashSection) {
        Section last{"#", {}};
        if (hash != byKey.end()) {
            last.names = std::move(hash->second);
            std::sort(last.names.begin(), last.names.end());
        }
        sections.push_back(std::move(last));
    }
    return sections;
}
