// "Check Firmware Versions": the worker of the transfer dialog's firmware
// mode. It reads which code files the panel's card holds and how much room
// it has, lists the code files of the firmware folder, proposes what to
// replace, lets the user confirm or change that in "Update firmware" (with
// the firmware warning for large version steps) and writes the chosen files
// to the card over the panel link. The card reads and queries are used by
// the download as well.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "pavimotransferdialogs_export.h"
#include "transfer/FirmwareCheck.h"
#include "win32/types.h"

namespace transferdialogs {

// What the firmware check takes from the editor, set before the dialog runs.
struct FirmwareCheckSetup {
    BYTE projectPanelFlags = 0;  // project byte 406; bit 0x40: firmware download allowed
    std::string firmwareFolder;  // with its separator; empty: none
    std::string listFile;        // where the folder's file list is written
    WORD requiredKinds = 0;      // FWMustBeOnSSFDC
    std::string caption;         // of the boxes
    // The model file's list of a firmware type ("Boot%03d": the type first).
    std::function<std::vector<WORD>(int firmwareType)> bootList;
};
PAVIMOTRANSFERDIALOGS_EXPORT void SetFirmwareCheckSetup(FirmwareCheckSetup setup);
PAVIMOTRANSFERDIALOGS_EXPORT FirmwareCheckSetup CurrentFirmwareCheckSetup();

// The user's data folder's list file name ("fname.tmp" unless the main INI
// file's [Pavimo] FWTempFile says otherwise).
PAVIMOTRANSFERDIALOGS_EXPORT std::string FirmwareListFilePath(const std::string& iniFile);

// The thread procedure of the firmware mode: 1, or 0 when it gave up before
// the transfer.
PAVIMOTRANSFERDIALOGS_EXPORT DWORD FirmwareCheckThreadProc(LPVOID);

// Reads the panel's file list and card properties over the open link; the
// failures post 9980 or 9985. They stay for the card queries.
bool ReadPanelFilesAndCard();
// 1 to 4 the size of the panel's file of that kind, 128 to 130 the card
// sizes, 131 the free space; `refresh` reads the panel again first (0 when
// that fails).
DWORD CardQuery(int query, bool refresh);
// Whether the card holds a plausible code file of every kind in `mask`.
bool CardHoldsKinds(WORD mask);

// The firmware folder's files as the setup lists them (the list file is
// written and read again); the box "Can not open file" when it cannot be
// read back.
std::vector<transfer::FirmwareRecord> ReadFolderCodeFiles();
// The proposal for the panel of `identification` over the card as last
// read; nothing when the model file has no list for the panel's firmware
// type.
std::optional<transfer::FirmwareProposal> ProposeForPanel(const BYTE* identification,
                                                          const std::vector<transfer::FirmwareRecord>& folderFiles);
// Writes the proposal's selected code files to the card, in kind order, with
// packets of `blockSize`: the number written, or nothing when the transfer
// ends (no room: 1524 and 1513 posted, and IDOK with `endOnNoRoom`; a
// failed transfer: 1518 or 1522).
std::optional<int> WriteSelectedCodeFiles(const transfer::FirmwareProposal& proposal, DWORD blockSize,
                                          bool endOnNoRoom);

// The "Update firmware" dialog over a proposal: 1 with the choice in the
// proposal's selected slots (Update or Do not update), 0 on Cancel.
// `panelVersion` is the version read again on Update (major * 100 + minor);
// nothing: the identification cannot be read.
PAVIMOTRANSFERDIALOGS_EXPORT INT_PTR RunUpdateFirmwareDialog(HWND owner, transfer::FirmwareProposal& proposal,
                                                        const std::vector<transfer::FirmwareRecord>& folderFiles,
                                                        WORD required,
                                                        std::function<std::optional<int>()> panelVersion);

// The firmware warning: IDOK to go on, IDCANCEL to stop the update.
INT_PTR RunFirmwareWarning(HWND owner, const std::string& versionText);

}  // namespace transferdialogs
