#pragma once

#include <string>
#include <string_view>
#include <vector>

// The sort entry of the friend and contact lists: a name with its pinyin key. Names are
// filed under the upper-case first letter of their key, A to Z, and under "#" otherwise.
class ChineseString {
public:
    std::string string;       // the name shown
    std::string pinYin;       // its pinyin key
    std::string phoneNumber;
    std::string fristChar;    // the contact list's section letter

    struct Section {
        std::string key;                 // "A" to "Z", or "#"
        std::vector<std::string> names;  // ascending
    };

    // One upper-cased firstLetterOfHanzi per UTF-16 unit: 王小明 gives "WXM", 3班 "3B".
    static std::string pinyinKey(std::string_view name);

    // "A" to "Z" when the key starts with a letter, else "#" (digits, symbols, empty keys).
    static std::string sectionKey(std::string_view pinYin);

    // The letter sections in alphabetical order, then "#" (when a name needs it or when
    // alwaysAddHashSection); each section's names in ascending order.
    static std::vector<Section> sectionNames(const std::vector<std::string>& names,
                                             bool alwaysAddHashSection = false);
};
