// Opening, closing and aborting the link, and the choice of route.
#include <cstdio>

#include "LinkState.h"
#include "PanelBaudCode.h"
#include "panellink/EthPanLink.h"
#include "panellink/LinkMessages.h"
#include "panellink/LinkTiming.h"
#include "panellink/P32PANLINK.h"
#include "win32/exports.h"
#include "win32/file.h"
#include "win32/time.h"

using namespace panellink;

namespace {

void applyLineSettings(DCB& dcb, BYTE settings) {
    dcb.BaudRate = baudOfPanelCode(settings & 0x0F);
    dcb.fBinary = 1;
    dcb.fParity = 1;
    dcb.fOutxCtsFlow = 0;
    dcb.fOutxDsrFlow = 0;
    dcb.fDtrControl = DTR_CONTROL_ENABLE;
    dcb.fOutX = 0;
    dcb.fInX = 0;
    dcb.fNull = 0;
    dcb.fRtsControl = RTS_CONTROL_ENABLE;
    dcb.ByteSize = 8;
    BYTE parity = (settings >> 5) & 0x03;
    dcb.Parity = parity == 0 ? NOPARITY : parity == 1 ? ODDPARITY : EVENPARITY;
    dcb.StopBits = (settings & 0x80) ? TWOSTOPBITS : ONESTOPBIT;
    dcb.EvtChar = 0x10;
}

}  // namespace

extern "C" {
__attribute__((visibility("default"))) DWORD allow_512 = 1;
}

WIN32_EXPORT DWORD StartComm(DWORD portIndex, LONG retryCount, DWORD requestTimeout, HWND window,
                             const BYTE* settings) {
    LinkState& link = linkState();
    link.window = window;
    if (link.ethernetRoute != 0) return 0;
    char name[32];
    std::snprintf(name, sizeof name, "\\\\.\\COM%u", portIndex + 1);
    link.portName = name;
    HANDLE port = CreateFile(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (port == INVALID_HANDLE_VALUE) return 1;
    if (link.port != INVALID_HANDLE_VALUE) CloseHandle(link.port);
    link.port = port;
    link.retryCount = retryCount;
    link.requestTimeout = requestTimeout;
    link.abort = 0;
    SetupComm(port, 2048, 10);
    COMMTIMEOUTS timeouts{0, 0, scaledWait(500), 0, 0};
    SetCommTimeouts(port, &timeouts);
    DCB dcb{};
    dcb.DCBlength = sizeof dcb;
    if (!GetCommState(port, &dcb)) return 1;
    link.savedSettings = dcb;
    applyLineSettings(dcb, settings ? *settings : 0);
    return SetCommState(port, &dcb) ? 0 : 1;
}

WIN32_EXPORT DWORD EndComm() {
    LinkState& link = linkState();
    if (link.ethernetRoute != 0) return 0;
    if (link.port == INVALID_HANDLE_VALUE) {
        link.abort = 0;
        return 0;
    }
    pause(5);
    SetCommState(link.port, &link.savedSettings);
    BOOL closed = CloseHandle(link.port);
    link.port = INVALID_HANDLE_VALUE;
    link.abort = 0;
    return closed ? 1 : 0;
}

WIN32_EXPORT DWORD BreakComm() {
    postStatus(kStringAborted);
    linkState().abort = 1;
    return 1;
}

WIN32_EXPORT DWORD SetCommPortStatus(LONG status) {
    linkState().abort = status;
    return static_cast<DWORD>(EthSetCommStatus(status));
}

WIN32_EXPORT HWND SetCommTransferWnd(HWND window) {
    linkState().window = window;
    return window;
}

WIN32_EXPORT DWORD SetEthAccess(DWORD value) {
    linkState().ethernetRoute = value != 0 ? 1 : 0;
    return value;
}

WIN32_EXPORT DWORD CommunicationDoneOK() { return static_cast<DWORD>(linkState().answered); }
