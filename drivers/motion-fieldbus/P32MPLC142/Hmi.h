// The Profibus HMI plug-in: the panel serves controllers through up to six
// variable types, each bound to one of 24 memory types (one to three address
// fields of BYTE, WORD, inverted WORD or DWORD elements) and to a bus ID.
// Model 1 is built in; further PLC types come from P32MPLC142.ini.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "plcframework/DriverDescription.h"
#include "uPLCADR.h"
#include "uPLCSETUP.h"

namespace plc::hmi {

enum Format : WORD {
    kBit = 1, kByte, kByteBcd, kWord, kWordBcd, kDword, kDwordBcd, kAscii, kFloat, kWordInv, kDwordInv,
    kWordInvBcd, kDwordInvBcd, kFloatInv,
};
inline constexpr WORD kFormatCount = 14;
inline constexpr WORD kMemoryTypes = 24;
inline constexpr int kVarTypes = 6;
inline constexpr WORD kMaxModels = 101;

struct VarType {
    std::string name = "Not Defined";  // at most 29 characters
    std::string shortName;             // at most 4 characters
    WORD memoryType = 0;               // 0: not defined
    BYTE id = 0;
};

struct PlcType {
    std::string name;  // at most 19 characters
    bool directAccess = false;
    bool showDataFormat = false;
    BYTE radix = 10;   // of Number, Sub Ref 1 and Sub Ref 2
    std::array<VarType, kVarTypes> varTypes;
};

// The memory types' constants.
struct MemoryType {
    BYTE code;      // neutral area code: fields x 16 + 8 (direct bits) + element code
    BYTE element;   // bytes
    WORD format;    // default format
    WORD numberMax, subRef1Max, subRef2Max;
    bool inverted;  // IWORD: byte-swapped towards the panel
};
const MemoryType* MemoryTypeOf(WORD id);

// Setup bytes: Node ID of Panel at 3, variable type k's memory type and ID at 4 + 2(k-1), 5 + 2(k-1).
inline constexpr std::size_t kPanelNodeByte = 3;
inline std::size_t VarTypeMemoryByte(int k) { return 4 + 2 * static_cast<std::size_t>(k - 1); }
inline std::size_t VarTypeIdByte(int k) { return 5 + 2 * static_cast<std::size_t>(k - 1); }
inline constexpr BYTE kLowestPanelNode = 2, kHighestPanelNode = 127;

// Address fields beside the framework's: the variable type in the block word
// (10), Sub Ref 1 (12) and Sub Ref 2 (14).
WORD VarTypeOf(const uPLCADR& a);
void SetVarTypeOf(uPLCADR& a, WORD k);

const PlcType* PlcTypeOf(WORD model);
WORD PlcTypeCount();
WORD DefaultPlcType();
int LoadPlcTypeIni();
void CopyPlcTypeVarTypes(uPLCSETUP& setup);

BOOL FormatHmiAddress(char* text, std::size_t size, const uPLCSETUP* setup, const uPLCADR* address, int width,
                      int blockForm);
BOOL ParseHmiAddress(const char* text, const uPLCSETUP* setup, uPLCADR* address, int width, int blockForm);
void SetHmiPage(DriverDescription& d);
void SetHmiSetup(DriverDescription& d);

}  // namespace plc::hmi
