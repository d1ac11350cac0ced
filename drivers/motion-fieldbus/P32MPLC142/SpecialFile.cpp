// The variable-type description in the panel image: a header, a table of the
// model records' places, and for each model with direct access a model
// record followed by one record per defined variable type of the setup.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "Hmi.h"
#include "plcframework/AddressLayout.h"
#include "plcframework/DriverTables.h"
#include "plcframework/FormatTests.h"
#include "plcframework/ImageBlock.h"
#include "plcframework/PlcExports.h"
#include "sPROJECT.h"
#include "win32/memory.h"

using namespace plc;
using namespace plc::hmi;

namespace {

// Writes the panel's description of the variable types into the project image at a given position.
// ExpPutSpecialFile first collects the models and variable types to list, because their counts fix
// the total size and the place of the first record. It then asks for the whole block at once, and
// fills the place table and the records in step, with one running image position serving both.
// Each listed model gets the same variable types, taken from the project's setup, and writeVarType
// fills one record for each.
constexpr std::size_t kHeaderSize = 7, kPlaceSize = 3, kModelRecordSize = 28, kVarTypeRecordSize = 56;
constexpr DWORD kBankSize = 32768;

// Copied bytewise because targets such as place + 1 may be at odd addresses.
void putWord(BYTE* at, WORD value) { std::memcpy(at, &value, sizeof value); }
void putDword(BYTE* at, DWORD value) { std::memcpy(at, &value, sizeof value); }

// Fills exactly width bytes with no terminating zero; longer text is cut.
void padded(BYTE* at, const std::string& text, std::size_t width) {
    std::memset(at, ' ', width);
    std::memcpy(at, text.data(), std::min(text.size(), width));
}

// Bits 4-5 float (3) or BCD (2), bits 2-3 the neutral class, bits 0-1 the
// inverted word (1) or double word (2), bit 7 set.
BYTE formatByte(WORD format) {
    const BYTE cls = GetFormatProjectCode(format);
    BYTE b = static_cast<BYTE>(0x80 | (cls & 3) << 2);
    if (IsFormatFloat(format)) b |= 3 << 4;
    else if (IsFormatBCD(format)) b |= 2 << 4;
    // Only classes 2 and 3 get a swap mark. An inverted word of class 2 gives 0x80 | 2 << 2 | 1 =
    // 0x89.
    if (GetFormatSwapFlag(format)) b |= cls == 2 ? 1 : cls == 3 ? 2 : 0;
    return b;
}

void writeVarType(BYTE* at, const uPLCSETUP& setup, int k, WORD listedModel) {
    std::memset(at, 0, kVarTypeRecordSize);
    const WORD memory = setup.bytes[VarTypeMemoryByte(k)];
    const MemoryType* m = MemoryTypeOf(memory);
    // The record stays all zero for an unknown memory type, but still takes up its 56 bytes, so
    // later places hold.
    if (m == nullptr) return;
    uPLCADR first{};
    SetAddressArea(first, memory);
    SetAddressFormat(first, m->format);
    SetVarTypeOf(first, static_cast<WORD>(k));
    // The conversion takes a non-const setup, so it works on a copy.
    uPLCSETUP own = setup;
    BYTE bit = 0;
    ExpConvertAddressProject2PLC(at, &first, &own, &bit, 0, 0);
    const PlcType* type = PlcTypeOf(setup.common.model);
    // At most three characters go into the four bytes, so the last one is always a space.
    padded(at + 10, type ? type->varTypes[k - 1].shortName.substr(0, 3) : "", 4);
    putDword(at + 16, 0);
    putDword(at + 20, m->numberMax);
    putWord(at + 28, 0);
    putWord(at + 30, m->subRef1Max);
    putWord(at + 32, 0);
    putWord(at + 34, m->subRef2Max);
    // Flags the address fields beyond Number: memory type 4 gives 0x02, memory type 7 gives 0x06.
    at[40] = static_cast<BYTE>((m->subRef1Max > 0 ? 0x02 : 0) | (m->subRef2Max > 0 ? 0x04 : 0));
    putDword(at + 44, 0);
    at[48] = static_cast<BYTE>(GetDisplayFormCode(kDisplayNumeric, m->format, kBaseDecimal));
    const PlcType* listed = PlcTypeOf(listedModel);
    at[49] = listed && listed->radix == 16 ? 3 : 2;
    at[50] = formatByte(m->format);
    at[51] = 0x14;
}

}  // namespace

DWORD ExpPutSpecialFile(void* projectRecord, void* image, DWORD position) {
    auto* project = static_cast<sPROJECT*>(projectRecord);
    if (project == nullptr || image == nullptr) return 0;
    uPLCSETUP setup{};
    std::memcpy(&setup, project->targetSetup.plcSetup, sizeof setup);
    const WORD model = ModelOf(&setup);
    const bool multiple = (setup.common.flags & kPlcSetupMultipleControllers) != 0;
    std::vector<WORD> models;
    // Model numbers run from 1 to the count, so PlcTypeOf is not null here. The built-in type has
    // no direct access and is never listed.
    for (WORD m = 1; m <= PlcTypeCount(); ++m)
        if (PlcTypeOf(m)->directAccess && (multiple || m == model)) models.push_back(m);
    std::vector<int> varTypes;
    for (int k = 1; k <= kVarTypes; ++k)
        if (setup.bytes[VarTypeMemoryByte(k)] != 0) varTypes.push_back(k);
    // Must match what the loops below write. One model with six variable types takes 7 + 3 + 28 +
    // 6 x 56 = 374 bytes.
    const std::size_t total = kHeaderSize + kPlaceSize * models.size() +
                              models.size() * (kModelRecordSize + kVarTypeRecordSize * varTypes.size());
    // Written only where the image block has room for all of it.
    BYTE* out = ImageBytes(win32::addressOf(image), position, total);
    if (out == nullptr) return 0;
    std::memset(out, 0, total);
    out[0] = static_cast<BYTE>(models.size());
    if (multiple) {
        out[1] = 1;
        out[2] = 0;
    } else {
        out[1] = out[2] = static_cast<BYTE>(setup.common.nodeId);
    }
    // The header has been written by now, with a model count of 0, although 0 is returned.
    if (models.empty()) return 0;
    // Counts in image positions, not in offsets within the block; hence the subtraction of
    // position wherever a record is addressed.
    DWORD at = position + static_cast<DWORD>(kHeaderSize + kPlaceSize * models.size());
    for (std::size_t i = 0; i < models.size(); ++i) {
        BYTE* place = out + kHeaderSize + kPlaceSize * i;
        // Banks count from 1: position 40000 becomes bank 2, offset 7232.
        place[0] = static_cast<BYTE>(at / kBankSize + 1);
        putWord(place + 1, static_cast<WORD>(at % kBankSize));
        BYTE* record = out + (at - position);
        padded(record, PlcTypeOf(models[i])->name.substr(0, 14), 15);
        // Indexes into the variable type records that follow, from 0. Six at most, they fill bytes
        // 15 to 20, clear of the count at 26.
        for (std::size_t v = 0; v < varTypes.size(); ++v) record[15 + v] = static_cast<BYTE>(v);
        putWord(record + 26, static_cast<WORD>(varTypes.size()));
        at += kModelRecordSize;
        for (const int k : varTypes) {
            writeVarType(out + (at - position), setup, k, models[i]);
            at += kVarTypeRecordSize;
        }
    }
    // The first position after the block, equal to position + total.
    return at;
}
