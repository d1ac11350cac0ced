// The project's alarms in the panel image: the alarm element (blocks watching
// one controller address each, one fixed-size entry per alarm), the alarm
// texts behind it, the alarm attribute sets and the alarm index; and their
// upload, with the older 256-entry message table that stands in for alarm
// blocks in images without them.
#pragma once

#include <cstddef>

#include "Image.h"
#include "ImageView.h"
#include "sPROJECT.h"
#include "win32/types.h"

namespace saveget {

// The project's 118-byte alarm block record.
namespace alarmblock {
inline constexpr std::size_t kCount = 4;
inline constexpr std::size_t kWord = 6;
inline constexpr std::size_t kByte = 8;
inline constexpr std::size_t kFlags = 10;
inline constexpr std::size_t kReference = 12;  // controller reference
inline constexpr DWORD kReferenceSize = 32;
inline constexpr std::size_t kNodeSetup = 44;  // communication record
inline constexpr DWORD kNodeSetupSize = 64;
inline constexpr std::size_t kRecords16 = 108;
inline constexpr std::size_t kRecords = 112;
inline constexpr DWORD kSize = 118;
static_assert(kReference + kReferenceSize == kNodeSetup && kNodeSetup + kNodeSetupSize <= kRecords16);
static_assert(kRecords16 + 4 == kRecords && kRecords + 4 <= kSize);
inline constexpr BYTE kHistory = 0x01;
}  // namespace alarmblock

// The alarm option block behind the setup extension (203 bytes).
namespace alarmoptions {
inline constexpr std::size_t kFontFlags = 0;
inline constexpr std::size_t kFont = 1;  // 60 bytes
inline constexpr std::size_t kIndexSwitch = 61;
inline constexpr std::size_t kSetTable = 66;  // {u32 count, pointer to 66-byte records}
inline constexpr std::size_t kIconPairs = 74;
inline constexpr std::size_t kRects = 138;
inline constexpr std::size_t kImageIndex = 199;  // pointer to 10-byte entries, one per block
inline constexpr DWORD kSize = 203;
inline constexpr DWORD kFontSize = 60;
inline constexpr DWORD kIconPairsSize = 64;
inline constexpr DWORD kRectsSize = 56;
static_assert(kFont + kFontSize == kIndexSwitch && kIconPairs + kIconPairsSize == kRects);
static_assert(kRects + kRectsSize <= kImageIndex && kImageIndex + 4 == kSize);
}  // namespace alarmoptions

// The project's 66-byte attribute set record: name, key, then the
// attributes the alarm entries copy.
namespace alarmset {
inline constexpr DWORD kNameSize = 32;
inline constexpr std::size_t kKey = 32;
inline constexpr std::size_t kAttributes = 34;
inline constexpr DWORD kAttributeSize = 32;
inline constexpr DWORD kSize = 66;
static_assert(kAttributes + kAttributeSize == kSize);
}  // namespace alarmset

// The 32-byte attribute part of a set.
namespace alarmattributes {
inline constexpr std::size_t kAttributes = 0;  // bits 0-6
inline constexpr std::size_t kClass = 1;
inline constexpr std::size_t kFlags = 4;  // word
inline constexpr std::size_t kByte6 = 6;
inline constexpr std::size_t kWord8 = 8;
inline constexpr std::size_t kWord10 = 10;
inline constexpr std::size_t kColours = 12;  // 4 bytes
inline constexpr DWORD kColourCount = 4;
static_assert(kColours + kColourCount <= alarmset::kAttributeSize);
}  // namespace alarmattributes

inline constexpr DWORD kAlarmExtensionSize = 190;
inline constexpr DWORD kAlarmRecordSize = 12;
inline constexpr DWORD kAlarmRecord16Size = 16;

// The project's 12-byte alarm record.
namespace alarmrecord {
inline constexpr std::size_t kText = 0;  // text number
inline constexpr std::size_t kKey = 2;   // of its attribute set
inline constexpr std::size_t kWord = 4;
inline constexpr std::size_t kByte = 6;
static_assert(kByte < kAlarmRecordSize);
}  // namespace alarmrecord

// The 16-byte alarm record an upload makes of an image entry.
namespace alarmrecord16 {
inline constexpr std::size_t kAttributes = 0;
inline constexpr std::size_t kClass = 1;
inline constexpr std::size_t kText = 2;  // text number
inline constexpr std::size_t kByte = 4;
inline constexpr std::size_t kFlagBits = 5;
inline constexpr std::size_t kSetByte6 = 6;  // word
inline constexpr std::size_t kWord = 8;
inline constexpr std::size_t kSetWord10 = 10;
inline constexpr std::size_t kColours = 12;  // 4 bytes
static_assert(kColours + alarmattributes::kColourCount == kAlarmRecord16Size);
}  // namespace alarmrecord16

// The attribute part of the set with `key`, or null.
const BYTE* FindAlarmAttributeSet(const sPROJECT& project, WORD key);
// Fills the 32-byte attribute part of the set that stands in for a missing key.
void DefaultAlarmAttributeSet(BYTE* attributes, bool bit12);

// The alarm element, placed inside one page, then its texts; `cursor` when
// the project has no alarm blocks or a block's plug-in cannot be bound.
DWORD WriteAlarmElement(sPROJECT& project, Image& image, DWORD cursor);
// Writes the block offsets of the element at `start` again.
void FixAlarmOffsets(sPROJECT& project, Image& image, DWORD start);
DWORD WriteAlarmAttributeSets(sPROJECT& project, Image& image, DWORD cursor);
DWORD WriteAlarmIndex(sPROJECT& project, Image& image, DWORD cursor);

// Upload. 0 done; 1 when no block was decoded or a block's plug-in lacks a
// conversion (the blocks before it stay).
int DecodeAlarmBlocks(sPROJECT& project, const ImageView& image, DWORD element);
void DecodeAlarmAttributeSets(sPROJECT& project, const ImageView& image, DWORD element);
void DecodeAlarmIndex(sPROJECT& project, const ImageView& image, DWORD element);
void DecodeMessageTable(sPROJECT& project, const ImageView& image, DWORD table);
// After the alarm blocks, attribute sets and index: the records a block's
// alarms need for the next download that the image gave no index for, and
// the bit of the sets' flags that only the alarm entries carry.
void FinishAlarmUpload(sPROJECT& project);
// The zeroed alarm option block of the project being rebuilt (attached when
// missing); null when memory runs out.
BYTE* ResetAlarmOptions(sPROJECT& project);

}  // namespace saveget
