// The Siemens S5 family: one set of tables and routines that five plug-ins
// share. A member names its identity and the few table choices it differs in;
// S5Description builds its driver description from them.
#pragma once

#include "mec/PlcSetupDlgRecord.h"
#include "plcframework/DriverDescription.h"

namespace plc::s5 {

// Format ids of the family.
enum Format : WORD {
    kBit = 1, kByte, kWord, kDword, kAscii, kTimerKT, kCounterKZ, kFloatKG, kTimerValue, kCounterValue,
    kSpecialForm6, kByteBcd, kWordBcd, kDwordBcd, kDwordInverted,
};
// Memory areas.
enum Area : WORD { kDataBlock = 1, kInput, kOutput, kFlag, kTimer, kTimerStatus, kCounter, kCounterStatus };
inline constexpr WORD kAreaCount = 8;
inline constexpr WORD kModelCount = 2;
inline constexpr WORD kMinDataBlock = 2, kMaxDataBlock = 255, kDefaultDataBlock = 10;

// Display codes of the special formats in the decimal base.
enum SpecialForm : WORD { kFormKT = 129, kFormKZ, kFormKG, kFormTimerValue, kFormCounterValue };

struct Member {
    WORD protocol;
    WORD formatCount;             // 14 in the 3964R layout, 15 in the S5 layout
    bool statusAreas;             // Timer Status and Counter Status offered
    bool readWriteDataBlockOnly;  // read/write access only in the Data Block area
    bool signedUnsigned;          // the S5 layout's signed/unsigned choice
    BYTE datagramLimit;           // longest read datagram per area
    const char* seriesText;       // head of the controller string
    DWORD capability;
    bool controllerStringLength = true;  // the controller string export answers its length (else 0)
    bool panelNode = false;              // a Profibus panel node (setup byte 8, protocol parameter byte 2)
    // A member that serves no controller memory of its own (the terminal
    // emulation) changes what remains of the finished description here.
    void (*adjust)(DriverDescription& description) = nullptr;
};

// The Profibus panel node: setup byte 8 (3 to 127), a second node value in
// byte 9 (1 to 127), edited in control 534 of the setup dialog.
inline constexpr std::size_t kPanelNodeByte = 8, kSecondNodeByte = 9;
inline constexpr int kPanelNodeEdit = 534;

// The member the plug-in was built for (set by S5Description).
const Member& ThisMember();

DriverDescription S5Description(const Member& member);

// The address text (the family's own formatter and parser). preferred: use
// the area's preferred format instead of the address's format byte.
// The family's settings and parts of the reference page.
void SetS5Page(DriverDescription& description);
BOOL FormatS5Address(char* text, std::size_t size, const uPLCSETUP* setup, const uPLCADR* address, int width,
                     int preferred);
BOOL ParseS5Address(const char* text, const uPLCSETUP* setup, uPLCADR* address, int width, int preferred);

// The setup dialog's panel node control (members with a panel node).
void ShowPanelNode(HWND dialog, PlcSetupDlgRecord& record);
void ReadPanelNode(HWND dialog, PlcSetupDlgRecord& record);

// The special formats in the limit block and in recipe defaults (framework hooks).
bool ConvertSpecialMaxMin(BYTE* block, sDISPFORMAT& display, int formClass, int code, bool toImage);
bool ConvertSpecialRecipe(BYTE* image, DWORD& value, const sDISPFORMAT& display, const BYTE* pair, int code,
                          bool toImage);

// Highest element offset at which a value of the format still fits.
LONG HighestStart(WORD model, WORD area, WORD format, int asciiLength);

}  // namespace plc::s5
