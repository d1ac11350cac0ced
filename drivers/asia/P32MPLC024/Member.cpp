// P32MPLC024 "Hitachi H series": H, EH-150 and Micro-EH controllers on a
// serial line. The older member: 20 areas, offsets of 16 bits, no FLOAT and
// no BYTE formats, no byte mirroring, a slave id, and a tag import
// descriptor for the controller maker's programming tool.
#include <strings.h>

#include <cstring>
#include <initializer_list>
#include <iterator>
#include <string>

#include "Hitachi.h"
#include "plcframework/DriverTables.h"
#include "plcframework/PlcExports.h"
#include "plcframework/PluginModule.h"
#include "plcframework/SetupDialog.h"
#include "win32/resources.h"
#include "win32ui/controls.h"
#include "win32ui/dialog.h"
#include "win32ui/window.h"

namespace plc {
namespace {

using namespace hitachi;

constexpr WORD kModelCount = 19, kAreaCount = 20, kMicroEh = 16;

constexpr AreaRow bits(WORD code, BYTE radix, bool parts = false, DWORD min = 0) {
    return {.elementSize = 0, .wordSize = 2, .defaultFormat = kBit, .radix = radix, .projectCode = code,
            .parts = parts, .minOffset = min};
}
constexpr AreaRow words(WORD code, BYTE radix, bool parts = false, DWORD min = 0) {
    return {.elementSize = 2, .wordSize = 2, .defaultFormat = kWord, .radix = radix, .projectCode = code,
            .parts = parts, .minOffset = min};
}

constexpr AreaRow kAreas[] = {
    {},
    bits(0, 10, true), words(8, 10, true), bits(1, 10, true), words(9, 10, true),   // 1-4
    bits(0, 10, true), words(8, 10, true), bits(1, 10, true), words(9, 10, true),   // 5-8
    words(11, 16), words(11, 16, false, 4096), words(12, 16),                       // 9-11
    bits(2, 16), bits(2, 16, false, 1984), words(10, 16), words(10, 16, false, 61440),  // 12-15
    bits(5, 10), words(13, 10), bits(6, 10), bits(14, 10), bits(15, 10),            // 16-20
};

constexpr AreaPrefix kPrefixes[] = {
    {"X0", 1, 0, 0}, {"WX0", 2, 0, 0}, {"Y0", 3, 0, 0}, {"WY0", 4, 0, 0},
    {"X", 5, 0, 0},  {"WX", 6, 0, 0},  {"Y", 7, 0, 0},  {"WY", 8, 0, 0},
    {"L", 9, 1, kBit}, {"L", 10, 1, kBit}, {"WL", 9, 1, kWord}, {"WL", 10, 1, kWord},
    {"DL", 9, 1, kDword}, {"DL", 10, 1, kDword}, {"WL", 9, 0, 0}, {"WL", 10, 0, 0},
    {"M", 11, 1, kBit}, {"WM", 11, 1, kWord}, {"DM", 11, 1, kDword}, {"WM", 11, 0, 0},
    {"R", 12, 0, 0}, {"R", 13, 0, 0},
    {"WR", 14, 1, kWord}, {"WR", 15, 1, kWord}, {"DR", 14, 1, kDword}, {"DR", 15, 1, kDword},
    {"WR", 14, 0, 0}, {"WR", 15, 0, 0},
    {"TD", 16, 0, 0}, {"TC", 17, 0, 0}, {"CL", 18, 0, 0}, {"DIF", 19, 0, 0}, {"DFN", 20, 0, 0},
};
static_assert(std::size(kPrefixes) == 33);

constexpr const char* kModels[] = {
    "", "MODEL H20/64.", "MODEL H200.", "MODEL H300.", "MODEL H700.", "MODEL H2000.", "MODEL H250.",
    "MODEL H302.", "MODEL H702.", "MODEL H1002.", "MODEL H2002.", "MODEL EH150 CPU104.", "MODEL EH150 CPU208.",
    "MODEL EH150 CPU308.", "MODEL EH150 CPU316.", "MODEL EH150 CPU448.", "MODEL MicroEH.", "MODEL H4010.",
    "MODEL EH150 CPU516.", "MODEL EH150 CPU548.",
};

using Offsets = std::array<DWORD, kAreaCount + 1>;
constexpr Offsets kSmall = {0, 95, 7, 95, 7, 15, 1, 15, 1, 7, 4103, 255, 1983, 2047, 1023, 61951, 255, 511, 511, 127, 127};
constexpr Offsets kLarge = {0, 95, 9, 95, 9, 95, 9, 95, 9, 1023, 5119, 1023, 1983, 2047, 50175, 61951, 255, 511, 511, 511, 511};
constexpr Offsets kEh = {0, 95, 7, 95, 7, 95, 7, 95, 7, 1023, 5119, 1023, 1983, 2047, 4095, 61951, 255, 511, 511, 511, 511};
constexpr Offsets kMicro = {0, 95, 7, 95, 7, 15, 1, 15, 1, 0, 0, 1023, 1983, 2047, 4095, 61951, 255, 511, 511, 511, 511};

// The model's highest offsets; `valid`: those a writing field may use.
DWORD offsetOf(WORD model, WORD area, bool valid) {
    if (model < 1 || model > kModelCount || area < 1 || area > kAreaCount) return 0;
    switch (model) {
    case 1: return kSmall[area];
    case 2: return valid ? kSmall[area] : area == 9 ? 1023 : area == 10 ? 5119 : kSmall[area];
    case 6: return valid && (area == 5 || area == 7) ? 15 : kLarge[area];
    case 11: return kEh[area];
    case 12: return area == 14 ? 8191 : kEh[area];
    case 13: return area == 14 ? 17407 : kEh[area];
    case 14: case 18: return area == 14 ? 22527 : kEh[area];
    case 15: case 19: return area == 14 ? 50175 : kEh[area];
    case kMicroEh: return kMicro[area];
    case 17: return area == 17 || area == 18 ? 2047 : kLarge[area];
    default: return kLarge[area];
    }
}
DWORD maxOffset(WORD model, WORD area) { return offsetOf(model, area, false); }

bool available(WORD model, WORD area) {
    if (model < 1 || model > kModelCount || area < 1 || area > kAreaCount) return false;
    return model != kMicroEh || (area != 9 && area != 10);
}
bool availableSpecial(WORD model, WORD area) { return model >= 1 && model <= kModelCount && area == 11; }

bool hasPart(WORD area, Part part) { return part == Part::Master ? area >= 5 && area <= 8 : area >= 1 && area <= 8; }

PartRange partRange(WORD model, WORD area, Part part) {
    if (part == Part::Master) return {1, 4};
    struct Pair {
        BYTE unit, slot;
    };
    Pair io{}, remote{};
    switch (model) {
    case 1: case 2: case 16: io = {2, 7}; remote = {7, 7}; break;
    case 3: case 7: io = {0, 8}; remote = {9, 9}; break;
    case 4: case 8: io = {1, 10}; remote = {9, 9}; break;
    case 5: case 10: case 17: io = {5, 10}; remote = {9, 9}; break;
    case 6: io = {2, 9}; remote = {9, 9}; break;
    case 9: io = {3, 10}; remote = {9, 9}; break;
    case 18: io = remote = {2, 10}; break;
    case 19: io = remote = {4, 10}; break;
    default: io = remote = {1, 7}; break;  // models 11 to 15
    }
    const Pair& p = area <= 4 ? io : remote;
    return {0, part == Part::Unit ? p.unit : p.slot};
}

FormatEntry format(WORD id) {
    static constexpr BYTE sizes[] = {0, 0, 1, 1, 2, 2, 4, 4, 0, 0, 0, 0, 0, 0, 0};
    static constexpr BYTE classes[] = {0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 0, 0, 0, 0, 0};
    FormatEntry f;
    f.byteSize = sizes[id];
    f.projectCode = classes[id];
    f.bcd = id == kByteBcd || id == kWordBcd || id == kDwordBcd;
    const bool scaled = id >= kWord && id <= kDwordBcd;
    f.fixedPointBases = scaled ? 0x04 : 0;
    f.scalingDisplayTypes = scaled ? 0x19 : 0;
    f.displayForms = CommonDisplayForms();
    return f;
}

void formatAreas(FormatAreaTable<(kFormatCount + 1) * (kMaxAreas + 1)>& t) {
    const std::initializer_list<WORD> wordAreas = {2, 4, 6, 8, 9, 10, 11, 14, 15, 17};
    const std::initializer_list<WORD> bitAreas = {1, 3, 5, 7, 9, 10, 11, 12, 13, 14, 15, 16, 18, 19, 20};
    const std::initializer_list<WORD> tagBits = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 14, 16, 18, 19, 20};
    t.types({kBit}, bitAreas, 0x01 | 0x02 | 0x60);
    t.types({kBit}, tagBits, 0x80);
    t.types({kWord, kDword}, wordAreas, 0x01 | 0x02 | 0x18 | 0x60 | 0x80);
    t.types({kWordBcd, kDwordBcd}, wordAreas, 0x01);
    t.types({kAscii, kAsciiInv}, wordAreas, 0x04);
    for (WORD area = 1; area <= kAreaCount; ++area) {
        for (WORD f = 1; f <= kFormatCount; ++f) t.bases({f}, {area}, 0x04);
        t.bases({kWord, kDword}, {area}, 0x08);
    }
}

DWORD optimizableFormats(WORD area) { return area <= 15 || area == 17 ? 0x7FFE : 0; }
BYTE writeAccess(WORD area) { return area == 3 || area == 4 || (area >= 7 && area <= 20) ? 0x47 : 0; }

constexpr WORD kBitDigitAreas[] = {9, 10, 11};

// Setup byte 9: the reserved area's clock coding; bytes 3 to 8 come back
// from the panel block unedited.
constexpr std::size_t kClockAt = 9, kKeptAt = 3, kKeptBytes = 6;
constexpr BYTE kBlockHead[kKeptBytes] = {0, 0, 0xFF, 0xFF, 0, 0};
constexpr WORD kFirstLaterModel = 6;

void pack(const uPLCSETUP& s, BYTE* block) {
    std::memcpy(block, kBlockHead, kKeptBytes);
    block[6] = s.common.model >= kFirstLaterModel ? 1 : 0;
    block[7] = s.bytes[kClockAt];
}
void unpack(const BYTE* block, uPLCSETUP& s) {
    std::memcpy(s.bytes + kKeptAt, block, kKeptBytes);
    s.bytes[kClockAt] = block[7];
}
void defaults(uPLCSETUP& s) { s.bytes[kClockAt] = 0; }

// The clock coding in its list (strings 1101 "Decimal" and 1102 "BCD").
constexpr int kClockList = 534;
constexpr UINT kClockTexts = 1101;

void showClock(HWND dialog, PlcSetupDlgRecord& record) {
    HWND list = GetDlgItem(dialog, kClockList);
    if (SendMessage(list, CB_GETCOUNT, 0, 0) == 0) {
        char text[64];
        for (UINT i = 0; i < 2; ++i) {
            LoadString(PluginModule(), kClockTexts + i, text, sizeof text);
            SendMessage(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
        }
    }
    SendMessage(list, CB_SETCURSEL, RecordSetup(record).bytes[kClockAt] ? 1 : 0, 0);
    EnableWindow(list, (record.flags & kSetupNodeDialog) ? FALSE : TRUE);
}
void applyClock(HWND dialog, PlcSetupDlgRecord& record) {
    const LRESULT chosen = SendMessage(GetDlgItem(dialog, kClockList), CB_GETCURSEL, 0, 0);
    if (chosen >= 0) RecordSetup(record).bytes[kClockAt] = chosen >= 1 ? 1 : 0;
}

}  // namespace

const DriverDescription& driverDescription() {
    static const DriverDescription description = [] {
        Member m;
        m.protocol = 42;
        m.modelCount = kModelCount;
        m.defaultModel = 12;
        m.areaCount = kAreaCount;
        m.plcStrings = kModels;
        m.areas = kAreas;
        m.prefixes = kPrefixes;
        m.available = available;
        m.availableSpecial = availableSpecial;
        m.maxOffset = maxOffset;
        m.partRange = partRange;
        m.hasPart = hasPart;
        m.format = format;
        m.formatAreas = formatAreas;
        m.optimizableFormats = optimizableFormats;
        m.writeAccess = writeAccess;
        m.bitDigitAreas = kBitDigitAreas;
        m.flippedBitAreas = kBitDigitAreas;
        m.offsetHighWord = false;
        m.floatSuffix = false;
        m.dotForms = false;
        m.widthOfAllModels = true;
        m.datagramWordsOnly = true;
        m.familyText = "Hitachi H Series";
        DriverDescription d = HitachiDescription(m);
        d.hooks.modelDefaults = defaults;
        d.hooks.packProtocolParams = pack;
        d.hooks.unpackProtocolParams = unpack;
        d.setupDialog.show = showClock;
        d.setupDialog.apply = applyClock;
        return d;
    }();
    return description;
}

}  // namespace plc

// "BOOL" names the BIT format in tag files; else a format's own name.
DWORD ExpGetDataFormatIdFromString(const char* text) {
    if (text == nullptr) return 0;
    if (strcasecmp(text, "BOOL") == 0) return plc::hitachi::kBit;
    char name[64];
    for (WORD id = 1; id <= plc::hitachi::kFormatCount; ++id) {
        if (LoadString(plc::PluginModule(), 150u + id, name, sizeof name) > 0 && strcasecmp(text, name) == 0) return id;
    }
    return 0;
}

namespace {
// The programming tool's tag files: comma-separated, data from row 5, the
// columns tag name, data type, two skipped, address, comment, one skipped.
constexpr char kTagImportDescriptor[] = "ActWin&TAG;DAT;SKP;SKP;LAS;CMT;SKP;&IMPROW=5&DELIM=CM";
}  // namespace

extern "C" WIN32_EXPORT BOOL ExpGetTagImportColumnOrderAndFormat(char* buffer, int* size, int* flag) {
    constexpr int needed = sizeof kTagImportDescriptor;
    if (size == nullptr) return -1;
    if (buffer == nullptr || *size < needed) {
        *size = needed;
        return -1;
    }
    std::memset(buffer, 0, static_cast<std::size_t>(*size));
    std::memcpy(buffer, kTagImportDescriptor, sizeof kTagImportDescriptor);
    if (flag) *flag = 0;
    return needed;
}
