/*
 * Finds this process's connected sockets by walking its open descriptors under /proc/self/fd and
 * asking each for its local and peer address. A name that is not a number, a descriptor that is
 * not a socket, and a socket without a peer are all skipped. shutDownSocket only shuts a socket
 * down and leaves closing it to its owner.
 */
#include "Tests/Support/Server/ConnectionSockets.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace support {

namespace {

// Ports come back in host order; any other family, such as a Unix socket, gives -1.
int portOf(const sockaddr_storage& address) {
    if (address.ss_family == AF_INET) return ntohs(reinterpret_cast<const sockaddr_in&>(address).sin_port);
    if (address.ss_family == AF_INET6) return ntohs(reinterpret_cast<const sockaddr_in6&>(address).sin6_port);
    return -1;
}

}  // namespace

std::vector<int> connectionSockets(int localPort, int peerPort) {
    std::vector<int> sockets;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", error)) {
        int fd = -1;
        try {
            fd = std::stoi(entry.path().filename().string());
        } catch (...) {
            continue;
        }
        sockaddr_storage local{}, peer{};
        socklen_t localLength = sizeof local, peerLength = sizeof peer;
        if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &localLength) != 0) continue;
        if (portOf(local) != localPort) continue;
        if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peerLength) != 0) continue;
        if (peerPort != 0 && portOf(peer) != peerPort) continue;
        sockets.push_back(fd);
    }
    return sockets;
}

void shutDownSocket(int socket) {
    ::shutdown(socket, SHUT_RDWR);
}

}  // namespace support
