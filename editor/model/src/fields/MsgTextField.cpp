// The message text fields: defaults, message lists in records and
// archives, languages and the field's property sheet.
#include "model/fields/MsgTextField.h"

#include <algorithm>
#include <cstring>

#include "CLightMLStringBasic.h"
#include "afx/CArchive.h"
#include "afx/Exceptions.h"
#include "model/fields/FieldDialogs.h"
#include "model/fields/FieldRecord.h"
#include "model/fields/NumericFields.h"
#include "model/fields/ValueTextFolder.h"
#include "modelservices/FieldKindHost.h"
#include "modelservices/PanelDescription.h"
#include "win32/memory.h"

IMPLEMENT_SERIAL(CMsgTextField, CFieldRec, 0)

namespace {

constexpr SHORT kFirstOldVersion = 0x0100;
constexpr SHORT kLastOldVersion = 0x0102;
constexpr int kWidestTrueTypeField = 80;
// The most message lists an archive may announce (one per extra record).
constexpr LONG kMostLists = 0xFFFF;
// Table sizes 1, 2, 3, 4 stand for the font bits 00, 11, 01, 10.
constexpr int kSizeOfFontBits[4] = {1, 3, 4, 2};

std::unique_ptr<CMsgString> EmptyList() {
    auto list = std::make_unique<CMsgString>();
    list->DeleteAll();
    return list;
}

}  // namespace

CMsgTextField::CMsgTextField() { SetVersion(MSG_FIELD_VERSION); }

CMsgTextField::~CMsgTextField() {
    // A record of its own holds no folder outside an edit; should one be
    // left, it is released with the record.
    if (OwnsRecord() && GetFieldRecord()) model::ReleaseValueTextFolders(*GetFieldRecord(), model::CurrentProjectImage());
}

void CMsgTextField::SetDefaults() {
    CFieldRec::SetDefaults();
    tagFIELDREC* record = GetFieldRecord();
    if (!record) return;
    buffer_[0] = MSG_FIELD_KIND;
    buffer_[172] = 1;
    record->fieldClass = model::kFieldTypeValue;
    record->display.displayType = model::kDisplayMessage;
    record->display.minimum = 0;
    record->display.maximum = 0;
    record->display.flags &= static_cast<BYTE>(~kDispScaling);
    record->display.numerator = 1;
    record->display.denominator = 1;
    record->display.offset = 0;
    lists_.clear();
    lists_.push_back(std::make_unique<CMsgString>());
}

BOOL CMsgTextField::CanReplace(model::PavimoDocServices* document, CDataChunk* previous) {
    CFieldRec::CanReplace(document, previous);
    tagFIELDREC* record = GetFieldRecord();
    if (!record || !model::IsIndexed(*record)) return TRUE;
    // The edit may have added or removed index entries: one list for each.
    const std::size_t entries = model::ExtraRecords(*record).size();
    while (lists_.size() > entries) lists_.pop_back();
    while (lists_.size() < entries) lists_.push_back(std::make_unique<CMsgString>());
    return TRUE;
}

BOOL CMsgTextField::InsertLanguage(int position, int source) {
    for (auto& list : lists_)
        for (CLightMLStringBasic* message : list->GetStringVector())
            if (message) message->InsertLanguage(position, source);
    return TRUE;
}

void CMsgTextField::DeleteLanguage(int position) {
    for (auto& list : lists_)
        for (CLightMLStringBasic* message : list->GetStringVector())
            if (message) message->DeleteLanguage(position);
}

void CMsgTextField::MoveLanguage(int from, int to, int after) {
    for (auto& list : lists_)
        for (CLightMLStringBasic* message : list->GetStringVector())
            if (message) message->MoveLang(from, to, after != 0);
}

void CMsgTextField::CopyContentFrom(const CFieldRec& other) {
    // The record was copied with the other's folder handles: they stay the
    // other's.
    if (tagFIELDREC* record = GetFieldRecord()) model::ClearValueTextFolders(*record);
    if (const auto* source = dynamic_cast<const CMsgTextField*>(&other)) CopyMessageListsFrom(*source);
}

void CMsgTextField::CopyMessageListsFrom(const CMsgTextField& source) {
    lists_.clear();
    const tagFIELDREC* record = GetFieldRecord();
    const bool indexed = record && model::IsIndexed(*record);
    for (const auto& list : source.lists_) {
        auto copy = std::make_unique<CMsgString>();
        copy->CopyFrom(*list);
        lists_.push_back(std::move(copy));
        if (!indexed) break;
    }
}

void CMsgTextField::LoadMessages(tagFIELDREC& record) {
    lists_.clear();
    const tagFIELDREC* own = GetFieldRecord();
    if (own && model::IsIndexed(*own)) {
        for (tagFIELDREC& extra : model::ExtraRecords(record)) {
            auto list = std::make_unique<CMsgString>();
            list->LoadFromFieldRecord(extra, GetKindCode());
            lists_.push_back(std::move(list));
        }
        return;
    }
    auto list = std::make_unique<CMsgString>();
    list->LoadFromFieldRecord(record, GetKindCode());
    lists_.push_back(std::move(list));
}

bool CMsgTextField::StoreMessages(tagFIELDREC& record) {
    const tagFIELDREC* own = GetFieldRecord();
    const bool sizesTrueType = model::ShowsTrueTypeText(model::CurrentPanelDescription()) && IsTrueTypeClass() &&
                               (GetFontKind() == CHUNK_FONT_TRUETYPE || GetFontKind() == CHUNK_FONT_LANGUAGE);
    bool stored = true;
    if (own && model::IsIndexed(*own)) {
        const auto extras = model::ExtraRecords(record);
        int widest = 0;
        for (std::size_t i = 0; i < std::min(extras.size(), lists_.size()); ++i) {
            stored = lists_[i]->StoreToFieldRecord(extras[i], *this) && stored;
            widest = std::max(widest, lists_[i]->GetMaxTextLength());
        }
        if (sizesTrueType) {
            const auto width = static_cast<BYTE>(std::min(widest, kWidestTrueTypeField));
            for (tagFIELDREC& extra : extras) extra.width = width;
            record.width = width;
        }
        return stored;
    }
    if (lists_.empty()) lists_.push_back(std::make_unique<CMsgString>());
    stored = lists_.front()->StoreToFieldRecord(record, *this);
    if (sizesTrueType) record.width = static_cast<BYTE>(std::min(lists_.front()->GetMaxTextLength(), kWidestTrueTypeField));
    return stored;
}

void CMsgTextField::CollectCharacters(model::FontCharTable& table) {
    CFieldRec::CollectCharacters(table);
    if (!GetFieldRecord() || kSizeOfFontBits[GetFontBits() & 3] != table.size) return;
    for (const auto& list : lists_)
        for (const CLightMLStringBasic* message : list->GetStringVector())
            if (message) table.MarkText(message->GetNormalized().str());
}

void CMsgTextField::LoadFromPageRecord(const tagFIELDREC* record, CEditBuffer* buffer, const sBITMAPTABLE* bitmaps) {
    if (!record) return;
    CFieldRec::LoadFromPageRecord(record, buffer, bitmaps);
    tagFIELDREC* own = GetFieldRecord();
    LoadMessages(*const_cast<tagFIELDREC*>(record));
    if (own != record) model::ClearValueTextFolders(*own);
    if (own->display.flags & kDispScaling) {
        own->display.flags &= static_cast<BYTE>(~kDispScaling);
        own->display.numerator = 1;
        own->display.denominator = 1;
        own->display.offset = 0;
    }
}

void CMsgTextField::StoreToPageRecord(tagFIELDREC* target, CEditBuffer* buffer) {
    if (!GetFieldRecord() || !target || target == GetFieldRecord()) return;
    CFieldRec::StoreToPageRecord(target, buffer);
    model::ClearValueTextFolders(*target);
    StoreMessages(*target);
}

// ---- archive ----------------------------------------------------------------

void CMsgTextField::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        SetVersion(MSG_FIELD_VERSION);
        CFieldRec::Serialize(ar);
        ar << static_cast<LONG>(lists_.size());
        for (const auto& list : lists_) list->Serialize(ar);
        return;
    }
    CFieldRec::Serialize(ar);
    // Extra records read from an archive name the writer's folders.
    if (tagFIELDREC* record = GetFieldRecord()) model::ClearValueTextFolders(*record);
    lists_.clear();
    const SHORT version = GetVersion();
    SetVersion(MSG_FIELD_VERSION);
    if (version >= kFirstOldVersion && version <= kLastOldVersion) {
        ReadOldFormat(ar, version);
        return;
    }
    if (version != MSG_FIELD_VERSION) return;
    LONG count = 0;
    ar >> count;
    if (count < 0 || count > kMostLists) AfxThrowArchiveException(CArchiveException::badIndex);
    const tagFIELDREC* record = GetFieldRecord();
    const LONG lists = record && model::IsIndexed(*record) ? count : 1;
    for (LONG i = 0; i < lists; ++i) {
        lists_.push_back(std::make_unique<CMsgString>());
        lists_.back()->Serialize(ar);
    }
}

void CMsgTextField::ReadOldFormat(CArchive& ar, SHORT version) {
    lists_.push_back(EmptyList());
    WORD messages = 0;
    ar >> messages;
    if (messages > model::kMaxMessageRange) AfxThrowArchiveException(CArchiveException::badIndex);
    for (WORD i = 0; i < messages; ++i) {
        CString text;
        ar >> text;
        lists_.front()->Append(model::NewMessage(text.str().c_str()));
    }
    const tagFIELDREC* record = GetFieldRecord();
    if (!record || !model::IsIndexed(*record)) return;
    lists_.clear();
    for (WORD block = 0; block < record->extraCount; ++block) {
        lists_.push_back(EmptyList());
        CMsgString& list = *lists_.back();
        BYTE skipped[6];
        if (ar.Read(skipped, sizeof skipped) != sizeof skipped) AfxThrowArchiveException(CArchiveException::endOfFile);
        WORD entries = 0;
        ar >> entries;
        if (version != kLastOldVersion) continue;
        for (WORD e = 0; e < entries; ++e) {
            CString text;
            SHORT first = 0, last = 0;
            ar >> text >> first >> last;
            // A run holds its first and its last value.
            for (LONG v = first; v <= last; ++v) {
                if (static_cast<LONG>(list.GetStringVector().size()) >= model::kMaxMessageRange) break;
                list.Append(model::NewMessage(text.str().c_str()));
            }
        }
    }
}

// ---- the property sheet -----------------------------------------------------

BOOL CMsgTextField::EditProperties(HWND parent) {
    tagFIELDREC* record = GetFieldRecord();
    if (!record) return FALSE;
    CTTFMsgTextField sheetField;
    sheetField.Init();
    const bool multiline = model::ShowsTrueTypeText(model::CurrentPanelDescription());
    return model::RunFieldPropertySheet(
        *this, parent,
        [&](tagFIELDREC& edited, model::FieldSheetRequest& request) {
            StoreMessages(edited);
            std::memcpy(sheetField.GetRecord(), GetRecord(), TTF_MSG_FIELD_RECORD_SIZE);
            sheetField.SetFieldRecord(&edited);
            sheetField.SetFontKind(GetFontKind());
            sheetField.CopyMessageListsFrom(*this);
            if (const auto* trueType = dynamic_cast<const CTTFMsgTextField*>(this)) {
                BYTE font[60];
                trueType->GetLogFont(font);
                sheetField.SetLogFont(font);
            }
            request.field = &sheetField;
            request.limitsPage = false;
            request.scalingPage = false;
            const bool trueTypeCopy = sheetField.GetFontKind() != CHUNK_FONT_PANEL;
            request.multilineMessagesPage = multiline && trueTypeCopy;
            request.messagesPage = !request.multilineMessagesPage;
        },
        [&](tagFIELDREC& edited, bool ok) {
            if (ok) LoadMessages(edited);
            model::ReleaseValueTextFolders(edited, model::CurrentProjectImage());
        });
}
