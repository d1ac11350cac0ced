// The controllers on the SNP and SNP-X serial protocols (the Cegelec Series
// 80, and the Series 90 built on the same layout): fourteen memory areas
// named by "%" prefixes ("%R100", "%I17", "%R100 05"), a model table per
// member, the multidrop and protocol setup, and the read datagrams that
// group a project's fields into requests of at most 60 data bytes per
// controller.
#pragma once

#include <array>
#include <span>

#include "mec/PlcSetupDlgRecord.h"
#include "plcframework/DriverDescription.h"

namespace plc::snp {

enum Format : WORD {
    kBit = 1, kByte, kByteBcd, kWord, kWordBcd, kDword, kDwordBcd, kAscii, kSpecial1, kSpecial2, kReal,
};
inline constexpr WORD kAreaCount = 14, kFormatCount = 14;
inline constexpr WORD kRegisters = 10;
// Setup words: the 1:N multidrop flag and the protocol (0 SNP, 1 SNP-X).
inline constexpr std::size_t kMultidropWord = 4, kProtocolWord = 6;

// One model: its controller string, its family index (byte 0 of the station
// record) and the highest offset of areas 1 to 12: kAbsent where the model
// has no such area, 0 where it lists the area with no valid offset.
inline constexpr WORD kAbsent = 0xFFFF;
struct ModelRow {
    const char* plcString;
    BYTE familyIndex;
    std::array<WORD, 12> highest;
};

struct Member {
    WORD protocol;
    const char* familyText;
    WORD defaultModel;
    BYTE invalidModelIndex;  // the family index written for a model outside the table
    std::span<const ModelRow> models;  // ids from 1
    bool realSwapped = false;          // "Real" values are stored in the other word order
};

DriverDescription SnpDescription(const Member& member);
const Member& ThisMember();

void ShowSnpSetup(HWND dialog, PlcSetupDlgRecord& record);
void ReadSnpSetup(HWND dialog, PlcSetupDlgRecord& record);
void PackSnpParams(const uPLCSETUP& setup, BYTE* record);
void UnpackSnpParams(const BYTE* record, uPLCSETUP& setup);

}  // namespace plc::snp
