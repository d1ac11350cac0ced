// The two dialogs that ask for the ROM options of a panel without external
// memory: `CRomOptionsDialog` (2304, "Flash File Options") of the card and
// USB image builder, and the plain dialog "ROM_SELECTION" of the EPROM file
// writer. The flash types are the keys of section "ExternalMem" of the
// display description file, the firmware versions those of section
// "PanelCapabilities" of the main INI file.
#pragma once

#include <string>

#include "pavimoimagesdialogs_export.h"
#include "afxui/afxwin.h"
#include "sROMOPTIONS.h"

namespace imagesdialogs {

// Where the two lists come from.
struct RomOptionsFiles {
    std::string displaysIni;  // "ExternalMem"
    std::string mainIni;      // "PanelCapabilities"
};

// The three choices of the dialog's controls.
sROMOPTIONS ReadRomChoices(HWND dialog, DWORD contents);

class PAVIMOIMAGESDIALOGS_EXPORT CRomOptionsDialog : public CDialog {
public:
    CRomOptionsDialog(const RomOptionsFiles& files, CWnd* parent = nullptr);
    // The caller's record, set before DoModal; OK stores the choices there.
    void SetOptions(sROMOPTIONS* options) { m_pOptions = options; }

    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    void UpdateControls();
    void OnContentsChosen();

    RomOptionsFiles m_files;
    sROMOPTIONS* m_pOptions = nullptr;
    int m_nRadio = -1;

    DECLARE_MESSAGE_MAP()
};

// The creation parameter of "ROM_SELECTION".
struct RomSelectionRequest {
    sROMOPTIONS* options = nullptr;
    RomOptionsFiles files;
};

INT_PTR CALLBACK RomSelectionDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// Shows "ROM_SELECTION" from `module` (this library's when null): IDOK, 0 on
// Cancel, -1 when the dialog cannot be made.
PAVIMOIMAGESDIALOGS_EXPORT INT_PTR ShowRomSelectionDialog(HWND parent, HINSTANCE module, const RomSelectionRequest& request);

// The filter text of a project file type (tabs turned into zeros, two zeros
// at the end) and its length.
PAVIMOIMAGESDIALOGS_EXPORT std::size_t LoadFileFilter(int type, int variant, std::string& filter);

}  // namespace imagesdialogs
