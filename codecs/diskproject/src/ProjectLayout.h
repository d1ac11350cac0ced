// Byte offsets of the project record (shared with the image codec) and of its
// element records as the disk body reads and writes them. The record's field
// names in include/sPROJECT.h belong to the data model; the body works on the
// bytes.
#pragma once

#include <cstddef>

#include "ProjectRecordOffsets.h"

namespace mprj::layout {

// The project record's own fields.
using namespace ::projectrecord;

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
// The panel information record in memory is longer than what the body keeps
// of it: the editor and the image codec use all of it, so a record read from
// a body gets the whole length, its last bytes 0.
inline constexpr std::size_t kPanelInfoMemorySize = 131;
inline constexpr std::size_t kSetupBlockSize = 420;
inline constexpr std::size_t kForthSize = 262;
inline constexpr std::size_t kSecondProtocolSize = 80;
// The tag database block: u16 tag count at 2, u16 dictionary count at 4,
// the tag records' pointer at 6, the dictionary records' at 10 and the
// database path's at 14. A dictionary record holds its name's pointer at 4,
// a tag record its name's at 0 and its 32-byte address's at 4.
inline constexpr std::size_t kNetworkConfigHeadSize = 22;
inline constexpr std::size_t kNetworkTagCount = 2;
inline constexpr std::size_t kNetworkNodeCount = 4;
inline constexpr std::size_t kNetworkTags = 6;
inline constexpr std::size_t kNetworkNodes = 10;
inline constexpr std::size_t kNetworkPath = 14;
inline constexpr std::size_t kNetworkNodeSize = 12;
inline constexpr std::size_t kNetworkNodeName = 4;
inline constexpr std::size_t kNetworkTagSize = 15;
inline constexpr std::size_t kNetworkTagName = 0;
inline constexpr std::size_t kNetworkTagAddress = 4;
inline constexpr std::size_t kNetworkTagAddressSize = 32;
inline constexpr std::size_t kClockEventSize = 61;
// The clock and date event block: u32 count at 0, the records' pointer at 4;
// each record's name pointer at 0.
inline constexpr std::size_t kClockEventHeadSize = 18;
inline constexpr std::size_t kClockEventRecords = 4;
inline constexpr std::size_t kClockEventName = 0;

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
inline constexpr std::size_t kSetupAlarmOptions = 32;
inline constexpr std::size_t kSetupEditorVersion = 36;
// The 8-byte block an upload hangs on the setup block.
inline constexpr std::size_t kSetupUploadBlock = 40;
// The object link tables of export images: pixel panels, then the two of
// character panels.
inline constexpr std::size_t kSetupPixelLinks = 44;
inline constexpr std::size_t kSetupCellLinks = 48;
inline constexpr std::size_t kSetupCellLinksSecond = 52;
inline constexpr std::size_t kSetupMessageTable = 56;
// The list block an upload leaves (its count shares the word before it).
inline constexpr std::size_t kSetupListBlock = 60;
inline constexpr std::size_t kSetupExtension = 64;
inline constexpr std::size_t kSetupTrueTypeTable = 68;

// Version bytes of the body.
inline constexpr unsigned kVersionBase = 0x22;
inline constexpr unsigned kVersionPictures = 0x24;
inline constexpr unsigned kVersionLanguages = 0x26;

}  // namespace mprj::layout
