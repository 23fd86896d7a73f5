/*
 * Checks MyMD5::md5 against fixed digests. Text is hashed as its UTF-8 bytes and written as 32
 * lower-case hex characters. Hashing stops at the first zero byte, so any bytes after it are
 * ignored.
 */
#include "Classes/Other/MyMD5.h"

#include <gtest/gtest.h>

#include <string>

TEST(MyMD5, DigestsUtf8TextAsLowerCaseHex)
{
    struct Case {
        std::string text;
        const char* digest;
    };
    const Case cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"The quick brown fox jumps over the lazy dog", "9e107d9d372bb6826bd81d3542a419d6"},
        {"中文", "a7bac2239fcdcb3a067903d8077c4a07"},  // six UTF-8 bytes
        {"王小明123", "9a26d572994bf4f24a03e97a4e49cd8d"},
    };
    for (const auto& c : cases) EXPECT_EQ(MyMD5::md5(c.text), c.digest) << c.text;
}

TEST(MyMD5, StopsAtTheFirstZeroCharacter)
{
    EXPECT_EQ(MyMD5::md5(std::string("a\0bc", 4)), "0cc175b9c0f1b6a831c399e269772661");  // md5("a")
    // A leading zero byte leaves nothing to hash, so the digest equals the empty text's digest in
    // the test above.
    EXPECT_EQ(MyMD5::md5(std::string("\0abc", 4)), "d41d8cd98f00b204e9800998ecf8427e");
}
