// A UDP socket with its own receive thread. The thread waits for the socket
// to become readable or for the stop signal, reads each datagram and hands it
// to onReceive.
#pragma once

#include <string>
#include <vector>

#include "ethpanlink_export.h"
#include "win32/types.h"
#include "win32/winsock.h"

namespace panellink {

struct Datagram {
    std::vector<BYTE> bytes;
    std::string sender;  // dotted address; "0.0.0.1" is reported as "0.0.0.0"
    WORD senderPort = 0;
    // Windows Sockets error of a failed receive (no bytes then); the sender
    // is known only for a datagram too large for the buffer.
    int error = 0;
};

class ETHPANLINK_EXPORT UdpSocket {
public:
    UdpSocket() = default;
    virtual ~UdpSocket();
    UdpSocket(const UdpSocket&) = delete;
    UdpSocket& operator=(const UdpSocket&) = delete;

    // Creates the socket, bound to any local address and an ephemeral port,
    // with broadcasts allowed, and starts the receive thread.
    bool open();
    // Stops the thread (waiting up to a second) and closes the socket.
    void close();
    bool isOpen() const { return socket_ != INVALID_SOCKET; }

    // The dotted form of a dotted address or a host name; empty when the
    // name cannot be resolved.
    static std::string resolveDotted(const std::string& address);

    // 0 when sent, else the Windows Sockets error number.
    int sendTo(const std::string& address, WORD port, const std::vector<BYTE>& datagram);

protected:
    // Called on the receive thread for every datagram.
    virtual void onReceive(Datagram datagram) = 0;
    // Called on the receive thread for a receive that failed; ignored unless
    // a derived socket cares.
    virtual void onReceiveError(Datagram failure) { (void)failure; }

private:
    static DWORD threadBody(LPVOID self);
    void receiveLoop();
    void reportPendingError();

    SOCKET socket_ = INVALID_SOCKET;
    int stopSignal_ = -1;
    HANDLE thread_ = nullptr;
};

}  // namespace panellink
