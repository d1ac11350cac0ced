// The interlock mailbox: one controller address that the panel reads in
// cycles, either always or only while the controller's PCW flag is set. The
// project root holds it through a present flag (464) and a handle (466).
#pragma once

#include <cstddef>

#include "uPLCADR.h"
#include "win32/types.h"

// The mark that opens the record ("MBOX", no terminator).
inline constexpr char kMailboxMark[4] = {'M', 'B', 'O', 'X'};

enum MailboxReadMode : WORD {
    kMailboxOff = 0,
    kMailboxReadInCycles = 1,
    kMailboxReadIfPcwSet = 2,
};

// One second in the panel's flagged time encoding (bit 7: seconds).
inline constexpr WORD kMailboxDefaultCycle = 129;

#pragma pack(push, 1)
struct sMAILBOX {
    char mark[4];          // 0: "MBOX"
    WORD readMode;         // 4: MailboxReadMode
    WORD readCycle;        // 6: low byte a flagged time, high byte 0
    uPLCADR reference;     // 8: the interlock reference
    BYTE zero[68];         // 40
};
#pragma pack(pop)

static_assert(sizeof(sMAILBOX) == 108);
static_assert(offsetof(sMAILBOX, readCycle) == 6);
static_assert(offsetof(sMAILBOX, reference) == 8);
static_assert(offsetof(sMAILBOX, reference) + offsetof(sPLCADRRECORD, protocolCode) == 30);
