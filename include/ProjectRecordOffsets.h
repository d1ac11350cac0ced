// Byte offsets of the packed project record (sPROJECT, 1002 bytes) for the
// codecs, which read and write the record's bytes rather than the field names
// of sPROJECT.h (many of its bytes the data model carries without naming),
// and typed reads and writes of a record's bytes at such an offset.
#pragma once

#include <cstddef>
#include <cstring>

#include "sPROJECT.h"
#include "win32/types.h"

namespace projectrecord {

inline constexpr std::size_t kRecordSize = 1002;
// The two parts the disk body stores apart.
inline constexpr std::size_t kHeadSize = 627;
inline constexpr std::size_t kTailAt = 627;
inline constexpr std::size_t kTailSize = 375;

inline constexpr std::size_t kTitle = 0;
inline constexpr std::size_t kOptionBytes1To4 = 2;
inline constexpr std::size_t kOptionWord1 = 6;
inline constexpr std::size_t kOptionWord2 = 8;
inline constexpr std::size_t kOptionByte5 = 10;
inline constexpr std::size_t kOptionByte6 = 11;
inline constexpr std::size_t kOptionByte7 = 12;
inline constexpr std::size_t kMemoryCode = 13;
inline constexpr std::size_t kUploadMark = 14;         // 2 after an upload
inline constexpr std::size_t kProtocolNumber = 15;
inline constexpr std::size_t kCommRecord = 17;           // 64-byte communication record
inline constexpr std::size_t kProtocolByte = 81;
inline constexpr std::size_t kProtocolVersion = 82;    // nibbles swapped
// The eight reserved data area address records (32 bytes each).
inline constexpr std::size_t kArea[8] = {83, 116, 151, 187, 221, 264, 307, 341};
inline constexpr std::size_t kAreaNodeWord = 22;
inline constexpr std::size_t kAreaProtocolWord = 26;
inline constexpr std::size_t kArea3Value = 183;
inline constexpr std::size_t kArea3Kind = 185;
inline constexpr std::size_t kArea4Value = 219;
inline constexpr std::size_t kArea5Cycle = 253;
inline constexpr std::size_t kArea6Value = 296;
inline constexpr std::size_t kReadCycle = 339;
inline constexpr std::size_t kWriteCycle = 373;
inline constexpr std::size_t kAreaParameters = 375;
inline constexpr std::size_t kAreaDisable[4] = {395, 397, 399, 401};
inline constexpr std::size_t kOptionFlag = 403;
inline constexpr std::size_t kExtendedMemoryCode = 404;
inline constexpr std::size_t kTransferOptions = 405;
inline constexpr std::size_t kDisplayOptions = 406;
inline constexpr std::size_t kArea1Cycle = 407;
inline constexpr std::size_t kArea2Cycle = 408;
inline constexpr std::size_t kOwnNode = 409;
inline constexpr std::size_t kPanelNetwork = 411;
inline constexpr std::size_t kOptionWord3 = 412;
inline constexpr std::size_t kExtendedOptions = 414;
inline constexpr std::size_t kNetworkBytes = 415;       // network bytes 1-3
inline constexpr std::size_t kOptionBytes8To12 = 418;
inline constexpr std::size_t kSetupWord = 423;
inline constexpr std::size_t kArea1Option = 426;
inline constexpr std::size_t kPasswordCount = 427;       // u8
inline constexpr std::size_t kPasswords = 428;
inline constexpr std::size_t kPasswordTimeout = 432;
inline constexpr std::size_t kPasswordTimeoutUnit = 434;
inline constexpr std::size_t kAlarmCount = 448;          // u16: single alarm list
inline constexpr std::size_t kAlarms = 450;
inline constexpr std::size_t kAlarmBlockCount = 454;     // u8
inline constexpr std::size_t kAlarmBlocks = 458;
inline constexpr std::size_t kOptionByte13 = 462;
inline constexpr std::size_t kReservedAreaFlag = 464;    // u16
inline constexpr std::size_t kReservedArea = 466;
inline constexpr std::size_t kPageCount = 470;
inline constexpr std::size_t kPages = 472;
inline constexpr std::size_t kUserCharCount = 492;
inline constexpr std::size_t kCharacterSetName = 494;
inline constexpr std::size_t kCharacterWidth = 503;     // bytes per character minus 1
inline constexpr std::size_t kCharData = 505;
inline constexpr std::size_t kCharacterExtra = 509;
inline constexpr std::size_t kCharacterFullTable = 510;
inline constexpr std::size_t kByteBlockALength = 525;    // u8: length + 1
inline constexpr std::size_t kByteBlockBLength = 526;
inline constexpr std::size_t kByteBlockA = 527;
inline constexpr std::size_t kByteBlockB = 531;
inline constexpr std::size_t kTextListCount = 551;       // 14-byte entries
inline constexpr std::size_t kTextList = 553;
inline constexpr std::size_t kStringCount = 573;
inline constexpr std::size_t kStringTable = 575;
inline constexpr std::size_t kKeyMacroCount = 595;
inline constexpr std::size_t kKeyMacros = 597;
inline constexpr std::size_t kJobCount = 601;
inline constexpr std::size_t kJobs = 603;
inline constexpr std::size_t kEntry16Count = 607;
inline constexpr std::size_t kEntry16 = 609;
inline constexpr std::size_t kListBlockFlag = 613;
inline constexpr std::size_t kListBlock = 615;
inline constexpr std::size_t kNetworkMode = 629;
inline constexpr std::size_t kNetworkRecord = 630;       // 64-byte communication record
inline constexpr std::size_t kObjectFlags = 702;
inline constexpr std::size_t kTouchDescriptor = 706;
inline constexpr std::size_t kPageExtensionCount = 710;
inline constexpr std::size_t kColourProject = 712;   // bit 0: colour project
inline constexpr std::size_t kPictureCount = 714;
inline constexpr std::size_t kPictureUseCount = 716;
inline constexpr std::size_t kPictures = 718;
inline constexpr std::size_t kPictureUses = 722;
inline constexpr std::size_t kCharFont = 726;
inline constexpr std::size_t kLanguagePictures = 730;  // per-language picture lists
inline constexpr std::size_t kSpecialPagesPresent = 766;
inline constexpr std::size_t kSpecialPages = 770;
inline constexpr std::size_t kTagCount = 802;
inline constexpr std::size_t kTagHead = 802;             // 20-byte tag table head
inline constexpr std::size_t kTagText = 808;
inline constexpr std::size_t kTagRecords = 818;
inline constexpr std::size_t kReportMarks[3] = {822, 826, 830};
inline constexpr std::size_t kReportSettings = 834;
inline constexpr std::size_t kLanguageCount = 855;
inline constexpr std::size_t kCurrentLanguage = 856;
inline constexpr std::size_t kLanguagePageEntries = 857;
inline constexpr std::size_t kLanguageSpecialEntries = 859;
inline constexpr std::size_t kLanguages = 861;
inline constexpr std::size_t kModemSettings = 865;      // 8 bytes
inline constexpr std::size_t kModemStrings = 874;        // nine u16
inline constexpr std::size_t kWriterMark = 892;
inline constexpr std::size_t kRawLength = 924;
inline constexpr std::size_t kAreaList = 930;
inline constexpr std::size_t kRecipeGroups = 934;     // multi-page recipe group table
inline constexpr std::size_t kForthRecord = 938;
inline constexpr std::size_t kDoubleProtocol = 942;
inline constexpr std::size_t kDoubleNetwork = 956;
inline constexpr std::size_t kNetworkEnable = 957;
inline constexpr std::size_t kNetworkWord = 961;
inline constexpr std::size_t kPanelInfo = 963;
inline constexpr std::size_t kRaw = 967;
inline constexpr std::size_t kSecondProtocol = 971;
inline constexpr std::size_t kItems10 = 975;
inline constexpr std::size_t kItems6 = 979;
inline constexpr std::size_t kNetworkConfig = 983;
inline constexpr std::size_t kClockEvents = 987;
inline constexpr std::size_t kRemoteAccess = 991;
inline constexpr std::size_t kSetupBlock = 995;

// Single settings inside the runs above, named as the report reader reads them.
inline constexpr std::size_t kPanelSerial = 2;            // bits 0-3 baud, 4 data bits, 5-6 parity, 7 stop bits
inline constexpr std::size_t kPrinterOptions = 3;
inline constexpr std::size_t kPageWidth = 4;
inline constexpr std::size_t kPageHeight = 5;
inline constexpr std::size_t kDateTimeFormat = 11;        // date in bits 4-7, time in bits 0-3
inline constexpr std::size_t kCommErrorPage = 412;        // u16
inline constexpr std::size_t kTimeoutCommandMenu = 418;
inline constexpr std::size_t kTimeoutFieldSelection = 419;
inline constexpr std::size_t kTimeoutDataEntry = 420;
inline constexpr std::size_t kScreenSaverSeconds = 423;   // u16
inline constexpr std::size_t kColourCount = 425;
inline constexpr std::size_t kPanelFontName = 734;        // 8 characters
inline constexpr std::size_t kUploadPassword = 842;       // 8 characters
inline constexpr std::size_t kTcpIpOn = 942;
inline constexpr std::size_t kIpAddress = 943;
inline constexpr std::size_t kGatewayOn = 947;
inline constexpr std::size_t kGatewayAddress = 948;
inline constexpr std::size_t kSubnetMask = 952;
inline constexpr std::size_t kNetworkPort = 961;          // u16
inline constexpr std::size_t kNetworkNodeCount = 668;     // u16, inside kNetworkRecord
inline constexpr std::size_t kNetworkNodes = 670;         // handle of 64-byte node records

// A transfer job record (kJobs) and its destination record.
inline constexpr std::size_t kJobRecordSize = 310;
inline constexpr std::size_t kJobMode = 0;                // u16
inline constexpr std::size_t kJobByteCount = 2;           // u16
inline constexpr std::size_t kJobSourceReference = 264;   // 32-byte controller address
inline constexpr std::size_t kJobDestination = 302;       // handle of the destination record
inline constexpr std::size_t kJobDestinationReference = 262;
// A panel-network node record (kNetworkNodes).
inline constexpr std::size_t kNodeRecordSize = 64;
inline constexpr std::size_t kNodeNumber = 34;            // u16
inline constexpr std::size_t kNodePrintout = 48;          // u16
inline constexpr std::size_t kNodeProtocol = 50;          // u16
inline constexpr std::size_t kNodeTimeout = 53;
inline constexpr std::size_t kNodeRetries = 54;
inline constexpr std::size_t kNodePort = 55;
inline constexpr std::size_t kNodeIpAddress = 58;         // four bytes in printing order
inline constexpr std::size_t kNodeFlags = 62;             // bit 0 internal controller attached
// The second-protocol block (kSecondProtocol).
inline constexpr std::size_t kSecondInUse = 11;
inline constexpr std::size_t kSecondProtocolNumber = 12;  // u16
inline constexpr std::size_t kSecondSetup = 16;           // 64-byte controller setup
// The internal-controller block (kSetupBlock) and the record its pointer at 20 names.
inline constexpr std::size_t kInternalRecord = 20;
inline constexpr std::size_t kInternalProtocolWord = 2;       // u16
inline constexpr std::size_t kInternalSetup = 4;
// The language font table that the setup block's pointer at 24 names: a
// 32-bit count, then the address of that many 60-byte LOGFONTs in language order.
inline constexpr std::size_t kSetupLanguageFonts = 24;
inline constexpr std::size_t kLanguageFontCount = 0;     // u32
inline constexpr std::size_t kLanguageFontRecords = 4;   // address
inline constexpr std::size_t kLanguageFontSize = 60;
// The interlock mailbox record (kReservedArea).
inline constexpr std::size_t kMailboxReadMode = 4;        // u16
inline constexpr std::size_t kMailboxCycle = 6;
inline constexpr std::size_t kMailboxReference = 8;
// The reserved data areas inside the root.
inline constexpr std::size_t kKeysAreaSize = 115;         // number of keys / 8
inline constexpr std::size_t kPanelAreaTime = 148;
inline constexpr std::size_t kPanelAreaStatus = 149;
inline constexpr std::size_t kPanelAreaPage = 150;
inline constexpr std::size_t kPlcAreaPageRequest = 184;
inline constexpr std::size_t kPlcAreaLeds = 185;          // number of LEDs / 8
inline constexpr std::size_t kPlcAreaStatus = 186;
inline constexpr std::size_t kAlarmAreaCycle = 219;
// Offsets inside a 32-byte controller address and a 64-byte controller setup.
inline constexpr std::size_t kAddressSize = 32;
inline constexpr std::size_t kAddressNodeWord = 22;       // u16
inline constexpr std::size_t kAddressControllerNumber = 26;  // u16
inline constexpr std::size_t kSetupSize = 64;
inline constexpr std::size_t kSetupModel = 1;             // u16
inline constexpr std::size_t kSetupControllerCount = 38;  // u16
inline constexpr std::size_t kSetupControllerList = 40;   // u32
inline constexpr std::size_t kSetupFlags = 44;            // bit 0 multi-controller access

// The panel setup folder that kPanelInfo points to.
inline constexpr std::size_t kPanelFolderVersionMajor = 6;
inline constexpr std::size_t kPanelFolderVersionMinor = 7;
inline constexpr std::size_t kPanelFolderModelName = 20;
inline constexpr std::size_t kPanelFolderModelCode = 100;  // u16
inline constexpr std::size_t kPanelFolderOptions = 112;    // u16
inline constexpr std::size_t kPanelFolderColours = 120;
inline constexpr std::size_t kPanelFolderSize = 121;       // the bytes every reader needs
inline constexpr std::size_t kPanelFolderObjectColours = 124;  // bit 0 objects in 256 colours
// A language table entry (kLanguages): the name's string id first.
inline constexpr std::size_t kLanguageEntrySize = 11;
// A string pool entry (kStringTable): the handle of its text at 4.
inline constexpr std::size_t kStringEntrySize = 8;
inline constexpr std::size_t kStringEntryText = 4;

// Where the record names a field, the offset is that field's.
static_assert(kRecordSize == sizeof(sPROJECT));
static_assert(kPageCount == offsetof(sPROJECT, pageCount));
static_assert(kStringTable == offsetof(sPROJECT, strings));
static_assert(kNetworkRecord == offsetof(sPROJECT, network));
static_assert(kPictureCount == offsetof(sPROJECT, bitmapTable));
static_assert(kCharFont == offsetof(sPROJECT, graphicFont));
static_assert(kTagHead == offsetof(sPROJECT, tagFolder));
static_assert(kLanguageCount == offsetof(sPROJECT, languageCount));
static_assert(kPanelInfo == offsetof(sPROJECT, panelModel));
static_assert(kSecondProtocol == offsetof(sPROJECT, secondProtocol));
static_assert(kSetupBlock == offsetof(sPROJECT, setupBlock));
static_assert(kRawLength == offsetof(sPROJECT, driverDataSize));
static_assert(kRaw == offsetof(sPROJECT, driverData));
static_assert(kRemoteAccess == offsetof(sPROJECT, secondDriverData));

// A value of type T at `offset` of a record's bytes; the caller keeps the
// offset inside the record.
template <typename T>
T readField(const void* record, std::size_t offset) {
    T value;
    std::memcpy(&value, static_cast<const BYTE*>(record) + offset, sizeof(T));
    return value;
}

template <typename T>
void writeField(void* record, std::size_t offset, T value) {
    std::memcpy(static_cast<BYTE*>(record) + offset, &value, sizeof(T));
}

inline const BYTE* bytesOf(const sPROJECT& p) { return reinterpret_cast<const BYTE*>(&p); }
inline BYTE* bytesOf(sPROJECT& p) { return reinterpret_cast<BYTE*>(&p); }
inline BYTE projectByte(const sPROJECT& p, std::size_t offset) { return bytesOf(p)[offset]; }
inline WORD projectWord(const sPROJECT& p, std::size_t offset) { return readField<WORD>(&p, offset); }
inline DWORD projectDword(const sPROJECT& p, std::size_t offset) { return readField<DWORD>(&p, offset); }

// The project's language count: 1 for a single-language project (count 0 or 1).
inline unsigned languageCount(const sPROJECT& p) {
    const BYTE count = projectByte(p, kLanguageCount);
    return count < 1 ? 1 : count;
}

}  // namespace projectrecord
