// The format tables of the Jetter ETH member and of the extended Jetter
// members (the serial member and the JetControl Ethernet member): the ETH
// member's formats with FLOAT in the other byte order, and where fields and
// tags may use them in the seven Jetter areas.
#include "JetterFamily.h"

namespace plc::jetter {
namespace {

enum Area : WORD { kRegister = 4, kRegisterWord = 5 };

constexpr BYTE kDecimal = 0x04, kEveryBase = 0x0F;
constexpr BYTE kScaled = 0x19;
constexpr WORD kFloatForm = 4, kInt24Form = 129;

// The Jetter ETH member's formats.
constexpr std::array<FormatEntry, kFormatCount + 1> kEthernetFormatRows = {{
    {},
    FormatRow(0, 0),
    FormatRow(1, 1, false, kDecimal, kScaled),
    FormatRow(1, 1, true, kDecimal, kScaled),
    FormatRow(2, 2, false, kDecimal, kScaled),
    FormatRow(2, 2, true, kDecimal, kScaled),
    FormatRow(4, 3, false, kDecimal, kScaled),
    // DBLE WORD(BCD) carries no BCD mark: stored projects read it so.
    FormatRow(4, 3, false, kDecimal, kScaled),
    FormatRow(0, 4),
    [] {
        FormatEntry e = FormatRow(4, 3, false, kEveryBase, kScaled, kFloatForm);
        e.isFloat = 1;
        return e;
    }(),
    FormatRow(4, 3, false, kDecimal, kScaled, kInt24Form),
    FormatRow(0, 0), FormatRow(0, 0), FormatRow(0, 0), FormatRow(0, 0),
}};

// The extended members: FLOAT comes in the other byte order.
constexpr std::array<FormatEntry, kFormatCount + 1> kExtendedFormatRows = [] {
    std::array<FormatEntry, kFormatCount + 1> f = kEthernetFormatRows;
    f[kFloat].swapped = 1;
    return f;
}();

}  // namespace

const std::array<FormatEntry, kFormatCount + 1> kEthernetFormats = kEthernetFormatRows;
const std::array<FormatEntry, kFormatCount + 1> kExtendedFormats = kExtendedFormatRows;

void ExtendedFormatAreas(FormatAreas& t) {
    constexpr BYTE kNumeric = 0x01, kMessage = 0x02, kText = 0x04, kOthers = 0x78, kHex = 0x08;
    const auto all = {WORD{1}, WORD{2}, WORD{3}, WORD{4}, WORD{5}, WORD{6}, WORD{7}};
    const auto registers = {WORD{kRegister}, WORD{kRegisterWord}};
    t.types({kBit}, all, kNumeric | kMessage | kOthers | kAttributeFieldBit);
    t.types({kByte, kByteBcd, kWord, kWordBcd, kDword}, registers, kNumeric);
    t.types({kDwordBcd, kFloat}, {kRegister}, kNumeric);
    t.types({kByte, kWord}, registers, kMessage | kOthers | kAttributeFieldBit);
    t.types({kDword}, {kRegister}, kMessage | kOthers);
    t.types({kDword}, registers, kAttributeFieldBit);
    t.types({kFloat}, {kRegister}, kOthers | kAttributeFieldBit);
    t.types({kAscii}, registers, kText);
    for (WORD f = 1; f <= kFormatCount; ++f) t.bases({f}, all, kDecimal);
    t.bases({kByte, kWord, kDword}, all, kHex);
}


}  // namespace plc::jetter
