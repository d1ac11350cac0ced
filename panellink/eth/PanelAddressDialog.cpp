#include "PanelAddressDialog.h"

#include <cstdio>

#include "PanelPickResources.h"
#include "panellink/UdpFrame.h"
#include "ethpanlink/resource.h"
#include "win32ui/commctrl.h"
#include "win32ui/windows.h"

namespace panellink {

namespace {

struct AddressDialogState {
    const PanelAddressRequest* request;
    std::optional<PanelAddresses> result;
};

constexpr int kAddressFields[] = {IDC_ADDRESS_IP, IDC_ADDRESS_SUBNET, IDC_ADDRESS_GATEWAY};

// The link keeps addresses with the first octet in the lowest byte; the
// controls with the first octet in the highest.
LPARAM controlAddress(DWORD address) {
    return MAKEIPADDRESS(address & 0xFF, (address >> 8) & 0xFF, (address >> 16) & 0xFF, address >> 24);
}

// The control's address read back as its dotted text; nothing while a field
// is blank.
std::optional<DWORD> readAddress(HWND control) {
    DWORD shown = 0;
    if (SendMessage(control, IPM_GETADDRESS, 0, reinterpret_cast<LPARAM>(&shown)) != 4) return std::nullopt;
    char text[16] = {};
    std::snprintf(text, sizeof text, "%d.%d.%d.%d", static_cast<int>(FIRST_IPADDRESS(shown)),
                  static_cast<int>(SECOND_IPADDRESS(shown)), static_cast<int>(THIRD_IPADDRESS(shown)),
                  static_cast<int>(FOURTH_IPADDRESS(shown)));
    return parseDotted(text);
}

void fillFields(HWND dialog, const PanelAddressRequest& request) {
    SetDlgItemText(dialog, IDC_ADDRESS_MAC, request.macText.c_str());
    const DWORD values[] = {request.current.ip, request.current.subnet, request.current.gateway};
    for (int i = 0; i < 3; ++i) {
        SendDlgItemMessage(dialog, kAddressFields[i], IPM_SETADDRESS, 0, controlAddress(values[i]));
        EnableWindow(GetDlgItem(dialog, kAddressFields[i]), request.editable);
    }
}

// The three controls as addresses; a control with a blank field gets the
// focus and nothing is read, so no half-typed address reaches the panel.
std::optional<PanelAddresses> readFields(HWND dialog) {
    DWORD values[3] = {};
    for (int i = 0; i < 3; ++i) {
        auto value = readAddress(GetDlgItem(dialog, kAddressFields[i]));
        if (!value) {
            SetFocus(GetDlgItem(dialog, kAddressFields[i]));
            MessageBeep(MB_ICONEXCLAMATION);
            return std::nullopt;
        }
        values[i] = *value;
    }
    return PanelAddresses{values[0], values[1], values[2]};
}

INT_PTR CALLBACK addressDialogProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* state = reinterpret_cast<AddressDialogState*>(GetWindowLongPtr(dialog, DWLP_USER));
    switch (message) {
    case WM_INITDIALOG:
        state = reinterpret_cast<AddressDialogState*>(lParam);
        SetWindowLongPtr(dialog, DWLP_USER, lParam);
        fillFields(dialog, *state->request);
        return TRUE;
    case WM_COMMAND:
        if (!state) return FALSE;
        if (LOWORD(wParam) == IDOK) {
            state->result = readFields(dialog);
            if (state->result) EndDialog(dialog, IDOK);
            return TRUE;
        }
        if (LOWORD(wParam) == IDCANCEL) {
            EndDialog(dialog, IDCANCEL);
            return TRUE;
        }
        return FALSE;
    default:
        return FALSE;
    }
}

}  // namespace

std::optional<PanelAddresses> runPanelAddressDialog(HWND parent, const PanelAddressRequest& request) {
    AddressDialogState state{&request, std::nullopt};
    // The window layer disables a modal dialog's owner together with the
    // windows it owns, which would include this dialog; so it gets no owner
    // and the parent is held disabled here instead.
    const bool disableParent = parent && IsWindowEnabled(parent);
    if (disableParent) EnableWindow(parent, FALSE);
    INT_PTR ended = DialogBoxParam(ethPanLinkInstance(), MAKEINTRESOURCE(IDD_PANEL_ADDRESS), nullptr,
                                   addressDialogProcedure, reinterpret_cast<LPARAM>(&state));
    if (disableParent) EnableWindow(parent, TRUE);
    return ended == IDOK ? state.result : std::nullopt;
}

}  // namespace panellink
