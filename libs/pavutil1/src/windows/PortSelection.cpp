// Which of COM1 to COM4 can be opened, and moving the PC link's port to one
// that can. Ports are opened through the layer's port mapping (PAVIMO_COM<n>,
// the registry, /dev/ttyS<n-1>).
#include <array>
#include <string>

#include "CommParameters.h"
#include "LibraryInstance.h"
#include "pavutil1/resource.h"
#include "win32/file.h"
#include "win32/messagebox.h"
#include "win32/resources.h"
#include "win32/serial.h"
#include "win32ui/dialog.h"

namespace {

constexpr int kPortCount = 4;

// Only names of COM ports are opened: the names come with the caller's record
// and must not make this check open some other file or device.
bool portOpens(LPCSTR name) {
    if (!name || win32::commDevicePath(name).empty()) return false;
    const HANDLE port = win32::openCommPort(name);
    if (port == INVALID_HANDLE_VALUE) return false;
    CloseHandle(port);
    return true;
}

std::string libraryString(UINT id) {
    std::array<char, 256> text{};
    LoadString(pavutil1::libraryInstance(), id, text.data(), static_cast<int>(text.size()));
    return text.data();
}

void tell(HWND owner, const sPORTSETUP& setup, const std::string& text) {
    MessageBox(owner, text.c_str(), setup.caption ? setup.caption : "", MB_OK | MB_ICONINFORMATION);
}

}  // namespace

extern "C" DWORD CheckPortSelection(HWND dialog, sPORTSETUP* setup) {
    if (!setup || !setup->port || !setup->portNames) return kNoPortAvailable;
    std::array<bool, kPortCount> available{};
    for (int i = 0; i < kPortCount; ++i) available[i] = portOpens(setup->portNames[i]);
    DWORD chosen = kNoPortAvailable;
    for (DWORD i = 0; i < kPortCount && chosen == kNoPortAvailable; ++i)
        if (available[(*setup->port + i) % kPortCount]) chosen = (*setup->port + i) % kPortCount;
    if (dialog) {
        for (int i = 0; i < kPortCount; ++i) EnableWindow(GetDlgItem(dialog, IDC_PS_PORT_1 + i), available[i]);
        if (chosen != kNoPortAvailable)
            CheckRadioButton(dialog, IDC_PS_PORT_1, IDC_PS_PORT_4, IDC_PS_PORT_1 + static_cast<int>(chosen));
    }
    return chosen;
}

extern "C" BOOL SetComPort(HWND dialog, sPORTSETUP* setup) {
    const DWORD chosen = CheckPortSelection(dialog, setup);
    if (!setup || !setup->port) return TRUE;
    const DWORD current = *setup->port;
    if (chosen == kNoPortAvailable) {
        tell(dialog, *setup, libraryString(IDS_NO_PORT_AVAILABLE) + " " + std::to_string(current + 1));
        return TRUE;
    }
    if (chosen == current) return FALSE;
    tell(dialog, *setup,
         "COM " + std::to_string(current + 1) + " " + libraryString(IDS_PORT_UNAVAILABLE) + ".\n" +
             libraryString(IDS_SWITCHING_TO_PORT) + std::to_string(chosen + 1));
    *setup->port = chosen;
    return FALSE;
}
