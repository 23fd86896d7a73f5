#include "tools/simulator/TourScript.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

namespace {

const std::map<std::string, TourStepKind> kKinds = {
    {"tap", TourStepKind::Tap},       {"type", TourStepKind::Type},
    {"wait", TourStepKind::Wait},     {"expect", TourStepKind::Expect},
    {"screenshot", TourStepKind::Screenshot}, {"back", TourStepKind::Back},
    {"return", TourStepKind::Return},
};

std::string trimmed(const std::string& text) {
    auto begin = text.find_first_not_of(" \t\r");
    if (begin == std::string::npos) return "";
    auto end = text.find_last_not_of(" \t\r");
    return text.substr(begin, end - begin + 1);
}

bool isNumber(const std::string& text) {
    if (text.empty()) return false;
    char* end = nullptr;
    double value = std::strtod(text.c_str(), &end);
    return *end == '\0' && value >= 0;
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
    for (int number = 1; std::getline(lines, raw); ++number) {
        std::string line = trimmed(raw);
        if (line.empty() || line[0] == '#') continue;
        auto space = line.find_first_of(" \t");
        std::string word = line.substr(0, space);
        std::string argument = space == std::string::npos ? "" : trimmed(line.substr(space));
        auto kind = kKinds.find(word);
        auto fail = [&](const std::string& why) {
            throw std::runtime_error("tour " + (file.empty() ? "" : file + " ") + "line " + std::to_string(number) +
                                     ": " + why + ": " + line);
        };
        if (kind == kKinds.end()) fail("unknown step");
        bool needsArgument = kind->second != TourStepKind::Back && kind->second != TourStepKind::Return;
        if (needsArgument && argument.empty()) fail("missing text");
        if (!needsArgument && !argument.empty()) fail(word + " takes nothing");
        if (kind->second == TourStepKind::Wait && !isNumber(argument)) fail("seconds expected");
        if (kind->second == TourStepKind::Screenshot && argument.find('/') != std::string::npos)
            fail("a screenshot name has no folder");
        steps.push_back({kind->second, argument, number, file});
    }
    return steps;
}

std::vector<TourStep> TourScript::load(const std::string& path) {
    if (!std::filesystem::is_directory(path)) return parse(readFile(path));
    std::vector<std::filesystem::path> sections;
    for (const auto& entry : std::filesystem::directory_iterator(path))
        if (entry.is_regular_file() && entry.path().extension() == ".txt") sections.push_back(entry.path());
    std::sort(sections.begin(), sections.end());
    if (sections.empty()) throw std::runtime_error("the tour folder " + path + " holds no *.txt section");
    std::vector<TourStep> steps;
    for (const auto& section : sections) {
        auto part = parse(readFile(section), section.filename().string());
        steps.insert(steps.end(), part.begin(), part.end());
    }
    return steps;
}
