// XML property lists as bundles ship them: values of every kind, and what is refused.

#include <gtest/gtest.h>

#include "Platform/Foundation/PropertyList.h"

namespace {
// Wraps a body in the XML declaration and plist root element that parse requires.
std::string plist(const std::string& body) { return "<?xml version=\"1.0\"?>\n<plist version=\"1.0\">" + body + "</plist>"; }
}  // namespace

TEST(PropertyList, ReadsEveryKindOfValue) {
    auto value = fnd::PropertyList::parse(plist(R"(<array>
        <dict><key>chs</key><string>[微笑]</string><key>png</key><string>face_01</string></dict>
        <integer>-12</integer><real>2.5</real><true/><false/><array/></array>)"));
    ASSERT_TRUE(value);
    EXPECT_EQ(*value, nlohmann::json::parse(R"([{"chs":"[微笑]","png":"face_01"},-12,2.5,true,false,[]])"));
}

TEST(PropertyList, RefusesWhatIsNotAPropertyList) {
    // Forty nested arrays go past the depth parse accepts, even though the text is well-formed.
    std::string deep;  // nested past any list a bundle holds
    for (int i = 0; i < 40; ++i) deep = "<array>" + deep + "</array>";
    for (const std::string& text : {std::string("not xml"), std::string("<array><string>x</string></array>"),
                                    plist("<dict><string>no key</string></dict>"), plist("<integer>x</integer>"),
                                    plist("<unknown/>"), plist(deep)}) {
        EXPECT_FALSE(fnd::PropertyList::parse(text)) << text.substr(0, 80);
    }
    // A file that cannot be read gives an empty result, the same as bad text.
    EXPECT_FALSE(fnd::PropertyList::readFile("/nonexistent/emoticons.plist"));
}
