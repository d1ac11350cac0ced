// P32MPLC003 "Simatic TI 3/4": the TI 305 and TI 405 controllers over their
// serial ports, four models in three groups (TI 405, TI 325/335, TI 315).
#include "Ti305Family.h"

namespace plc {
namespace {

using ti305::AreaInGroup;
using ti305::Element;
enum Area : WORD { kTW = 1, kT, kCTW, kCT, kV, kX, kY, kGX, kSH, kCR, kS, kSP };

constexpr AreaInGroup word(DWORD lowest, DWORD highest, char type, LONG base, DWORD readWriteHighest = 0) {
    return {Element::Word, lowest, highest, readWriteHighest, type, base};
}
constexpr AreaInGroup bits(DWORD lowest, DWORD highest, char type, LONG base) {
    return {Element::Bit, lowest, highest, 0, type, base};
}
constexpr AreaInGroup none() { return {}; }

// Offsets are the decimal values of the octal texts (0177 is written 177);
// each row: TI 405 (models 1 and 4), TI 325/335 (model 2), TI 315 (model 3).
constexpr ti305::AreaRow kAreas[] = {
    {"TW", {word(0, 0177, '1', 0), word(0600, 0677, '1', -0600), word(0600, 0623, '1', -0600)}, false, true},
    {"T", {bits(0, 0177, '1', 0x42400), bits(0600, 0677, '3', 8), bits(0600, 0623, '3', 8)}},
    {"CTW", {word(0, 0177, '1', 0x200), word(0600, 0677, '1', -0600), word(0600, 0623, '1', -0600)}, false, true},
    {"CT", {bits(0, 0177, '1', 0x42600), bits(0600, 0677, '3', 8), bits(0600, 0623, '3', 8)}},
    {"V",
     {word(01400, 07777, '1', 0, 07377), AreaInGroup{Element::Byte, 0400, 0577, 0, '1', -0200}, none()},
     true, true},
    {"X", {bits(0, 0477, '1', 0x41000), bits(0, 0157, '3', 8), bits(0, 0137, '3', 8)}, false, true},
    {"Y", {bits(0, 0477, '1', 0x41400), bits(0, 0157, '3', 8), bits(0, 0137, '3', 8)}, false, true},
    {"GX", {bits(0, 0777, '1', 0x40000), bits(0700, 0767, '3', 8), none()}, false, true},
    {"SH", {none(), bits(0400, 0577, '3', 8), bits(0140, 0372, '3', 8)}, false, true},
    {"CR", {bits(0, 0737, '1', 0x41800), bits(0160, 0373, '3', 8), bits(0140, 0372, '3', 8)}, false, true},
    {"S", {bits(0, 0577, '1', 0x42000), none(), none()}, false, true},
    {"SP", {bits(0, 0617, '1', 0x42800), none(), none()}},
};

// PLC string, group, default area, user bytes, per-slave bytes 0 and 1-2.
constexpr ti305::ModelRow kModels[] = {
    {"TI425\\435", 0, kV, false, 0, 0},
    {"TI325\\335", 1, kV, true, 1, 0},
    {"TI315", 2, kCR, true, 1, 0},
    {"TI400\\P.P.", 0, kV, true, 0, 1},
};

}  // namespace

const DriverDescription& driverDescription() {
    static const DriverDescription description = ti305::Ti305Description({
        .protocol = 21,
        .familyText = "Simatic TI 300/400",
        .models = kModels,
        .areas = kAreas,
    });
    return description;
}

}  // namespace plc
