#pragma once
// The server side of the loopback connections to one of our ports. cpp-httplib keeps its
// connection sockets to itself; the stand-in server needs them to drop a connection on
// purpose and to end idle keep-alive connections at once when it stops.

#include <vector>

namespace support {

// Open sockets of this process whose local port is `localPort` and that are connected to a
// peer (on `peerPort`, unless it is 0).
std::vector<int> connectionSockets(int localPort, int peerPort = 0);

// Shuts the socket down in both directions; its owner still closes it.
void shutDownSocket(int socket);

}  // namespace support
