// The clipboard and catalogue form of a data field: after the page-object
// part, the 111-byte record, two reserved words, the panel-variable name,
// the recipe folder with its texts, and the extra records.
#include <vector>

#include "afx/CArchive.h"
#include "model/chunks/ChunkUtils.h"
#include "model/fields/FieldRec.h"
#include "model/fields/FieldRecipeData.h"
#include "model/fields/FieldRecord.h"
#include "model/fields/FolderArchive.h"
#include "model/fields/RefField.h"
#include "sFOLDER.h"

void CFieldRec::Serialize(CArchive& ar) {
    CObDataChunk::Serialize(ar);
    if (ar.IsStoring()) {
        // A recipe parameter being edited holds newer values than the folder.
        if (record_ && recipeLink_ && record_->usage == model::kSourceRecipe) recipeLink_->StoreToField(this);
        tagFIELDREC empty{};
        const tagFIELDREC& record = record_ ? *record_ : empty;
        ar.Write(&record, sizeof record);
        ar << DWORD{0} << DWORD{0};
        model::WriteArchivedText(ar, record_ ? GetVariableName() : std::string{});
        model::StoreArchivedFolder(ar, *model::RecipeFolder(const_cast<tagFIELDREC&>(record)), model::FolderTexts::Recipe);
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
    const std::string name = model::ReadArchivedText(ar);
    if (!name.empty()) record_->variableName = model::DupSizedString(name.c_str(), model::kWholeText);
    model::LoadArchivedFolder(ar, *model::RecipeFolder(*record_), model::FolderTexts::Recipe);
    WORD count = 0;
    ar >> count;
    record_->extraCount = count;
    if (count == 0) return;
    std::vector<BYTE> extras(std::size_t{count} * sizeof(tagFIELDREC));
    if (ar.Read(extras.data(), static_cast<UINT>(extras.size())) != extras.size())
        AfxThrowArchiveException(CArchiveException::endOfFile);
    record_->extraRecords = model::DupBuffer(extras.data(), extras.size());
}
