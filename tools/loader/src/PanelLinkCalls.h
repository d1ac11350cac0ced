// The serial panel link as the loader binds it: by ordinal.
#pragma once

#include "win32/types.h"

struct PanelLinkCalls {
    DWORD (*StartComm)(DWORD port, LONG retries, DWORD timeout, HWND window, const BYTE* settings) = nullptr;  // 2
    DWORD (*EndComm)() = nullptr;                                                                            // 3
    DWORD (*BreakComm)() = nullptr;                                                                          // 4
    DWORD (*BankTransferAll)(BYTE command, BYTE* buffer, BYTE area, BYTE type, BYTE variant, DWORD start, DWORD count,
                             DWORD total, DWORD windowSize, DWORD largestBlock, WORD reportBytes) = nullptr;  // 22
    DWORD (*SetProtocolParameters)(BYTE first, const BYTE* settings, LONG retries, DWORD timeout, DWORD) = nullptr;  // 23
    DWORD (*SetFontSubtype)(DWORD subtype) = nullptr;                                                                  // 48
    DWORD (*GetSystemIdentificationQuickly)(BYTE* record) = nullptr;                                                   // 50
};

// Loads the link library and binds the calls; false when any is missing.
bool BindPanelLink(PanelLinkCalls& calls);

// Hands the link's status and progress messages to the windows they are for.
void RouteLinkMessagesToWindows();

// The low 16 bits of a link result are its status: 0 done.
inline bool linkDone(DWORD result) { return (result & 0xFFFF) == 0; }
