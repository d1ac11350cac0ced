/*
 * Keeps the data of a meter instrument: gauge, scale, needle, captions, pictures and the source of
 * its value, which is either a controller field or a named internal variable. All of it sits in
 * one flat sMETERREC whose texts and pictures are heap handles owned by the record, so each copy
 * in or out duplicates them and each overwrite has to release the old ones first. InitRecord,
 * FreeRecord, CopyFromRecord and CopyRecordOut carry these rules, and the page image and archive
 * code build on them. UsesVariable decides whether the object registers a tag or counts a name in
 * the document's variable list.
 */
#include "model/touch/MeterInstrumentData.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "CLightMLStringBasic.h"
#include "afx/CArchive.h"
#include "afx/Exceptions.h"
#include "model/chunks/ChunkUtils.h"
#include "model/pages/PageData.h"
#include "model/panel/PanelDisplayData.h"
#include "modelservices/EditorState.h"
#include "modelservices/PanelDescription.h"
#include "modelservices/PanelPalette.h"
#include "modelservices/TagServices.h"
#include "modelservices/TouchHost.h"
#include "model/touch/FieldDataFormat.h"
#include "model/touch/InternalVarList.h"
#include "model/touch/PanelTrendLimits.h"
#include "model/touch/PushTouchCellData.h"
#include "model/touch/TrendObjectSupport.h"
#include "model/TrendResource.h"
#include "sDISPLAYREC.h"
#include "win32/memory.h"

IMPLEMENT_SERIAL(CMeterInstrumentData, CTouchCellData, 0)

namespace {

constexpr int kMeterUsage = 6;
constexpr WORD kMetersCapability = 0x10;
constexpr WORD kFourColourDisplay = 0x200;
constexpr BYTE kMeterStyle = 21;
// What lies before this offset is the common touch record, copied by the base class; what follows
// is the meter's own and is copied in one piece.
constexpr std::size_t kFirstMeterField = offsetof(sMETERREC, long291);

// The default font of the meter's texts: height 12, weight 400.
void SetDefaultFont(BYTE* logFont) {
    std::memset(logFont, 0, METER_LOGFONT_SIZE);
    const LONG height = 12, weight = 400;
    std::memcpy(logFont, &height, sizeof height);
    // The weight of a LOGFONT follows four 32-bit fields, hence offset 16.
    std::memcpy(logFont + 16, &weight, sizeof weight);
}

CInternalVarList* DocumentVariables() { return model::CurrentTouchHost().GetInternalVarList(); }

// 32-bit arithmetic as the panel does it: wrapping, division truncating.
LONG Wrap(long long value) { return static_cast<LONG>(static_cast<uint32_t>(static_cast<unsigned long long>(value))); }

// Turns a displayed value back into a raw one: with a1 = 3, a2 = 2 and b = 10, displayed 100 gives
// 90 * 2 / 3 = 60. The caller must rule out a1 = 0. Dividing in 64 bits keeps the smallest LONG
// divided by -1 from overflowing.
LONG ScaleBack(LONG displayed, LONG a1, LONG a2, LONG b) {
    const LONG difference = Wrap(static_cast<long long>(displayed) - b);
    const LONG product = Wrap(static_cast<long long>(difference) * a2);
    return Wrap(static_cast<long long>(product) / a1);
}

// The archive block carries the meter's fields from 291 on in an order and
// widths of its own: each row names a record field, the block field that
// carries it and how. Storing and loading walk the same rows; the field
// record (carried only for a controller reference) and the texts, pictures
// and variable name behind the block are not in it.
// A record field and the block field of the same name that carries it.
#define METER_ARCHIVED(field, carry)                                                                        \
    model::ArchivedField {                                                                                 \
        offsetof(sMETERREC, field), sizeof(sMETERREC::field), offsetof(sMETERARCHIVE, field),              \
            sizeof(sMETERARCHIVE::field), model::ArchiveCarry::carry,                                      \
            model::ArchivedElements(model::ArchiveCarry::carry, sizeof(sMETERREC::field))                  \
    }
constexpr model::ArchivedField kArchivedFields[] = {
    METER_ARCHIVED(long291, Same),
    METER_ARCHIVED(long296, Integer),
    METER_ARCHIVED(scaleLine, Same),
    METER_ARCHIVED(gaugeSize, Same),
    METER_ARCHIVED(gaugeX, Same),
    METER_ARCHIVED(gaugeY, Same),
    METER_ARCHIVED(scaledMin, Same),
    METER_ARCHIVED(scaledMax, Same),
    METER_ARCHIVED(startAngle, Same),
    METER_ARCHIVED(angleRange, Same),
    METER_ARCHIVED(direction, Integer),
    METER_ARCHIVED(lineWidth, Same),
    METER_ARCHIVED(majorTicks, Same),
    METER_ARCHIVED(tickStyle, Integer),
    METER_ARCHIVED(tickSize, Same),
    METER_ARCHIVED(rimColour, Same),
    METER_ARCHIVED(minorTicks, Same),
    METER_ARCHIVED(arcCount, Same),
    METER_ARCHIVED(arcStarts, Same),
    METER_ARCHIVED(arcEnds, Same),
    METER_ARCHIVED(arcColours, Same),
    METER_ARCHIVED(labelCount, Same),
    METER_ARCHIVED(labelSize, Same),
    METER_ARCHIVED(labelDecimals, Same),
    METER_ARCHIVED(labelColour, Same),
    METER_ARCHIVED(labelFont, Fonts),
    METER_ARCHIVED(needleStyle, Integer),
    METER_ARCHIVED(needleThickness, Same),
    METER_ARCHIVED(needleLength, Same),
    METER_ARCHIVED(needleTail, Same),
    METER_ARCHIVED(needleColour, Same),
    METER_ARCHIVED(needleCentreSize, Same),
    METER_ARCHIVED(needleCentreColour, Same),
    METER_ARCHIVED(statusIndex, Same),
    METER_ARCHIVED(captionCount, Same),
    METER_ARCHIVED(captionX, Same),
    METER_ARCHIVED(captionY, Same),
    METER_ARCHIVED(captionColours, Same),
    METER_ARCHIVED(captionFonts, Fonts),
    METER_ARCHIVED(valueSource, Same),
    METER_ARCHIVED(byte838, Same),
    METER_ARCHIVED(origin, Integer),
    METER_ARCHIVED(displayMin, Same),
    METER_ARCHIVED(displayMax, Same),
    METER_ARCHIVED(frameColour, Same),
    METER_ARCHIVED(a1, Same),
    METER_ARCHIVED(a2, Same),
    METER_ARCHIVED(b, Same),
};
#undef METER_ARCHIVED

// Every row's widths fit its carry, and the rows fill the block in order but
// for the field record and the reserved bytes.
constexpr bool ArchivedFieldsFillTheBlock() {
    std::size_t next = 0;
    for (const model::ArchivedField& field : kArchivedFields) {
        // The field record is copied by Serialize itself, so it must have no row here.
        if (field.archive == offsetof(sMETERARCHIVE, value)) return false;
        // On reaching the field record, the expected offset jumps over it to valueSource, the
        // first field behind it.
        if (next == offsetof(sMETERARCHIVE, value))
            next = offsetof(sMETERARCHIVE, valueSource);
        if (field.archive != next || !model::FitsItsCarry(field)) return false;
        next += field.archiveSize;
    }
    return next == offsetof(sMETERARCHIVE, reserved589);
}
// A row that is missing, out of order or of the wrong width stops the build instead of shifting
// the data in stored files.
static_assert(ArchivedFieldsFillTheBlock());

}  // namespace

// The reference works on the value field inside record_, so it is attached before its defaults are
// set.
CMeterInstrumentData::CMeterInstrumentData() {
    InitRecord(record_);
    reference_.SetFieldRecord(&record_.value);
    reference_.SetDefaults();
    model::SetTouchVariableDefaults(record_.value);
}

CMeterInstrumentData::CMeterInstrumentData(const CMeterInstrumentData& other) : CMeterInstrumentData() {
    CopyFrom(other);
}

CMeterInstrumentData::CMeterInstrumentData(const sMETERREC& record) : CMeterInstrumentData() { CopyFromRecord(record); }

CMeterInstrumentData::~CMeterInstrumentData() { FreeRecord(record_); }

void CMeterInstrumentData::InitRecord(sMETERREC& r) {
    InitTouchRecord(r.touch);
    r.touch.head.type = model::kTouchMeter;
    r.touch.head.subKind = r.touch.style = kMeterStyle;
    r.touch.head.drawingLevel = 5;
    r.touch.head.drawMode = 2;
    r.touch.colourB = 15;
    r.touch.buttonColour2 = 0;
    r.long296 = 5;
    r.gaugeSize = 50;
    r.gaugeX = 50;
    r.gaugeY = 70;
    r.scaledMin = 0;
    r.scaledMax = 100;
    r.startAngle = 0;
    r.angleRange = 180;
    r.direction = 0;
    r.lineWidth = 1;
    r.majorTicks = 5;
    r.tickStyle = 2;
    r.tickSize = 10;
    r.minorTicks = 5;
    r.labelCount = 5;
    r.labelSize = 140;
    SetDefaultFont(r.labelFont);
    r.needleStyle = 2;
    r.needleThickness = 10;
    r.needleLength = 90;
    r.captionCount = 1;
    for (int i = 0; i < METER_CAPTIONS; ++i) {
        r.captionX[i] = r.captionY[i] = 50;
        SetDefaultFont(r.captionFonts[i]);
    }
    r.byte838 = 5;
    r.origin = 2;
    r.displayMin = 0;
    r.displayMax = 100;
    // These three make the scaling an identity: the default range 0 to 100 is the same displayed
    // and raw.
    r.a1 = 1;
    r.a2 = 1;
    r.b = 0;
}

// Releases the blocks the record owns and clears their handles, so that the destructor or a second
// call finds nothing left to free. The record's plain values stay as they are.
void CMeterInstrumentData::FreeRecord(sMETERREC& r) {
    model::FreeTouchTextBuffer(r.touch);
    auto freeText = [](VADDR& text) {
        win32::heapFree(text);
        text = 0;
    };
    for (int i = 0; i < METER_CAPTIONS; ++i) {
        // The handle passes through a local because freeText takes a reference, and fields behind
        // the odd offset 291 need not be aligned for one.
        VADDR text = r.captions[i];
        freeText(text);
        r.captions[i] = 0;
    }
    for (int i = 0; i < METER_STATES; ++i) {
        VADDR name = r.pictureNames[i], alt = r.altPictureNames[i];
        freeText(name);
        freeText(alt);
        r.pictureNames[i] = r.altPictureNames[i] = 0;
        if (r.pictures[i]) GlobalFree(r.pictures[i]);
        r.pictures[i] = 0;
    }
    VADDR name = r.variableName;
    freeText(name);
    r.variableName = 0;
}

// Replaces a signed range by a positive one plus a direction. Start -30 with range 90 becomes 330,
// 90 and direction 1; start 30 with range -90 becomes 330, 90 and direction 0. A negative start is
// brought into the circle first because the mirroring counts from it.
void CMeterInstrumentData::ConvertOldAngles() {
    SHORT start = record_.startAngle;
    SHORT range = record_.angleRange;
    if (start < 0) start = static_cast<SHORT>(start + 360);
    if (range < 0) {
        record_.direction = 0;
        range = static_cast<SHORT>(-range);
        start = static_cast<SHORT>(360 - start);
    } else {
        record_.direction = 1;
    }
    record_.startAngle = start;
    record_.angleRange = range;
    record_.origin = 0;
}

void CMeterInstrumentData::CopyFromRecord(const sMETERREC& source) {
    // Without this test the record would free its own texts and pictures before duplicating them.
    if (&source == &record_) return;
    CTouchCellData::CopyCommonFromRecord(source.touch);
    // The own blocks go; the source's are duplicated below.
    const VADDR text = record_.touch.text;
    // The base call has just set this text, and FreeRecord releases whatever text the record
    // holds. Taking it out for the duration of the call keeps it alive.
    record_.touch.text = 0;
    FreeRecord(record_);
    record_.touch.text = text;
    // This also copies the source's handles. Each one has to be replaced by a duplicate below, or
    // two records would free the same block.
    std::memcpy(reinterpret_cast<BYTE*>(&record_) + kFirstMeterField,
                reinterpret_cast<const BYTE*>(&source) + kFirstMeterField, METERREC_SIZE - kFirstMeterField);
    for (int i = 0; i < METER_CAPTIONS; ++i) record_.captions[i] = model::DuplicateHeapText(source.captions[i]);
    record_.variableName = model::DuplicateHeapText(source.variableName);
    for (int i = 0; i < METER_STATES; ++i) {
        record_.pictureNames[i] = model::DuplicateHeapText(source.pictureNames[i]);
        record_.altPictureNames[i] = model::DuplicateHeapText(source.altPictureNames[i]);
        record_.pictures[i] = source.pictures[i] ? model::CopyDibHandle(source.pictures[i]) : 0;
    }
    // Comes after the block copy, so that the reference sees the new field and not the previous
    // one.
    reference_.LoadFromPageRecord(&record_.value, nullptr, nullptr);
    // Only files of the second type carry signed angles. The conversion has to wait until the
    // source's angles are in the record.
    if (model::CurrentEditorState().OpeningSecondFileType()) ConvertOldAngles();
}

// Gives the target duplicates of its own, which whoever holds the target must release. Handles
// already in the target are overwritten, not freed, so StoreObjectRecord empties it beforehand.
void CMeterInstrumentData::CopyRecordOut(sTOUCHREC& target) const {
    auto& out = reinterpret_cast<sMETERREC&>(target);
    std::memcpy(&out, &record_, METERREC_SIZE);
    out.touch.text = model::DuplicateHeapText(record_.touch.text);
    out.variableName = model::DuplicateHeapText(record_.variableName);
    for (int i = 0; i < METER_CAPTIONS; ++i) out.captions[i] = model::DuplicateHeapText(record_.captions[i]);
    for (int i = 0; i < METER_STATES; ++i) {
        out.pictureNames[i] = model::DuplicateHeapText(record_.pictureNames[i]);
        out.altPictureNames[i] = model::DuplicateHeapText(record_.altPictureNames[i]);
        // The picture comes from GetStateDib, not from the handle that the block copy brought
        // along.
        const HGLOBAL dib = GetStateDib(i);
        out.pictures[i] = dib ? model::CopyDibHandle(dib) : 0;
    }
    const sDISPLAYREC& display = model::CurrentDisplayRecord();
    out.charWidth = static_cast<BYTE>(display.charWidth & 0xFF);
    out.charHeight = static_cast<BYTE>(display.charHeight & 0xFF);
    // Origin and display range are repeated in the common part as 16-bit words, so a displayMax of
    // 70000 appears there as 4464. The full values stay in the meter's own fields.
    out.touch.verticalAlign = static_cast<WORD>(record_.origin & 0xFFFF);
    out.touch.word272 = static_cast<WORD>(record_.displayMin & 0xFFFF);
    out.touch.textBackground = static_cast<WORD>(record_.displayMax & 0xFFFF);
}

void CMeterInstrumentData::CopyFrom(const CTouchCellData& other) {
    CTouchCellData::CopyFrom(other);
    // A source of another kind passes on just the common part that the base class has copied.
    if (const auto* meter = dynamic_cast<const CMeterInstrumentData*>(&other); meter && meter != this)
        CopyFromRecord(meter->record_);
}

void CMeterInstrumentData::SetDefaults() {
    // Frees the old texts and pictures before the defaults go over the record.
    FreeRecord(record_);
    CObDataChunk::SetDefaults();
    InitRecord(record_);
    reference_.SetFieldRecord(&record_.value);
    reference_.SetDefaults();
    model::SetTouchVariableDefaults(record_.value);
}

void CMeterInstrumentData::LoadObjectRecord(std::span<const BYTE> image, const sPROJECT* project, int pageNumber) {
    if (!TakesRecordKind(image)) return;
    CTouchCellData::LoadObjectRecord(image, project, pageNumber);
    // An image too short for a whole meter record gives only what the base class could load from
    // it.
    if (image.size() < METERREC_SIZE) return;
    CopyFromRecord(*reinterpret_cast<const sMETERREC*>(image.data()));
}

void CMeterInstrumentData::StoreObjectRecord(std::span<BYTE> image, const sPROJECT* project, int pageNumber) {
    if (image.size() < METERREC_SIZE) return;
    // A record handed in may already hold a copy (the page list writes one
    // first); its blocks go before the new ones are written.
    FreeRecord(*reinterpret_cast<sMETERREC*>(image.data()));
    CopyRecordOut(*reinterpret_cast<sTOUCHREC*>(image.data()));
    CTouchCellData::StoreObjectRecord(image, project, pageNumber);
}

void CMeterInstrumentData::PrepareForStore() {
    CObDataChunk::PrepareForStore();
    sOBHDR& head = record_.touch.head;
    // Draw mode 1 without a picture needs a palette index that nothing else uses; when none is
    // free, colour2 takes its place.
    if (head.drawMode == 1 && !GetStateDib(0)) {
        const int free = FindFreeColourIndex(1);
        head.colour5Index = static_cast<BYTE>(free >= 0 ? free : head.colour2);
        head.colourFlags &= static_cast<BYTE>(~OBHDR_COLOUR_256);
    } else if (head.drawMode == 2) {
        head.colour5Index = 0;
    }
}

bool CMeterInstrumentData::IsSupportedByPanel(model::PavimoDocServices*, const model::PanelDescription& panel) const {
    return (panel.CapabilityFlags() & kMetersCapability) != 0;
}

std::string CMeterInstrumentData::GetPictureName(int state) const {
    return state >= 0 && state < METER_STATES ? HeapText(record_.pictureNames[state]) : std::string{};
}

void CMeterInstrumentData::SetPictureName(int state, const std::string& name) {
    if (state < 0 || state >= METER_STATES) return;
    // The old block is released before its handle is replaced, and an empty name is kept as 0, not
    // as an empty block. The setters for the alternative picture name, the variable name and the
    // captions follow the same rule.
    win32::heapFree(record_.pictureNames[state]);
    record_.pictureNames[state] = name.empty() ? 0 : HeapCopy(name);
}

std::string CMeterInstrumentData::GetAltPictureName(int state) const {
    return state >= 0 && state < METER_STATES ? HeapText(record_.altPictureNames[state]) : std::string{};
}

void CMeterInstrumentData::SetAltPictureName(int state, const std::string& name) {
    if (state < 0 || state >= METER_STATES) return;
    win32::heapFree(record_.altPictureNames[state]);
    record_.altPictureNames[state] = name.empty() ? 0 : HeapCopy(name);
}

void CMeterInstrumentData::SetVariableName(const std::string& name) {
    win32::heapFree(record_.variableName);
    record_.variableName = name.empty() ? 0 : HeapCopy(name);
}

std::string CMeterInstrumentData::GetCaption(int index) const {
    return index >= 0 && index < METER_CAPTIONS ? HeapText(record_.captions[index]) : std::string{};
}

void CMeterInstrumentData::SetCaption(int index, const std::string& text) {
    if (index < 0 || index >= METER_CAPTIONS) return;
    win32::heapFree(record_.captions[index]);
    record_.captions[index] = text.empty() ? 0 : HeapCopy(text);
}

// Derives the raw range from the displayed one. With a1 = 0 the scaling cannot be undone, so the
// range is taken over as it is and both factors are set to 1.
void CMeterInstrumentData::ComputeScaledRange() {
    LONG low = record_.displayMin;
    LONG high = record_.displayMax;
    if (record_.a1 != 0) {
        low = ScaleBack(record_.displayMin, record_.a1, record_.a2, record_.b);
        high = ScaleBack(record_.displayMax, record_.a1, record_.a2, record_.b);
    } else {
        record_.a1 = record_.a2 = 1;
    }
    if (!UsesVariable() && model::IsDataFormatKind3(record_.value)) {
        // For a field of this kind the LONG holds the bits of a float: 100 is stored as
        // 0x42C80000. Code that reads scaledMin or scaledMax must know the format before it treats
        // them as numbers.
        record_.scaledMin = std::bit_cast<LONG>(static_cast<float>(low));
        record_.scaledMax = std::bit_cast<LONG>(static_cast<float>(high));
        return;
    }
    record_.scaledMin = low;
    record_.scaledMax = high;
}

bool CMeterInstrumentData::UsesColourIndex(int index) const {
    const sOBHDR& head = record_.touch.head;
    for (int used : {int{head.colour1}, int{head.colour3}, int{head.colour4}, int{record_.frameColour},
                     int{record_.needleCentreColour}, int{record_.labelColour}, int{record_.rimColour}})
        if (used == index) return true;
    // Only captions in use count, and the limit keeps a larger count inside the array. The arcs
    // below are all checked, whether in use or not.
    const int captions = std::min<int>(record_.captionCount, METER_CAPTIONS);
    for (int i = 0; i < captions; ++i)
        if (record_.captionColours[i] == index) return true;
    return std::any_of(std::begin(record_.arcColours), std::end(record_.arcColours),
                       [index](BYTE colour) { return colour == index; });
}

BOOL CMeterInstrumentData::AdaptToPanelModel(model::PavimoDocServices* document, const model::PanelDescription& panel,
                                             bool showMessage) {
    // Taken before the base call, which may change paletteKind.
    const BYTE oldMode = record_.touch.head.paletteKind;
    if (!CTouchCellData::AdaptToPanelModel(document, panel, showMessage)) return FALSE;
    const BYTE newMode = record_.touch.head.paletteKind;
    if (newMode == oldMode) return TRUE;
    BYTE* six[] = {&record_.captionColours[0], &record_.frameColour,  &record_.labelColour,
                   &record_.rimColour,         &record_.needleColour, &record_.needleCentreColour};
    const model::PanelPalette& palette = model::CurrentPanelPalette();
    if (oldMode != model::kPaletteMonochrome && newMode != model::kPaletteMonochrome) {
        auto convert = [&](BYTE& colour) {
            // The index is converted by way of its real colour, and a colour without a match
            // becomes 0.
            colour = static_cast<BYTE>(
                std::max(0, palette.GetPaletteIndex(palette.GetPaletteColor(colour, oldMode), newMode)));
        };
        for (BYTE* colour : six) convert(*colour);
        for (int i = 0; i < std::min<int>(record_.arcCount, METER_ARCS); ++i) convert(record_.arcColours[i]);
    } else if (newMode == model::kPaletteMonochrome) {
        const bool inverse = palette.InverseDisplay();
        // Background and drawing colours are set as opposites: 0 and 1 on an inverse display, 1
        // and 0 otherwise. The previous colours are lost, so going back to a colour palette cannot
        // restore them.
        record_.touch.head.colour2 = inverse ? 0 : 1;
        for (BYTE* colour : six) *colour = inverse ? 1 : 0;
    } else if (panel.DisplayFlags() & kFourColourDisplay) {
        record_.touch.head.colour2 = 15;
        for (BYTE* colour : six) *colour = 0;
    }
    return TRUE;
}

BOOL CMeterInstrumentData::AddToDocument(model::PavimoDocServices* document) {
    if (!CTouchCellData::AddToDocument(document)) return FALSE;
    // The name is counted only after the base class has accepted the object. RemoveFromDocument
    // takes the count back, so the variable name must not change in between except through
    // ReplaceInDocument.
    if (UsesVariable())
        if (CInternalVarList* variables = DocumentVariables()) variables->AddReference(GetVariableName());
    return TRUE;
}

BOOL CMeterInstrumentData::RemoveFromDocument(model::PavimoDocServices* document) {
    CObDataChunk::RemoveFromDocument(document);
    if (UsesVariable())
        if (CInternalVarList* variables = DocumentVariables()) variables->ReleaseReference(GetVariableName());
    return TRUE;
}

// Moves the use count from the previous state to the present one. Two variables swap names, a
// change from variable to field releases one, and a change from field to variable adds one.
// previous must therefore still hold its old source and name.
BOOL CMeterInstrumentData::ReplaceInDocument(model::PavimoDocServices*, const CMeterInstrumentData& previous) {
    CInternalVarList* variables = DocumentVariables();
    if (!variables) return TRUE;
    if (previous.UsesVariable() && UsesVariable())
        variables->ReplaceReference(previous.GetVariableName(), GetVariableName());
    else if (previous.UsesVariable())
        variables->ReleaseReference(previous.GetVariableName());
    else if (UsesVariable())
        variables->AddReference(GetVariableName());
    return TRUE;
}

BOOL CMeterInstrumentData::CanPlace(const std::vector<CObDataChunk*>& objects, const CPageData* page,
                                    bool showMessage) const {
    const std::optional<LONG> limit = model::CurrentPanelLimit(model::GetPanelMaxInstrumentsOnPage);
    if (!limit) return TRUE;
    int meters = model::CountTouchObjectsOfKind(objects, model::kTouchMeter);
    // Meters already on the page are added to those in the list handed in.
    if (page) meters += model::CountTouchObjectsOfKind(page->GetList(model::PageList::TouchCells), model::kTouchMeter);
    // The total must stay below the limit: with a limit of 10, 9 passes and 10 is refused. A panel
    // that states no limit accepts any number.
    if (meters < *limit) return TRUE;
    if (showMessage) model::ShowLimitMessage(IDS_METER_LIMIT, *limit);
    return FALSE;
}

void CMeterInstrumentData::CollectTagChanges(std::vector<std::unique_ptr<model::TagChangeRecord>>& changes,
                                             const std::string& pageText) {
    // A meter fed by a variable has no tag to check, although its record still contains a field.
    if (UsesVariable()) return;
    const model::Point cells = GetPositionInCells();
    auto entry =
        reference_.CheckTagBinding(kMeterUsage, static_cast<BYTE>(cells.y), static_cast<BYTE>(cells.x), pageText, 0);
    if (entry) changes.push_back(std::move(entry));
}

void CMeterInstrumentData::SwapAddressDirection() {
    if (!UsesVariable()) reference_.SwapAddressDirection();
    // Done for variables too: this concerns the address of the common part, not the meter's value
    // field.
    SwapRefAddressDirection();
}

void CMeterInstrumentData::Serialize(CArchive& ar) {
    // Brings the record up to date before it is written.
    if (ar.IsStoring()) UpdateRecord();
    CObDataChunk::Serialize(ar);
    sMETERARCHIVE block{};
    if (ar.IsStoring()) {
        for (const model::ArchivedField& field : kArchivedFields) model::StoreArchivedField(field, &record_, &block);
        // The field is always written, but loading takes it only when the value source is a
        // reference.
        block.value = record_.value;
        ar.Write(&block, sizeof block);
        // Two reserved numbers that loading reads and drops. Behind them follow touch text,
        // captions, picture names, alternative names, pictures and variable name; loading must
        // keep this order.
        ar << LONG{0} << LONG{0};
        VADDR text = record_.touch.text;
        model::SerializeCharString(text, ar);
        VADDR captions[METER_CAPTIONS];
        // The writing calls work on copies of the handles, so the record itself is not changed by
        // storing.
        std::memcpy(captions, record_.captions, sizeof captions);
        // The block's captionCount tells the loading side how many texts to expect here.
        model::SerializeCharStringArray(captions, std::min<int>(record_.captionCount, METER_CAPTIONS), ar);
        VADDR names[METER_STATES], alts[METER_STATES];
        std::memcpy(names, record_.pictureNames, sizeof names);
        std::memcpy(alts, record_.altPictureNames, sizeof alts);
        model::SerializeCharStringArray(names, METER_STATES, ar);
        model::SerializeCharStringArray(alts, METER_STATES, ar);
        HGLOBAL dibs[METER_STATES] = {GetStateDib(0), GetStateDib(1)};
        model::SerializeDibArray(dibs, METER_STATES, ar);
        VADDR name = record_.variableName;
        model::SerializeCharString(name, ar);
        return;
    }
    model::ReadArchiveBlock(ar, &block, sizeof block);
    // Checked before the block goes into the record, because the count later bounds the reading
    // into a fixed array of captions.
    if (block.captionCount > METER_CAPTIONS) AfxThrowArchiveException(CArchiveException::badIndex);
    LONG reserved[2];
    ar >> reserved[0] >> reserved[1];
    // Must run before the value source is tested below, since it is one of these rows.
    for (const model::ArchivedField& field : kArchivedFields) model::LoadArchivedField(field, &block, &record_);
    if (record_.valueSource == METER_SOURCE_REFERENCE) {
        record_.value = block.value;
        model::ClearFieldRecordBlocks(record_.value);
    }
    VADDR text = 0;
    model::FreeTouchTextBuffer(record_.touch);
    model::SerializeCharString(text, ar);
    record_.touch.text = text;
    if (record_.valueSource == METER_SOURCE_REFERENCE) {
        // The reference is attached only now that the record holds the loaded field.
        reference_.LoadFromPageRecord(&record_.value, nullptr, nullptr);
        reference_.FixNetworkNode();
    }
    // Each text read replaces the own one at once: what was read before a
    // damaged text stays with the record and is released with it.
    auto readTexts = [&ar](VADDR* slots, int count) {
        for (int i = 0; i < count; ++i) {
            win32::heapFree(slots[i]);
            // Cleared before the read: if that throws, the slot must not still name the block
            // freed above.
            slots[i] = 0;
            VADDR read = 0;
            model::SerializeCharString(read, ar);
            slots[i] = read;
        }
    };
    VADDR captions[METER_CAPTIONS];
    std::memcpy(captions, record_.captions, sizeof captions);
    try {
        readTexts(captions, record_.captionCount);
    } catch (...) {
        // Some slots have been freed or replaced by now. Without writing them back, the record
        // would keep freed handles and release them a second time.
        std::memcpy(record_.captions, captions, sizeof captions);
        throw;
    }
    std::memcpy(record_.captions, captions, sizeof captions);
    VADDR names[METER_STATES];
    // Both name arrays go through the same steps, reached by their offset in the record and worked
    // on in a local copy.
    for (std::size_t offset : {offsetof(sMETERREC, pictureNames), offsetof(sMETERREC, altPictureNames)}) {
        BYTE* array = reinterpret_cast<BYTE*>(&record_) + offset;
        std::memcpy(names, array, sizeof names);
        try {
            readTexts(names, METER_STATES);
        } catch (...) {
            std::memcpy(array, names, sizeof names);
            throw;
        }
        std::memcpy(array, names, sizeof names);
    }
    HGLOBAL dibs[METER_STATES] = {};
    try {
        model::SerializeDibArray(dibs, METER_STATES, ar);
    } catch (...) {
        // The pictures read so far belong to nobody yet, so they are released here before the
        // exception goes on.
        for (HGLOBAL dib : dibs)
            if (dib) GlobalFree(dib);
        throw;
    }
    for (int i = 0; i < METER_STATES; ++i) {
        CBitmapData* bitmap = GetStateBitmap(i);
        bitmap->FreeDib();
        // The bitmap receives a copy, so the handle that was read is freed afterwards.
        bitmap->SetDibHandle(dibs[i] ? model::CopyDibHandle(dibs[i]) : 0);
        if (dibs[i]) GlobalFree(dibs[i]);
    }
    VADDR name = 0;
    // Read before the old name is freed, so a damaged archive leaves the record with a valid
    // handle.
    model::SerializeCharString(name, ar);
    win32::heapFree(record_.variableName);
    record_.variableName = name;
}

// Of the captions only the first holds a text per language; the language operations, export and
// import below all work on that one.
BOOL CMeterInstrumentData::InsertLanguage(int position, int source) {
    record_.captions[0] =
        EditLanguages(record_.captions[0], [&](CLightMLStringBasic& t) { t.InsertLanguage(position, source); });
    return TRUE;
}

void CMeterInstrumentData::DeleteLanguage(int position) {
    record_.captions[0] =
        EditLanguages(record_.captions[0], [&](CLightMLStringBasic& t) { t.DeleteLanguage(position); });
}

void CMeterInstrumentData::MoveLanguage(int from, int to, int after) {
    const int count = ProjectLanguageCount();
    record_.captions[0] = EditLanguages(record_.captions[0], [&](CLightMLStringBasic& t) {
        // Sets the text to the project's number of languages before one of them is moved.
        t.SetNumLangs(count);
        t.MoveLang(from, to, after != 0);
    });
}

std::string CMeterInstrumentData::GetTextForExport(int language) const {
    const VADDR text = record_.captions[0];
    if (!text) return {};
    const CLightMLStringBasic languages(CString(HeapText(text).c_str()), ProjectLanguageCount());
    return static_cast<const char*>(languages.GetLanguage(language));
}

std::string CMeterInstrumentData::SetTextFromImport(int language, const std::string& text) {
    // Fetched first, because the caption it comes from is replaced below.
    const std::string previous = GetTextForExport(language);
    const int count = ProjectLanguageCount();
    const VADDR old = record_.captions[0];
    CLightMLStringBasic languages =
        old ? CLightMLStringBasic(CString(HeapText(old).c_str()), count) : CLightMLStringBasic(count);
    languages.PutLanguage(language, CString(text.c_str()));
    // The old block can go here: its text has already been copied into languages.
    win32::heapFree(old);
    record_.captions[0] = HeapCopy(static_cast<const char*>(languages.GetNormalized()));
    return previous;
}

void CMeterInstrumentData::ValidateAddresses(int flag) {
    // The field is validated even when a variable supplies the value, unlike the tag functions
    // below, which skip such a meter.
    model::ValidateFieldAddress(record_.value, flag);
    ValidateRefAddress(flag);
}

void CMeterInstrumentData::ValidateOnPlcSetupChange() {
    model::RevalidateFieldAddress(record_.value);
    ValidateFieldOnPlcChange();
}

void CMeterInstrumentData::RegisterTags(CTagVector& tags) {
    if (!UsesVariable()) model::RegisterReferenceTag(reference_, tags);
}

void CMeterInstrumentData::RebindTagsByAddress() {
    if (!UsesVariable()) model::RebindReferenceTag(reference_);
}
