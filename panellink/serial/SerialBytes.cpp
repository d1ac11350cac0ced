#include "SerialBytes.h"

#include "LinkState.h"
#include "panellink/LinkTiming.h"
#include "win32/error.h"
#include "win32/time.h"

namespace panellink {

namespace {

void clearPortErrors() {
    DWORD errors = 0;
    ClearCommError(linkState().port, &errors, nullptr);
}

bool recordPortError() {
    linkState().lastPortError = GetLastError();
    return false;
}

}  // namespace

bool putByte(BYTE data) {
    LinkState& link = linkState();
    DWORD written = 0;
    if (!WriteFile(link.port, &data, 1, &written, nullptr) || written != 1) return recordPortError();
    // The output queue must drain; a line that never drains fails the byte
    // instead of holding the transfer.
    DWORD start = GetTickCount();
    for (;;) {
        if (link.abort.load() != 0) return false;
        COMSTAT status{};
        DWORD errors = 0;
        if (!ClearCommError(link.port, &errors, &status)) return recordPortError();
        if (status.cbOutQue == 0) break;
        if (GetTickCount() - start > scaledWait(link.byteWait)) return false;
        Sleep(0);
    }
    link.lastPortError = 0;
    return true;
}

bool getByte(BYTE& data, DWORD wait) {
    LinkState& link = linkState();
    DWORD start = GetTickCount();
    for (;;) {
        clearPortErrors();
        DWORD read = 0;
        if (!ReadFile(link.port, &data, 1, &read, nullptr)) return recordPortError();
        link.lastPortError = 0;
        if (read == 1) return link.abort.load() == 0;
        if (link.abort.load() != 0) return false;
        if (GetTickCount() - start > scaledWait(wait)) return false;
    }
}

bool expectByte(BYTE expected) {
    BYTE data;
    return getByte(data, linkState().byteWait) && data == expected;
}

void purgePort() {
    PurgeComm(linkState().port, PURGE_TXABORT | PURGE_RXABORT | PURGE_TXCLEAR | PURGE_RXCLEAR);
    clearPortErrors();
}

}  // namespace panellink
