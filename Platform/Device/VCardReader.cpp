/*
 * Turns vCard text into Contact records. unfold first joins folded and soft-broken lines into
 * logical lines. parseLine then splits each line into group, name, TYPE list, encoding flag and
 * raw value. parse walks those properties between BEGIN:VCARD and END, filling one Contact at a
 * time. Each phone and email remembers its line group in a parallel vector, so an X-ABLabel of the
 * same group replaces the TYPE label when the card ends, wherever that label line appeared.
 * readFile reads a whole file as bytes and passes it to parse.
 */
#include "Platform/Device/VCardReader.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>

namespace dev {

namespace {

// Bytes go through unsigned char, so UTF-8 bytes above 127 never reach tolower as negative values.
std::string lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return out;
}

bool startsWithNoCase(std::string_view s, std::string_view prefix) {
    // A string shorter than the prefix is false before any substring is taken.
    return s.size() >= prefix.size() && lower(s.substr(0, prefix.size())) == lower(prefix);
}

// Splits at `sep` outside double quotes (params) or not escaped by a backslash (values).
std::vector<std::string> split(std::string_view s, char sep, bool honourEscapes) {
    // Starts with one empty piece, so the result is never empty: "" gives {""} and "a;;b" gives
    // {"a", "", "b"}. Callers index [0] and rely on this.
    std::vector<std::string> parts(1);
    bool quoted = false;
    for (size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        // The backslash and the escaped character are both kept, so an escaped separator stays
        // inside its piece. unescape removes the backslash later. A lone trailing backslash is
        // copied as it is.
        if (honourEscapes && c == '\\' && i + 1 < s.size()) {
            parts.back() += c;
            parts.back() += s[++i];
        } else if (!honourEscapes && c == '"') {
            quoted = !quoted;
        } else if (c == sep && !quoted) {
            parts.emplace_back();
        } else {
            parts.back() += c;
        }
    }
    return parts;
}

// "\n" and "\N" become a newline, and any other escaped character stands for itself ("\," gives
// ",", "\\" gives "\"). A lone trailing backslash is kept.
std::string unescape(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 1 < s.size()) {
            char next = s[++i];
            out += (next == 'n' || next == 'N') ? '\n' : next;
        } else {
            out += s[i];
        }
    }
    return out;
}

std::string decodeQuotedPrintable(std::string_view s) {
    std::string out;
    auto hex = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        c = char(std::toupper(static_cast<unsigned char>(c)));
        return (c >= 'A' && c <= 'F') ? c - 'A' + 10 : -1;
    };
    for (size_t i = 0; i < s.size(); ++i) {
        // Only "=" followed by two hex digits, in either case, is decoded: "=41" becomes the byte
        // 4*16+1 = 65. Any other "=" is copied unchanged. Soft line breaks have already been
        // removed by unfold.
        if (s[i] == '=' && i + 2 < s.size() && hex(s[i + 1]) >= 0 && hex(s[i + 2]) >= 0) {
            out += char(hex(s[i + 1]) * 16 + hex(s[i + 2]));
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

struct Property {
    std::string group;
    std::string name;  // lower case
    std::vector<std::string> types;  // lower case TYPE values (and 2.1 bare parameters)
    bool quotedPrintable = false;
    std::string value;  // raw, still escaped
};

// Returns nullopt for a line with no colon outside quotes, and parse skips such lines. The value
// is split off before the head, so colons inside the value (as in "tel:" URIs) are kept.
std::optional<Property> parseLine(const std::string& line) {
    // The value starts after the first colon outside a quoted parameter.
    bool quoted = false;
    size_t colon = std::string::npos;
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '"') quoted = !quoted;
        else if (line[i] == ':' && !quoted) {
            colon = i;
            break;
        }
    }
    if (colon == std::string::npos) return std::nullopt;
    Property p;
    auto head = split(std::string_view(line).substr(0, colon), ';', false);
    std::string name = head[0];
    // "item1.TEL" gives group "item1" and name "tel". Only the first dot counts.
    if (auto dot = name.find('.'); dot != std::string::npos) {
        p.group = lower(name.substr(0, dot));
        name = name.substr(dot + 1);
    }
    p.name = lower(name);
    for (size_t i = 1; i < head.size(); ++i) {
        std::string param = head[i];
        auto eq = param.find('=');
        // A parameter without "=" is a 2.1 bare type: "TEL;CELL;VOICE:..." yields types {"cell",
        // "voice"}.
        std::string key = lower(eq == std::string::npos ? "type" : param.substr(0, eq));
        std::string value = eq == std::string::npos ? param : param.substr(eq + 1);
        if (key == "type") {
            for (auto& t : split(value, ',', false)) {
                t.erase(std::remove(t.begin(), t.end(), '"'), t.end());
                if (!t.empty()) p.types.push_back(lower(t));
            }
        } else if (key == "encoding" && lower(value) == "quoted-printable") {
            p.quotedPrintable = true;
        }
    }
    // A 2.1 line such as "NOTE;QUOTED-PRINTABLE:..." puts the encoding into types. This is caught
    // only when it is the sole type.
    if (p.types.size() == 1 && p.types[0] == "quoted-printable") {  // 2.1 bare encoding
        p.types.clear();
        p.quotedPrintable = true;
    }
    p.value = line.substr(colon + 1);
    // Quoted-printable is decoded before parse unescapes the value, so decoded bytes can still
    // form escapes.
    if (p.quotedPrintable) p.value = decodeQuotedPrintable(p.value);
    return p;
}

// The label the phone shows for a TYPE list: the first type that says where the number or
// address belongs ("cell", "home", "work", "fax"...).
std::string labelOf(const std::vector<std::string>& types) {
    // Generic types are skipped, so {"voice", "cell", "pref"} gives "cell". If no type names a
    // place, the label is empty.
    for (const auto& t : types) {
        if (t != "voice" && t != "pref" && t != "internet" && t != "x400" && t != "text") return t;
    }
    return {};
}

// "_$!<Mobile>!$_" is how phones store their own labels in X-ABLabel.
std::string cleanLabel(std::string label) {
    // The size test needs more than the 8 marker characters, so "_$!<>!$_" stays as it is, while
    // "_$!<Mobile>!$_" gives "Mobile".
    if (label.size() > 8 && label.starts_with("_$!<") && label.ends_with(">!$_"))
        return label.substr(4, label.size() - 8);
    return label;
}

// Logical lines: continuation lines (starting with a blank or tab) are joined to the line
// before; a quoted-printable value that ends in "=" goes on in the next line. Each character
// is looked at a bounded number of times, however many pieces a line is folded into: the
// search for the colon that ends a line's name and parameters goes on from where it stopped,
// and once found, whether the head asks for quoted-printable is known for good.
std::vector<std::string> unfold(std::string_view text) {
    // A leading UTF-8 byte-order mark would otherwise stick to the first property name.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    std::vector<std::string> lines;
    size_t colon = std::string::npos;  // in lines.back()
    size_t searchedTo = 0;             // lines.back() holds no colon before this (read until one is found)
    bool quotedPrintable = false;      // lines.back()'s head names that encoding
    size_t pos = 0;
    bool softBreak = false;
    // The condition uses <= so the loop runs once even for empty text. The loop ends at the break
    // below once the final piece is read.
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        // CRLF files become LF lines.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        pos = end + 1;
        // After a soft break, the next physical line is appended even if it is empty or starts
        // with a blank. Only the "=" is removed first.
        if (!lines.empty() && softBreak) {
            lines.back().pop_back();  // the "="
            lines.back() += line;
        } else if (!lines.empty() && !line.empty() && (line[0] == ' ' || line[0] == '\t')) {
            // Only the single folding blank or tab is dropped, and any further whitespace belongs
            // to the value.
            lines.back() += line.substr(1);
        } else if (!line.empty()) {
            lines.emplace_back(line);
            colon = std::string::npos;
            searchedTo = 0;
            quotedPrintable = false;
        } else {
            softBreak = false;
            continue;
        }
        const std::string& last = lines.back();
        if (colon == std::string::npos) {
            // The search resumes at searchedTo, so a head folded over many pieces is scanned once
            // rather than once per piece.
            colon = last.find(':', searchedTo);
            searchedTo = last.size();
            if (colon != std::string::npos)
                quotedPrintable = lower(std::string_view(last).substr(0, colon)).find("quoted-printable") != std::string::npos;
        }
        // A trailing "=" joins lines only for quoted-printable values, so base64 padding such as
        // "...QQ==" in a 3.0 card still ends its line.
        softBreak = !last.empty() && last.back() == '=' && quotedPrintable;
        if (end == text.size()) break;
    }
    return lines;
}

}  // namespace

std::vector<Contact> VCardReader::parse(std::string_view text) {
    std::vector<Contact> people;
    std::optional<Contact> card;
    // groupLabels maps a group to its X-ABLabel text. phoneGroups and emailGroups run parallel to
    // the card's phone and email lists, index for index.
    std::map<std::string, std::string> groupLabels;
    std::vector<std::string> phoneGroups, emailGroups;

    for (const std::string& line : unfold(text)) {
        auto property = parseLine(line);
        if (!property) continue;
        Property& p = *property;
        if (p.name == "begin" && lower(p.value) == "vcard") {
            // A second BEGIN before an END discards the unfinished card and its labels.
            card = Contact{};
            groupLabels.clear();
            phoneGroups.clear();
            emailGroups.clear();
            continue;
        }
        // Properties outside BEGIN...END are ignored.
        if (!card) continue;
        // Labels are applied only here because an X-ABLabel line may follow its number. Ungrouped
        // entries have group "", which is never a key because only grouped labels are stored.
        if (p.name == "end") {
            for (size_t i = 0; i < card->phoneNumbers.size(); ++i)
                if (auto it = groupLabels.find(phoneGroups[i]); it != groupLabels.end())
                    card->phoneNumbers[i].label = it->second;
            for (size_t i = 0; i < card->emails.size(); ++i)
                if (auto it = groupLabels.find(emailGroups[i]); it != groupLabels.end())
                    card->emails[i].label = it->second;
            // Ids are 1-based positions among finished cards, so a discarded card takes no id.
            card->recordId = int64_t(people.size()) + 1;
            people.push_back(std::move(*card));
            card.reset();
        } else if (p.name == "fn") {
            card->formattedName = unescape(p.value);
        } else if (p.name == "n") {
            auto parts = split(p.value, ';', true);
            // Short values are padded, so "N:Doe" gives family name "Doe" and empty given and
            // middle names.
            parts.resize(std::max<size_t>(parts.size(), 3));
            card->familyName = unescape(parts[0]);
            card->givenName = unescape(parts[1]);
            card->middleName = unescape(parts[2]);
        } else if (p.name == "nickname") {
            card->nickname = unescape(p.value);
        } else if (p.name == "org") {
            // Only the organization name is kept, not any unit components after ";".
            card->organization = unescape(split(p.value, ';', true)[0]);
        } else if (p.name == "tel") {
            std::string number = unescape(p.value);
            // A 4.0 "TEL;VALUE=uri:tel:+123" arrives as "tel:+123" and is stored as "+123".
            if (startsWithNoCase(number, "tel:")) number = number.substr(4);
            card->phoneNumbers.push_back({labelOf(p.types), number});
            phoneGroups.push_back(p.group);
        } else if (p.name == "email") {
            std::string address = unescape(p.value);
            if (startsWithNoCase(address, "mailto:")) address = address.substr(7);
            card->emails.push_back({labelOf(p.types), address});
            emailGroups.push_back(p.group);
        } else if (p.name == "x-ablabel" && !p.group.empty()) {
            groupLabels[p.group] = cleanLabel(unescape(p.value));
        }
    }
    return people;
}

std::vector<Contact> VCardReader::readFile(const std::string& path) {
    // Binary mode keeps CR bytes for unfold to strip. A file that cannot be opened gives an empty
    // list, the same as a file with no cards.
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return parse(text);
}

}  // namespace dev
