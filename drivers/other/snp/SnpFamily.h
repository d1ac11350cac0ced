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

// The models every member lists first, in their order (highest offsets of
// %I, %Q, %G, %M, %T, %S, %SA, %SB, %SC, %R, %AI, %AQ).
inline constexpr std::array<ModelRow, 10> kSeries90Models = {{
    {"90-20.", 0, {48, 48, kAbsent, 1024, 256, 32, 32, 32, 32, 256, 16, 16}},
    {"90-30 311.", 1, {512, 512, 1280, 1024, 256, 32, 32, 32, 32, 512, 64, 32}},
    {"90-30 331.", 2, {512, 512, 1280, 1024, 256, 32, 32, 32, 32, 2048, 128, 64}},
    {"90-70 731/732.", 3, {512, 512, 1280, 2048, 256, 128, 128, 128, 128, 16384, 8192, 8192}},
    {"90-70 771/772.", 4, {2048, 2048, 7680, 4096, 256, 128, 128, 128, 128, 16384, 8192, 8192}},
    {"90-70 781/782.", 5, {12288, 12288, 7680, 12288, 256, 128, 128, 128, 128, 16384, 8192, 8192}},
    {"90-30 341.", 2, {512, 512, 1280, 1024, 256, 32, 32, 32, 32, 9999, 1024, 256}},
    {"90-30 Micro.", 2, {512, 512, 1280, 1024, 256, 32, 32, 32, 32, 256, 128, 128}},
    {"90-30 313.", 2, {512, 512, 1280, 1024, 256, 32, 32, 32, 32, 1024, 64, 32}},
    {"90-30 351.", 2, {2048, 2048, 1280, 4096, 256, 128, 32, 32, 32, 32640, 32640, 32640}},
}};
// The later Series 90 and VersaMax models the Series 90 members list next.
inline constexpr std::array<ModelRow, 9> kLaterSeries90Models = {{
    {"90-70 788.", 10, {352, 352, 7680, 2048, 256, 128, 128, 128, 128, 16384, 8192, 8192}},
    {"90-30 Micro 28.", 2, {512, 512, 1280, 1024, 256, 32, 32, 32, 32, 2048, 128, 128}},
    {"90-30 350/374", 12, {2048, 2048, 1280, 4096, 256, 128, kAbsent, kAbsent, kAbsent, 32640, 32640, 32640}},
    {"VMNano (NDD101...", 13, {512, 512, 1280, 1024, 256, 128, kAbsent, kAbsent, kAbsent, 256, 128, 128}},
    {"VMMicro (UDR001...", 14, {512, 512, 1280, 1024, 256, 128, kAbsent, kAbsent, kAbsent, 256, 128, 128}},
    {"VMMicro (UAL006...", 15, {512, 512, 1280, 1024, 256, 128, kAbsent, kAbsent, kAbsent, 2048, 128, 128}},
    {"VM CPU001", 16, {2048, 2048, 1280, 1024, 256, 128, kAbsent, kAbsent, kAbsent, 16768, 16768, 16768}},
    {"VM CPU002", 17, {2048, 2048, 1280, 1024, 256, 128, kAbsent, kAbsent, kAbsent, 20864, 20864, 20864}},
    {"VM (CPU005...", 18, {2048, 2048, 1280, 1024, 256, 128, kAbsent, kAbsent, kAbsent, 32128, 32128, 32128}},
}};

// A member's model list made of the family's lists and its own rows.
template <std::size_t A, std::size_t B>
constexpr std::array<ModelRow, A + B> JoinModels(const std::array<ModelRow, A>& first, const std::array<ModelRow, B>& then) {
    std::array<ModelRow, A + B> models{};
    for (std::size_t i = 0; i < A; ++i) models[i] = first[i];
    for (std::size_t i = 0; i < B; ++i) models[A + i] = then[i];
    return models;
}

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
