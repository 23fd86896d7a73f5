#pragma once
// How a connection to the broker is secured. With TLS on, the broker's certificate must chain
// to a trusted certificate and name the host connected to; nothing is sent before that holds.

#include <string>

namespace im {

struct TlsOptions {
    bool enabled = false;
    std::string caFile;  // PEM certificates to trust; empty: the system's trusted certificates
};

}  // namespace im
