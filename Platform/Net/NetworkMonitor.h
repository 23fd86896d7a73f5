#pragma once
// The phone's data-network state, as the status bar shows it. Settable by tests and the
// simulator; Wi-Fi until told otherwise. Any thread.

#include <atomic>

namespace net {

// Values of the status bar's data-network indicator.
enum class NetworkType : int {
    None = 0,
    Cellular2G = 1,
    Cellular3G = 2,
    Cellular4G = 3,
    WiFi = 5,
};

class NetworkMonitor {
public:
    static NetworkMonitor& shared();

    NetworkType type() const { return type_.load(); }
    void setType(NetworkType type) { type_.store(type); }

    int dataNetworkType() const { return static_cast<int>(type()); }
    bool isReachable() const { return type() != NetworkType::None; }

private:
    std::atomic<NetworkType> type_{NetworkType::WiFi};
};

}  // namespace net
