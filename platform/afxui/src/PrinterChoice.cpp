#include "afxui/PrinterChoice.h"

#include "win32/memory.h"

CPrinterChoice::~CPrinterChoice() {
    if (m_hDevMode) GlobalFree(m_hDevMode);
    if (m_hDevNames) GlobalFree(m_hDevNames);
}

void CPrinterChoice::Lend(PRINTDLG& dialog) const {
    dialog.hDevMode = m_hDevMode;
    dialog.hDevNames = m_hDevNames;
}

void CPrinterChoice::Keep(const PRINTDLG& dialog) {
    m_hDevMode = dialog.hDevMode;
    m_hDevNames = dialog.hDevNames;
}

void CPrinterChoice::RunSetup(HWND owner) {
    PRINTDLG dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.Flags = PD_PRINTSETUP;
    Lend(dialog);
    if (PrintDlg(&dialog)) Keep(dialog);
}
