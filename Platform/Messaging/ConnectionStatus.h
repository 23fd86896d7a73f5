#pragma once
// Connection states the messaging client reports to its connection-status observer, and the
// codes of a failed connect. The class home tab reacts to KickedOfflineByOtherClient only.

namespace im {

enum class ConnectionStatus : int {
    Connected = 0,
    NetworkUnavailable = 1,          // the link was lost; the client reconnects by itself
    KickedOfflineByOtherClient = 6,  // another client signed in with the same identity
    Connecting = 10,
    Unconnected = 11,                // disconnect() or logout()
    TokenIncorrect = 15,             // the broker refused the messaging token
};

enum class ConnectErrorCode : int {
    NotInitialised = 1,      // connect() before init()
    BrokerUnreachable = 2,   // no answer from the broker's address
    ProtocolRefused = 3,     // the broker refused for another reason than the token
};

}  // namespace im
