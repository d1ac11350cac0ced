// The Windows Sockets subset that the panel links use, over POSIX sockets.
//
// The calls that Windows shares with Berkeley sockets (socket, bind, sendto,
// recvfrom, setsockopt, inet_addr, inet_ntoa, getaddrinfo) are the system's
// own; a SOCKET is a file descriptor. This header adds the Windows-only
// parts: start-up and clean-up, closesocket, and error numbers in the
// Windows Sockets range as WSAGetLastError reports them.
#pragma once

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include "platform_win32_export.h"
#include "win32/types.h"

using SOCKET = int;
#define INVALID_SOCKET (-1)
#define SOCKET_ERROR (-1)

#define WSABASEERR 10000
#define WSAEINTR 10004
#define WSAEBADF 10009
#define WSAEACCES 10013
#define WSAEFAULT 10014
#define WSAEINVAL 10022
#define WSAEMFILE 10024
#define WSAENOTSOCK 10038
#define WSAEWOULDBLOCK 10035
#define WSAEMSGSIZE 10040
#define WSAEADDRINUSE 10048
#define WSAEADDRNOTAVAIL 10049
#define WSAENETUNREACH 10051
#define WSAECONNRESET 10054
#define WSAENOBUFS 10055
#define WSAETIMEDOUT 10060
#define WSAEHOSTUNREACH 10065
#define WSASYSNOTREADY 10091
#define WSAVERNOTSUPPORTED 10092
#define WSANOTINITIALISED 10093
#define WSAHOST_NOT_FOUND 11001

#define WSADESCRIPTION_LEN 256
#define WSASYS_STATUS_LEN 128

struct WSADATA {
    WORD wVersion;
    WORD wHighVersion;
    char szDescription[WSADESCRIPTION_LEN + 1];
    char szSystemStatus[WSASYS_STATUS_LEN + 1];
    unsigned short iMaxSockets;
    unsigned short iMaxUdpDg;
    char* lpVendorInfo;
};
using LPWSADATA = WSADATA*;

extern "C" {
// Any requested version from 1.1 to 2.2 is granted as asked; 0 on success,
// else a Windows Sockets error number.
PLATFORM_WIN32_EXPORT int WSAStartup(WORD versionRequested, LPWSADATA data);
PLATFORM_WIN32_EXPORT int WSACleanup();
// The calling thread's last socket error, in the Windows Sockets range.
int WSAGetLastError();
void WSASetLastError(int error);
PLATFORM_WIN32_EXPORT int closesocket(SOCKET socket);
}

namespace win32 {

// Windows Sockets number of a POSIX errno value.
PLATFORM_WIN32_EXPORT int wsaErrorOf(int posixError);

// Test hook: the next WSAStartup calls fail with this error (0 restores
// normal start-up).
PLATFORM_WIN32_EXPORT void setWinsockStartupFailure(int error);

}  // namespace win32
