/*
 * Keeps the data of a touch button that holds two field records, one for the button and one for
 * its lamp. A reference object is bound to each of them, and setting defaults, copying and loading
 * from an archive all end by attaching button_ and lamp_ to the records inside this object. Button
 * and lamp are handled in a fixed order that the archive and the address index depend on.
 */
#include "model/touch/IllumTouchCellData.h"

#include <cstring>

#include "afx/CArchive.h"
#include "modelservices/PanelDescription.h"
#include "model/touch/PushTouchCellData.h"

IMPLEMENT_SERIAL(CIllumTouchCellData, CTouchCellData, 0)

namespace {

constexpr WORD kMomentary = 1;
constexpr WORD kColourDisplayFlag = 0x200;

struct LampColours {
    BYTE off, on;
};

// The first match wins: a panel without the colour flag gets 1 and 0, 8 bits with 256-colour
// objects 28 and 224, 3 bits 5 and 2. A panel with 8 bits but no 256-colour objects falls through
// to 10 and 9.
LampColours DefaultLampColours(const model::PanelDescription& panel) {
    if (!(panel.DisplayFlags() & kColourDisplayFlag)) return {1, 0};
    const int code = panel.ColourBits();
    if (code >= 8 && panel.Has256ColourObjects()) return {28, 224};
    if (code == 3) return {5, 2};
    return {10, 9};
}

// Reads into a local first, so a short read throws before the target is touched.
void ReadFieldRecord(CArchive& ar, tagFIELDREC& target) {
    tagFIELDREC field{};
    if (ar.Read(&field, sizeof field) != sizeof field) AfxThrowArchiveException(CArchiveException::endOfFile);
    model::ClearFieldRecordBlocks(field);
    target = field;
}

}  // namespace

CIllumTouchCellData::CIllumTouchCellData() { InitRecord(); }

CIllumTouchCellData::CIllumTouchCellData(const CIllumTouchCellData& other) : CIllumTouchCellData() {
    CopyFrom(other);
}

CIllumTouchCellData::~CIllumTouchCellData() { model::FreeIllumButtonRecord(record_.touch); }

void CIllumTouchCellData::SetKindDefaults() {
    record_.mode = kMomentary;
    record_.reserved = 0;
    record_.lampPreview = 0;
    const LampColours colours = DefaultLampColours(model::CurrentPanelDescription());
    // Each colour is kept twice, in the header and in the touch record, and UsesColourIndex looks
    // at both places; change them together.
    record_.touch.head.buttonColour1 = colours.off;
    record_.touch.buttonColour1 = colours.off;
    record_.touch.head.buttonColour2 = colours.on;
    record_.touch.buttonColour2 = colours.on;
    for (auto [reference, field] : {std::pair{&lamp_, &record_.lamp}, std::pair{&button_, &record_.button}}) {
        reference->SetFieldRecord(field);
        reference->SetDefaults();
        model::SetTouchVariableDefaults(*field);
    }
}

void CIllumTouchCellData::CopyKindFields(const sTOUCHREC& source) {
    const auto& illum = reinterpret_cast<const sILLUMTOUCHREC&>(source);
    record_.mode = illum.mode;
    record_.reserved = illum.reserved;
    record_.lampPreview = illum.lampPreview;
    // When the source is this object's own record the copy is skipped, since memcpy must not be
    // given overlapping memory. The references are reloaded either way.
    if (&illum != &record_) {
        std::memcpy(&record_.button, &illum.button, sizeof record_.button);
        std::memcpy(&record_.lamp, &illum.lamp, sizeof record_.lamp);
    }
    button_.LoadFromPageRecord(&record_.button, nullptr, nullptr);
    lamp_.LoadFromPageRecord(&record_.lamp, nullptr, nullptr);
}

void CIllumTouchCellData::SerializeKindBlock(CArchive& ar) {
    if (ar.IsStoring()) {
        // Only the low 16 bits of these two fields are stored. The trailing zero word holds a
        // place that loading reads and drops.
        ar << record_.mode << static_cast<WORD>(record_.reserved & 0xFFFF)
           << static_cast<WORD>(record_.lampPreview & 0xFFFF) << WORD{0};
        ar.Write(&record_.button, sizeof record_.button);
        ar.Write(&record_.lamp, sizeof record_.lamp);
        return;
    }
    WORD mode = 0, reserved = 0, preview = 0, unused = 0;
    ar >> mode >> reserved >> preview >> unused;
    // Button before lamp, as written above; the two blocks have the same size, so a swap would go
    // unnoticed.
    ReadFieldRecord(ar, record_.button);
    ReadFieldRecord(ar, record_.lamp);
    record_.mode = mode;
    record_.reserved = reserved;
    record_.lampPreview = preview;
    button_.SetFieldRecord(&record_.button);
    button_.FixNetworkNode();
    lamp_.SetFieldRecord(&record_.lamp);
    lamp_.FixNetworkNode();
}

bool CIllumTouchCellData::UsesColourIndex(int index) const {
    const sOBHDR& head = record_.touch.head;
    if (index == record_.touch.buttonColour2 || index == record_.touch.buttonColour1) return true;
    for (BYTE used : {head.colour3, head.colour4, head.buttonColour1, head.buttonColour2, head.colour1})
        if (used == index) return true;
    return false;
}

// Tag checks get the lamp first, other callers the button first, which agrees with the indexes of
// GetRefAddress.
std::vector<CRefField*> CIllumTouchCellData::References(ReferenceOrder order) {
    if (order == ReferenceOrder::kTagChecks) return {&lamp_, &button_};
    return {&button_, &lamp_};
}

const uPLCADR* CIllumTouchCellData::GetRefAddress(int index) const {
    if (index == 0) return &record_.button.address;
    if (index == 1) return &record_.lamp.address;
    return nullptr;
}
