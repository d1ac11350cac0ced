// The object record and its copies in and out of the project image.
#include "model/chunks/ObDataChunk.h"

#include <cstring>

#include "model/chunks/ObjectKinds.h"
#include "model/project/ModelStrings.h"
#include "model/resource.h"
#include "modelservices/EditorState.h"
#include "modelservices/PanelDescription.h"
#include "modelservices/PavimoDocServices.h"

IMPLEMENT_DYNAMIC(CObDataChunk, CDataChunk)

CObDataChunk::CObDataChunk() = default;

// The number lives in both the chunk and its record, and the two must change together.
void CObDataChunk::SetNumber(DWORD number) {
    CDataChunk::SetNumber(number);
    if (sOBHDR* record = GetRecord()) record->objectNumber = number;
}

// The link and number are written after UpdateRecord, so nothing it puts in the record can replace
// them.
void CObDataChunk::PrepareForStore() {
    UpdateRecord();
    if (sOBHDR* record = GetRecord()) {
        record->link = OBHDR_NO_LINK;
        record->objectNumber = GetNumber();
    }
}

BOOL CObDataChunk::RefreshRecord() {
    UpdateRecord();
    return TRUE;
}

// Accepts any chunk, but only another object chunk has a reference text to hand over. The record
// itself is not copied.
void CObDataChunk::CopyNumbers(const CDataChunk& other) {
    CDataChunk::CopyNumbers(other);
    if (const auto* object = dynamic_cast<const CObDataChunk*>(&other); object && object != this)
        referenceText_ = object->referenceText_;
}

// Creates an object of the same runtime class, which the caller then owns. CopyNumbers runs after
// InitObject so that the source's number and reference text replace the initial ones. Record
// contents are not copied here.
CObDataChunk* CObDataChunk::Clone() const {
    CObject* created = GetRuntimeClass()->CreateObject();
    auto* copy = dynamic_cast<CObDataChunk*>(created);
    if (!copy) {
        delete created;
        return nullptr;
    }
    copy->InitObject();
    copy->CopyNumbers(*this);
    return copy;
}

// Fills the record in place without clearing it first: refFlags loses just the reference bit, and
// fields not named here keep their values.
void CObDataChunk::InitObjectRecord(sOBHDR& record) const {
    const model::PanelDescription& panel = model::CurrentPanelDescription();
    record.type = 0;
    record.objectNumber = GetNumber();
    record.format = OBHDR_FORMAT_CURRENT;
    record.refFlags &= static_cast<BYTE>(~OBHDR_REF_PRESENT);
    record.trueTypeIndex = 0;

    // For most depths colour2 and colour4 get the highest index of the object palette: 1 without
    // colour, 7 for 3 bits, 15 for 4, 255 for 256-colour objects. A panel of 8 bits without such
    // objects also stays at 15.
    record.colour1 = record.colour3 = 0;
    if (!panel.HasColour()) {
        record.paletteKind = 1;
        record.colour2 = record.colour4 = 1;
    } else if (panel.Has256ColourObjects()) {
        record.paletteKind = 2;
        record.colour2 = record.colour4 = 255;
    } else {
        switch (panel.ColourBits()) {
            case 3: record.paletteKind = 4; record.colour2 = record.colour4 = 7; break;
            case 4:
            case 8: record.paletteKind = 0; record.colour2 = record.colour4 = 15; break;
            case 16: record.paletteKind = 0; record.colour4 = 15; record.colour2 = 0; break;
            default: record.paletteKind = 0; record.colour2 = record.colour4 = 0; break;
        }
    }

    record.colour5Index = 0;
    record.drawMode = (panel.IsPixelAddressed() && panel.HasColour()) ? 1 : 2;
    record.gridCode = 1;
    record.alignment = 1;
    record.x = record.y = record.width = record.height = 0;
    record.layer = static_cast<WORD>(model::CurrentEditorState().CurrentLayer());
    record.ownerGroup = 0;
    record.drawingLevel = 1;

    if (panel.Has256ColourObjects()) {
        record.colourFlags |= OBHDR_COLOUR_256;
    } else if (panel.ColourBits() == 3) {
        record.colourFlags |= OBHDR_COLOUR_8;
    } else {
        // Clears the upper four bits and keeps the lower: 0x35 becomes 0x05.
        record.colourFlags &= 0x0F;
    }
}

void CObDataChunk::SetRecordFlag(BYTE bits, bool on) {
    sOBHDR* record = GetRecord();
    if (!record) return;
    record->flags = on ? (record->flags | bits) : (record->flags & static_cast<BYTE>(~bits));
}

// With several bits given, one that is set is enough. Without a record the answer is false.
bool CObDataChunk::HasRecordFlag(BYTE bits) const {
    const sOBHDR* record = GetRecord();
    return record && (record->flags & bits) != 0;
}

// Loading and storing both ask this, so a type missing from the list has its TrueType index set to
// 0 both ways.
bool CObDataChunk::HasTrueTypeKind() const {
    const sOBHDR* record = GetRecord();
    if (!record) return false;
    switch (record->type) {
        case OBTYPE_NUMERIC_FIELD:
        case OBTYPE_DATE_FIELD:
        case OBTYPE_TIME_FIELD:
        case OBTYPE_RECIPE_MENU:
        case OBTYPE_TIME_BOX: return true;
        default: return false;
    }
}

// Font kind, record flag, loaded font and index change together; leaving one behind would make the
// record contradict the object.
void CObDataChunk::UsePanelFont() {
    SetFontKind(CHUNK_FONT_PANEL);
    SetRecordFlag(OBHDR_FLAG_TRUETYPE, false);
    trueTypeFont_.Reset();
    if (sOBHDR* record = GetRecord()) record->trueTypeIndex = 0;
}

void CObDataChunk::LoadTrueTypeFont(DWORD index) {
    model::PavimoDocServices* document = model::GetCurrentDoc();
    // A failed lookup also resets the font, so one loaded earlier cannot remain under the new
    // index.
    if (!document || !document->GetTrueTypeFont(index, trueTypeFont_)) trueTypeFont_.Reset();
}

void CObDataChunk::StoreTrueTypeFont() {
    model::PavimoDocServices* document = model::GetCurrentDoc();
    sOBHDR* record = GetRecord();
    if (!record) return;
    // The index belongs to the document's font table and is looked up afresh on each store, which
    // may add the font there.
    record->trueTypeIndex = document ? document->FindOrAddTrueTypeFont(trueTypeFont_) : 0;
}

// With colour, 3 bits give 4, other depths below 8 give 0, and 8 or more give 2.
BYTE CObDataChunk::GetPaletteKindForModel(const model::PanelDescription& panel) {
    if (!panel.HasColour()) return 1;
    int bits = panel.ColourBits();
    if (bits == 3) return 4;
    return bits < 8 ? 0 : 2;
}

void CObDataChunk::LoadObjectRecord(std::span<const BYTE> image, const sPROJECT* project, int pageNumber) {
    sOBHDR* record = GetRecord();
    // An image that is too short or of a kind this object refuses leaves the record and number
    // unchanged.
    if (!record || image.size() < sizeof(sOBHDR) || !TakesRecordKind(image)) return;
    std::memcpy(record, image.data(), sizeof(sOBHDR));
    record->refName = 0;  // a pointer of the writing process, meaningless here
    CDataChunk::SetNumber(record->objectNumber);

    const model::PanelDescription& panel = model::CurrentPanelDescription();
    // The order matters: a 3-bit colour panel first gets 0 here, and the next line turns it into
    // 4. A panel with 256-colour objects keeps the stored kind unless its depth is 3 bits.
    if (!panel.Has256ColourObjects()) record->paletteKind = panel.HasColour() ? 0 : 1;
    if (panel.ColourBits() == 3) record->paletteKind = GetPaletteKindForModel(panel);

    // Undoes the offset that StoreObjectRecord adds on special pages. A level below the offset was
    // stored without it and stays as it is.
    if (pageNumber >= FIRST_SPECIAL_PAGE_NUMBER && record->drawingLevel >= SPECIAL_PAGE_LEVEL_OFFSET)
        record->drawingLevel -= SPECIAL_PAGE_LEVEL_OFFSET;

    if (HasTrueTypeKind()) {
        SetFontKind(HasRecordFlag(OBHDR_FLAG_TRUETYPE) ? CHUNK_FONT_TRUETYPE : CHUNK_FONT_PANEL);
        if (GetFontKind() == CHUNK_FONT_TRUETYPE) {
            LoadTrueTypeFont(record->trueTypeIndex);
            // Leaves early to keep the TrueType index; every other case falls through and clears
            // it.
            return;
        }
    }
    record->trueTypeIndex = 0;
}

// The font fields are settled in the live record before the copy. The pointer and the page level
// are changed in the image alone, so the object stays usable after storing.
void CObDataChunk::StoreObjectRecord(std::span<BYTE> image, const sPROJECT* project, int pageNumber) {
    sOBHDR* record = GetRecord();
    if (!record || image.size() < sizeof(sOBHDR)) return;
    if (HasTrueTypeKind()) {
        if (GetFontKind() == CHUNK_FONT_TRUETYPE) {
            SetRecordFlag(OBHDR_FLAG_TRUETYPE, true);
            StoreTrueTypeFont();
        } else {
            UsePanelFont();
        }
    } else {
        record->trueTypeIndex = 0;
    }
    record->format = OBHDR_FORMAT_CURRENT;
    std::memcpy(image.data(), record, sizeof(sOBHDR));

    auto* stored = reinterpret_cast<sOBHDR*>(image.data());
    stored->refName = 0;
    // A level that already includes the offset is not raised a second time.
    if (pageNumber >= FIRST_SPECIAL_PAGE_NUMBER && stored->drawingLevel < SPECIAL_PAGE_LEVEL_OFFSET)
        stored->drawingLevel += SPECIAL_PAGE_LEVEL_OFFSET;
}

std::string CObDataChunk::GetDefaultName() const {
    char name[16];
    // Number 7 gives "ob007" and 1234 gives "ob1234". The largest DWORD needs 12 characters and a
    // terminator, which fits.
    std::snprintf(name, sizeof name, "ob%03u", static_cast<unsigned>(GetNumber()));
    return name;
}

const ObjectKind* CObDataChunk::KindRow() const { return FindObjectKindOfClass(GetRuntimeClass()); }

// A class without a row of its own or of a base answers the base values.
WORD CObDataChunk::GetDrawClass() const {
    const ObjectKind* kind = KindRow();
    return kind ? kind->drawClass : 0;
}

DWORD CObDataChunk::GetPlacementFlags() const {
    const ObjectKind* kind = KindRow();
    return kind ? kind->placementFlags : 0;
}

DWORD CObDataChunk::GetOverlapMask() const {
    const ObjectKind* kind = KindRow();
    return kind ? kind->overlapMask : 0;
}

int CObDataChunk::GetTouchOrder() const {
    const ObjectKind* kind = KindRow();
    return kind ? kind->touchOrder : 10;
}

const char* CObDataChunk::GetClipboardFormatName() const {
    const ObjectKind* kind = KindRow();
    // A row may exist and still name no format, so both are checked.
    return kind && kind->clipboardFormat ? kind->clipboardFormat : "PavTextOb";
}

std::string CObDataChunk::GetTypeName() const {
    const ObjectKind* kind = KindRow();
    return model::LoadModelString(kind && kind->typeName ? kind->typeName : IDS_OBJECT_TYPE_NAME);
}

int CObDataChunk::GetColorDepth(int) const {
    const model::PanelDescription& panel = model::CurrentPanelDescription();
    return panel.HasColour() ? panel.ColourBits() : 1;
}

int CObDataChunk::GetColourCount() const {
    const model::PanelDescription& panel = model::CurrentPanelDescription();
    if (!panel.HasColour()) return 1;
    int bits = panel.ColourBits();
    // Shifting by 31 would overflow an int, so such depths answer the largest int; 4 bits give 16.
    return bits >= 31 ? 0x7FFFFFFF : (1 << bits);
}

bool CObDataChunk::UsesColourIndex(int index) const {
    const sOBHDR* record = GetRecord();
    // Only colour1 and colour3 count as used; colour2 and colour4 are ignored.
    return record && (record->colour3 == index || record->colour1 == index);
}

int CObDataChunk::FindFreeColourIndex(int start) const {
    int bits = model::CurrentPanelDescription().ColourBits();
    // Depths above 16 bits are not searched and answer -1, as does an unknown depth of 0.
    if (bits <= 0 || bits > 16) return -1;
    const int colours = 1 << bits;
    for (int step = 0; step < colours; ++step) {
        // The search wraps round: with 16 colours and start 14 it tries 14, 15, 0 and so on. The
        // start must not be negative, as the remainder would be too. At most two indices are
        // taken, so only a 1-bit panel can run out.
        int index = (start + step) % colours;
        if (!UsesColourIndex(index)) return index;
    }
    return -1;
}
