#pragma once
// The account screens trim blanks (spaces, tabs, no-break and ideographic spaces) from both
// ends of what was typed; line ends are not blanks and stay.

#include <string>
#include <string_view>

namespace AccountText {

inline std::string trimBlanks(std::string_view text) {
    static constexpr std::string_view blanks[] = {" ", "\t", "\u00a0", "\u3000"};
    bool trimmed = true;
    while (trimmed && !text.empty()) {
        trimmed = false;
        for (auto blank : blanks) {
            if (text.starts_with(blank)) {
                text.remove_prefix(blank.size());
                trimmed = true;
            }
            if (text.ends_with(blank)) {
                text.remove_suffix(blank.size());
                trimmed = true;
            }
        }
    }
    return std::string(text);
}

}  // namespace AccountText
