/*
 * Turns tour text into TourSteps and loads a tour from a file or a folder of .txt sections. parse
 * trims each line and skips blank and '#' lines. It looks up the first word in kKinds, checks the
 * argument that kind needs, and decodes the points and notches for tap at, drag and scroll. Any
 * problem throws a runtime_error that names the file, the line and its text. describe maps a kind
 * back to its word through the same table. load joins the sections in sorted path order, and each
 * step keeps its section's file name.
 */
#include "tools/simulator/TourScript.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>

namespace {

// The one table used both for parsing and by describe; a kind left out of it cannot be parsed, and
// describe then gives only the location.
const std::map<std::string, TourStepKind> kKinds = {
    {"tap", TourStepKind::Tap},       {"type", TourStepKind::Type},
    {"wait", TourStepKind::Wait},     {"expect", TourStepKind::Expect},
    {"screenshot", TourStepKind::Screenshot}, {"back", TourStepKind::Back},
    {"drag", TourStepKind::Drag},     {"scroll", TourStepKind::Scroll},
    {"return", TourStepKind::Return},
};

std::string trimmed(const std::string& text) {
    // Spaces, tabs and carriage returns are trimmed, so files with CRLF line ends parse the same;
    // an all-blank line gives "".
    auto begin = text.find_first_not_of(" \t\r");
    if (begin == std::string::npos) return "";
    auto end = text.find_last_not_of(" \t\r");
    return text.substr(begin, end - begin + 1);
}

std::optional<double> number(const std::string& text) {
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    double value = std::strtod(text.c_str(), &end);
    // The whole text must be consumed: "12px" is rejected, "1e2" gives 100, and infinities and NaN
    // are refused.
    if (*end != '\0' || !std::isfinite(value)) return std::nullopt;
    return value;
}

bool isNumber(const std::string& text) {
    auto value = number(text);
    // Seconds must be non-negative: "0" passes, "-1" does not.
    return value && *value >= 0;
}

// "120,340" -> (120, 340).
std::optional<gfx::Point> point(const std::string& text) {
    // Splits at the first comma and trims both halves: "120, 340" works, but "1,2,3" fails because
    // "2,3" is no number.
    auto comma = text.find(',');
    if (comma == std::string::npos) return std::nullopt;
    auto x = number(trimmed(text.substr(0, comma))), y = number(trimmed(text.substr(comma + 1)));
    if (!x || !y) return std::nullopt;
    return gfx::Point{*x, *y};
}

std::vector<std::string> words(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string word; in >> word;) out.push_back(word);
    return out;
}

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read the tour " + path.string());
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

std::string TourStep::describe() const {
    std::string where = (file.empty() ? "" : file + " ") + "line " + std::to_string(line);
    for (const auto& [word, kind] : kKinds)
        if (kind == this->kind) return where + ": " + word + (argument.empty() ? "" : " " + argument);
    return where;
}

std::vector<TourStep> TourScript::parse(const std::string& text, const std::string& file) {
    std::vector<TourStep> steps;
    std::istringstream lines(text);
    std::string raw;
    // Counts every line, blanks and comments too, so messages name the line as the file shows it.
    for (int lineNumber = 1; std::getline(lines, raw); ++lineNumber) {
        std::string line = trimmed(raw);
        if (line.empty() || line[0] == '#') continue;
        auto space = line.find_first_of(" \t");
        std::string word = line.substr(0, space);
        // "tap   OK " gives the word "tap" and the argument "OK".
        std::string argument = space == std::string::npos ? "" : trimmed(line.substr(space));
        auto kind = kKinds.find(word);
        // Throws, so nothing after a failing check runs for that line.
        auto fail = [&](const std::string& why) {
            throw std::runtime_error("tour " + (file.empty() ? "" : file + " ") + "line " + std::to_string(lineNumber) +
                                     ": " + why + ": " + line);
        };
        if (kind == kKinds.end()) fail("unknown step");
        bool needsArgument = kind->second != TourStepKind::Back && kind->second != TourStepKind::Return;
        if (needsArgument && argument.empty()) fail("missing text");
        if (!needsArgument && !argument.empty()) fail(word + " takes nothing");
        if (kind->second == TourStepKind::Wait && !isNumber(argument)) fail("seconds expected");
        if (kind->second == TourStepKind::Screenshot && argument.find('/') != std::string::npos)
            fail("a screenshot name has no folder");
        TourStep step;
        step.kind = kind->second;
        step.argument = argument;
        step.line = lineNumber;
        step.file = file;
        const auto parts = words(argument);
        switch (kind->second) {
        case TourStepKind::Tap:
            // Only exactly two words starting with "at" make a point tap: "tap at the door" taps
            // that text, while "tap at home" fails.
            if (parts.size() == 2 && parts[0] == "at") {
                step.at = point(parts[1]);
                if (!step.at) fail("a point X,Y expected after at");
            }
            break;
        case TourStepKind::Drag:
            // Points are split on whitespace, so "10, 20 30,40" is three words and fails.
            if (parts.size() != 2 || !point(parts[0]) || !point(parts[1])) fail("two points X,Y X,Y expected");
            step.at = point(parts[0]);
            step.to = *point(parts[1]);
            break;
        case TourStepKind::Scroll:
            if (parts.size() != 2 || !point(parts[0]) || !number(parts[1])) fail("a point X,Y and notches expected");
            step.at = point(parts[0]);
            // Notches may be negative or fractional.
            step.notches = *number(parts[1]);
            break;
        default:
            break;
        }
        steps.push_back(step);
    }
    return steps;
}

std::vector<TourStep> TourScript::load(const std::string& path) {
    // A plain file is parsed with an empty file name, so describe shows only "line N".
    if (!std::filesystem::is_directory(path)) return parse(readFile(path));
    std::vector<std::filesystem::path> sections;
    for (const auto& entry : std::filesystem::directory_iterator(path))
        if (entry.is_regular_file() && entry.path().extension() == ".txt") sections.push_back(entry.path());
    // Sorted as strings, so "10-login.txt" comes before "2-home.txt".
    std::sort(sections.begin(), sections.end());
    // Files that are not .txt are skipped; a folder without any fails the load.
    if (sections.empty()) throw std::runtime_error("the tour folder " + path + " holds no *.txt section");
    std::vector<TourStep> steps;
    for (const auto& section : sections) {
        auto part = parse(readFile(section), section.filename().string());
        steps.insert(steps.end(), part.begin(), part.end());
    }
    return steps;
}
