// One bank transfer of the panel link by name: the link's call takes its
// dozen values by position, and the workers fill them in many places.
#pragma once

#include "panellink/P32PANLINK.h"
#include "win32/types.h"

namespace transfer {

inline constexpr BYTE kDownloadDirection = 67;
inline constexpr BYTE kUploadDirection = 68;
// The panel memory window a bank transfer moves through.
inline constexpr DWORD kProjectWindow = 0x8000;

struct BankTransfer {
    BYTE direction = kDownloadDirection;
    BYTE bank = 0;        // the bank type: 1 protocol, 2 project, 4 recipes, 6 graphics, 9 card files
    BYTE location = 0;
    BYTE subId = 0;
    BYTE fileNumber = 0;  // a card file's number within its subtype
    DWORD progressBase = 0;   // bytes the progress counts before this transfer
    DWORD progressTotal = 0;  // bytes the progress counts in all
    DWORD window = kProjectWindow;
    DWORD packet = 0;     // the largest block the panel takes
};

// `length` bytes of `buffer` through the bank; true when the panel took them.
inline bool TransferBank(const BankTransfer& transfer, BYTE* buffer, DWORD length) {
    constexpr WORD kReportBytes = 1;
    return BankTransferAll2(transfer.direction, buffer, transfer.bank, transfer.location, transfer.subId,
                            transfer.fileNumber, transfer.progressBase, length, transfer.progressTotal,
                            transfer.window, transfer.packet, kReportBytes) == 0;
}

// The same from `startOffset` bytes into the bank.
inline bool TransferBankFrom(const BankTransfer& transfer, BYTE* buffer, DWORD length, DWORD startOffset) {
    constexpr WORD kReportBytes = 1;
    return ExBankTransferAll2(transfer.direction, buffer, transfer.bank, transfer.location, transfer.subId,
                              transfer.fileNumber, transfer.progressBase, length, transfer.progressTotal,
                              transfer.window, transfer.packet, kReportBytes, startOffset) == 0;
}

}  // namespace transfer
