// The clipboard and catalogue form of a data field: after the page-object
// part, the 111-byte record, two reserved words, the panel-variable name,
// the recipe folder with its texts, and the extra records.
#include <cstring>
#include <vector>

#include "StringFolder.h"
#include "afx/CArchive.h"
#include "model/chunks/ChunkUtils.h"
#include "model/fields/FieldRec.h"
#include "model/fields/FieldRecipeData.h"
#include "model/fields/FieldRecord.h"
#include "model/fields/RefField.h"
#include "modelservices/PavimoDoc.h"
#include "sFOLDER.h"
#include "win32/memory.h"

namespace {

constexpr int kLongestText = 4096;

sPROJECT* CurrentProjectImage() {
    model::PavimoDocServices* document = model::GetCurrentDoc();
    return document ? document->GetProject() : nullptr;
}

void WriteText(CArchive& ar, const std::string& text) {
    ar << static_cast<LONG>(text.size());
    if (!text.empty()) ar.Write(text.data(), static_cast<UINT>(text.size()));
}

std::string ReadText(CArchive& ar) {
    LONG length = 0;
    ar >> length;
    if (length <= 0) return {};
    if (length > kLongestText) AfxThrowArchiveException(CArchiveException::badIndex);
    std::string text(static_cast<std::size_t>(length), '\0');
    if (ar.Read(text.data(), static_cast<UINT>(length)) != static_cast<UINT>(length))
        AfxThrowArchiveException(CArchiveException::endOfFile);
    return text;
}

void StoreRecipeFolder(CArchive& ar, const sFOLDER& folder) {
    const auto entries = win32::resolve(folder.block, std::size_t{folder.count} * sizeof(sFOLDERREC));
    const WORD count = entries.empty() ? 0 : folder.count;
    ar << count << WORD{folder.kind};
    for (WORD i = 0; i < count; ++i) {
        sFOLDERREC entry{};
        std::memcpy(&entry, entries.data() + i * sizeof entry, sizeof entry);
        ar << static_cast<WORD>(entry.first) << static_cast<WORD>(entry.last) << WORD{entry.text} << DWORD{entry.number};
        ar.Write(entry.zero, sizeof entry.zero);
        if (folder.kind == FOLDER_KIND_TEXT) {
            char text[kLongestText + 1] = {};
            RemoveString(entry.text, CurrentProjectImage(), text, sizeof text, FALSE);
            WriteText(ar, text);
        }
    }
}

void LoadRecipeFolder(CArchive& ar, sFOLDER& folder) {
    WORD count = 0, kind = 0;
    ar >> count >> kind;
    folder.count = 0;
    folder.block = 0;
    folder.kind = kind;
    std::vector<sFOLDERREC> entries(count);
    for (sFOLDERREC& entry : entries) {
        WORD first = 0, last = 0, text = 0;
        DWORD number = 0;
        ar >> first >> last >> text >> number;
        entry.first = static_cast<SHORT>(first);
        entry.last = static_cast<SHORT>(last);
        entry.text = text;
        entry.number = number;
        if (ar.Read(entry.zero, sizeof entry.zero) != sizeof entry.zero) AfxThrowArchiveException(CArchiveException::endOfFile);
        if (kind == FOLDER_KIND_TEXT) entry.text = CheckStringIn(ReadText(ar).c_str(), CurrentProjectImage());
    }
    if (entries.empty()) return;
    const HGLOBAL block = GlobalAlloc(GHND, entries.size() * sizeof(sFOLDERREC));
    const auto bytes = win32::resolve(block, entries.size() * sizeof(sFOLDERREC));
    if (bytes.empty()) {
        GlobalFree(block);
        AfxThrowMemoryException();
    }
    std::memcpy(bytes.data(), entries.data(), bytes.size());
    folder.block = block;
    folder.count = count;
}

}  // namespace

void CFieldRec::Serialize(CArchive& ar) {
    CObDataChunk::Serialize(ar);
    if (ar.IsStoring()) {
        // A recipe parameter being edited holds newer values than the folder.
        if (record_ && recipeLink_ && record_->usage == model::kSourceRecipe) recipeLink_->StoreToField(this);
        tagFIELDREC empty{};
        const tagFIELDREC& record = record_ ? *record_ : empty;
        ar.Write(&record, sizeof record);
        ar << DWORD{0} << DWORD{0};
        WriteText(ar, record_ ? GetVariableName() : std::string{});
        StoreRecipeFolder(ar, *model::RecipeFolder(const_cast<tagFIELDREC&>(record)));
        const auto extras = record_ ? model::ExtraRecords(record) : std::span<tagFIELDREC>{};
        ar << static_cast<WORD>(extras.size());
        if (!extras.empty()) ar.Write(extras.data(), static_cast<UINT>(extras.size_bytes()));
        return;
    }
    NewFieldRecord();
    if (ar.Read(record_, sizeof(tagFIELDREC)) != sizeof(tagFIELDREC)) AfxThrowArchiveException(CArchiveException::endOfFile);
    // The heap parts of the stored record belonged to the writing process.
    record_->extraRecords = 0;
    record_->variableName = 0;
    model::ValueFolder(*record_)->block = 0;
    model::ValueFolder(*record_)->count = 0;
    DWORD reserved = 0;
    ar >> reserved >> reserved;
    record_->recipeMark = 0;
    CRefField(record_).FixNetworkNode();
    address_.SetRecord(&record_->address);
    const std::string name = ReadText(ar);
    if (!name.empty()) record_->variableName = model::DupSizedString(name.c_str(), model::kWholeText);
    LoadRecipeFolder(ar, *model::RecipeFolder(*record_));
    WORD count = 0;
    ar >> count;
    record_->extraCount = count;
    if (count == 0) return;
    std::vector<BYTE> extras(std::size_t{count} * sizeof(tagFIELDREC));
    if (ar.Read(extras.data(), static_cast<UINT>(extras.size())) != extras.size())
        AfxThrowArchiveException(CArchiveException::endOfFile);
    record_->extraRecords = model::DupBuffer(extras.data(), extras.size());
}
