/*
 * Holds the messages of a field, one per value, and moves them between the field record, an
 * archive and memory. A message keeps its languages together in one normalized string, which is
 * the form that is archived and, in projects with several languages, pooled. Loading looks up the
 * text of each value from the record's minimum on; storing checks the texts into the project's
 * pool and hands the identifiers to the folder in the same order. The list owns its messages, so a
 * reload deletes the old ones first.
 */
#include "model/fields/MsgString.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "CLightMLStringBasic.h"
#include "StringFolder.h"
#include "afx/CArchive.h"
#include "afx/Exceptions.h"
#include "model/pages/PageLayers.h"
#include "model/fields/FieldRec.h"
#include "model/fields/FieldRecord.h"
#include "model/fields/ValueTextFolder.h"
#include "modelservices/FieldKindHost.h"
#include "modelservices/PavimoDocServices.h"

IMPLEMENT_SERIAL(CMsgString, CObject, 0)

namespace model {

// At least 1, even with no document or project, so callers can size buffers and build messages
// from it.
int ProjectLanguageCount() {
    PavimoDocServices* document = GetCurrentDoc();
    sPROJECT* project = document ? document->GetProject() : nullptr;
    return project ? std::max(1, LanguageCount(*project)) : 1;
}

// The caller owns the returned message. Its language count is brought into line with the
// project's.
CLightMLStringBasic* NewMessage(const char* normalized) {
    const int languages = ProjectLanguageCount();
    auto message = std::make_unique<CLightMLStringBasic>(CString(normalized), languages);
    message->SetDocumentNumLang(languages, languages > 1);
    // Deleting from the end keeps the lower indexes valid. With 4 languages in the text and 2 in
    // the project, 3 goes first, then 2.
    for (int i = message->NumLanguages() - 1; i >= languages; --i) message->DeleteLanguage(i);
    return message.release();
}

}  // namespace model

namespace {

constexpr BYTE kPanelFontMessageKind = 30;
constexpr int kPanelFontTextBytes = 260;
constexpr int kTrueTypeTextBytes = 4000;

sPROJECT* CurrentProjectImage() {
    model::PavimoDocServices* document = model::GetCurrentDoc();
    return document ? document->GetProject() : nullptr;
}

// One language's text as the record stores it: translated for the panel
// font, cut to the field's width when a panel-font field shows it.
std::string TextForRecord(std::string text, const CFieldRec& field, const tagFIELDREC& record) {
    const model::FieldKindHost& host = model::CurrentFieldKindHost();
    if (host.KeyboardTranslationActive() && field.GetFontKind() == CHUNK_FONT_PANEL) host.TranslateKbdText(1, text);
    if (field.GetKindCode() == kPanelFontMessageKind && field.GetFontKind() != CHUNK_FONT_PANEL && text.size() > record.width)
        text.resize(record.width);
    return text;
}

}  // namespace

// A new object starts with one empty message, not with an empty list.
CMsgString::CMsgString() { messages_.push_back(new CLightMLStringBasic(model::ProjectLanguageCount())); }

CMsgString::~CMsgString() { messages_.deleteAll(); }

void CMsgString::CopyFrom(const CMsgString& other) {
    // Without this check, copying onto itself would delete the messages before they are read.
    if (&other == this) return;
    messages_.deleteAll();
    messages_.copy(&other.messages_);
}

void CMsgString::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << static_cast<LONG>(messages_.size());
        // A null entry is written as an empty string so that the number of strings matches the
        // count.
        for (const CLightMLStringBasic* message : messages_) ar << (message ? message->GetNormalized() : CString());
        return;
    }
    messages_.deleteAll();
    LONG count = 0;
    ar >> count;
    // The old messages are already deleted here, so a bad count leaves the list empty.
    if (count < 0 || count > model::kMaxMessageRange) AfxThrowArchiveException(CArchiveException::badIndex);
    for (LONG i = 0; i < count; ++i) {
        CString text;
        ar >> text;
        messages_.push_back(model::NewMessage(text.str().c_str()));
    }
}

// Message i belongs to value minimum + i: with minimum 5 and three values, the list holds the
// texts of 5, 6 and 7. A folder without entries gives one empty message.
void CMsgString::LoadFromFieldRecord(tagFIELDREC& record, BYTE kindCode) {
    messages_.deleteAll();
    const sFOLDER& folder = *model::ValueFolder(record);
    if (!folder.count) {
        messages_.push_back(new CLightMLStringBasic(model::ProjectLanguageCount()));
        return;
    }
    const int languages = model::ProjectLanguageCount();
    const int perLanguage = kindCode == kPanelFontMessageKind ? kPanelFontTextBytes : kTrueTypeTextBytes;
    // The pool returns the languages as one string, so the buffer has room for all of them: 3
    // languages at 260 bytes make 780.
    std::vector<char> buffer(static_cast<std::size_t>(languages) * perLanguage);
    const model::FieldKindHost& host = model::CurrentFieldKindHost();
    const int values = model::ValueCount(record);
    for (int i = 0; i < values; ++i) {
        // Clearing the buffer for each value matters because one without a text skips RemoveString
        // and would otherwise repeat the previous text.
        std::fill(buffer.begin(), buffer.end(), '\0');
        if (const WORD id = model::FindValueText(folder, model::FieldMinimum(record) + i))
            RemoveString(id, CurrentProjectImage(), buffer.data(), static_cast<int>(buffer.size()), FALSE);
        std::string text(buffer.data());
        if (host.KeyboardTranslationActive() && kindCode == kPanelFontMessageKind) host.TranslateKbdText(0, text);
        messages_.push_back(model::NewMessage(text.c_str()));
    }
}

// An empty list returns true and leaves the record's folder as it is. Messages beyond
// kMaxMessageRange are not stored.
bool CMsgString::StoreToFieldRecord(tagFIELDREC& record, const CFieldRec& field) {
    if (messages_.empty()) return true;
    sPROJECT* project = CurrentProjectImage();
    const int languages = model::ProjectLanguageCount();
    const std::size_t count = std::min<std::size_t>(messages_.size(), model::kMaxMessageRange);
    std::vector<WORD> ids;
    ids.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        CLightMLStringBasic* message = messages_[i];
        std::string text;
        if (message && languages < 2) {
            text = TextForRecord(message->GetLanguage(0).str(), field, record);
        } else if (message) {
            for (int language = 0; language < message->NumLanguages(); ++language)
                message->PutLanguage(language, CString(TextForRecord(message->GetLanguage(language).str(), field, record).c_str()));
            text = message->GetNormalized().str();
        }
        // A null message still adds the identifier of an empty text, because the position in ids
        // decides which value a text belongs to.
        ids.push_back(CheckStringIn(text.c_str(), project));
    }
    return model::StoreValueRuns(*model::ValueFolder(record), model::FieldMinimum(record), ids,
                                 model::kFolderKindMessages, project);
}

// The longest text over the messages, or 0 without any. In a project with one language only
// language 0 is measured.
int CMsgString::GetMaxTextLength() const {
    const bool several = model::ProjectLanguageCount() >= 2;
    int longest = 0;
    for (const CLightMLStringBasic* message : messages_) {
        if (!message) continue;
        const int languages = several ? message->NumLanguages() : 1;
        for (int language = 0; language < languages; ++language)
            longest = std::max(longest, message->GetLanguage(language).GetLength());
    }
    return longest;
}
