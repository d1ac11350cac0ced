/*
 * Keeps the blink, highlight and reverse attributes of a field, together with a dynamic form
 * marked by a bit in the record's attribute byte. Its value texts sit in one of two places: in
 * valueTexts_ while the field owns its record, or in the record's own value folder while the
 * record is attached, and StateTexts picks the place that counts. Loading and copying bring texts
 * into valueTexts_ and empty the folder inside an owned record, so that one text block does not
 * end up with two owners. Storing to a page and archiving read the texts through StateTexts.
 */
#include "afx/CArchive.h"
#include "model/fields/AttributeField.h"

#include <cstring>

#include "model/fields/FieldRecord.h"
#include "model/fields/FolderArchive.h"
#include "model/fields/ValueTextFolder.h"
#include "modelservices/PanelDescription.h"
#include "sDISPLAYREC.h"

IMPLEMENT_SERIAL(CAttributeField, CFieldRec, 0)

namespace {

constexpr BYTE kDynamicAttribute = 0x80;
constexpr BYTE kStaticFlag = 0x01;  // header flag byte 3
constexpr BYTE kAttributeLevel = 10;
// The stored object record holds a WORD count at byte 172 and that many DWORDs from byte 174,
// directly behind it.
constexpr std::size_t kCountAt = 172;
constexpr std::size_t kNumbersAt = 174;
constexpr std::size_t kAddressBytes = 32;

}  // namespace

CAttributeField::~CAttributeField() { ReleaseValueTexts(); }

void CAttributeField::ReleaseValueTexts() { model::ReleaseValueTextFolder(valueTexts_, model::CurrentProjectImage()); }

void CAttributeField::KeepValueTexts(const sFOLDER& folder) {
    // The old texts have to go first, because the copy below reuses the folder that holds their
    // handle.
    ReleaseValueTexts();
    valueTexts_.kind = folder.kind;
    model::CopyValueTextFolder(valueTexts_, folder, model::CurrentProjectImage());
}

bool CAttributeField::IsDynamic() const {
    const tagFIELDREC* record = GetFieldRecord();
    return record && (record->attribute & kDynamicAttribute);
}

void CAttributeField::SetDefaults() {
    CFieldRec::SetDefaults();
    tagFIELDREC* record = GetFieldRecord();
    if (!record) return;
    sOBHDR* header = GetRecord();
    header->type = ATTRIBUTE_FIELD_KIND;
    header->subKind = 0;
    header->drawingLevel = kAttributeLevel;
    // Both bytes of the WORD count are zeroed, in step with the emptied covered_ list further
    // down.
    buffer_[kCountAt] = buffer_[kCountAt + 1] = 0;
    header->flags |= kStaticFlag;
    record->display.displayType = model::kDisplayNumeric;
    record->attribute &= static_cast<BYTE>(~kDynamicAttribute);
    record->usage = model::kSourceController;
    record->indexFlags &= static_cast<BYTE>(~model::kExtraBlock);
    record->extraRecords = 0;
    record->fieldClass = model::kFieldTypeAttribute;
    covered_.clear();
    SetBlink(true);
}

BOOL CAttributeField::AdaptToPanelModel(model::PavimoDocServices* document, const model::PanelDescription& panel,
                                        bool showMessage) {
    if (!CFieldRec::AdaptToPanelModel(document, panel, showMessage)) return FALSE;
    const WORD flags = panel.DisplayFlags();
    // Attributes are only taken away here: one the new panel lacks is switched off, and one it
    // offers is left as it was. When the base class refuses the panel, none of them is touched.
    if (!(flags & DISPLAY_FLAG_BLINK)) SetBlink(false);
    if (!(flags & DISPLAY_FLAG_REVERSE)) SetReverse(false);
    if (!(flags & DISPLAY_FLAG_HIGHLIGHT)) SetHighlight(false);
    return TRUE;
}

void CAttributeField::StoreObjectRecord(std::span<BYTE> image, const sPROJECT* project, int pageNumber) {
    // Set before the base class stores the record: 0 marks a dynamic field, 1 a static one.
    GetRecord()->subKind = IsDynamic() ? 0 : 1;
    CFieldRec::StoreObjectRecord(image, project, pageNumber);
    if (image.size() < kNumbersAt) return;
    // The list is cut to what the image can hold and a WORD can count. With a 190-byte image there
    // is room for (190 - 174) / 4 = 4 numbers, so six covered numbers are stored as a count of 4
    // and the first four.
    const std::size_t room = (image.size() - kNumbersAt) / sizeof(DWORD);
    const auto count = static_cast<WORD>(std::min(covered_.size(), std::min<std::size_t>(room, 0xFFFF)));
    std::memcpy(image.data() + kCountAt, &count, sizeof count);
    if (count) std::memcpy(image.data() + kNumbersAt, covered_.data(), count * sizeof(DWORD));
}

void CAttributeField::LoadFromPageRecord(const tagFIELDREC* record, CEditBuffer* buffer, const sBITMAPTABLE* bitmaps) {
    if (!record) return;
    CFieldRec::LoadFromPageRecord(record, buffer, bitmaps);
    // An attached record is the page's own, folder and all.
    if (OwnsRecord() && GetFieldRecord() != record) {
        // The texts are copied out of the page's record first. The owned record then drops its
        // folder handle, leaving valueTexts_ as the one place this field keeps them.
        KeepValueTexts(*model::ValueFolder(*const_cast<tagFIELDREC*>(record)));
        sFOLDER* own = model::ValueFolder(*GetFieldRecord());
        own->count = 0;
        own->block = 0;
    }
    sOBHDR* header = GetRecord();
    header->subKind = IsDynamic() ? 0 : 1;
    header->flags |= kStaticFlag;
    covered_.clear();
    buffer_[kCountAt] = buffer_[kCountAt + 1] = 0;
}

void CAttributeField::StoreToPageRecord(tagFIELDREC* target, CEditBuffer* buffer) {
    tagFIELDREC* record = GetFieldRecord();
    if (!record || !target || target == record) return;
    // Only the folder descriptor is copied here; the texts go to the target after the base class
    // has written it. With a count of 0 the target's folder stays as the base class left it.
    const sFOLDER kept = StateTexts();
    CFieldRec::StoreToPageRecord(target, buffer);
    if (kept.count) model::CopyValueTextFolder(*model::ValueFolder(*target), kept, model::CurrentProjectImage());
}

const sFOLDER& CAttributeField::StateTexts() const {
    // An attached record keeps its folder in itself.
    return OwnsRecord() || !GetFieldRecord() ? valueTexts_ : *model::ValueFolder(*GetFieldRecord());
}

void CAttributeField::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        SetVersion(ATTRIBUTE_FIELD_VERSION);
        CFieldRec::Serialize(ar);
        model::StoreArchivedFolder(ar, StateTexts(), model::FolderTexts::ValueTexts);
        return;
    }
    // Released before anything is read, because the folder is loaded only for the current version.
    // An archive of another version would otherwise leave the field with its previous texts.
    ReleaseValueTexts();
    CFieldRec::Serialize(ar);
    // The version read stays until the next store: the clipboard reader
    // asks the last object's for the panel words that follow it.
    if (GetVersion() == ATTRIBUTE_FIELD_VERSION) model::LoadArchivedFolder(ar, valueTexts_, model::FolderTexts::ValueTexts);
}

void CAttributeField::CopyContentFrom(const CFieldRec& other) {
    // The record came with the other's folder handle: it stays the other's.
    if (tagFIELDREC* record = GetFieldRecord(); record && OwnsRecord()) {
        model::ValueFolder(*record)->count = 0;
        model::ValueFolder(*record)->block = 0;
    }
    const auto* source = dynamic_cast<const CAttributeField*>(&other);
    if (!source) {
        ReleaseValueTexts();
        return;
    }
    covered_ = source->covered_;
    KeepValueTexts(source->valueTexts_);
}

// Two dynamic fields match on their address bytes alone, even if their blink settings differ. Two
// static fields match on the three display attributes. A mixed pair, or a field without a record,
// does not match.
bool CAttributeField::SameAttributeAs(const CAttributeField& other) const {
    const tagFIELDREC* mine = GetFieldRecord();
    const tagFIELDREC* theirs = other.GetFieldRecord();
    if (!mine || !theirs) return false;
    if (IsDynamic() && other.IsDynamic()) return std::memcmp(&mine->address, &theirs->address, kAddressBytes) == 0;
    if (IsDynamic() || other.IsDynamic()) return false;
    return IsBlink() == other.IsBlink() && IsHighlight() == other.IsHighlight() && IsReverse() == other.IsReverse();
}
