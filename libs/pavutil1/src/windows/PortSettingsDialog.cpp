// "Port Settings": port, baud rate, parity and stop bits of the PC's own link
// to the panel. The port offered is one that opens; the PC link runs at 9600,
// 19200 or 38400 baud.
#include "CommParameters.h"
#include "CustomControls.h"
#include "DialogWindowPlacement.h"
#include "LibraryInstance.h"
#include "SerialSettings.h"
#include "pavutil1/resource.h"
#include "win32ui/dialog.h"

namespace {

constexpr int kLowestPcBaudIndex = 6;   // 9600
constexpr int kHighestPcBaudIndex = 8;  // 38400

sPORTSETUP* setupOf(HWND dialog) { return reinterpret_cast<sPORTSETUP*>(GetWindowLongPtr(dialog, DWLP_USER)); }

void showSettings(HWND dialog, const sPORTSETUP& setup) {
    const BYTE settings = *setup.settings;
    if (pavutil1::parityOf(settings) <= 2)
        CheckRadioButton(dialog, IDC_PS_PARITY_NONE, IDC_PS_PARITY_EVEN, IDC_PS_PARITY_NONE + pavutil1::parityOf(settings));
    CheckRadioButton(dialog, IDC_PS_STOP_BITS_1, IDC_PS_STOP_BITS_2,
                     pavutil1::hasTwoStopBits(settings) ? IDC_PS_STOP_BITS_2 : IDC_PS_STOP_BITS_1);
    SendMessage(dialog, kSpinStepMessage, reinterpret_cast<WPARAM>(GetDlgItem(dialog, IDC_PS_BAUD_SPIN)), kSpinRefresh);
    SetFocus(GetDlgItem(dialog, IDC_PS_PORT_1 + static_cast<int>(*setup.port % 4)));
}

void initialise(HWND dialog, sPORTSETUP& setup) {
    CenterDialogBox(dialog);
    setup.workingBaud = static_cast<DWORD>(pavutil1::baudIndexOf(*setup.settings));
    if (SetComPort(dialog, &setup)) {
        EndDialog(dialog, 0);
        return;
    }
    showSettings(dialog, setup);
}

void step(HWND dialog, sPORTSETUP& setup, LPARAM direction) {
    SetFocus(GetDlgItem(dialog, IDC_PS_BAUD_SPIN));
    int index = static_cast<int>(setup.workingBaud & 0x0F);
    if (direction == kSpinUp || direction == kSpinDown)
        index = pavutil1::stepBaudIndex(index, direction == kSpinUp, kLowestPcBaudIndex, kHighestPcBaudIndex);
    setup.workingBaud = static_cast<DWORD>(index);
    SetDlgItemText(dialog, IDC_PS_BAUD_TEXT, pavutil1::baudName(setup.baudNames, index));
    UpdateWindow(GetDlgItem(dialog, IDC_PS_BAUD_TEXT));
}

// The first checked button of a group, -1 when none is checked.
int firstChecked(HWND dialog, int firstId, int count) {
    for (int i = 0; i < count; ++i)
        if (IsDlgButtonChecked(dialog, firstId + i) == BST_CHECKED) return i;
    return -1;
}

void accept(HWND dialog, sPORTSETUP& setup) {
    if (const int port = firstChecked(dialog, IDC_PS_PORT_1, 4); port >= 0) *setup.port = static_cast<DWORD>(port);
    const int parity = firstChecked(dialog, IDC_PS_PARITY_NONE, 3);
    BYTE settings = pavutil1::withParity(*setup.settings, parity < 0 ? 2 : parity);
    settings = pavutil1::withTwoStopBits(settings, IsDlgButtonChecked(dialog, IDC_PS_STOP_BITS_1) != BST_CHECKED);
    *setup.settings = pavutil1::withBaudIndex(settings, static_cast<int>(setup.workingBaud));
    EndDialog(dialog, 1);
}

}  // namespace

extern "C" INT_PTR ComPCMsgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        SetWindowLongPtr(dialog, DWLP_USER, lParam);
        initialise(dialog, *reinterpret_cast<sPORTSETUP*>(lParam));
        return FALSE;  // the focus is set
    }
    sPORTSETUP* setup = setupOf(dialog);
    if (!setup) return FALSE;
    if (message == kSpinStepMessage) {
        step(dialog, *setup, lParam);
        return TRUE;
    }
    if (message != WM_COMMAND) return FALSE;
    if (LOWORD(wParam) == IDOK) accept(dialog, *setup);
    if (LOWORD(wParam) == IDCANCEL) EndDialog(dialog, 0);
    return TRUE;
}

extern "C" BOOL StartPCSetupDlg(HWND parent, sPORTSETUP* setup) {
    if (!setup || !setup->settings || !setup->port) return FALSE;
    const INT_PTR result = DialogBoxParam(pavutil1::libraryInstance(), kPortSettingsDialog, parent, ComPCMsgProc,
                                          reinterpret_cast<LPARAM>(setup));
    return result == 1 ? TRUE : FALSE;
}
