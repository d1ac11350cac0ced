/*
 * Keeps the record of a touch cell that has one variable field, along with a reference object that
 * works on that field in place. Setting defaults, copying and loading each change the record and
 * then attach or reload the reference, so the two stay in step. The two helpers in the model
 * namespace also serve the switch cell, which has one such field per state.
 */
#include "model/touch/PushTouchCellData.h"

#include <cstring>

#include "afx/CArchive.h"

IMPLEMENT_SERIAL(CPushTouchCellData, CTouchCellData, 0)

namespace {

constexpr WORD kMomentary = 1;
constexpr BYTE kDecimalBase = 2;
// Panel font number minus 1 in the format flags.
constexpr BYTE kFontBits = 0xC0;

}  // namespace

namespace model {

// Resets one field to a 1 by 1 cell with decimal display, no scaling and a 1/1 ratio with offset
// 0. Flag bits outside the cleared masks survive, as do the other access bits.
void SetTouchVariableDefaults(tagFIELDREC& field) {
    field.row = field.column = field.width = field.height = 1;
    field.fieldClass = 2;
    // Font 1 is stored as 0 in the font bits.
    field.display.flags =
        static_cast<BYTE>((field.display.flags & ~(kDispFixedPoint | kDispBaseMask | kDispScaling | kFontBits)) |
                          kDecimalBase << kDispBaseShift);
    field.display.decimals = 0;
    field.display.access |= 0x01;
    field.display.numerator = 1;
    field.display.denominator = 1;
    field.display.offset = 0;
}

// Blocks a field record names are this process's own: one read from an
// archive names none.
void ClearFieldRecordBlocks(tagFIELDREC& field) {
    field.messageCount = 0;
    field.messageList = 0;
    field.extraCount = 0;
    field.extraRecords = 0;
    field.variableName = 0;
}

}  // namespace model

CPushTouchCellData::CPushTouchCellData() { InitRecord(); }

CPushTouchCellData::CPushTouchCellData(const CPushTouchCellData& other) : CPushTouchCellData() { CopyFrom(other); }

CPushTouchCellData::~CPushTouchCellData() { model::FreePushButtonRecord(record_.touch); }

void CPushTouchCellData::SetKindDefaults() {
    record_.mode = kMomentary;
    record_.reserved = 0;
    reference_.SetFieldRecord(&record_.field);
    reference_.SetDefaults();
    model::SetTouchVariableDefaults(record_.field);
}

// The cast requires source to be the leading part of a whole sPUSHTOUCHREC. The self check avoids
// a memcpy onto the same memory, which is undefined.
void CPushTouchCellData::CopyKindFields(const sTOUCHREC& source) {
    const auto& push = reinterpret_cast<const sPUSHTOUCHREC&>(source);
    record_.mode = push.mode;
    record_.reserved = push.reserved;
    if (&push != &record_) std::memcpy(&record_.field, &push.field, sizeof record_.field);
    reference_.LoadFromPageRecord(&record_.field, nullptr, nullptr);
}

void CPushTouchCellData::SerializeKindBlock(CArchive& ar) {
    if (ar.IsStoring()) {
        // Only the low 16 bits of reserved are stored: 0x12345 comes back as 0x2345. The trailing
        // zero word is read and dropped on loading, so both branches must keep it.
        ar << record_.mode << static_cast<WORD>(record_.reserved & 0xFFFF) << WORD{0};
        ar.Write(&record_.field, sizeof record_.field);
        return;
    }
    WORD mode = 0, reserved = 0, unused = 0;
    ar >> mode >> reserved >> unused;
    // Reads into a local first, so a short archive throws before the record is changed.
    tagFIELDREC field{};
    if (ar.Read(&field, sizeof field) != sizeof field) AfxThrowArchiveException(CArchiveException::endOfFile);
    model::ClearFieldRecordBlocks(field);
    record_.mode = mode;
    record_.reserved = reserved;
    record_.field = field;
    reference_.SetFieldRecord(&record_.field);
    reference_.FixNetworkNode();
}
