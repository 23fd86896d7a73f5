// Finding an attribute by name compares lengths and a few of the name's bytes before the rest:
// checked against a plain scan over random attribute sets, with names that differ from a
// declared one in a single byte at every position, and with sets small enough for the scan
// and large enough for the hashed lookup.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "Platform/Store/EntityDescription.h"

using namespace store;

namespace {

int plainFind(const std::vector<std::string>& names, const std::string& name) {
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return static_cast<int>(i);
    return -1;
}

// Names of 1 to 40 letters over a small alphabet, many sharing their first and last bytes.
std::string randomName(std::mt19937& random) {
    static const std::string letters = "aAbB_";
    size_t length = 1 + random() % 40;
    std::string name(1, "xyz"[random() % 3]);
    while (name.size() < length) name += letters[random() % letters.size()];
    return name;
}

}  // namespace

TEST(AttributeLookup, AgreesWithAPlainScanOverRandomNamesAndNearMisses) {
    std::mt19937 random(7);
    for (size_t count : {1u, 2u, 5u, 16u, 17u, 40u}) {
        for (int set = 0; set < 20; ++set) {
            std::set<std::string> unique;
            while (unique.size() < count) unique.insert(randomName(random));
            std::vector<std::string> names(unique.begin(), unique.end());
            std::shuffle(names.begin(), names.end(), random);
            std::vector<AttributeDescription> attributes;
            for (const auto& name : names) attributes.push_back({name, AttributeType::String});
            EntityDescription entity("Probe", attributes);

            for (const auto& name : names) {
                ASSERT_EQ(entity.findAttribute(name), plainFind(names, name)) << name;
                // The same name with one byte changed, at every position: found only when
                // that name is declared too.
                for (size_t at = 0; at < name.size(); ++at) {
                    std::string near = name;
                    near[at] = near[at] == 'a' ? 'b' : 'a';
                    ASSERT_EQ(entity.findAttribute(near), plainFind(names, near)) << near;
                }
                ASSERT_EQ(entity.findAttribute(name + "a"), plainFind(names, name + "a"));
                ASSERT_EQ(entity.findAttribute(name.substr(1)), plainFind(names, name.substr(1)));
            }
            EXPECT_EQ(entity.findAttribute(""), -1);
        }
    }
}
