// The panel's internal ISaGRAF controller: I/O points and slots of the
// panel's own I/O, and internal variables named by their ISaGRAF network
// address. The member is the framework's 10-byte layout whose block word
// holds the network address (the I/O point in Digital I/O and Analog I/O).
#pragma once

#include <cstddef>

#include "plcframework/DriverDescription.h"

struct PlcSetupDlgRecord;

namespace plc::isagraf {

enum Area : WORD {
    kDigitalIo = 1, kDigitalInputs16 = 2, kDigitalOutputs = 4, kAnalogIoWord = 8, kAnalogInputsInverted = 9,
    kAnalogOutputsInverted = 12, kMessage = 13, kBoolean = 14, kInteger = 15, kReal = 16, kTimer = 17,
};
enum Format : WORD {
    kBit = 1, kByte, kByteBcd, kWord, kWordBcd, kDword, kDwordBcd, kAscii, kFloat, kTime, kWordInv, kDwordInv,
};
inline constexpr WORD kAreaCount = 17, kFormatCount = 14, kModel = 1;
inline constexpr WORD kProjectType = 107;
// The setup member's two choices: "none", "PC/Printer", "PLC" and "1/2" to "1/16".
inline constexpr std::size_t kSetupChoiceOne = 3, kSetupChoiceTwo = 4;
// The longest address text the parser takes.
inline constexpr std::size_t kMaxAddressText = 255;

BOOL FormatIsagrafAddress(char* text, std::size_t size, const uPLCSETUP* setup, const uPLCADR* address, int width,
                          int useDefaultFormat);
BOOL ParseIsagrafAddress(const char* text, const uPLCSETUP* setup, uPLCADR* address, int width,
                         int useDefaultFormat);

void SetIsagrafPage(DriverDescription& description);
void SetIsagrafSetup(DriverDescription& description);

// The *.utg tag file reader (the framework's tag file hook); classMode 1
// names each tag's group by its class.
sP32TAG* ParseTagFile(const char* image, std::size_t length, const uPLCSETUP* setup, sP32TAG* block, LONG& count,
                      BYTE classMode);

// The dialog "ISaGRAF Application" over the setup dialog's record.
inline constexpr int kApplicationDialog = 650;
INT_PTR RunApplicationDialog(HWND owner, PlcSetupDlgRecord& record);

// ISAGRAF TIME limits: whole milliseconds of one day at most.
DWORD ParseTimeLimit(const char* text, int action);
void FormatTimeLimit(DWORD value, char* text, std::size_t size);

}  // namespace plc::isagraf
