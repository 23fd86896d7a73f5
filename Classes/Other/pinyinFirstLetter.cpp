/*
 * Looks up the first letter in the generated table by the ideograph's offset from U+4E00.
 */
#include "Classes/Other/pinyinFirstLetter.h"

signed char firstLetterOfHanzi(unsigned short hanzi)
{
    // The unsigned subtraction wraps values below U+4E00 to a huge index, so one comparison
    // rejects code units on both sides of the range.
    const unsigned index = unsigned(hanzi) - 0x4E00u;
    if (index < hanziInitialTableSize) return static_cast<signed char>(hanziInitialTable[index]);
    return static_cast<signed char>(hanzi & 0xFF);
}
