#include "tools/simulator/TourScript.h"

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

namespace {

const std::map<std::string, TourStepKind> kKinds = {
    {"tap", TourStepKind::Tap},       {"type", TourStepKind::Type},
    {"wait", TourStepKind::Wait},     {"expect", TourStepKind::Expect},
    {"screenshot", TourStepKind::Screenshot}, {"back", TourStepKind::Back},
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

}  // namespace

std::string TourStep::describe() const {
    for (const auto& [word, kind] : kKinds)
        if (kind == this->kind)
            return "line " + std::to_string(line) + ": " + word + (argument.empty() ? "" : " " + argument);
    return "line " + std::to_string(line);
}

std::vector<TourStep> TourScript::parse(const std::string& text) {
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
            throw std::runtime_error("tour line " + std::to_string(number) + ": " + why + ": " + line);
        };
        if (kind == kKinds.end()) fail("unknown step");
        bool needsArgument = kind->second != TourStepKind::Back;
        if (needsArgument && argument.empty()) fail("missing text");
        if (!needsArgument && !argument.empty()) fail("back takes nothing");
        if (kind->second == TourStepKind::Wait && !isNumber(argument)) fail("seconds expected");
        if (kind->second == TourStepKind::Screenshot && argument.find('/') != std::string::npos)
            fail("a screenshot name has no folder");
        steps.push_back({kind->second, argument, number});
    }
    return steps;
}

std::vector<TourStep> TourScript::load(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read the tour " + path);
    std::stringstream text;
    text << in.rdbuf();
    return parse(text.str());
}
