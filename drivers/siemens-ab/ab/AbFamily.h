// The Allen-Bradley data-table family: addresses name a file type, a file
// number, an element, for timers, counters and controls a sub-element and for
// bit access a bit ("N7:0", "B3:12\5", "T4:2.PRE"). The serial, DH-485,
// Ethernet and DeviceNet plug-ins are members that differ in the named
// settings of their Member.cpp.
#pragma once

#include <array>

#include "mec/PlcSetupDlgRecord.h"
#include "plcframework/DriverDescription.h"
#include "win32/exports.h"

namespace plc::ab {

enum Format : WORD {
    kBit = 1, kByteBin, kByteBcd, kWordBin, kWordBcd, kDwordBin, kDwordBcd, kAscii, kFloat, kFloatIeee,
    kAsciiInverted, kSpecialForm4, kSpecialForm5, kSpecialForm6,
};
inline constexpr WORD kFormatCount = 14;

enum FileType : WORD {
    kOutput = 1, kInput, kStatus, kBitFile, kTimer, kCounter, kControl, kInteger, kFloatFile, kBcdFile, kHighInteger,
    kRunMode, kProgramMode, kRomToRam, kRamToRom, kLong, kString,
};
inline constexpr WORD kMaxFileTypes = 17;
inline constexpr WORD kModelCount = 9;

// User file numbers by model: the serial members' ranges, or the Ethernet
// member's (timers, counters, controls and floats of the SLC models from 10,
// the MicroLogix 1500 long file from 3).
enum class UserFiles : BYTE { Serial, Ethernet };

// A member's setup: its bytes' defaults, its per-slave protocol parameters and
// its controls of the setup dialog (null: none).
struct SetupForm {
    void (*defaults)(uPLCSETUP& setup);
    void (*pack)(const uPLCSETUP& setup, BYTE* record);
    void (*unpack)(const BYTE* record, uPLCSETUP& setup);
    void (*show)(HWND dialog, PlcSetupDlgRecord& record);
    void (*apply)(HWND dialog, PlcSetupDlgRecord& record);
    void (*spin)(HWND dialog, int id, bool up);
    void (*nodeListHead)(const uPLCSETUP& node, char* text, std::size_t size);  // also: one slave per IP address
    bool (*sameNetworkAddress)(const uPLCSETUP& first, const uPLCSETUP& second);
};
extern const SetupForm kDf1Setup, kDh485Setup, kEthernetSetup, kDeviceNetSetup;

struct Member {
    WORD protocol;
    const char* familyText;         // head of the controller string
    WORD defaultModel;
    const char* model9PlcString;    // the controller string of model 9
    bool stringFile;                // the String file type (17) exists
    bool ultraModel9;               // model 9 is the Ultra 5000: octal I/O, no O..R, its own panel codes
    bool octalIo;                   // O and I of the PLC-3/PLC-5 models in octal
    UserFiles userFiles;
    bool floatOnMicrologix1500;     // model 8 offers the Float file
    bool asciiInverted;             // format 11 is ASCII INV (else a placeholder)
    bool floatIeeeNumeric;          // numeric fields may take FLOAT IEEE (else FLOAT only)
    bool commandFileTypes;          // Run Mode, Prg Mode, Rom2Ram on the SLC models under usage bit 29
    bool writableOutputs;           // "Disc Out" may be read and written
    bool bargraphScalesMore;        // horizontal bargraphs scale BYTE(BCD) and the double words too
    bool controllerStringLength;    // the controller string export answers its length (else 0)
    bool panelRecordFormat = true;  // the panel address record carries the format in byte 9
    bool floatReadsOnPlc5 = false;       // FLOAT joins optimised reads on the PLC-5 models
    bool floatIeeeReadsOnModel9 = false; // FLOAT IEEE joins optimised reads on model 9
    bool writeSizesPerFormat = false;    // merged writes only in the formats optimised reads take
    const SetupForm* setup = &kDf1Setup;
    WORD setupModels = 0x3FE;       // bit m: model m is in the setup dialog's list
    WORD listedModels = 0;          // bit m: the model list export names model m; 0: every model
};

// The member the plug-in was built for (set by AbDescription).
const Member& ThisMember();
DriverDescription AbDescription(const Member& member);
// The family's number edits of the reference page.
void SetAbPage(DriverDescription& description);

// What a file type accepts in a model: its default file, its user files, its
// elements and sub-elements, and the radix of its element, sub-element and bit.
struct FileRange {
    WORD defaultFile = 0;
    WORD lowestUserFile = 0;
    WORD highestFile = 0;
};
FileRange FileRangeOf(WORD model, WORD fileType);
WORD LowestSubElement(WORD fileType);
WORD HighestSubElement(WORD fileType);
const char* SubElementName(WORD fileType, WORD subElement);  // nullptr: no name
const char* BitName(WORD fileType, WORD bit);                // names of the control word's bits
const char* FilePrefix(WORD fileType);                        // nullptr: no text form
bool OfferedForIndex(WORD model, WORD fileType);
// The number the panel address record carries for the model (0 outside the models).
BYTE ModelGroup(WORD model);

// Value checks: mode 0 steps up, 1 steps down, 2 validates the value as it
// stands. Each answers the value the check keeps.
enum CheckMode : int { kStepUp = 0, kStepDown = 1, kValidate = 2 };
inline constexpr int kSizeAware = 0x02, kReadWriteRange = 0x04, kFieldLengthSize = 0x08;
LONG ClampFileNumber(WORD model, WORD fileType, LONG file, int mode);
LONG ClampElement(WORD model, WORD fileType, WORD format, int fieldLength, WORD subElement, LONG element, int mode,
                  int flags);
LONG CheckSubElement(WORD fileType, LONG subElement, int mode);
LONG CheckBit(WORD model, WORD fileType, WORD format, LONG bit, int mode);

// A bit beyond the element carries into the sub-element and the element.
struct BitPosition { LONG element; LONG subElement; LONG bit; };
BitPosition CarryBitNumber(WORD model, WORD fileType, BitPosition position);

BOOL FormatPlcAddress(char* text, std::size_t size, const uPLCSETUP* setup, const uPLCADR* address, int width,
                      int indexUsage);
BOOL ParsePlcAddress(const char* text, const uPLCSETUP* setup, uPLCADR* address, int width, int indexUsage);

}  // namespace plc::ab

// The Ethernet member's setup IP address as 15 characters ("192.168.  0. 10").
WIN32_EXPORT void ExpGetPLCNodeStringAsIP(uPLCSETUP* setup, char* text);
