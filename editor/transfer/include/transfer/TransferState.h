// What the transfer dialogs and their workers share: the window that
// receives the transfer messages, the stop flag, the old-panel driver flag,
// the link options the workers read, the message ids of the worker protocol
// and the time-left estimate of the progress dialogs.
//
// The user-interface thread writes the stop flag and the window while a
// worker reads them between its steps, so they are atomics.
#pragma once

#include <atomic>
#include <string>

#include "pavimotransfer_export.h"
#include "win32/types.h"

namespace transfer {

// The private window message of the transfer progress (wParam a code,
// lParam a value); the panel link library's status message is the same.
constexpr UINT WM_TRANSFER_PROGRESS = 1324;

// WM_COMMAND ids a worker sends to the transfer window: the string ids of
// the texts to show.
enum TransferCommand : UINT {
    kCmdPreparing = 1500,        // value: mode index 0..6
    kCmdModeTexts = 1501,        // 1501 + index: the mode texts
    kCmdByteCount = 1513,
    kCmdPercent = 1515,
    kCmdIncompatibleOptions = 1518,
    kCmdReadOnlyMemory = 1519,
    kCmdSuccess = 1520,
    kCmdCommFailure = 1521,
    kCmdStoppedByUser = 1522,
    kCmdBadProject = 1523,
    kCmdInsufficientMemory = 1524,
    kCmdStartSucceeded = 1525,
    kCmdStartNotAcknowledged = 1526,
    kCmdNoCard = 1529,
    kCmdNoDoubleProtocol = 1539,
    kCmdUploadDisabled = 1540,
    kCmdUpgradeOnPanel = 1541,
    kCmdFilePropertiesFailed = 9980,
    kCmdCardPropertiesFailed = 9985,
    kCmdClearStatus = 9986,
    kCmdFirmwareTooOld = 9997,
    kCmdEthernetNotResponding = 10312,
    kCmdEthernetSwitchedToConfiguration = 10314,
    kCmdEthernetSwitchedToOperation = 10315,
    kCmdEthernetCheckingMode = 10318,
    kCmdEthernetSwitchingToConfiguration = 10322,
};

// Codes of WM_TRANSFER_PROGRESS.
enum TransferProgress : WPARAM {
    kProgressText = 1515,          // lParam: a zero-ended text
    kProgressBytes = 1517,         // the link's byte counts (not shown)
    kProgressPercent = 1518,
    kProgressPreparingGraphics = 1519,
    kProgressGraphics = 1520,
    kProgressFonts = 1521,
    kProgressBreak = 1522,         // the link's break notice (not shown)
    kProgressBoot = 1523,
    kProgressFirmware = 1524,
    kProgressMipsCode = 1525,
    kProgressMipsService = 1526,
    kProgressFinished = 1527,
    kProgressCheckingCard = 1531,
    kProgressProject = 1532,
    kProgressProtocol = 1533,
    kProgressSvgFiles = 1534,      // lParam: a file name or null
    kProgressOperationMode = 1535,
    kProgressTrueTypeFiles = 1536, // lParam: a file name or null
    kProgressTrueTypeDone = 1537,
};

// Routes of the panel link.
enum TransferRoute : int { kRouteSerial = 0, kRouteEthernet = 1, kRouteMpi = 2 };

// The options of the link the transfers read. The editor fills them from its
// options manager; until it does, these defaults stand in.
struct LinkOptions {
    int route = kRouteSerial;
    int commPort = 0;        // 0 is COM1
    int baudRate = 38400;
    int commRetries = 5;
    std::string ipAddress = "0.0.0.0";
    int portNumber = 6918;
    int mpiAddress = 0;
};

struct TransferState {
    std::atomic<HWND> transferWindow{nullptr};  // receives every transfer message
    std::atomic<bool> stopTransfer{false};      // set by Cancel, read by the workers
    std::atomic<bool> legacyPanelDriver{false}; // the project's driver is the old-panel driver
};

PAVIMOTRANSFER_EXPORT TransferState& CurrentTransferState();

// The link options in force; the editor replaces them when its options change.
PAVIMOTRANSFER_EXPORT LinkOptions CurrentLinkOptions();
PAVIMOTRANSFER_EXPORT void SetLinkOptions(const LinkOptions& options);

// The time-left text from the seconds since the transfer started and its
// percentage: empty when nothing can be estimated (no time passed, 100 %),
// "1 sec", "%d secs", "%d mins, %d secs" or, from an hour on,
// "%d hrs, %d mins" with every whole hour counted.
PAVIMOTRANSFER_EXPORT std::string FormatTimeLeft(long long elapsedSeconds, int percent);

}  // namespace transfer
