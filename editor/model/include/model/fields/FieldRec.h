// CFieldRec: the base of every data field on a page. Beside the object
// header of every page object it holds one packed field record and a
// CPlcAddress on that record's address part. It owns or attaches the record,
// copies it with its heap parts, loads it from a page of the project image
// and stores it back, and fits the field to a new panel model. The kind
// classes give the object record buffer, its size and the kind code.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "model/chunks/ObDataChunk.h"
#include "model/fields/FieldRecord.h"
#include "model/fields/PlcAddress.h"
#include "tagFIELDREC.h"
#include "pavimomodel_export.h"

class CEditBuffer;
class CFieldRecipeData;
class CTagVector;

namespace model {
class FieldDriver;
class TagBinding;
class FieldDialogDriver;
struct FontCharTable;
}
struct _tagDEFIELD;
class CBitmapDataVector;

#define FIELD_CLASS_SIGNATURE 0x46570043u
// Edit-buffer cell kind of a cell under a field.
#define FIELD_CELL_KIND 6

class PAVIMOMODEL_EXPORT CFieldRec : public CObDataChunk {
    DECLARE_DYNAMIC(CFieldRec)

public:
    CFieldRec();
    CFieldRec(const CFieldRec&) = delete;
    CFieldRec& operator=(const CFieldRec&) = delete;
    ~CFieldRec() override;

    void Serialize(CArchive& ar) override;

    void CopyNumbers(const CDataChunk& other) override;
    virtual DWORD GetClassSignature() const { return FIELD_CLASS_SIGNATURE; }
    void SetDefaults() override;
    void PrepareForStore() override;
    BOOL InitObject() override { return Init(); }
    // Beside the base behaviour, a named-variable field counts as a user of
    // its panel variable in the document while it is on a page.
    BOOL AddToDocument(model::PavimoDocServices* document) override;
    BOOL RemoveFromDocument(model::PavimoDocServices* document) override;
    // Called on the edited version with the one it replaces.
    BOOL CanReplace(model::PavimoDocServices* document, CDataChunk* previous) override;
    BOOL Init();

    void SetPosition(model::Point p) override;
    void SetSize(model::Size s) override;
    BOOL IsDataField() const override { return TRUE; }
    BOOL AdaptToPanelModel(model::PavimoDocServices* document, const model::PanelDescription& panel,
                           bool showMessage) override;
    // A record of a kind the class does not take is not loaded.
    void LoadObjectRecord(std::span<const BYTE> image, const sPROJECT* project, int pageNumber) override;
    void StoreObjectRecord(std::span<BYTE> image, const sPROJECT* project, int pageNumber) override;
    void UpdateRecord() override;

    // The field record.
    virtual BOOL NewFieldRecord();
    virtual void SetFieldRecord(tagFIELDREC* record);
    virtual void CopyContentFrom(const CFieldRec& other) {}
    virtual void SetHighlight(bool on);
    virtual void SetReverse(bool on);
    virtual void SetBlink(bool on);
    virtual bool IsReverse() const;
    virtual bool IsBlink() const;
    virtual bool IsHighlight() const;
    virtual void LoadFromPageRecord(const tagFIELDREC* record, CEditBuffer* buffer, const sBITMAPTABLE* bitmaps);
    virtual void StoreToPageRecord(tagFIELDREC* target, CEditBuffer* buffer);
    // Marks the characters the field can show in the table of its font size.
    virtual void CollectCharacters(model::FontCharTable& table);
    // The font size code (header byte 30) that the rectangle calls for.
    virtual void FitToRect(const model::Rect& r);
    // The field's own address dialog with `newObject` at offset 20 of the
    // parameter block; the result of the sheet runner.
    virtual BOOL EditAddress(HWND parent, DWORD newObject);
    // The full field property sheet; 1 when it ended with OK.
    virtual BOOL EditProperties(HWND parent);
    // Fills a field-dialog parameter block for this field.
    BOOL FillDlgParams(_tagDEFIELD& block, model::FieldDialogDriver* driver);
    // The format painter of fields: CopyFormat keeps a header as the one
    // format shared by all fields; PasteFormat gives this field its colours
    // and fill, brought to its own colour mode.
    static void CopyFormat(const sOBHDR& header);
    virtual void PasteFormat();
    // Back to the panel font and whole character cells.
    void ConvertToPanelFont();
    // How many sample characters of the field's TrueType font fit into its
    // width (rows always 1), and the pixel size for so many characters.
    void GetTTFSizeInChars(int& columns, int& rows) const;
    void SetTTFSizeInChars(int columns, int rows);
    // Fills an image list from a record's value-text folder and the
    // project's bitmap table; the number of values (0 when there are none).
    int LoadImageTable(tagFIELDREC& record, const sBITMAPTABLE* bitmaps, CBitmapDataVector& images);
    // Append, for every value from the field's minimum to its maximum that
    // has one, the text of the value-text folder (respectively the recipe
    // folder); the number of texts appended.
    int GetValueTexts(std::vector<std::string>& texts) const;
    int GetRecipeTexts(std::vector<std::string>& texts) const;
    // The driver's page number bookkeeping and time-scheduler question for
    // a panel-variable field; nothing / false for any other field.
    void SetFieldVarPageNum(model::FieldDriver* driver, int value1, int value2);
    bool IsTimeSchedulerFieldUsed(model::FieldDriver* driver, int value);

    // The full copy: header, record with its heap parts, the kind's content.
    // The kind byte stays this field's when the other's is not one it takes.
    void CopyFrom(const CFieldRec& other);

    tagFIELDREC* GetFieldRecord() const { return record_; }
    bool OwnsRecord() const { return owned_; }
    CPlcAddress& GetAddress() { return address_; }
    const CPlcAddress& GetAddress() const { return address_; }
    // The position (x, y) in character cells from the record.
    model::Point GetFieldPosition() const;

    bool IsNamedVariableField() const;
    bool IsNamedVariableField8() const;
    std::string GetVariableName() const;
    bool HasRecipeValues() const;
    // Font bits of the record's format flags (panel font number - 1).
    int GetFontBits() const;

    // Tag bindings: the report entries of every address of the field (and
    // of its embedded reference), their binding to a new tag list, and the
    // binding of the field's own address to the database tag with its
    // address. The entries go to the context's list, with the reference
    // objects that the embedded reference's entries point to.
    void CheckAllTagBindings(model::RefTagContext& context, const std::string& pageText);
    void RebindTags(CTagVector& tags);
    void ConnectToTag();
    CFieldRecipeData* GetRecipeLink() const { return recipeLink_; }
    void SetRecipeLink(CFieldRecipeData* link) { recipeLink_ = link; }

protected:
    // Frees an owned record with its heap parts; attached records stay.
    void ReleaseRecord();
    // A heap copy of the record's panel-variable name; 0 without one.
    static VADDR DupNameOf(const tagFIELDREC& record);

private:
    void SetRecordAttribute(BYTE bit, bool on);
    bool HasRecordAttribute(BYTE bit) const;
    // The field's colours from the edit-buffer cell at its position.
    void TakeCellColours(CEditBuffer& buffer, sOBHDR& header);
    // Gives the cells under the field the field kind and its colours.
    void MarkCells(CEditBuffer& buffer);

private:
    tagFIELDREC* record_ = nullptr;
    bool owned_ = false;
    CPlcAddress address_;
    CFieldRecipeData* recipeLink_ = nullptr;
};

// The field factory: a new field of the kind class for a record's field
// type and display kind; null when no class shows such a record.
PAVIMOMODEL_EXPORT CFieldRec* CreateFieldForRecord(WORD fieldType, BYTE displayKind);

// The text the property pages show for the field's reference: its panel
// variable's name, or its address text.
PAVIMOMODEL_EXPORT std::string GetFieldDisplayText(const CFieldRec& field, model::FieldDriver* driver);
