// Byte offsets of the project record (sPROJECT, 1002 bytes) and of its element
// records as the disk body reads and writes them. The record's field names in
// include/sPROJECT.h belong to the data model; the body works on the bytes.
#pragma once

#include <cstddef>

namespace mprj::layout {

inline constexpr std::size_t kRecordSize = 1002;
inline constexpr std::size_t kHeadSize = 627;
inline constexpr std::size_t kTailAt = 627;
inline constexpr std::size_t kTailSize = 375;

inline constexpr std::size_t kTitle = 0;
inline constexpr std::size_t kSetupRecord = 17;          // 64-byte communication record
inline constexpr std::size_t kPasswordCount = 427;       // u8
inline constexpr std::size_t kPasswords = 428;
inline constexpr std::size_t kAlarmCount = 448;          // u16: single alarm list
inline constexpr std::size_t kAlarms = 450;
inline constexpr std::size_t kAlarmBlockCount = 454;     // u8
inline constexpr std::size_t kAlarmBlocks = 458;
inline constexpr std::size_t kReservedAreaFlag = 464;    // u16
inline constexpr std::size_t kReservedArea = 466;
inline constexpr std::size_t kPageCount = 470;
inline constexpr std::size_t kPages = 472;
inline constexpr std::size_t kUserCharCount = 492;
inline constexpr std::size_t kCharData = 505;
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
inline constexpr std::size_t kNetworkRecord = 630;       // 64-byte communication record
inline constexpr std::size_t kObjectFlags = 702;
inline constexpr std::size_t kTouchDescriptor = 706;
inline constexpr std::size_t kPageExtensionCount = 710;
inline constexpr std::size_t kColourProject = 712;
inline constexpr std::size_t kPictureCount = 714;
inline constexpr std::size_t kPictureUseCount = 716;
inline constexpr std::size_t kPictures = 718;
inline constexpr std::size_t kPictureUses = 722;
inline constexpr std::size_t kCharFont = 726;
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
inline constexpr std::size_t kModemStrings = 874;        // nine u16
inline constexpr std::size_t kWriterMark = 892;
inline constexpr std::size_t kRawLength = 924;
inline constexpr std::size_t kShortWords = 930;
inline constexpr std::size_t kWordLists = 934;
inline constexpr std::size_t kForthRecord = 938;
inline constexpr std::size_t kRaw = 967;
inline constexpr std::size_t kPanelInfo = 963;
inline constexpr std::size_t kSecondProtocol = 971;
inline constexpr std::size_t kItems10 = 975;
inline constexpr std::size_t kItems6 = 979;
inline constexpr std::size_t kNetworkConfig = 983;
inline constexpr std::size_t kClockEvents = 987;
inline constexpr std::size_t kRemoteAccess = 991;
inline constexpr std::size_t kSetupBlock = 995;

// Element sizes.
inline constexpr std::size_t kPageRecordSize = 76;
inline constexpr std::size_t kFieldSize = 111;
inline constexpr std::size_t kSetupRecordSize = 64;
inline constexpr std::size_t kPasswordSize = 20;
inline constexpr std::size_t kAlarmSize = 16;
inline constexpr std::size_t kAlarmBlockSize = 118;
inline constexpr std::size_t kReservedAreaSize = 108;
inline constexpr std::size_t kJobSize = 310;
inline constexpr std::size_t kDestinationSize = 298;
inline constexpr std::size_t kTextEntrySize = 14;
inline constexpr std::size_t kListEntrySize = 16;
inline constexpr std::size_t kTagSize = 45;
inline constexpr std::size_t kLanguageRecordSize = 11;
inline constexpr std::size_t kLanguageEntrySize = 20;
inline constexpr std::size_t kPictureEntrySize = 31;
inline constexpr std::size_t kPanelInfoSize = 127;
inline constexpr std::size_t kSetupBlockSize = 420;
inline constexpr std::size_t kForthSize = 262;
inline constexpr std::size_t kSecondProtocolSize = 80;
inline constexpr std::size_t kNetworkConfigHeadSize = 22;
inline constexpr std::size_t kClockEventSize = 61;

// Page record fields.
inline constexpr std::size_t kPageTitleBytes = 41;
inline constexpr std::size_t kPageName = 45;
inline constexpr std::size_t kPageLanguageByte = 49;
inline constexpr std::size_t kPageFieldCount = 50;
inline constexpr std::size_t kPageFields = 52;
inline constexpr std::size_t kPageExtension1 = 56;
inline constexpr std::size_t kPageExtension2 = 62;

// Field record fields.
inline constexpr std::size_t kFieldKind = 4;
inline constexpr std::size_t kFieldFormat = 6;
inline constexpr std::size_t kFieldListACount = 30;
inline constexpr std::size_t kFieldListA = 32;
inline constexpr std::size_t kFieldListBCount = 40;
inline constexpr std::size_t kFieldListB = 42;
inline constexpr std::size_t kFieldListBKind = 46;
inline constexpr std::size_t kFieldByte66 = 66;
inline constexpr std::size_t kFieldNodeKind = 95;
inline constexpr std::size_t kFieldChildFlags = 96;
inline constexpr std::size_t kFieldChildCount = 97;
inline constexpr std::size_t kFieldChildren = 99;
inline constexpr std::size_t kFieldText = 104;
inline constexpr std::size_t kFieldTextAttribute = 108;

// Communication record: a list of further 64-byte records.
inline constexpr std::size_t kSetupListCount = 38;
inline constexpr std::size_t kSetupList = 40;
inline constexpr std::size_t kSetupListFlags = 44;

// Setup block.
inline constexpr std::size_t kSetupSubBlock = 20;
inline constexpr std::size_t kSetupRecordList = 24;
inline constexpr std::size_t kSetupRuntime = 28;
inline constexpr std::size_t kSetupEditorVersion = 36;

// Version bytes of the body.
inline constexpr unsigned kVersionBase = 0x22;
inline constexpr unsigned kVersionPictures = 0x24;
inline constexpr unsigned kVersionLanguages = 0x26;

}  // namespace mprj::layout
