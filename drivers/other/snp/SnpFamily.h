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
inline constexpr WORD kAreaCount = 15, kFormatCount = 14;  // area 15 where a member has node control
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

// How the panel reaches the controllers: the setup dialog's own controls,
// the family bytes of the station record, a new setup's defaults and the
// network's rules for the slave list and the reference page's node list.
struct LineSetup {
    SetupDialogHooks dialog;
    void (*pack)(const uPLCSETUP& setup, BYTE* record) = nullptr;
    void (*unpack)(const BYTE* record, uPLCSETUP& setup) = nullptr;
    void (*defaults)(uPLCSETUP& setup) = nullptr;
    bool byNetworkAddress = false;  // slaves are told apart by IP address
    bool multidropWord = true;      // setup word 4 is the 1:N line of check box 520
    void (*nodeText)(const uPLCSETUP& node, char* text, std::size_t size) = nullptr;
    bool rdaEndsAtLastRegister = false;  // a new reserved data area ends at the area's last valid offset
    void (*pageStart)(_tagDEFIELD& context) = nullptr;  // before the reference page starts
    bool rdaParamMarker = false;    // the reserved-area layout is marked with 100 (SetupVariants::rdaParamMarker)
};
// The serial line (SnpSetup.cpp) and the Ethernet line (SrtpSetup.cpp).
LineSetup SerialLine();
LineSetup EthernetLine();

struct Member {
    WORD protocol;
    const char* familyText;
    WORD defaultModel;
    BYTE invalidModelIndex;  // the family index written for a model outside the table
    std::span<const ModelRow> models;  // ids from 1
    bool realSwapped = false;          // "Real" values are stored in the other word order
    LineSetup line = SerialLine();
    bool faultAreas = true;            // the fault-clearing command areas 13 and 14 are offered
    bool nodeControl = false;          // a fifteenth area "Node Control" ("NC ")
    WORD byteBitModel = 0;             // a model whose bit areas count in bytes (native unit 1); 0: none
    DWORD listedModels = 0;            // bit m: the setup dialog lists model m; 0: every model
};

DriverDescription SnpDescription(const Member& member);
const Member& ThisMember();

// The model's family index (byte 0 of the station record).
BYTE FamilyIndexOf(WORD model);

// The Ethernet members' address text of a controller: "192.168.  1.100".
void WriteIpText(const uPLCSETUP& setup, char* text, std::size_t size);

}  // namespace plc::snp
