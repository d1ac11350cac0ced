// Serial ports, opened with CreateFile("\\.\COM<n>", ...) and used with
// ReadFile, WriteFile and CloseHandle. "\\.\COM<n>" maps to a device: the
// environment variable PAVIMO_COM<n> when set, else the registry value
// "COM<n>" under HKCU "Software\Quen\Ports", else /dev/ttyS<n-1>. Tests
// point a port at a pseudo-terminal that way.
//
// The line is always driven raw (binary mode); the DCB carries speed, data
// bits, parity, stop bits and flow control to termios. Reads follow the
// COMMTIMEOUTS rules.
#pragma once

#include <string>

#include "platform_win32_export.h"
#include "win32/handle.h"
#include "win32/types.h"

#define NOPARITY 0
#define ODDPARITY 1
#define EVENPARITY 2
#define MARKPARITY 3
#define SPACEPARITY 4
#define ONESTOPBIT 0
#define ONE5STOPBITS 1
#define TWOSTOPBITS 2

#define DTR_CONTROL_DISABLE 0
#define DTR_CONTROL_ENABLE 1
#define DTR_CONTROL_HANDSHAKE 2
#define RTS_CONTROL_DISABLE 0
#define RTS_CONTROL_ENABLE 1
#define RTS_CONTROL_HANDSHAKE 2
#define RTS_CONTROL_TOGGLE 3

#define PURGE_TXABORT 0x0001
#define PURGE_RXABORT 0x0002
#define PURGE_TXCLEAR 0x0004
#define PURGE_RXCLEAR 0x0008

#define SETXOFF 1
#define SETXON 2
#define SETRTS 3
#define CLRRTS 4
#define SETDTR 5
#define CLRDTR 6
#define SETBREAK 8
#define CLRBREAK 9

#define MAXDWORD 0xFFFFFFFFu

#pragma pack(push, 1)
struct DCB {
    DWORD DCBlength;
    DWORD BaudRate;
    DWORD fBinary : 1;
    DWORD fParity : 1;
    DWORD fOutxCtsFlow : 1;
    DWORD fOutxDsrFlow : 1;
    DWORD fDtrControl : 2;
    DWORD fDsrSensitivity : 1;
    DWORD fTXContinueOnXoff : 1;
    DWORD fOutX : 1;
    DWORD fInX : 1;
    DWORD fErrorChar : 1;
    DWORD fNull : 1;
    DWORD fRtsControl : 2;
    DWORD fAbortOnError : 1;
    DWORD fDummy2 : 17;
    WORD wReserved;
    WORD XonLim;
    WORD XoffLim;
    BYTE ByteSize;
    BYTE Parity;
    BYTE StopBits;
    char XonChar;
    char XoffChar;
    char ErrorChar;
    char EofChar;
    char EvtChar;
    WORD wReserved1;
};
static_assert(sizeof(DCB) == 28);

struct COMMTIMEOUTS {
    DWORD ReadIntervalTimeout;
    DWORD ReadTotalTimeoutMultiplier;
    DWORD ReadTotalTimeoutConstant;
    DWORD WriteTotalTimeoutMultiplier;
    DWORD WriteTotalTimeoutConstant;
};
static_assert(sizeof(COMMTIMEOUTS) == 20);

struct COMSTAT {
    DWORD flags;  // hold reasons; always 0 here
    DWORD cbInQue;
    DWORD cbOutQue;
};
static_assert(sizeof(COMSTAT) == 12);
#pragma pack(pop)

using LPDCB = DCB*;
using LPCOMMTIMEOUTS = COMMTIMEOUTS*;
using LPCOMSTAT = COMSTAT*;

extern "C" {
PLATFORM_WIN32_EXPORT BOOL GetCommState(HANDLE port, LPDCB dcb);
PLATFORM_WIN32_EXPORT BOOL SetCommState(HANDLE port, LPDCB dcb);
BOOL GetCommTimeouts(HANDLE port, LPCOMMTIMEOUTS timeouts);
PLATFORM_WIN32_EXPORT BOOL SetCommTimeouts(HANDLE port, LPCOMMTIMEOUTS timeouts);
// Queue sizes are advice; the driver's own queues are used.
PLATFORM_WIN32_EXPORT BOOL SetupComm(HANDLE port, DWORD inQueue, DWORD outQueue);
PLATFORM_WIN32_EXPORT BOOL PurgeComm(HANDLE port, DWORD flags);
// Reports and clears the error state; the queue counts come from the driver.
PLATFORM_WIN32_EXPORT BOOL ClearCommError(HANDLE port, LPDWORD errors, LPCOMSTAT status);
// DTR, RTS and break; lines a device lacks (a pseudo-terminal) fail.
PLATFORM_WIN32_EXPORT BOOL EscapeCommFunction(HANDLE port, DWORD function);
}

namespace win32 {

// The device path of a port name such as "\\.\COM3" or "COM3"; empty when
// the name names no COM port.
PLATFORM_WIN32_EXPORT std::string commDevicePath(const std::string& portName);

// Opens a port for reading and writing, not shared; INVALID_HANDLE_VALUE and
// last-error on failure. CreateFile calls it for "\\.\COM<n>".
PLATFORM_WIN32_EXPORT HANDLE openCommPort(const std::string& portName);

}  // namespace win32
