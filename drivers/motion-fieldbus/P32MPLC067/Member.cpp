// P32MPLC067 "CT Dinverter_b": the Control Techniques Dinverter B drive,
// addressed by menu and hexadecimal parameter number. Ordinary fields reach
// the first six menus; the other menus are offered to block fields only.
#include "MenuDrive.h"

namespace plc {
namespace {

using namespace menudrive;

// Menu number by area id; ordinary fields have areas 1 to 6 only.
constexpr MenuRow kMenus[] = {
    {},
    {0, 0x02, 0x02},
    {10, 0x02, 0x02},
    {20, 0x02, 0x02},
    {30, 0x02, 0x02},
    {40, 0x02, 0x02},
    {50, 0x02, 0x02},
    {60, 0x00, 0x02},
    {7, 0x00, 0x02},
    {8, 0x00, 0x02},
    {9, 0x00, 0x02},
    {10, 0x00, 0x02},
    {11, 0x00, 0x02},
    {12, 0x00, 0x02},
    {13, 0x00, 0x02},
    {14, 0x00, 0x02},
    {15, 0x00, 0x02},
    {16, 0x00, 0x02},
    {17, 0x00, 0x02},
    {18, 0x00, 0x02},
    {19, 0x00, 0x02},
    {20, 0x00, 0x02},
    {70, 0x00, 0x02},
    {71, 0x00, 0x02},
    {72, 0x00, 0x02},
    {73, 0x00, 0x02},
    {80, 0x00, 0x02},
    {81, 0x00, 0x02},
    {82, 0x00, 0x02},
    {83, 0x00, 0x02},
    {84, 0x00, 0x02},
    {85, 0x00, 0x02},
    {86, 0x00, 0x02},
    {88, 0x00, 0x02},
    {90, 0x00, 0x02},
    {91, 0x00, 0x02},
};

constexpr ModelRow kModels[] = {{}, [] {
    ModelRow r;
    ModelEntry& m = r.entry;
    m.plcString = "DINVERTER_B";
    m.baudRate = 5;
    m.parity = 2;
    m.dataBits = 0;
    m.stopBits = 0;
    m.minNode = m.defaultNode = 0;
    m.maxNode = 255;
    m.defaultArea = m.rdaArea = 1;
    m.rdaParams = {0, 0, 0, 50, 0, 100, 0, 0};
    m.bitSeparator = '.';
    return r;
}()};

std::array<FormatEntry, kFormatCount + 1> formats() {
    constexpr BYTE kDecimal = 0x04, kScaled = 0x39, kScaledBcd = 0x19;
    std::array<FormatEntry, kFormatCount + 1> f{};
    f[kBit] = FormatRow(0, 0);
    f[kByte] = FormatRow(1, 1);
    f[kByteBcd] = FormatRow(1, 1, true);
    f[kWord] = FormatRow(2, 2, false, kDecimal, kScaled);
    f[kWordBcd] = FormatRow(2, 2, true, kDecimal, kScaledBcd);
    f[kDword] = FormatRow(4, 3, false, kDecimal, kScaled);
    f[kDwordBcd] = FormatRow(4, 3, true, kDecimal, kScaledBcd);
    f[kAscii] = FormatRow(0, 4);
    for (WORD id = kAscii + 1; id <= kFormatCount; ++id) f[id] = FormatRow(0, 0);
    return f;
}

void formatAreas(FormatAreas& t, WORD areaCount) {
    constexpr BYTE kNumericAndMessage = 0x03, kBargraphsAndGraphics = 0x38, kTouchGraphics = 0x40, kTags = 0x80;
    constexpr WORD kMenusWithBits = 6, kMenusWithGraphics = 33;
    for (WORD area = 1; area <= areaCount; ++area) {
        for (WORD f = 1; f <= kFormatCount; ++f) {
            t.types({f}, {area}, kTags);
            t.bases({f}, {area}, 0x0C);
        }
        t.types({kWord}, {area}, kNumericAndMessage | kTouchGraphics);
        if (area <= kMenusWithBits) t.types({kBit}, {area}, kNumericAndMessage);
        if (area <= kMenusWithGraphics) t.types({kWord}, {area}, kBargraphsAndGraphics);
    }
}

}  // namespace

const DriverDescription& driverDescription() {
    static const DriverDescription description = [] {
        Member m;
        m.protocol = 85;
        m.modelCount = 1;
        m.areaCount = 35;
        m.familyText = "DINVERTER_B";
        m.models = kModels;
        m.menus = kMenus;
        m.offsetRadix = 16;
        m.menuIsProjectCode = false;
        m.formats = formats;
        m.formatAreas = {formatAreas, nullptr};
        return MenuDriveDescription(m);
    }();
    return description;
}

}  // namespace plc
