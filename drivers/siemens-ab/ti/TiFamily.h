// The Simatic TI 500/505 family: word and bit areas addressed by a prefix and
// a 1-based offset ("V100", "WX5", "X17", "V100.0F" for bit 16 of V100). The
// serial and the Profibus plug-in are members that differ in the named
// settings of their Member.cpp.
#pragma once

#include "mec/PlcSetupDlgRecord.h"
#include "plcframework/DriverDescription.h"

namespace plc::ti {

enum Format : WORD { kBit = 1, kByteBin, kByteBcd, kWordBin, kWordBcd, kDwordBin, kDwordBcd, kAscii, kFloat };
inline constexpr WORD kFormatCount = 14;
enum Area : WORD { kV = 1, kWX, kWY, kX, kY, kCR, kTCP, kTCC, kDSP, kDSC, kDCP, kDCC, kDCB };
inline constexpr WORD kAreaCount = 13, kModelCount = 4;
// A DCP offset packs a drum and its step: (drum - 1) x 16 + step.
inline constexpr WORD kStepsPerDrum = 16;

struct Member {
    WORD protocol;
    const char* familyText;       // head of the controller string
    bool floatFormat;             // format 9 is FLOAT (else a placeholder)
    WORD variableMemoryModel4;    // highest V offset of model 4
    BYTE bitAreaWordSize;         // word size of X, Y and CR
    bool fieldbusPanelRecord;     // the panel record names the area by index and bits by byte
    bool panelNode;               // setup byte 4: the panel's Profibus node (control 534)
};

const Member& ThisMember();
DriverDescription TiDescription(const Member& member);
// The family's settings and parts of the reference page.
void SetTiPage(DriverDescription& description);

const char* AreaPrefix(WORD area);
bool IsWordArea(WORD area);

BOOL FormatTiAddress(char* text, std::size_t size, const uPLCSETUP* setup, const uPLCADR* address, int width,
                     int indexUsage);
BOOL ParseTiAddress(const char* text, const uPLCSETUP* setup, uPLCADR* address, int width, int indexUsage);

}  // namespace plc::ti
