// The editor's per-user options: one registry value each under the
// application's key "Options" (Software\<company>\Pavimo\Options). The
// options manager handles no command of its own; the frame creates one,
// loads it at once and saves it after the options sheets and at closing.
#pragma once

#include "shell/PavMgr.h"

class COptionsMgr : public CPavMgr {
    DECLARE_DYNAMIC(COptionsMgr)

public:
    using CPavMgr::CPavMgr;

    // Reads every option the key holds; a missing value keeps its default.
    // Returns 1.
    BOOL LoadOptions();
    // Writes every option as a 4-byte number; returns 1 also when the key
    // cannot be written (nothing is written then).
    BOOL SaveOptions();

    // Start-up and file dialogs.
    BOOL bLoadLastProject = FALSE;
    BOOL bPredefinedDirectory = FALSE;
    // Hang the modem up when the program ends.
    BOOL bHangUpOnExit = TRUE;
    // Drawing and decoding switches of the general options page.
    BOOL bPanelFontForPage = FALSE;
    BOOL bButShadeInside = FALSE;
    BOOL bInterpolateShapes = TRUE;
    BOOL bEnableAllLangs = TRUE;
    // The panel link of transfers: 0 serial line, 1 Ethernet, 2 MPI; the
    // serial port (0 for COM1) and its line settings byte (baud rate index
    // in bits 0-3, as the panel link reads it).
    int nTransferPort = 0;
    DWORD nCommPort = 0;
    BYTE byCommSettings = 0x06;
};
