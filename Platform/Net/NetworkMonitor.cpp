/*
 * Holds the single process-wide monitor, created on the first call.
 */
#include "Platform/Net/NetworkMonitor.h"

namespace net {

NetworkMonitor& NetworkMonitor::shared() {
    static NetworkMonitor monitor;
    return monitor;
}

}  // namespace net
