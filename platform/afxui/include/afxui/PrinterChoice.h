// The printer, paper and orientation an application's File > Print Setup
// chose: every later print dialog starts from them and hands its choice back.
#pragma once

#include "win32/types.h"
#include "win32ui/print.h"
#include "platform_afxui_export.h"

class PLATFORM_AFXUI_EXPORT CPrinterChoice {
public:
    CPrinterChoice() = default;
    CPrinterChoice(const CPrinterChoice&) = delete;
    CPrinterChoice& operator=(const CPrinterChoice&) = delete;
    ~CPrinterChoice();

    // The dialog gets the blocks kept so far (none before a choice).
    void Lend(PRINTDLG& dialog) const;
    // After the dialog: it freed the blocks it was lent when it made new ones,
    // and left them as they were when it was cancelled.
    void Keep(const PRINTDLG& dialog);
    // File > Print Setup, owned by `owner`.
    void RunSetup(HWND owner);

    HGLOBAL DevMode() const { return m_hDevMode; }
    HGLOBAL DevNames() const { return m_hDevNames; }

private:
    HGLOBAL m_hDevMode{};
    HGLOBAL m_hDevNames{};
};
