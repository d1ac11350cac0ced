// The root record of the packed project image (1002 bytes, one zero-filled
// movable global block). Its fields hold counts and the 32-bit virtual
// addresses or handles of the blocks that make up the project. The first
// PROJECT_HEAD_SIZE bytes are stored in the project file; the rest exists only
// in memory. Bytes not named here belong to settings that other chunks define.
#pragma once

#include <cstddef>

#include "sBITMAPTABLE.h"
#include "sNETNODEREC.h"
#include "sPASSTHROUGH.h"
#include "sPASSWORDHEADER.h"
#include "sTAGFOLDER.h"
#include "sTARGSETUP.h"
#include "win32/types.h"

#define PROJECT_HEAD_SIZE 627

#pragma pack(push, 1)
struct sPROJECT {
    sTARGSETUP targetSetup;        // 0: panel setup, 427 bytes
    BYTE passwordCount;            // 427: 20-byte password entries
    HGLOBAL passwords;             // 428
    BYTE reserved432[16];
    WORD extraPlcDataCount;        // 448: 16-byte entries of the first protocol
    HGLOBAL extraPlcData;          // 450
    BYTE alarmBlockCount;          // 454: 118-byte alarm blocks
    BYTE alarmSetup[2];            // 455
    BYTE alarmFlags;               // 457: bit 0 event-page option
    HGLOBAL alarmBlocks;           // 458
    BYTE reserved462[2];
    WORD mailboxPresent;           // 464: 1 while `mailbox` holds the interlock mailbox
    HGLOBAL mailbox;               // 466: sMAILBOX
    WORD pageCount;                // 470
    VADDR pages;                   // 472: sPAGEREC x pageCount
    BYTE reserved476[16];
    BYTE textPanelFont[81];        // 492: text-panel font record
    WORD stringCount;              // 573: entries of the string folder
    HGLOBAL strings;               // 575: string folder table
    BYTE reserved579[16];
    WORD keyMacroTableCount;       // 595: tables in the key-macro table array
    HGLOBAL keyMacroTables;        // 597: the key-macro table array
    BYTE transferJobs[29];         // 601: controller transfer jobs
    sNETNODEREC network;           // 630: root node of the panel network
    BYTE reserved694[8];
    BYTE extensionFlags;           // 702: low three bits while the block exists
    BYTE reserved703[3];
    VADDR extension;               // 706: sPROJECTEXT
    BYTE reserved710[4];
    sBITMAPTABLE bitmapTable;      // 714
    VADDR graphicFont;             // 726: graphic-panel font descriptor
    BYTE reserved730[36];
    DWORD overlayTablePresent;     // 766: 1 while the overlay table exists
    VADDR overlayTable;            // 770
    BYTE reserved774[28];
    sTAGFOLDER tagFolder;          // 802 (its record block handle at 818)
    BYTE reserved822[12];
    VADDR reportDefinitions;       // 834
    BYTE reserved838[13];
    BYTE languageHead[4];          // 851
    BYTE languageCount;            // 855: 0 or 1 mean one language
    BYTE startLanguage;            // 856
    WORD languagePageEntries;      // 857
    WORD languageSpecialEntries;   // 859
    VADDR languages;               // 861: 11-byte language records
    sPASSTHROUGHIMAGE passThrough; // 865: pass-through settings
    BYTE reserved892[32];
    DWORD driverDataSize;          // 924: first protocol's driver data: its size (or kind)
    BYTE reserved928[2];
    VADDR panelIo;                 // 930: sPANELIO, 0 until the panel I/O page made one
    VADDR recipeList;              // 934
    VADDR forthTransfer;           // 938: 262-byte record, 0 when absent
    BYTE reserved942[21];
    VADDR panelModel;              // 963: panel model block
    HGLOBAL driverData;            // 967: first protocol's driver data block
    VADDR secondProtocol;          // 971
    VADDR charObjectTable;         // 975: sPAGEITEMTABLE, transient
    VADDR objectExtrasTable;       // 979: sPAGEITEMTABLE, transient
    VADDR networkTable;            // 983
    VADDR triggers;                // 987: {count, 61-byte trigger records}
    VADDR secondDriverData;        // 991: {size or kind, handle} of the second protocol's driver data
    VADDR setupBlock;              // 995
    BYTE reserved999[3];
};
#pragma pack(pop)

static_assert(sizeof(sPROJECT) == 1002);
static_assert(offsetof(sPROJECT, passwordCount) == 427);
static_assert(offsetof(sPROJECT, driverDataSize) == 924);
static_assert(offsetof(sPROJECT, driverData) == 967);
static_assert(offsetof(sPROJECT, secondDriverData) == 991);
static_assert(offsetof(sPROJECT, extraPlcDataCount) == 448);
static_assert(offsetof(sPROJECT, alarmBlocks) == 458);
static_assert(offsetof(sPROJECT, mailboxPresent) == 464);
static_assert(offsetof(sPROJECT, mailbox) == 466);
static_assert(offsetof(sPROJECT, panelIo) == 930);
static_assert(offsetof(sPROJECT, pageCount) == 470);
static_assert(offsetof(sPROJECT, pages) == 472);
static_assert(offsetof(sPROJECT, textPanelFont) == 492);
static_assert(offsetof(sPROJECT, stringCount) == 573);
static_assert(offsetof(sPROJECT, strings) == 575);
static_assert(offsetof(sPROJECT, keyMacroTableCount) == 595);
static_assert(offsetof(sPROJECT, keyMacroTables) == 597);
static_assert(offsetof(sPROJECT, transferJobs) == 601);
static_assert(offsetof(sPROJECT, network) == 630);
static_assert(offsetof(sPROJECT, extensionFlags) == 702);
static_assert(offsetof(sPROJECT, extension) == 706);
static_assert(offsetof(sPROJECT, bitmapTable) == 714);
static_assert(offsetof(sPROJECT, graphicFont) == 726);
static_assert(offsetof(sPROJECT, overlayTablePresent) == 766);
static_assert(offsetof(sPROJECT, overlayTable) == 770);
static_assert(offsetof(sPROJECT, tagFolder) == 802);
static_assert(offsetof(sPROJECT, tagFolder) + offsetof(sTAGFOLDER, records) == 818);
static_assert(offsetof(sPROJECT, reportDefinitions) == 834);
static_assert(offsetof(sPROJECT, languageCount) == 855);
static_assert(offsetof(sPROJECT, languages) == 861);
static_assert(offsetof(sPROJECT, passThrough) == 865);
static_assert(offsetof(sPROJECT, forthTransfer) == 938);
static_assert(offsetof(sPROJECT, panelModel) == 963);
static_assert(offsetof(sPROJECT, secondProtocol) == 971);
static_assert(offsetof(sPROJECT, charObjectTable) == 975);
static_assert(offsetof(sPROJECT, objectExtrasTable) == 979);
static_assert(offsetof(sPROJECT, networkTable) == 983);
static_assert(offsetof(sPROJECT, triggers) == 987);
static_assert(offsetof(sPROJECT, setupBlock) == 995);

// The password set's head starts at the password count.
static_assert(offsetof(sPROJECT, passwords) - offsetof(sPROJECT, passwordCount) == offsetof(sPASSWORDHEADER, records));
inline sPASSWORDHEADER& PasswordHeaderOf(sPROJECT& project) {
    return *reinterpret_cast<sPASSWORDHEADER*>(&project.passwordCount);
}
