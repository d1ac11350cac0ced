#include "model/fields/FieldRec.h"

#include <algorithm>
#include <cstring>

#include "ValueFolder.h"
#include "model/chunks/ChunkUtils.h"
#include "model/project/EditBuffer.h"
#include "model/project/ModelStrings.h"
#include "model/project/ProjectRecordFinder.h"
#include "model/fields/FieldDefaults.h"
#include "modelservices/FieldHost.h"
#include "modelservices/PanelDescription.h"
#include "modelservices/PanelPalette.h"
#include "modelservices/PavimoDocServices.h"
#include "model/resource.h"
#include "sFOLDER.h"
#include "win32/memory.h"

IMPLEMENT_DYNAMIC(CFieldRec, CObDataChunk)

using model::Point;
using model::Size;

namespace {

constexpr BYTE kFontBitsShift = 6;
constexpr BYTE kFontBitsMask = 0xC0;
constexpr BYTE kNoStaticAttribute = 0x80;
constexpr BYTE kBlinkBit = 0x01, kReverseBit = 0x02, kHighlightBit = 0x04;  // header byte 33
constexpr BYTE kLimitsInUse = 0x01;
constexpr BYTE kColourModeMono = 1;
constexpr BYTE kDrawModeTransparent = 1;

sPROJECT* CurrentProjectImage() {
    model::PavimoDocServices* document = model::GetCurrentDoc();
    return document ? document->GetProject() : nullptr;
}

bool IsBargraph(const tagFIELDREC& r) {
    return r.display.displayType == model::kDisplayBarHorizontal || r.display.displayType == model::kDisplayBarVertical;
}

void ClearFolderHandle(sFOLDER* folder) {
    folder->count = 0;
    folder->block = 0;
}

// The scaling and sign bits that reference records take from their field.
void ApplyReferenceRoles(tagFIELDREC& target, std::span<tagFIELDREC> extras, const sDISPFORMAT& range) {
    using model::RefRole;
    for (int role = 0; role < std::min<int>(model::kReferenceRecords, static_cast<int>(extras.size())); ++role) {
        const auto r = static_cast<RefRole>(role);
        if (!model::IsRoleInUse(target, r)) continue;
        sDISPFORMAT& format = extras[role].display;
        if (r == RefRole::Minimum || r == RefRole::Maximum) {
            format.numerator = target.display.numerator;
            format.denominator = target.display.denominator;
            format.offset = target.display.offset;
            format.flags = static_cast<BYTE>((format.flags & ~kDispScaling) | (target.display.flags & kDispScaling));
        } else {
            format.minimum = range.minimum;
            format.maximum = range.maximum;
            format.numerator = 1;
            format.denominator = 1;
            format.offset = 0;
            format.flags &= static_cast<BYTE>(~kDispScaling);
        }
        format.flags = static_cast<BYTE>((format.flags & ~kDispSigned) | (target.display.flags & kDispSigned));
    }
}

bool UsesScaleReference(const tagFIELDREC& r) {
    using model::RefRole;
    return model::IsRoleInUse(r, RefRole::A1) || model::IsRoleInUse(r, RefRole::A2) || model::IsRoleInUse(r, RefRole::B);
}

// The full range of the target's data format, with neutral scaling while a
// scale factor comes from a reference.
sDISPFORMAT FullRangeOf(tagFIELDREC& target) {
    sDISPFORMAT format = target.display;
    if (UsesScaleReference(target)) {
        format.numerator = 1;
        format.denominator = 1;
        format.offset = 0;
    }
    if (auto driver = model::CurrentFieldHost().LoadDriverForProtocol(target.address.record.protocolCode))
        driver->SetFullRange(format, target.address);
    return format;
}

void StoreExtraRecords(tagFIELDREC& target, const tagFIELDREC& source) {
    const VADDR copy = source.extraCount ? model::DuplicateExtraBlock(source) : 0;
    if (!copy) {
        // Without records to carry, the target announces none: neither a
        // block nor a reference role, so that the stored record loads again.
        target.extraCount = 0;
        target.extraRecords = 0;
        target.indexFlags &= model::kExtraImageValue;
        target.hostByte &= 0xF0;
        return;
    }
    target.extraRecords = copy;
    if (!model::UsesReferences(target)) return;
    const sDISPFORMAT range = FullRangeOf(target);
    ApplyReferenceRoles(target, model::ExtraRecords(target), range);
}

void StoreIndexEntries(tagFIELDREC& target) {
    constexpr BYTE kCopied = kDispFixedPoint | kDispBaseMask;
    for (tagFIELDREC& entry : model::ExtraRecords(target)) {
        entry.display.decimals = target.display.decimals;
        entry.display.flags = static_cast<BYTE>((entry.display.flags & ~kCopied) | (target.display.flags & kCopied));
        entry.hostByte = static_cast<BYTE>((entry.hostByte & ~model::kLeadingZeros) | (target.hostByte & model::kLeadingZeros));
    }
}

}  // namespace

CFieldRec::CFieldRec() { SetDefaults(); }

CFieldRec::~CFieldRec() { ReleaseRecord(); }

void CFieldRec::ReleaseRecord() {
    if (owned_ && record_) {
        model::FreeOwnedParts(*record_, CurrentProjectImage());
        delete record_;
    }
    record_ = nullptr;
    owned_ = false;
    address_.SetRecord(nullptr);
}

BOOL CFieldRec::Init() {
    NewFieldRecord();
    SetDefaults();
    return TRUE;
}

BOOL CFieldRec::NewFieldRecord() {
    ReleaseRecord();
    record_ = new tagFIELDREC{};
    owned_ = true;
    address_.SetRecord(&record_->address);
    return TRUE;
}

void CFieldRec::SetFieldRecord(tagFIELDREC* record) {
    if (owned_) delete record_;
    record_ = record;
    owned_ = false;
    address_.SetRecord(record ? &record->address : nullptr);
}

void CFieldRec::SetDefaults() {
    CObDataChunk::SetDefaults();
    // Without a record (during construction among others) there is nothing
    // to set, and the kind's header buffer may not exist yet.
    if (!record_) return;
    sOBHDR* header = GetRecord();
    if (!header) return;
    InitObjectRecord(*header);
    const model::PanelPalette& palette = model::CurrentPanelPalette();
    header->colour2 = header->colour4 = static_cast<BYTE>(palette.DefaultForegroundIn(header->paletteKind));
    header->colour1 = header->colour3 = static_cast<BYTE>(palette.DefaultBackgroundIn(header->paletteKind));
    header->drawMode = kDrawModeTransparent;
    header->drawingLevel = 6;
    model::GetDefaultFieldRecord(*record_);
}


int CFieldRec::GetFontBits() const { return record_ ? (record_->display.flags & kFontBitsMask) >> kFontBitsShift : 0; }

Point CFieldRec::GetFieldPosition() const {
    return record_ ? Point{record_->column, record_->row} : Point{};
}

void CFieldRec::SetPosition(Point p) {
    CObDataChunk::SetPosition(p);
    if (!record_) return;
    const Point cells = GetPositionInCells();
    record_->row = static_cast<BYTE>(cells.y);
    record_->column = static_cast<BYTE>(cells.x);
}

void CFieldRec::SetSize(Size s) {
    CObDataChunk::SetSize(s);
    const sOBHDR* header = GetRecord();
    if (!record_ || !header) return;
    const Size cells = GetSizeInCells();
    const Size step = GetCharCellSize(header->gridCode);
    record_->width = static_cast<BYTE>(cells.cx / std::max<LONG>(1, step.cx));
    record_->height = static_cast<BYTE>(cells.cy / std::max<LONG>(1, step.cy));
}

void CFieldRec::SetHighlight(bool on) { SetRecordAttribute(kHighlightBit, on); }
void CFieldRec::SetReverse(bool on) { SetRecordAttribute(kReverseBit, on); }
void CFieldRec::SetBlink(bool on) { SetRecordAttribute(kBlinkBit, on); }
bool CFieldRec::IsReverse() const { return HasRecordAttribute(kReverseBit); }
bool CFieldRec::IsBlink() const { return HasRecordAttribute(kBlinkBit); }
bool CFieldRec::IsHighlight() const { return HasRecordAttribute(kHighlightBit); }

void CFieldRec::SetRecordAttribute(BYTE bit, bool on) {
    if (sOBHDR* header = GetRecord())
        header->colourFlags = static_cast<BYTE>(on ? header->colourFlags | bit : header->colourFlags & ~bit);
}

bool CFieldRec::HasRecordAttribute(BYTE bit) const {
    const sOBHDR* header = GetRecord();
    return header && (header->colourFlags & bit);
}

BOOL CFieldRec::AddToDocument(model::PavimoDocServices* document) {
    if (!CObDataChunk::AddToDocument(document)) return FALSE;
    if (IsNamedVariableField()) model::CurrentFieldHost().AddVariableUse(GetVariableName());
    return TRUE;
}

BOOL CFieldRec::RemoveFromDocument(model::PavimoDocServices* document) {
    CObDataChunk::RemoveFromDocument(document);
    if (IsNamedVariableField()) model::CurrentFieldHost().ReleaseVariableUse(GetVariableName());
    return TRUE;
}

BOOL CFieldRec::CanReplace(model::PavimoDocServices* document, CDataChunk* previous) {
    CObDataChunk::CanReplace(document, previous);
    const auto* before = dynamic_cast<const CFieldRec*>(previous);
    const bool wasNamed = before && before->IsNamedVariableField();
    const bool isNamed = IsNamedVariableField();
    model::FieldHost& host = model::CurrentFieldHost();
    if (wasNamed && isNamed) {
        if (before->GetVariableName() != GetVariableName())
            host.ReplaceVariableUse(before->GetVariableName(), GetVariableName());
    } else if (wasNamed) {
        host.ReleaseVariableUse(before->GetVariableName());
    } else if (isNamed) {
        host.AddVariableUse(GetVariableName());
    }
    return TRUE;
}

bool CFieldRec::IsNamedVariableField() const {
    return record_ && record_->fieldClass == model::kFieldTypeValue && record_->usage == model::kSourcePanelVariable &&
           record_->address.bytes[3] == 12;
}

bool CFieldRec::IsNamedVariableField8() const {
    return record_ && record_->fieldClass == model::kFieldTypeValue && record_->usage == model::kSourcePanelVariable &&
           record_->address.bytes[3] == 8;
}

std::string CFieldRec::GetVariableName() const {
    if (!record_ || !record_->variableName) return {};
    const auto bytes = win32::resolve(record_->variableName);
    const auto* text = reinterpret_cast<const char*>(bytes.data());
    return std::string(text, strnlen(text, bytes.size()));
}

bool CFieldRec::HasRecipeValues() const {
    return record_ && record_->usage == model::kSourceRecipe && model::RecipeFolder(*record_)->count > 0;
}

void CFieldRec::CopyNumbers(const CDataChunk& other) {
    CObDataChunk::CopyNumbers(other);
    if (const auto* field = dynamic_cast<const CFieldRec*>(&other)) CopyFrom(*field);
}

void CFieldRec::CopyFrom(const CFieldRec& other) {
    if (&other == this) return;
    sOBHDR* header = GetRecord();
    const sOBHDR* otherHeader = other.GetRecord();
    if (header && otherHeader) {
        // A header of another kind keeps this field's kind byte.
        const BYTE kind = header->type;
        std::memcpy(header, otherHeader, sizeof(sOBHDR));
        if (!TakesArchivedKind(header->type)) header->type = kind;
    }
    if (!other.record_) return;
    if (!record_) NewFieldRecord();
    win32::heapFree(record_->extraRecords);
    win32::heapFree(record_->variableName);
    sFOLDER previousRecipe{};
    std::memcpy(&previousRecipe, model::RecipeFolder(*record_), sizeof previousRecipe);
    const sFOLDER* otherRecipe = model::RecipeFolder(*other.record_);
    const bool recipeReplaceable = previousRecipe.block == 0 || previousRecipe.kind == otherRecipe->kind;
    std::memcpy(record_, other.record_, sizeof(tagFIELDREC));
    record_->extraRecords = (other.record_->indexFlags & model::kExtraBlock) ? model::DuplicateExtraBlock(*other.record_) : 0;
    if (!record_->extraRecords) record_->extraCount = (other.record_->indexFlags & model::kExtraBlock) ? 0 : record_->extraCount;
    const bool named = other.IsNamedVariableField() || other.IsNamedVariableField8();
    record_->variableName = named ? DupNameOf(*other.record_) : 0;
    address_.SetRecord(&record_->address);
    CopyContentFrom(other);
    sFOLDER* recipe = model::RecipeFolder(*record_);
    // The folder handle that came with the copy is the other's: this record
    // gets its own duplicate or none, and its previous folder is released.
    if (previousRecipe.block) ExpDeleteFolder(&previousRecipe, CurrentProjectImage());
    if (recipeReplaceable && other.record_->usage == model::kSourceRecipe && otherRecipe->block) {
        ExpDuplicateFolder(recipe, otherRecipe, CurrentProjectImage());
    } else {
        std::memset(recipe, 0, FOLDER_DUPLICATED_BYTES);
    }
}

VADDR CFieldRec::DupNameOf(const tagFIELDREC& record) {
    if (!record.variableName) return 0;
    const auto bytes = win32::resolve(record.variableName);
    if (bytes.empty()) return 0;
    const std::size_t length = strnlen(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    const VADDR copy = win32::heapCalloc(length + 1);
    if (copy) std::memcpy(win32::resolve(copy).data(), bytes.data(), length);
    return copy;
}

void CFieldRec::LoadFromPageRecord(const tagFIELDREC* record, CEditBuffer* buffer, const sBITMAPTABLE*) {
    if (!record) return;
    if (!record_) {
        SetFieldRecord(const_cast<tagFIELDREC*>(record));
    } else if (record_ != record) {
        std::memcpy(record_, record, sizeof(tagFIELDREC));
        // An owned record takes its own copies of the heap parts; sharing
        // them with the page's record would free them twice.
        record_->variableName = DupNameOf(*record);
        std::memset(model::RecipeFolder(*record_), 0, FOLDER_DUPLICATED_BYTES);
    }
    // An owned copy gets its own extra block. An attached record keeps its
    // block: it is the record owner's, and replacing the pointer would lose it.
    if (owned_) {
        const bool hasBlock = record->indexFlags & model::kExtraBlock;
        record_->extraRecords = hasBlock ? model::DuplicateExtraBlock(*record) : 0;
        if (!record_->extraRecords && hasBlock) record_->extraCount = 0;
    }
    if (IsBargraph(*record_)) record_->display.access &= static_cast<BYTE>(~kLimitsInUse);
    address_.SetRecord(&record_->address);

    sOBHDR* header = GetRecord();
    if (buffer && header) TakeCellColours(*buffer, *header);
    if (record->usage == model::kSourceRecipe && model::RecipeFolder(*const_cast<tagFIELDREC*>(record))->block && owned_)
        ExpDuplicateFolder(model::RecipeFolder(*record_), model::RecipeFolder(*const_cast<tagFIELDREC*>(record)),
                           CurrentProjectImage());
    if (header && (header->width == 0 || header->height == 0)) {
        header->gridCode = static_cast<BYTE>(GetFontBits() + 1);
        SetPositionInCells({record_->column, record_->row});
        const Size step = GetCharCellSize(header->gridCode);
        SetSizeInCells({std::max<LONG>(1, record_->width) * step.cx, std::max<LONG>(1, record_->height) * step.cy});
    }
    if (record_->fieldClass == model::kFieldTypeAttribute) {
        SetBlink(record_->attribute & 0x01);
        SetHighlight(record_->attribute & 0x02);
        SetReverse(record_->attribute & 0x04);
    }
}

void CFieldRec::TakeCellColours(CEditBuffer& buffer, sOBHDR& header) {
    model::EditCell cell{};
    if (!buffer.GetCell(record_->row, record_->column, cell)) return;
    const model::PanelPalette& palette = model::CurrentPanelPalette();
    if (model::CurrentPanelDescription().HasColour()) {
        header.colour1 = header.colour3 = static_cast<BYTE>(cell.colour >> 4);
        header.colour2 = static_cast<BYTE>(cell.colour & 0x0F);
        header.drawMode = header.colour2 == palette.DefaultForegroundIndex() ? 1 : 2;
        header.paletteKind = 0;
    } else {
        header.colour2 = header.colour4 = static_cast<BYTE>(palette.DefaultForegroundIndex());
        header.colour1 = header.colour3 = static_cast<BYTE>(palette.DefaultBackgroundIndex());
        header.drawMode = 1;
        header.paletteKind = kColourModeMono;
    }
}

void CFieldRec::StoreToPageRecord(tagFIELDREC* target, CEditBuffer* buffer) {
    if (!record_ || !target || target == record_) return;
    model::FieldHost& host = model::CurrentFieldHost();
    if (record_->fieldClass == model::kFieldTypeValue && record_->display.displayType == model::kDisplayNumeric &&
        record_->width && (record_->display.flags & kDispBaseMask) == 0) {
        if (auto driver = host.LoadDriverForProtocol(record_->address.record.protocolCode))
            driver->FixNumericBase(*record_);
    }
    std::memcpy(target, record_, sizeof(tagFIELDREC));
    ClearFolderHandle(model::ValueFolder(*target));
    ClearFolderHandle(model::RecipeFolder(*target));
    target->variableName = DupNameOf(*record_);
    if (target->display.numerator == target->display.denominator && target->display.offset == 0 &&
        !UsesScaleReference(*target))
        target->display.flags &= static_cast<BYTE>(~kDispScaling);
    target->extraRecords = 0;
    if (model::HasExtraRecords(*target)) {
        StoreExtraRecords(*target, *record_);
        if (model::IsIndexed(*target)) StoreIndexEntries(*target);
    } else {
        target->extraCount = 0;
    }
    if (target->display.displayType == model::kDisplayMessage &&
        static_cast<DWORD>(target->display.maximum - target->display.minimum) >= static_cast<DWORD>(model::kMaxMessageRange))
        target->display.maximum = target->display.minimum + model::kMaxMessageRange - 1;
    if (buffer && record_->display.displayType != model::kDisplayGraphics) MarkCells(*buffer);
    if (record_->usage == model::kSourceRecipe && model::RecipeFolder(*record_)->block)
        ExpDuplicateFolder(model::RecipeFolder(*target), model::RecipeFolder(*record_), CurrentProjectImage());
}

void CFieldRec::MarkCells(CEditBuffer& buffer) {
    sOBHDR* header = GetRecord();
    if (!header) return;
    if (header->drawMode == 1) header->colour2 = static_cast<BYTE>(model::CurrentPanelPalette().DefaultForegroundIndex());
    const Size step = GetCharCellSize(header->gridCode);
    const int rows = std::max<LONG>(1, record_->height) * step.cy;
    const int columns = std::max<LONG>(1, record_->width) * step.cx;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            const int row = record_->row + r, column = record_->column + c;
            buffer.SetCellKind(row, column, FIELD_CELL_KIND);
            if (record_->fieldClass == model::kFieldTypeAttribute) continue;
            buffer.SetForeColor(row, column, header->colour2);
            if (header->drawMode != 1) buffer.SetBackColor(row, column, header->colour1);
        }
    }
}

void CFieldRec::UpdateRecord() {
    const sOBHDR* header = GetRecord();
    if (!record_ || !header) return;
    const Point cells = GetPositionInCells();
    record_->row = static_cast<BYTE>(cells.y);
    record_->column = static_cast<BYTE>(cells.x);
    BYTE& flags = record_->display.flags;
    if (GetFontKind() == CHUNK_FONT_PANEL) {
        if (flags & kDispFixedPoint) {
            const Size size = GetSizeInCells();
            const Size step = GetCharCellSize(header->gridCode);
            record_->width = static_cast<BYTE>(size.cx / std::max<LONG>(1, step.cx));
            record_->height = static_cast<BYTE>(size.cy / std::max<LONG>(1, step.cy));
        }
        flags = static_cast<BYTE>((flags & ~kFontBitsMask) | (((header->gridCode - 1) & 0x03) << kFontBitsShift));
    } else {
        flags &= static_cast<BYTE>(~kFontBitsMask);
    }
    if (record_->attribute & kNoStaticAttribute) {
        record_->attribute &= static_cast<BYTE>(~0x07);
    } else {
        record_->attribute = static_cast<BYTE>((record_->attribute & ~0x07) | (IsBlink() ? 0x01 : 0) |
                                               (IsHighlight() ? 0x02 : 0) | (IsReverse() ? 0x04 : 0));
    }
    if (record_->indexFlags & model::kExtraBlock) {
        for (tagFIELDREC& extra : model::ExtraRecords(*record_)) {
            extra.row = record_->row;
            extra.column = record_->column;
            extra.width = record_->width;
            extra.height = record_->height;
            extra.display.flags = static_cast<BYTE>((extra.display.flags & ~kFontBitsMask) | (flags & kFontBitsMask));
            if (IsBargraph(*record_)) extra.display.displayType = record_->display.displayType;
        }
    }
}

void CFieldRec::PrepareForStore() {
    CObDataChunk::PrepareForStore();
    sOBHDR* header = GetRecord();
    if (!header) return;
    if (header->drawMode == 1) {
        const int free = FindFreeColourIndex(1);
        header->colour5Index = static_cast<BYTE>(free >= 0 ? free : header->colour2);
        // The stored text colour byte carries the key colour of a
        // transparent field; byte 39, which a new field also gives the text
        // colour, keeps the text colour for the load.
        header->colour4 = header->colour2;
    } else {
        header->colour5Index = 0;
    }
}

BOOL CFieldRec::AdaptToPanelModel(model::PavimoDocServices* document, const model::PanelDescription& panel,
                                  bool showMessage) {
    if (!CObDataChunk::AdaptToPanelModel(document, panel, showMessage)) return FALSE;
    sOBHDR* header = GetRecord();
    if (!header) return TRUE;
    if (record_ && !panel.IsPixelAddressed() && GetFontBits() == 3) record_->display.flags &= static_cast<BYTE>(~kFontBitsMask);
    BYTE mode = kColourModeMono;
    if (panel.HasColour()) {
        const int depth = panel.ColourBits();
        if (depth > 7 && panel.Has256ColourObjects())
            mode = 2;
        else if (depth >= 4)
            mode = 0;
        else if (depth == 3)
            mode = 4;
    }
    if (mode == header->paletteKind) return TRUE;
    const model::PanelPalette& palette = model::CurrentPanelPalette();
    const BYTE oldMode = header->paletteKind;
    if (mode == kColourModeMono) {
        header->colour2 = header->colour4 = static_cast<BYTE>(palette.DefaultForegroundIndex());
        header->colour1 = header->colour3 = static_cast<BYTE>(palette.DefaultBackgroundIndex());
    } else if (oldMode == kColourModeMono) {
        header->drawMode = 1;
    } else {
        auto map = [&](BYTE& index) {
            const LONG colour = palette.GetPaletteColor(index, oldMode);
            if (colour != model::kNoColour) index = static_cast<BYTE>(palette.GetPaletteIndex(colour, mode));
        };
        map(header->colour1);
        map(header->colour2);
    }
    header->paletteKind = mode;
    return TRUE;
}

void CFieldRec::LoadObjectRecord(std::span<const BYTE> image, const sPROJECT* project, int pageNumber) {
    if (!TakesRecordKind(image)) return;
    CObDataChunk::LoadObjectRecord(image, project, pageNumber);
    const sOBHDR* header = GetRecord();
    if (!header) return;
    // A transparent field's text colour comes back from byte 39 where the
    // store left the key colour in its own byte.
    if (header->drawMode == 1 && header->colour2 == header->colour5Index && header->colour5Index != 0)
        GetRecord()->colour2 = header->colour4;
    const CProjectData data(const_cast<sPROJECT*>(project));
    const tagFIELDREC* record = data.GetObjectRecord(pageNumber, static_cast<int>(header->link & 0xFFFF));
    if (!record) return;
    NewFieldRecord();
    LoadFromPageRecord(record, nullptr, project ? &project->bitmapTable : nullptr);
}

void CFieldRec::StoreObjectRecord(std::span<BYTE> image, const sPROJECT* project, int pageNumber) {
    CObDataChunk::StoreObjectRecord(image, project, pageNumber);
    const sOBHDR* header = GetRecord();
    if (!header || image.size() < sizeof(sOBHDR)) return;
    auto* stored = reinterpret_cast<sOBHDR*>(image.data());
    if (header->drawMode == 1) stored->colour2 = header->colour5Index;
}

// ---- factory ----------------------------------------------------------------

std::string GetFieldDisplayText(const CFieldRec& field, model::FieldDriver* driver) {
    if (field.GetFieldRecord() && field.GetFieldRecord()->usage == model::kSourcePanelVariable) {
        std::string name = field.GetVariableName();
        if (!name.empty()) return name;
    }
    return field.GetAddress().GetAddressText(driver, 1, 0, 0);
}
