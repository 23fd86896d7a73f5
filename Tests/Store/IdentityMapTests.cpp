// The identity map's table against a plain map: the same row ids found, replaced and removed
// in any order, across the table's growth and wrap-around, and expired entries swept.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <random>

#include "Platform/Store/IdentityMap.h"
#include "Platform/Store/ManagedObject.h"

using store::IdentityMap;
using store::ManagedObject;

TEST(IdentityMap, AgreesWithAPlainMapThroughInsertsRemovalsAndGrowth) {
    IdentityMap map;
    std::map<int64_t, std::shared_ptr<ManagedObject>> expected;
    std::mt19937 random(11);
    // Row ids close together (as SQLite gives them) and far apart, so runs of neighbours form.
    std::uniform_int_distribution<int64_t> near(1, 600), far(1, 1'000'000'000);
    for (int step = 0; step < 20000; ++step) {
        int64_t rowId = step % 3 ? near(random) : far(random);
        if (random() % 3 == 0) {
            map.erase(rowId);
            expected.erase(rowId);
        } else {
            auto object = std::make_shared<ManagedObject>();
            map[rowId] = object;
            expected[rowId] = object;
        }
        if (step % 997 == 0) {
            ASSERT_EQ(map.size(), expected.size());
            for (const auto& [id, object] : expected) {
                auto* entry = map.find(id);
                ASSERT_NE(entry, nullptr) << "row " << id;
                ASSERT_EQ(entry->lock(), object) << "row " << id;
            }
        }
    }
    for (int64_t id = 1; id <= 600; ++id) EXPECT_EQ(map.find(id) != nullptr, expected.count(id) == 1) << id;
    size_t visited = 0;
    map.forEach([&](int64_t id, std::weak_ptr<ManagedObject>& entry) {
        ++visited;
        EXPECT_EQ(entry.lock(), expected.at(id));
    });
    EXPECT_EQ(visited, expected.size());
}

TEST(IdentityMap, SweepingDropsOnlyTheObjectsThatAreGone) {
    IdentityMap map;
    std::vector<std::shared_ptr<ManagedObject>> kept;
    for (int64_t id = 1; id <= 3000; ++id) {
        auto object = std::make_shared<ManagedObject>();
        map[id] = object;
        if (id % 7 == 0) kept.push_back(object);  // the others go at the end of this turn
    }
    map.eraseExpired();
    EXPECT_EQ(map.size(), kept.size());
    for (int64_t id = 1; id <= 3000; ++id) {
        auto* entry = map.find(id);
        if (id % 7 == 0) {
            ASSERT_NE(entry, nullptr);
            EXPECT_EQ(entry->lock(), kept[id / 7 - 1]);
        } else {
            EXPECT_EQ(entry, nullptr);
        }
    }
    kept.clear();
    map.eraseExpired();
    EXPECT_EQ(map.size(), 0u);
    map[5] = std::make_shared<ManagedObject>();  // still usable after everything went
    EXPECT_NE(map.find(5), nullptr);
}
