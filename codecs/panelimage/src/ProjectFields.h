// Byte offsets of the records the image codec reaches from the project record
// (whose own offsets and typed accessors are shared with the disk codec).
#pragma once

#include <cstddef>

#include "ProjectRecordOffsets.h"
#include "sPROJECT.h"
#include "win32/types.h"

namespace saveget {

using projectrecord::readField;
using projectrecord::writeField;
using projectrecord::bytesOf;
using projectrecord::projectByte;
using projectrecord::projectWord;
using projectrecord::projectDword;
using projectrecord::languageCount;

// The project record's own fields.
namespace project = ::projectrecord;

// The panel information record (through the project's panel information pointer).
namespace panelinfo {
inline constexpr std::size_t kVersionMajor = 6;
inline constexpr std::size_t kVersionMinor = 7;
inline constexpr std::size_t kOptionByte = 121;
inline constexpr std::size_t kMemoryFlags = 124;
inline constexpr std::size_t kNetworkWord = 127;
inline constexpr std::size_t kSize = 131;
inline constexpr BYTE kExtendedMemory = 0x02;
}  // namespace panelinfo

// The setup extension block (through the project's setup block pointer).
namespace setupext {
inline constexpr std::size_t kSize = 420;
inline constexpr std::size_t kMarker = 16;
inline constexpr std::size_t kProxyRecord = 20;
inline constexpr std::size_t kAlarmOptions = 32;
inline constexpr std::size_t kEditorVersion = 36;
inline constexpr std::size_t kZeroBlock = 40;
inline constexpr std::size_t kObjectBindings = 44;  // {u32 count, pointer to 18-byte records}
inline constexpr std::size_t kSmallRecord = 64;
}  // namespace setupext

// The second protocol block (80 bytes).
namespace secondprotocol {
inline constexpr std::size_t kProtocolBytes = 10;
inline constexpr std::size_t kEnabledByte = 11;
inline constexpr std::size_t kCommRecord = 16;
inline constexpr std::size_t kSize = 80;
}  // namespace secondprotocol

// The communication record (uPLCSETUP) bytes the codec touches.
namespace comm {
inline constexpr std::size_t kSetKey = 34;
inline constexpr std::size_t kProtocolWord = 36;
inline constexpr std::size_t kSetCount = 38;
inline constexpr std::size_t kSetTable = 40;
inline constexpr std::size_t kFlags = 44;
inline constexpr BYTE kSetsPresent = 0x01;
}  // namespace comm

// The field record (tagFIELDREC) bytes of a controller reference.
namespace field {
inline constexpr std::size_t kKindWord = 4;
inline constexpr std::size_t kOptionByte = 7;
inline constexpr std::size_t kReference = 63;       // 32-byte reference block
inline constexpr std::size_t kNodeNumber = 85;
inline constexpr std::size_t kFlagByte = 87;
inline constexpr std::size_t kAddressFlags = 88;
inline constexpr std::size_t kSlaveNumber = 89;
inline constexpr std::size_t kTagNumber = 91;
inline constexpr std::size_t kNodeKind = 95;
}  // namespace field

// The 32-byte reference block: the plug-in's 22-byte address, then the host's words.
namespace reference {
inline constexpr std::size_t kNodeNumber = 22;
inline constexpr std::size_t kFlagByte = 24;
inline constexpr std::size_t kAddressFlags = 25;
inline constexpr std::size_t kSlaveNumber = 26;
inline constexpr std::size_t kTagNumber = 28;
inline constexpr BYTE kBoundToTag = 0x80;
}  // namespace reference

}  // namespace saveget
