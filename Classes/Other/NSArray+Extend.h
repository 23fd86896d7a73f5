#pragma once
// Lists as text and as sets: joined descriptions, same elements, intersection and difference.

#include <algorithm>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "Platform/Foundation/Text.h"

namespace NSArray_Extend {

// An element as the list's text shows it: a text as it is, a number in its shortest form.
inline std::string description(const std::string& text)
{
    return text;
}
template <typename Number>
    requires std::is_arithmetic_v<Number>
std::string description(Number value)
{
    if constexpr (std::is_floating_point_v<Number>)
        return fnd::text::numberText(static_cast<double>(value));
    else
        return fnd::text::numberText(static_cast<int64_t>(value));
}

// The descriptions joined by "," ("" for an empty list).
template <typename T>
std::string string(const std::vector<T>& list)
{
    std::string joined;
    for (size_t i = 0; i < list.size(); ++i) {
        if (i) joined += ',';
        joined += description(list[i]);
    }
    return joined;
}

// True when both lists hold the same distinct elements, whatever their order and repetitions.
template <typename T>
bool compareIgnoreObjectOrderWithArray(const std::vector<T>& list, const std::vector<T>& other)
{
    return std::set<T>(list.begin(), list.end()) == std::set<T>(other.begin(), other.end());
}

// The elements the other list holds, in order and with their repetitions; nothing when there
// is no other list or this one is empty.
template <typename T>
std::optional<std::vector<T>> arrayForIntersectionWithOtherArray(const std::vector<T>& list,
                                                                 const std::type_identity_t<std::vector<T>>* other)
{
    if (!other || list.empty()) return std::nullopt;
    std::vector<T> kept;
    for (const auto& element : list)
        if (std::find(other->begin(), other->end(), element) != other->end()) kept.push_back(element);
    return kept;
}

// The elements the other list does not hold, in order; the whole list when there is no other.
template <typename T>
std::vector<T> arrayForMinusWithOtherArray(const std::vector<T>& list, const std::type_identity_t<std::vector<T>>* other)
{
    if (!other) return list;
    std::vector<T> kept;
    for (const auto& element : list)
        if (std::find(other->begin(), other->end(), element) == other->end()) kept.push_back(element);
    return kept;
}

}  // namespace NSArray_Extend
