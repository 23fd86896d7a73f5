#pragma once

#include <cstddef>

// First pinyin letters of the ideographs U+4E00 to U+9FA5 (generated: tools/tables/generate).
inline constexpr std::size_t hanziInitialTableSize = 20902;
extern const char hanziInitialTable[hanziInitialTableSize + 1];

// The lower-case first pinyin letter of an ideograph from U+4E00 to U+9FA5; any other UTF-16
// code unit comes back as its low byte taken as a signed char ("A" stays "A", "7" stays "7").
signed char firstLetterOfHanzi(unsigned short hanzi);
