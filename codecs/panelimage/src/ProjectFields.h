// Fields of the packed project root record that the image codec reads and that
// the shared record names only as carried bytes, by their byte offsets, and
// typed reads and writes of a record's bytes.
#pragma once

#include <cstddef>
#include <cstring>

#include "sPROJECT.h"
#include "win32/types.h"

namespace saveget {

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

namespace project {
inline constexpr std::size_t kTitleText = 0;
inline constexpr std::size_t kOptionBytes1To4 = 2;
inline constexpr std::size_t kOptionWord1 = 6;
inline constexpr std::size_t kOptionWord2 = 8;
inline constexpr std::size_t kOptionByte5 = 10;
inline constexpr std::size_t kOptionByte6 = 11;
inline constexpr std::size_t kOptionByte7 = 12;
inline constexpr std::size_t kMemoryCode = 13;
inline constexpr std::size_t kProtocolNumber = 15;
inline constexpr std::size_t kCommRecord = 17;
inline constexpr std::size_t kProtocolByte = 81;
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
inline constexpr std::size_t kOptionBytes8To12 = 418;
inline constexpr std::size_t kArea1Option = 426;
inline constexpr std::size_t kOptionByte13 = 462;
inline constexpr std::size_t kNetworkFolder = 630;
inline constexpr std::size_t kObjectFlags = 702;
inline constexpr std::size_t kPageObjectDirectory = 706;
inline constexpr std::size_t kLanguageFlags = 712;
inline constexpr std::size_t kFirstPictureCount = 714;
inline constexpr std::size_t kSecondPictureCount = 716;
inline constexpr std::size_t kFirstPictures = 718;
inline constexpr std::size_t kSecondPictures = 722;
inline constexpr std::size_t kTagFolder = 802;
inline constexpr std::size_t kLanguageCount = 855;
inline constexpr std::size_t kDoubleProtocol = 942;
inline constexpr std::size_t kDoubleNetwork = 956;
inline constexpr std::size_t kNetworkEnable = 957;
inline constexpr std::size_t kPanelInfo = 963;
inline constexpr std::size_t kSecondProtocol = 971;
inline constexpr std::size_t kSetupExtension = 995;
}  // namespace project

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

// The setup extension block (through the project's setup extension pointer).
namespace setupext {
inline constexpr std::size_t kProxyRecord = 20;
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

inline const BYTE* bytesOf(const sPROJECT& p) { return reinterpret_cast<const BYTE*>(&p); }
inline BYTE* bytesOf(sPROJECT& p) { return reinterpret_cast<BYTE*>(&p); }
inline BYTE projectByte(const sPROJECT& p, std::size_t offset) { return bytesOf(p)[offset]; }
inline WORD projectWord(const sPROJECT& p, std::size_t offset) { return readField<WORD>(&p, offset); }
inline DWORD projectDword(const sPROJECT& p, std::size_t offset) { return readField<DWORD>(&p, offset); }

// The project's language count: 1 for a single-language project.
inline unsigned LanguageCount(const sPROJECT& p) {
    const BYTE count = projectByte(p, project::kLanguageCount);
    return count < 1 ? 1 : count;
}

}  // namespace saveget
