// The table of known project codes with their short names ("MPLC" and the
// plug-in's DLL number) and long protocol names, also for protocols whose
// plug-in is not installed.
#include <algorithm>
#include <array>
#include <cstdio>
#include <string_view>
#include <utility>

#include "mec/CPlcInfo.h"

namespace {

// Codes run from 0 to 255; GetDriverDetails turns away anything from 256 on before a lookup is
// made.
constexpr int kTableRows = 256;
// From this code on the DLL number is the code minus 18.
constexpr int kFirstRegularCode = 40;
// Code 40 gives DLL 22, which follows directly on the 21 that the low table gives code 39, so the
// two ranges neither overlap nor leave a gap.
constexpr int kRegularCodeOffset = 18;

// One exception to the regular numbering, for a project code below kFirstRegularCode.
struct LowCodeDll {
    int code;
    int dllNumber;
};

// These numbers follow no formula: code 22 has DLL 5, code 23 has DLL 4. Together the rows use 0
// to 21 once each. Keep the array size equal to the number of rows: with too few rows the rest
// would be filled with {0, 0}, and code 0 would suddenly have DLL 0.
constexpr std::array<LowCodeDll, 22> kLowCodeDlls{{
    {2, 0},   {11, 1},  {20, 2},  {21, 3},  {22, 5},  {23, 4},  {24, 8},  {25, 6},  {26, 7},  {27, 9},  {28, 15},
    {29, 10}, {30, 14}, {31, 11}, {32, 12}, {33, 13}, {34, 16}, {35, 17}, {36, 18}, {37, 19}, {38, 20}, {39, 21},
}};

// Codes without a long name are simply left out, for example 122, 164, 182 and 200 to 207. A name
// does not identify a code, since some occur twice: "Simatic S5" stands at 11 and 20, "ACS" at 150
// and 188.
constexpr std::pair<int, std::string_view> kLongNames[] = {
    {2, "Network"}, {11, "Simatic S5"}, {20, "Simatic S5"}, {21, "Simatic TI 3/4"}, {22, "Modicon Modbus"},
    {23, "Matsushita FP"}, {24, "Simatic TI 500"}, {25, "GE Fanuc 90"}, {26, "Omron C-Series"},
    {27, "Mitsubishi FX"}, {28, "A-B DH485"}, {29, "A-B DF1"}, {30, "Siemens 3964R"}, {31, "Square D SY/MAX"},
    {32, "GE Fanuc CCM"}, {33, "Westinghouse 1"}, {34, "SAIA PCD"}, {35, "Eagle Signal"}, {36, "Mitsubishi A"},
    {37, "IDEC FA Series"}, {38, "ABB EXCOM"}, {39, "Indramat DKC"}, {40, "K-M SUCOM A"}, {41, "Festo"},
    {42, "Hitachi H"}, {43, "UNITELWAY"}, {44, "Westinghouse 2"}, {45, "VT100"}, {46, "GE Fanuc Micro"},
    {47, "SINEC L2-DP S5"}, {48, "DEMO Controller"}, {49, "SQR D MICRO-1"}, {50, "Hitachi EM/EC"},
    {51, "TECOMAT ns950"}, {52, "Keyence KV"}, {53, "Koyo DL"}, {54, "MELSEC-A"}, {55, "Toshiba"},
    {56, "Yaskawa"}, {57, "Selectron PMC"}, {58, "MAC-300"}, {59, "Eagle tributary"}, {60, "IDEC Micro/ONC"},
    {61, "Toshiba T"}, {62, "Cegelec 80"}, {63, "Telem TSX"}, {64, "SattCon COMLI"}, {65, "Compumotor 6000"},
    {66, "Pneumafil"}, {67, "SCES/CSI PCU"}, {68, "Generic Modbus"}, {69, "ABB T200"}, {70, "SIEI S-LINK3"},
    {71, "K-M SUCONET K"}, {72, "Simatic S7 PPI"}, {73, "Simatic S7 MPI"}, {74, "IP612 L PLC"}, {75, "SLO SYN"},
    {76, "CAIPE"}, {77, "Eagle EPTAK"}, {78, "QEM QMOVE"}, {79, "Samsung Brain"}, {80, "Altus"},
    {81, "Odawara 3200"}, {82, "IFM ASI-Contr"}, {83, "Philips PPCCOM"}, {84, "Yokogawa"}, {85, "CT Dinverter B"},
    {86, "ATOS"}, {87, "ABB CS31"}, {88, "Moscad"}, {89, "HC-NET"}, {90, "C. Solutions"}, {91, "CT UniDrive"},
    {92, "Crouzet RPX"}, {93, "Profibus DP S7"}, {94, "GCP NET"}, {95, "API"}, {96, "Opto 22 Mistic"},
    {97, "Electro Craft"}, {98, "Electro Cam"}, {99, "BCM"}, {100, "Galil/Yaskawa"}, {101, "SAIA S-BUS"},
    {102, "Super SEL"}, {103, "Compressor Cont"}, {104, "T2 Comp Link"}, {105, "Profibus DP S5"},
    {106, "Indramat CLC"}, {107, "IsaGRAF"}, {108, "BRU Advantage"}, {109, "Atlas Copco"}, {110, "Warner"},
    {111, "SEW Eurodrive"}, {112, "A-B DeviceNet"}, {113, "OMNI"}, {114, "ASCII Modbus"}, {115, "Profibus DP"},
    {116, "DeviceNet"}, {117, "Suconet K K-M"}, {118, "SUCOM A K-M"}, {119, "Suconet K"}, {120, "April JBUS"},
    {121, "K-M Demo"}, {123, "AEG KS"}, {124, "Delta Tau PMAC"}, {125, "CANopen"}, {126, "Forth"},
    {127, "IsaGRAF Modbus"}, {128, "Didnet"}, {129, "Profibus DP K-M"}, {130, "SDS"}, {131, "Jetter"},
    {132, "GE90/Caterpill"}, {133, "Helmut Mauell"}, {134, "Yokogawa GRN"}, {135, "Buderus"},
    {136, "SEW Movilink"}, {137, "Profibus DP TI"}, {138, "Interbus"}, {139, "SELLNET"}, {140, "ASIC/1"},
    {141, "Yaskawa SGDx"}, {142, "Hitachi J"}, {143, "Danfoss FC"}, {144, "CTC"}, {145, "Modbus Slave"},
    {146, "API Idrive"}, {147, "NMEA 0183"}, {148, "Baldor"}, {149, "Watlow Anafaze"}, {150, "ACS"},
    {151, "GE VAT"}, {152, "Bayside"}, {153, "Yaskawa MP/CP"}, {154, "Oriental Motor"}, {155, "Cal Controls"},
    {156, "Iskra Sysen"}, {157, "USS"}, {158, "Lenze CAN"}, {159, "Yamaha Robot"}, {160, "Profibus HMI"},
    {161, "SIEI S-LINK1"}, {162, "ENTRELEC"}, {163, "KEBCO"}, {165, "Hitachi L/SJ100"}, {166, "Baldor Flex"},
    {167, "Taian"}, {168, "GEFRAN CCP"}, {169, "NextDrive"}, {170, "Pac Sci"}, {171, "Festo EasyIP"},
    {172, "Moeller Easy"}, {173, "ASIC/2"}, {174, "Yaskawa Indexer"}, {175, "Hitachi ETH"},
    {176, "Hitachi L/SJ300"}, {177, "EtherNet/IP CIP"}, {178, "Modbus/TCP"}, {179, "LonWorks"},
    {180, "Yaskawa MP+"}, {181, "Parker CompaxSM"}, {183, "GE Fanuc SRTP"}, {184, "Modbus RTU"},
    {186, "A-B ENET"}, {187, "BETA LaserMike"}, {188, "ACS"}, {189, "Parker Compax3"}, {190, "Parker SBC"},
    {191, "SAIA S-BUS DM"}, {192, "Datalogic"}, {193, "CoDeSys"}, {194, "SAIA Ethernet"}, {195, "A-B Ultra3000"},
    {196, "Simatic S7 ETH"}, {197, "GENIbus"}, {198, "mPLC"}, {199, "JCI N2"}, {208, "Omron FINS/SER"},
    {209, "SMS GSM SMSG"}, {210, "Parker EASI"}, {211, "Moeller easy800"}, {212, "GFR TERM"},
    {213, "Tiny Browser"}, {214, "DORO CoDeSys"}, {215, "IAI XSEL"}, {216, "Link/SmartPAC"},
    {217, "Lenze Lecom A/B"}, {218, "CANopen HMI"}, {219, "Mitsubishi Q"}, {220, "SIS Ethernet"},
    {221, "Modbus/TCP SRV"}, {223, "Mitsubishi Q ET"}, {224, "Omron FINS/ETH"}, {225, "ISaGRAF WB"},
    {226, "Jetter ETH"}, {227, "Facon PLC"}, {228, "EIB TP  EIBT"}, {229, "CT Modbus CMP"}, {230, "CoDeSys ETH"},
};

// The DLL number of a project code; -1 for a row without a short name.
int dllNumberOf(int code) {
    // Computed without asking whether the code has a long name: 73 gives 55, and 200 gives 182
    // although kLongNames has no row for it.
    if (code >= kFirstRegularCode && code < kTableRows) return code - kRegularCodeOffset;
    // Only codes below 40 find a row here; a code of 256 or more would also come this way and end
    // with -1.
    const auto* row = std::find_if(kLowCodeDlls.begin(), kLowCodeDlls.end(),
                                   [code](const LowCodeDll& entry) { return entry.code == code; });
    // The failure value has to be negative because 0 is a real DLL number, that of code 2.
    return row != kLowCodeDlls.end() ? row->dllNumber : -1;
}

// The returned view points into the constant table, so it stays valid for the life of the module.
std::string_view longNameOf(int code) {
    for (const auto& [rowCode, name] : kLongNames)
        if (rowCode == code) return name;
    // An empty view means the code has no long name.
    return {};
}

}  // namespace

// Fills both names from the tables alone; no plug-in is loaded or asked. Code 73 gives "MPLC55"
// and "Simatic S7 MPI".
void CPlcInfo::GetDriverDetails(CString& shortName, CString& longName, unsigned short projectCode) {
    shortName.Empty();
    // From 256 on the short name is empty and the long name keeps what the caller passed in.
    if (projectCode >= kTableRows) return;
    // The comparison is >= 0 so that code 2 gets its "MPLC0". With -1, as for code 12, the short
    // name stays empty from the call above.
    if (const int dll = dllNumberOf(projectCode); dll >= 0) shortName.Format("MPLC%d", dll);
    // Within the table the long name is always replaced, by an empty text where the code has none.
    longName = CString(longNameOf(projectCode));
}
