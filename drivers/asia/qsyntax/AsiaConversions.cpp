// The family's neutral address (node, area code, 32-bit byte position, and
// the format id in byte 6 where the member keeps it), the read blocks that
// neutral addresses may share, and the memory-area descriptor table that the
// panel reads from the image.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#include "AsiaFamily.h"
#include "plcframework/AddressLayout.h"
#include "plcframework/AddressText.h"
#include "plcframework/DriverTables.h"
#include "plcframework/FormatTests.h"
#include "plcframework/NeutralAddress.h"
#include "plcframework/PlcExports.h"
#include "sPROJECT.h"
#include "win32/memory.h"

using namespace plc;
using namespace plc::asia;

namespace {

// Converts addresses between the project's and the panel's form, and writes the image's area table
// with the same conversion. Members in framework form hand the work to the framework; the others
// use toNeutral and fromNeutral, which must mirror each other in bias, bit numbering, doubled
// bytes and byte order. ExpGetGALength has to agree with the bytes that toNeutral fills.
// ExpPutSpecialFile measures the whole table before it writes, and both passes rely on listedArea
// to pick the same areas.
constexpr std::size_t kFormatByte = 6;

bool frameworkForm() { return ThisMember().frameworkConversion; }
bool nodeSet(const uPLCSETUP* setup) { return setup && (setup->common.flags & kPlcSetupNodeIdSet); }

// These copies go through memcpy because the fields lie at unaligned places, such as byte 2 of the
// address or byte 53 of an entry.
void put32(BYTE* at, DWORD value) { std::memcpy(at, &value, 4); }
void put16(BYTE* at, WORD value) { std::memcpy(at, &value, 2); }
DWORD get32(const BYTE* at) {
    DWORD value = 0;
    std::memcpy(&value, at, 4);
    return value;
}

// The byte position inside the area's word for panels of the other byte order.
DWORD mirrored(DWORD position, bool bitOrByte, int wordSize) {
    // Flipping the lowest bit swaps the two bytes of a word, and doing it twice restores the
    // position: 6 becomes 7 and 7 becomes 6. Both directions can therefore share this function.
    if (wordSize == 2 && bitOrByte) return position ^ 1u;
    return position;
}

bool bitOrByteFormat(WORD format) { return format == kBit || GetFormatByteSize(format) == 1; }

// The first byte of a bit area in the neutral address space.
std::int64_t bitAreaBase(WORD model, WORD area) {
    return (std::int64_t{GetAreaOffsetBias(model, area)} + GetAreaMinOffset(model, area)) / 8;
}
// Concerns bit areas only, in the models the member names. Their bytes lie two positions apart,
// counted from bitAreaBase.
bool doubledBytes(WORD model, WORD area) {
    return GetAreaElementSize(model, area) == 0 && InModelSet(ThisMember().doubledBitBytes, model);
}

// Project form to the panel's: the byte position and the bit inside that byte.
void toNeutral(BYTE* panel, const uPLCADR& address, const uPLCSETUP* setup, BYTE* bitOut, int raw) {
    const WORD model = ModelOf(setup);
    const WORD area = AddressArea(address);
    const WORD format = AddressFormat(address);
    // The sum is taken in 64 bits, so a bias cannot wrap a large offset.
    const std::int64_t element = std::int64_t{AddressOffset(address)} + GetAreaOffsetBias(model, area);
    const int size = GetAreaElementSize(model, area);
    const WORD bitField = AddressBitField(address);
    std::int64_t position = 0;
    BYTE bit = 0;
    if (size == 0) {
        // With bias 0, offset 21 becomes byte 2, bit 5.
        position = element / 8;
        bit = static_cast<BYTE>(element % 8);
        // Only the distance from the area's base is doubled: with base 100, byte 103 moves to 106.
        if (doubledBytes(model, area)) position = bitAreaBase(model, area) + 2 * (position - bitAreaBase(model, area));
    } else {
        position = size * element;
        // The bit field counts from 1, and 0 names no bit. In a word area offset 100 starts at
        // byte 200; bit field 10 adds (10 - 1) / 8 = 1 and leaves bit 1 of byte 201.
        if (format == kBit && bitField != 0) {
            position += (bitField - 1) / 8;
            bit = static_cast<BYTE>((bitField - 1) % 8);
        }
    }
    // A raw conversion leaves out the byte index and the mirroring; writeEntry uses it to get the
    // plain start of an area.
    if (!raw) {
        const int word = GetAreaWordSize(model, area);
        const int valueSize = GetFormatByteSize(format);
        // The byte index counts only where the value is smaller than the area's word: one byte in
        // a wider word, or two bytes in a word of four.
        if ((valueSize == 1 && word > 1) || (valueSize == 2 && word == 4)) position += AddressByteIndex(address);
        // Mirroring comes last because it must act on the final byte, with bit and byte index
        // already added.
        if (IsAreaByteSwapped(model, area))
            position = mirrored(static_cast<DWORD>(position), bitOrByteFormat(format), word);
    }
    panel[0] = nodeSet(setup) ? static_cast<BYTE>(setup->common.nodeId) : DefaultPanelNode();
    panel[1] = static_cast<BYTE>(GetAreaProjectCode(model, area));
    put32(panel + 2, static_cast<DWORD>(position));
    // Written only for members whose address length is 7; in the others this byte lies outside the
    // address.
    if (ThisMember().formatInNeutral) panel[kFormatByte] = static_cast<BYTE>(format);
    if (bitOut) *bitOut = bit;
}

// The panel's form to the project's. An uploaded image may hold any
// position: it becomes an offset only when it lies inside an area.
void fromNeutral(uPLCADR& address, const BYTE* panel, const uPLCSETUP* setup, const BYTE* dataForm) {
    const WORD model = ModelOf(setup);
    // The low six bits of the first form byte are 0 for a bit, whose number within the byte then
    // follows. Without a data form the address carries neither bit nor byte position.
    const bool bitForm = dataForm && (dataForm[0] & 0x3F) == 0;
    const std::int64_t bitNumber = bitForm ? dataForm[1] : 0;
    const BYTE code = panel[1];
    struct Found {
        WORD area;
        std::int64_t offset;
        WORD bit;
        BYTE position;
    };
    const WORD fallbackArea = GetModelDefaultArea(model);
    // Used when no available area has the panel's code: the lowest offset of the model's default
    // area.
    Found chosen{fallbackArea, GetAreaMinOffset(model, fallbackArea), 1, 0};
    for (WORD area = 1; area <= driverDescription().areaCount; ++area) {
        // Several areas may share a code, so the search goes on until the position lies inside one
        // of them.
        if (GetAreaProjectCode(model, area) != code) continue;
        if (!IsAreaAvailable(model, area) && !IsAreaAvailableSpecial(model, area)) continue;
        DWORD position = get32(panel + 2);
        // Must come before the division below, which splits the position into element and byte.
        if (dataForm && IsAreaByteSwapped(model, area))
            position = mirrored(position, bitForm || (dataForm[0] & 0x3F) == 1, GetAreaWordSize(model, area));
        const int size = GetAreaElementSize(model, area);
        const LONG bias = GetAreaOffsetBias(model, area);
        Found found{area, 0, 0, 0};
        if (size == 0) {
            std::int64_t byte = position;
            // Reverses the doubling: with base 100, position 106 is byte 103 again.
            if (doubledBytes(model, area)) byte = bitAreaBase(model, area) + (byte - bitAreaBase(model, area)) / 2;
            // Byte 2 and bit 5 give 8 * 2 + 5 = 21 at bias 0, the reverse of the bit case in
            // toNeutral.
            found.offset = 8 * byte - bias + bitNumber;
        } else {
            found.offset = std::int64_t{position / static_cast<DWORD>(size)} - bias;
            const DWORD rest = position % static_cast<DWORD>(size);
            // Byte 201 of a word area gives offset 100 and a rest of 1; bit 1 then becomes bit
            // field 1 + 1 + 8 = 10.
            if (bitForm) found.bit = static_cast<WORD>(bitNumber + 1 + 8 * rest);
            else if (dataForm) found.position = static_cast<BYTE>(rest);
        }
        // The offset must fit what the member's address can hold. Elsewhere the limit is the
        // largest LONG, since the probe below is one.
        const std::int64_t widest = ThisMember().member == AddressMember::Long10 ? 0xFFFF : 0x7FFFFFFF;
        const bool fits = found.offset >= 0 && found.offset <= widest;
        // An offset out of range is probed as -1, and fits stays false whatever comes back.
        const LONG probe = fits ? static_cast<LONG>(found.offset) : -1;
        const LONG kept = SpinAreaOffset(model, probe, kBit, area, 0, 0, 2);
        if (fits && kept == probe) {
            chosen = found;
            break;
        }
        // Kept in case no later area fits: the area with the right code and the offset that the
        // spin settled on. A further misfit replaces it.
        chosen = Found{area, kept, 0, 0};
    }
    SetAddressArea(address, chosen.area);
    SetAddressOffset(address, static_cast<DWORD>(chosen.offset));
    SetAddressBitField(address, chosen.bit);
    SetAddressByteIndex(address, chosen.position);
    // With a data form the node is set to 0xFF. The panel's node still goes into nodeKey below
    // when the setup has its node set.
    SetAddressNode(address, dataForm ? 0xFF : panel[0]);
    if (nodeSet(setup)) address.record.nodeKey = panel[0];
}

// --- the descriptor table ----------------------------------------------------------

constexpr std::size_t kHeaderSize = 7, kBlockRefSize = 3, kModelBlockSize = 28, kEntrySize = 56;
constexpr DWORD kBankSize = 32768;

// The size calculation, the entry count and the writing loop all use this test. If they chose
// areas differently, the table would no longer match the space measured for it.
bool listedArea(WORD model, WORD area) {
    const AreaRow* row = RowOf(area);
    return row && row->use == AreaUse::Any && IsAreaAvailable(model, area);
}

WORD entryCount(WORD model) {
    WORD count = 0;
    for (WORD area = 1; area <= driverDescription().areaCount; ++area) count += listedArea(model, area) ? 1 : 0;
    return count;
}

// A radix other than 2, 8 or 16 gets the code of decimal.
BYTE radixCode(BYTE radix) { return radix == 2 ? 0 : radix == 8 ? 1 : radix == 16 ? 3 : 2; }

void writeEntry(BYTE* entry, WORD model, WORD area, const uPLCSETUP& setup) {
    entry[0] = nodeSet(&setup) ? static_cast<BYTE>(setup.common.nodeId) : DefaultPanelNode();
    entry[1] = static_cast<BYTE>(GetAreaProjectCode(model, area));
    uPLCADR lowest{};
    SetAddressArea(lowest, area);
    SetAddressFormat(lowest, GetAreaDefaultFormat(model, area));
    SetAddressOffset(lowest, GetAreaMinOffset(model, area));
    BYTE neutral[8] = {};
    // The setup holds the project's own model, while the table may list others. The copy lets the
    // conversion use the model of this block.
    uPLCSETUP copy = setup;
    copy.common.model = model;
    ExpConvertAddressProject2PLC(neutral, &lowest, &copy, nullptr, 1, 0);
    // The framework form keeps its position in two bytes, so only bytes 2 and 3 are taken there.
    // Reading four would mix in what follows them.
    put32(entry + 2, frameworkForm() ? DWORD{neutral[2]} | DWORD{neutral[3]} << 8 : get32(neutral + 2));
    char prefix[8] = {};
    GetAreaPrefixText(model, area, 0, 0, prefix, sizeof prefix);
    // Four blanks with at most three characters over them, so the field ends in a blank.
    std::memset(entry + 10, ' ', 4);
    std::memcpy(entry + 10, prefix, std::min<std::size_t>(std::strlen(prefix), 3));
    put32(entry + 16, GetAreaMinOffset(model, area));
    put32(entry + 20, GetAreaMaxOffset(model, area));
    entry[40] = 0;
    put32(entry + 44, static_cast<DWORD>(GetAreaOffsetBias(model, area)));
    const WORD format = GetAreaDefaultFormat(model, area);
    const bool numeric = IsAreaFormatSupported(model, kDisplayNumeric, format, area, kFieldClassOrdinary) != 0;
    entry[48] = static_cast<BYTE>(numeric ? GetDisplayFormCode(kDisplayNumeric, format, kBaseDecimal)
                                          : GetDisplayFormCode(kDisplayAscii, format, kBaseDecimal));
    entry[49] = radixCode(GetAreaOffsetRadix(model, area));
    const int size = GetAreaElementSize(model, area);
    const BYTE sizeCode = size == 0 ? 0 : size == 2 ? 2 : size == 4 ? 3 : 1;
    // A byte order is given only when the default format is swapped and the element has two or
    // four bytes.
    const BYTE orderCode = !GetFormatSwapFlag(format) ? 0 : sizeCode == 2 ? 1 : sizeCode == 3 ? 2 : 0;
    const BYTE numberKind = IsFormatFloat(format) ? 3 : IsFormatBCD(format) ? 2 : 0;
    // A swapped BCD format in a two-byte element gives 1 + (2 << 2) + (2 << 4) + (2 << 6) = 0xA9.
    entry[50] = static_cast<BYTE>(orderCode | sizeCode << 2 | numberKind << 4 | 2 << 6);
    entry[51] = 4;
    entry[52] = numeric ? 0 : 20;
    put16(entry + 53, 0);
    entry[55] = 0;
}

}  // namespace

namespace plc::asia {

// Takes back the doubling of bit areas, so that neighbouring bytes are one position apart again:
// with base 100, 106 gives 103. The first available area with the code decides, and an unknown
// code leaves the position as it is.
DWORD OptimisedBytePosition(const BYTE* panel, const uPLCSETUP* setup) {
    const DWORD position = get32(panel + 2);
    const WORD model = ModelOf(setup);
    for (WORD area = 1; area <= driverDescription().areaCount; ++area) {
        if (!IsAreaAvailable(model, area) || GetAreaProjectCode(model, area) != panel[1]) continue;
        if (!doubledBytes(model, area)) return position;
        const std::int64_t base = bitAreaBase(model, area);
        return static_cast<DWORD>(base + (std::int64_t{position} - base) / 2);
    }
    return position;
}

}  // namespace plc::asia

PLC_OVERRIDABLE DWORD ExpGetGALength() {
    if (frameworkForm()) return 5;
    // Node, area code and a four-byte position make 6; the format byte makes 7.
    return ThisMember().formatInNeutral ? 7 : 6;
}

// Returns 0 and writes nothing when either address is null. length matters only to the framework
// form.
PLC_OVERRIDABLE DWORD ExpConvertAddressProject2PLC(BYTE* panel, uPLCADR* address, uPLCSETUP* setup, BYTE* bit,
                                                   int raw, int length) {
    if (panel == nullptr || address == nullptr) return 0;
    if (frameworkForm()) return ConvertAddressToPanel(panel, *address, setup, bit, raw, length);
    toNeutral(panel, *address, setup, bit, raw);
    return 1;
}

PLC_OVERRIDABLE DWORD ExpConvertAddressPLC2Project(uPLCADR* address, BYTE* panel, uPLCSETUP* setup, BYTE* dataForm,
                                                   int, int panelLength) {
    if (address == nullptr || panel == nullptr) return 0;
    if (frameworkForm()) return ConvertAddressFromPanel(*address, panel, setup, dataForm, panelLength);
    fromNeutral(*address, panel, setup, dataForm);
    return 1;
}

PLC_OVERRIDABLE DWORD ExpMemoryAreasCompatible(BYTE* first, BYTE* second) {
    if (first == nullptr || second == nullptr) return 0;
    // Node and area code must agree before addresses can share a block; the position plays no
    // part.
    if (first[0] != second[0] || first[1] != second[1]) return 0;
    if (!ThisMember().asciiKeepsBlocksApart) return 1;
    // toNeutral fills this byte only where formatInNeutral is set, so asciiKeepsBlocksApart
    // depends on that rule.
    const BYTE a = first[kFormatByte], b = second[kFormatByte];
    // ASCII shares a block only with ASCII, while the other formats mix freely.
    return a == b || (a != kAscii && b != kAscii) ? 1 : 0;
}

// The descriptor table at `position` of the image block: a header, one
// block per model that the panel is told about, each with an entry per
// listed area. The table goes only where the block has room for all of it.
PLC_OVERRIDABLE DWORD ExpPutSpecialFile(void* projectRecord, void* image, DWORD position) {
    const Member& member = ThisMember();
    auto* project = static_cast<sPROJECT*>(projectRecord);
    if (!member.specialFile || project == nullptr || image == nullptr) return 0;
    uPLCSETUP setup{};
    std::memcpy(&setup, project->targetSetup.plcSetup, sizeof setup);
    const WORD model = ModelOf(&setup);
    const bool multiple = (setup.common.flags & kPlcSetupMultipleControllers) != 0;
    std::vector<WORD> models;
    for (WORD m = 1; m <= driverDescription().modelCount; ++m)
        if (multiple || m == model) models.push_back(m);
    // With several controllers the list is filled even if the project's own model is invalid,
    // hence the second test.
    if (models.empty() || !IsValidModel(model)) return 0;
    // One model with 10 listed areas needs 7 + 3 + 28 + 560 = 598 bytes.
    std::size_t total = kHeaderSize + kBlockRefSize * models.size();
    for (const WORD m : models) total += kModelBlockSize + kEntrySize * entryCount(m);
    const std::span<BYTE> block = win32::resolve(win32::addressOf(image));
    // The position is compared first, because the subtraction after it would wrap if the position
    // lay beyond the block. Nothing has been written up to here.
    if (block.empty() || position > block.size() || block.size() - position < total) return 0;
    BYTE* const base = block.data();
    BYTE* header = base + position;
    header[0] = static_cast<BYTE>(models.size());
    if (multiple) {
        header[1] = member.specialFileNodeRange ? GetModelMaxNode(model) : BYTE{255};
        header[2] = member.specialFileNodeRange ? GetModelMinNode(model) : GetDefaultPlcNode(model);
    } else {
        // One controller gives a range of a single node.
        header[1] = header[2] = static_cast<BYTE>(setup.common.nodeId);
    }
    put32(header + 3, 0);
    // Counted from the start of the image block, not of the table, and so are the references made
    // from it. The first model block follows the last reference.
    DWORD at = position + static_cast<DWORD>(kHeaderSize + kBlockRefSize * models.size());
    for (std::size_t i = 0; i < models.size(); ++i) {
        const WORD m = models[i];
        BYTE* ref = header + kHeaderSize + kBlockRefSize * i;
        // A reference is a bank counted from 1 and an offset inside it: 70000 becomes bank 3,
        // offset 4464.
        ref[0] = static_cast<BYTE>(at / kBankSize + 1);
        put16(ref + 1, static_cast<WORD>(at % kBankSize));
        BYTE* modelBlock = base + at;
        char plcString[kPlcStringSize + 1] = {};
        GetModelPlcString(m, plcString);
        std::memset(modelBlock, ' ', 15);
        // The whole field holds the name: the panel matches all 15 characters.
        std::memcpy(modelBlock, plcString, std::min<std::size_t>(std::strlen(plcString), 15));
        const WORD count = entryCount(m);
        // Six entry indexes, with 0 in the places past the count: three entries give 0, 1, 2, 0,
        // 0, 0.
        for (int j = 0; j < 6; ++j) modelBlock[15 + j] = static_cast<BYTE>(j < count ? j : 0);
        put32(modelBlock + 21, 0);
        put16(modelBlock + 26, count);
        at += kModelBlockSize;
        for (WORD area = 1; area <= driverDescription().areaCount; ++area) {
            if (!listedArea(m, area)) continue;
            writeEntry(base + at, m, area, setup);
            at += kEntrySize;
        }
    }
    // The position just past the table. A return of 0 means that nothing was written.
    return at;
}
