// Dialog 413: which sections to print, and in which mode.
#include <iterator>

#include "DialogWindowPlacement.h"
#include "Printout.h"
#include "printout/resource.h"
#include "win32ui/dialog.h"

namespace printout {
namespace {

struct SectionBox {
    int id;
    int bit;
};
const SectionBox kBoxes[] = {{IDC_PRINT_ALL, kSectionAll},           {IDC_PRINT_SUMMARY, kSectionSummary},
                             {IDC_PRINT_PAGES, kSectionPages},       {IDC_PRINT_VARIABLES, kSectionVariables},
                             {IDC_PRINT_ALARMS, kSectionAlarms},     {IDC_PRINT_PASSWORDS, kSectionPasswords},
                             {IDC_PRINT_MACROS, kSectionMacros}};

PrintMode lastMode;

bool checked(HWND dialog, int id) { return IsDlgButtonChecked(dialog, id) == BST_CHECKED; }
void enable(HWND dialog, int id, bool on) { EnableWindow(GetDlgItem(dialog, id), on ? TRUE : FALSE); }

void enableModes(HWND dialog, bool on) {
    enable(dialog, IDC_PRINT_TEXT_MODE, on);
    enable(dialog, IDC_PRINT_GRAPHIC_MODE, on);
    enable(dialog, IDC_PRINT_FORM_FEED, on);
}

// "All" takes every other box with it.
void followAll(HWND dialog) {
    const bool all = checked(dialog, IDC_PRINT_ALL);
    for (const SectionBox& box : kBoxes) {
        if (box.id == IDC_PRINT_ALL) continue;
        CheckDlgButton(dialog, box.id, all ? BST_CHECKED : BST_UNCHECKED);
        enable(dialog, box.id, !all);
    }
}

// The modes matter only for sections that print pages or fields.
void followSections(HWND dialog) {
    const bool pages = checked(dialog, IDC_PRINT_ALL) || checked(dialog, IDC_PRINT_PAGES) ||
                       checked(dialog, IDC_PRINT_VARIABLES) || checked(dialog, IDC_PRINT_ALARMS);
    if (pages) {
        enableModes(dialog, true);
        return;
    }
    CheckDlgButton(dialog, IDC_PRINT_GRAPHIC_MODE, BST_UNCHECKED);
    CheckDlgButton(dialog, IDC_PRINT_FORM_FEED, BST_UNCHECKED);
    CheckDlgButton(dialog, IDC_PRINT_TEXT_MODE, BST_CHECKED);
    enableModes(dialog, false);
}

void initialise(HWND dialog) {
    CenterDialogBox(dialog);
    CheckDlgButton(dialog, IDC_PRINT_SUMMARY, BST_CHECKED);
    CheckRadioButton(dialog, IDC_PRINT_TEXT_MODE, IDC_PRINT_GRAPHIC_MODE, IDC_PRINT_TEXT_MODE);
    CheckDlgButton(dialog, IDC_PRINT_FORM_FEED, BST_UNCHECKED);
    enableModes(dialog, false);
}

INT_PTR finish(HWND dialog) {
    lastMode.graphic = checked(dialog, IDC_PRINT_GRAPHIC_MODE) && IsWindowEnabled(GetDlgItem(dialog, IDC_PRINT_GRAPHIC_MODE));
    lastMode.formFeed = checked(dialog, IDC_PRINT_FORM_FEED) && IsWindowEnabled(GetDlgItem(dialog, IDC_PRINT_FORM_FEED));
    int flags = 0;
    for (const SectionBox& box : kBoxes)
        if (checked(dialog, box.id)) flags |= box.bit;
    return flags + 2 + (flags != 0 ? 1 : 0);
}

INT_PTR CALLBACK PrintDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG: initialise(dialog); return TRUE;
    case WM_COMMAND: {
        const int id = LOWORD(wParam);
        if (id == IDOK) EndDialog(dialog, finish(dialog));
        else if (id == IDCANCEL) EndDialog(dialog, kPrintNothing);
        else if (id >= IDC_PRINT_ALL && id <= IDC_PRINT_MACROS) {
            if (id == IDC_PRINT_ALL) followAll(dialog);
            followSections(dialog);
        }
        return TRUE;
    }
    default: return FALSE;
    }
}

}  // namespace

INT_PTR RunPrintDialog(HWND owner) {
    const INT_PTR result = DialogBoxParam(OwnInstance(), MAKEINTRESOURCE(IDD_PRINT_PROJECT), owner, PrintDialogProc, 0);
    return result < 0 ? kPrintNothing : result;
}

PrintMode LastPrintMode() { return lastMode; }

}  // namespace printout
