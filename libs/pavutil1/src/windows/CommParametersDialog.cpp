// "Communication Parameters Setup": baud rate, parity, data bits and stop
// bits of a controller link, edited in a working copy of the settings byte
// that is written back on OK only.
#include "CommParameters.h"
#include "CustomControls.h"
#include "DialogWindowPlacement.h"
#include "LibraryInstance.h"
#include "SerialSettings.h"
#include "pavutil1/resource.h"
#include "win32ui/dialog.h"

namespace {

// Null until WM_INITDIALOG has stored the record; the dialog procedure relies on that to ignore
// earlier messages such as WM_SETFONT.
sCOMMPARAMS* paramsOf(HWND dialog) { return reinterpret_cast<sCOMMPARAMS*>(GetWindowLongPtr(dialog, DWLP_USER)); }

// Keeps the dialog's size; its left edge a third of its own width right of the
// parent's left edge, its bottom on the parent's bottom.
void placeBesideParent(HWND dialog) {
    RECT parent{};
    RECT own{};
    // Without a usable parent rectangle the dialog is centred on the screen instead.
    if (!GetWindowRect(GetParent(dialog), &parent) || !GetWindowRect(dialog, &own)) {
        CenterDialogBox(dialog);
        return;
    }
    const int width = own.right - own.left;
    const int height = own.bottom - own.top;
    // A 240 by 180 dialog on a parent with left edge 300 and bottom edge 600 goes to (380, 420).
    MoveWindow(dialog, parent.left + width / 3, parent.bottom - height, width, height, FALSE);
}

void showSettings(HWND dialog, BYTE settings) {
    // The dialog sends itself the message the spin control would send. With kSpinRefresh, step()
    // leaves the index alone and only writes the baud text.
    SendMessage(dialog, kSpinStepMessage, reinterpret_cast<WPARAM>(GetDlgItem(dialog, IDC_CP_BAUD_SPIN)), kSpinRefresh);
    // A parity value above 2 has no button, so none is checked here, and accepting the dialog
    // unchanged then stores even parity.
    if (pavutil1::parityOf(settings) <= 2)
        CheckRadioButton(dialog, IDC_CP_PARITY_NONE, IDC_CP_PARITY_EVEN, IDC_CP_PARITY_NONE + pavutil1::parityOf(settings));
    CheckRadioButton(dialog, IDC_CP_DATA_BITS_7, IDC_CP_DATA_BITS_8,
                     pavutil1::hasEightDataBits(settings) ? IDC_CP_DATA_BITS_8 : IDC_CP_DATA_BITS_7);
    CheckRadioButton(dialog, IDC_CP_STOP_BITS_1, IDC_CP_STOP_BITS_2,
                     pavutil1::hasTwoStopBits(settings) ? IDC_CP_STOP_BITS_2 : IDC_CP_STOP_BITS_1);
}

// Works on the working copy only, so Cancel discards the steps. The record's lowest and highest
// index are handed to stepBaudIndex as its limits.
void step(HWND dialog, sCOMMPARAMS& params, LPARAM direction) {
    int index = pavutil1::baudIndexOf(params.working);
    if (direction == kSpinUp || direction == kSpinDown)
        index = pavutil1::stepBaudIndex(index, direction == kSpinUp, params.lowestIndex, params.highestIndex);
    params.working = pavutil1::withBaudIndex(params.working, index);
    SetDlgItemText(dialog, IDC_CP_BAUD_TEXT, pavutil1::baudName(params.baudNames, index));
}

// The first checked parity button; none checked reads as even.
int checkedParity(HWND dialog) {
    for (int parity = 0; parity <= 2; ++parity)
        if (IsDlgButtonChecked(dialog, IDC_CP_PARITY_NONE + parity) == BST_CHECKED) return parity;
    return 2;
}

void accept(HWND dialog, sCOMMPARAMS& params) {
    BYTE settings = pavutil1::withParity(params.working, checkedParity(dialog));
    // Testing for "not 7" makes eight data bits the result when neither button is checked; the
    // stop bits below fall back to two in the same way.
    settings = pavutil1::withEightDataBits(settings, IsDlgButtonChecked(dialog, IDC_CP_DATA_BITS_7) != BST_CHECKED);
    settings = pavutil1::withTwoStopBits(settings, IsDlgButtonChecked(dialog, IDC_CP_STOP_BITS_1) != BST_CHECKED);
    params.working = settings;
    *params.settings = settings;
    EndDialog(dialog, 1);
}

INT_PTR CALLBACK commParametersProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        auto* params = reinterpret_cast<sCOMMPARAMS*>(lParam);
        // The record must be stored and the working copy filled before showSettings, whose
        // SendMessage comes straight back into this procedure and reads both.
        SetWindowLongPtr(dialog, DWLP_USER, lParam);
        params->working = *params->settings;
        placeBesideParent(dialog);
        showSettings(dialog, params->working);
        return TRUE;
    }
    sCOMMPARAMS* params = paramsOf(dialog);
    if (!params) return FALSE;
    if (message == kSpinStepMessage) {
        step(dialog, *params, lParam);
        return TRUE;
    }
    if (message != WM_COMMAND) return FALSE;
    if (LOWORD(wParam) == IDOK) accept(dialog, *params);
    if (LOWORD(wParam) == IDCANCEL) EndDialog(dialog, 0);
    return TRUE;
}

}  // namespace

extern "C" BOOL ExecCommParameters(HWND parent, sCOMMPARAMS* params) {
    if (!params || !params->settings) return FALSE;
    const INT_PTR result = DialogBoxParam(pavutil1::libraryInstance(), kCommParametersDialog, parent,
                                          commParametersProc, reinterpret_cast<LPARAM>(params));
    // OK ends the dialog with 1 and Cancel with 0, while DialogBoxParam answers -1 when the dialog
    // cannot be created. Comparing with 1 keeps that failure from counting as accepted.
    return result == 1 ? TRUE : FALSE;
}
