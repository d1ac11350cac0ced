// The family's neutral address: the framework's node, area code and byte
// offset, followed by the data block in the word at 4 and the clock element
// of a "Time & Date" field in byte 6; and the optimised reads over it.
#include <cstring>

#include "SaiaFamily.h"
#include "plcframework/AddressLayout.h"
#include "plcframework/NeutralAddress.h"
#include "plcframework/PlcExports.h"

using namespace plc;
using namespace plc::saia;

namespace {

constexpr int kBlockByte = 4, kClockByte = 6;
// Node, area code and offset; the block word; the clock element.
constexpr int kPlainLength = 5, kPlainCopied = 4, kBlockLength = 6, kClockLength = 7, kTagIndexLength = 9;
// The tag-index form: the host's tag index at 3, the table index at 5.
constexpr int kTagIndexByte = 3, kTableByte = 5;

NeutralForm form() { return ThisMember().neutral; }
bool tagIndexForm() { return form() == NeutralForm::TagIndex; }
int neutralLength() {
    switch (form()) {
    case NeutralForm::Plain: return kPlainLength;
    case NeutralForm::Block: return kBlockLength;
    case NeutralForm::BlockAndClock: return kClockLength;
    case NeutralForm::TagIndex: return kTagIndexLength;
    case NeutralForm::BaseArea: return kPlainLength;
    }
    return kPlainLength;
}
bool carriesBlock() { return form() == NeutralForm::Block || form() == NeutralForm::BlockAndClock; }
bool baseAreaForm() { return form() == NeutralForm::BaseArea; }
// The base-area form: the base at 2, the byte offset at 3.
constexpr int kBaseByte = 2, kBaseOffsetByte = 3;
bool carriesClock() { return form() == NeutralForm::BlockAndClock; }

DWORD dwordAt(const BYTE* at) { return DWORD{at[0]} | DWORD{at[1]} << 8 | DWORD{at[2]} << 16 | DWORD{at[3]} << 24; }
void putDword(BYTE* at, DWORD value) {
    for (int i = 0; i < 4; ++i) at[i] = static_cast<BYTE>(value >> (8 * i));
}
constexpr WORD kOffsetAlignment = 4;

// Bit areas, which the panel reads unaligned, by the letters of their codes.
bool readsUnaligned(BYTE code) { return code == 'F' || code == 'I' || code == 'O'; }

WORD offsetOf(const BYTE* panel) { return static_cast<WORD>(panel[2] | panel[3] << 8); }
void setOffset(BYTE* panel, WORD offset) {
    panel[2] = static_cast<BYTE>(offset);
    panel[3] = static_cast<BYTE>(offset >> 8);
}

}  // namespace

DWORD ExpGetGALength() { return static_cast<DWORD>(neutralLength()); }

DWORD ExpConvertAddressProject2PLC(BYTE* panel, uPLCADR* address, uPLCSETUP* setup, BYTE* bit, int raw, int length) {
    if (panel == nullptr || address == nullptr) return 0;
    if (baseAreaForm()) {
        BYTE plain[kPlainLength] = {};
        const DWORD result = ConvertAddressToPanel(plain, *address, setup, bit, raw, length);
        const BYTE moved[kPlainLength] = {plain[0], plain[1], static_cast<BYTE>(SecondElementOf(*address)), plain[2],
                                          plain[3]};
        std::memcpy(panel, moved, kPlainLength);
        return result;
    }
    const DWORD result = ConvertAddressToPanel(panel, *address, setup, bit, raw, length);
    if (carriesBlock()) {
        const WORD block = AddressBlock(*address);
        panel[kBlockByte] = static_cast<BYTE>(block);
        panel[kBlockByte + 1] = static_cast<BYTE>(block >> 8);
    }
    if (carriesClock()) panel[kClockByte] = address->bytes[kClockElementByte];
    if (tagIndexForm()) {
        // The offset is one byte; the host sets the tag index afterwards.
        panel[kTagIndexByte] = panel[kTagIndexByte + 1] = 0;
        putDword(panel + kTableByte, SecondElementOf(*address));
    }
    return result;
}

DWORD ExpConvertAddressPLC2Project(uPLCADR* address, BYTE* panel, uPLCSETUP* setup, BYTE* dataForm, int,
                                   int panelLength) {
    if (address == nullptr || panel == nullptr) return 0;
    if (baseAreaForm()) {
        BYTE plain[kPlainLength] = {panel[0], panel[1], panel[kBaseOffsetByte], panel[kBaseOffsetByte + 1], 0};
        const DWORD result = ConvertAddressFromPanel(*address, plain, setup, dataForm, kPlainLength);
        SetSecondElement(*address, panel[kBaseByte]);
        return result;
    }
    if (tagIndexForm()) {
        // The framework reads a 16-bit offset: it gets the one-byte offset alone.
        const bool whole = panelLength <= 0 || panelLength >= kTagIndexLength;
        BYTE plain[kPlainLength] = {panel[0], panel[1], panel[2], 0, 0};
        const DWORD result = ConvertAddressFromPanel(*address, plain, setup, dataForm, kPlainLength);
        SetSecondElement(*address, whole ? dwordAt(panel + kTableByte) : 0);
        return result;
    }
    const DWORD result = ConvertAddressFromPanel(*address, panel, setup, dataForm, panelLength);
    // A caller that names a shorter neutral address has no block or clock element.
    const bool whole = panelLength <= 0 || panelLength >= neutralLength();
    if (carriesBlock())
        SetAddressBlock(*address, whole ? static_cast<WORD>(panel[kBlockByte] | panel[kBlockByte + 1] << 8) : 0);
    if (carriesClock()) address->bytes[kClockElementByte] = whole ? panel[kClockByte] : 0;
    return result;
}

DWORD ExpMemoryAreasCompatible(BYTE* first, BYTE* second) {
    if (first == nullptr || second == nullptr) return 0;
    if (tagIndexForm())
        return first[0] == second[0] && first[1] == second[1] &&
                       std::memcmp(first + kTagIndexByte, second + kTagIndexByte, 2) == 0 &&
                       std::memcmp(first + kTableByte, second + kTableByte, 4) == 0
                   ? 1
                   : 0;
    const bool block = !carriesBlock() || (first[kBlockByte] == second[kBlockByte] &&
                                           first[kBlockByte + 1] == second[kBlockByte + 1]);
    const bool clock = !carriesClock() || first[kClockByte] == second[kClockByte];
    // Byte offsets count inside one base area: reads never span two.
    const bool base = !baseAreaForm() || first[kBaseByte] == second[kBaseByte];
    return first[0] == second[0] && first[1] == second[1] && block && clock && base ? 1 : 0;
}

// The plain form answers the bytes the rounding cut off; the others 1.
DWORD ExpSetPLCAddressForOpt(BYTE* out, BYTE* in, uPLCSETUP*) {
    if (out == nullptr || in == nullptr) return 0;
    if (tagIndexForm() || baseAreaForm()) {
        std::memcpy(out, in, neutralLength());
        return 1;
    }
    std::memcpy(out, in, form() == NeutralForm::Plain ? kPlainCopied : neutralLength());
    const WORD cut = readsUnaligned(in[1]) ? 0 : offsetOf(in) % kOffsetAlignment;
    setOffset(out, static_cast<WORD>(offsetOf(in) - cut));
    return form() == NeutralForm::Plain ? cut : 1;
}

// With alignment the read starts on a multiple of 4 bytes and its length
// covers the bytes the caller asked for from there.
DWORD ExpGetByteOffsetAndLengthForOpt(BYTE* panel, uPLCSETUP*, DWORD length, DWORD align, DWORD* lengthOut) {
    if (lengthOut) *lengthOut = length;
    if (panel == nullptr) return 0;
    if (tagIndexForm()) return panel[2];
    if (baseAreaForm()) return static_cast<DWORD>(panel[kBaseOffsetByte] | panel[kBaseOffsetByte + 1] << 8);
    const WORD offset = offsetOf(panel);
    if (align == 0 || readsUnaligned(panel[1]) || !carriesBlock()) return offset;
    const WORD cut = offset % kOffsetAlignment;
    if (lengthOut) *lengthOut = (length + cut + kOffsetAlignment - 1) / kOffsetAlignment * kOffsetAlignment;
    return static_cast<DWORD>(offset - cut);
}

// The tag index the host keeps in the tag-index form's word at 3.
DWORD ExpGetSetGATagIndex(BYTE* panel, int set, DWORD value, DWORD length) {
    if (panel == nullptr || !tagIndexForm() || length < kPlainLength) return 0;
    if (set) {
        panel[kTagIndexByte] = static_cast<BYTE>(value);
        panel[kTagIndexByte + 1] = static_cast<BYTE>(value >> 8);
    }
    return static_cast<DWORD>(panel[kTagIndexByte] | panel[kTagIndexByte + 1] << 8);
}
