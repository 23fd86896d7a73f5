/*
 * Checks the shared network monitor's starting type and, for each type set, the indicator
 * dataNetworkType reports and whether isReachable holds; only None is unreachable, and the table
 * ends back on WiFi, the starting type.
 */
#include <gtest/gtest.h>

#include "Platform/Net/NetworkMonitor.h"

using net::NetworkMonitor;
using net::NetworkType;

TEST(NetworkMonitor, StartsOnWiFiAndReportsTheIndicatorValueThatWasSet) {
    NetworkMonitor& monitor = NetworkMonitor::shared();
    EXPECT_EQ(monitor.type(), NetworkType::WiFi);
    struct Case {
        NetworkType type;
        int indicator;
        bool reachable;
    };
    for (Case c : {Case{NetworkType::None, 0, false}, Case{NetworkType::Cellular2G, 1, true},
                   Case{NetworkType::Cellular3G, 2, true}, Case{NetworkType::Cellular4G, 3, true},
                   Case{NetworkType::WiFi, 5, true}}) {
        monitor.setType(c.type);
        EXPECT_EQ(monitor.dataNetworkType(), c.indicator);
        EXPECT_EQ(monitor.isReachable(), c.reachable);
    }
}
