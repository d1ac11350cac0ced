// Static texts: the fixed labels of a page, one text per project language.
// CStaticText draws in the panel's own character font, in character cells
// of one of four sizes; CTTFText adds a TrueType font (of its own, or taken
// per language from the project's language table). Every static text the
// page code makes is a CTTFText; its font kind decides its form.
//
// The object keeps its record (the text-box layout) without line pointers:
// the lines exist only in image records, written on store and read on load.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>

#include "CLightMLStringBasic.h"
#include "model/project/EditBuffer.h"
#include "model/chunks/ObDataChunk.h"
#include "model/text/StaticTextRecord.h"
#include "model/project/TypeTags.h"
#include "modelservices/ObjectFont.h"
#include "pavimomodel_export.h"

class CTextBoxData;

// Background modes (record byte 32).
#define STATIC_TEXT_TRANSPARENT 1
#define STATIC_TEXT_OPAQUE 2

namespace model {

// A data source the clipboard offers: the object adds its texts to it.
class ClipboardDataSource {
public:
    virtual ~ClipboardDataSource() = default;
    // Offers the bytes (terminator included) under a clipboard format.
    virtual void CacheData(UINT format, const std::string& bytes) = 0;
};
inline constexpr UINT kClipboardPlainText = 1;

// The used-character table of one smooth-font size: its size class (1 to
// 4) and a mark per character code.
struct UsedCharacterTable {
    int sizeClass = 1;
    std::array<bool, 256> used{};
};

// The default TrueType font: "Arial", height 16, weight 400, antialiased.
PAVIMOMODEL_EXPORT LogFontBytes DefaultTrueTypeFont();

}  // namespace model

class PAVIMOMODEL_EXPORT CStaticText : public CObDataChunk {
    DECLARE_SERIAL(CStaticText)

public:
    CStaticText();
    explicit CStaticText(const char* text);
    CStaticText(const CStaticText& other);
    CStaticText& operator=(const CStaticText&) = delete;
    ~CStaticText() override = default;

    void Serialize(CArchive& ar) override;
    void CopyNumbers(const CDataChunk& other) override;
    DWORD GetTypeTag() const override { return model::tags::kStaticText; }
    DWORD GetClassSignature() const { return model::tags::kStaticText; }
    void SetDefaults() override;
    void PrepareForStore() override;
    sOBHDR* GetRecord() override { return &record_.touch.head; }
    using CObDataChunk::GetRecord;
    UINT GetRecordSize() const override;
    BYTE GetKindCode() const override { return STATIC_TEXT_KIND; }
    int GetColourDepth() const { return 1; }
    // At least one character cell each way.
    bool IsSizeValid(const model::Rect& r) const override;
    BOOL AdaptToPanelModel(model::PavimoDocServices* document, const model::PanelDescription& panel,
                           bool showMessage) override;
    void SetLanguageCount(int count) override;
    BOOL InsertLanguage(int position, int source) override;
    void DeleteLanguage(int position) override;
    void MoveLanguage(int from, int to, int after) override;
    void LoadObjectRecord(std::span<const BYTE> image, const sPROJECT* project, int pageNumber) override;
    void StoreObjectRecord(std::span<BYTE> image, const sPROJECT* project, int pageNumber) override;
    void UpdateRecord() override;
    // The text tools reach the export forms through the base.
    std::string GetObjectText(int language, int part) const override { return GetTextForExport(language); }
    BOOL SetObjectText(int language, const std::string& text) override;

    // Format template of the application (the head of the last copied text).
    void CopyFormat() const;
    void PasteFormat();
    void FitToRect(const model::Rect&) {}
    // Offers language 0 with CR LF line breaks as plain text.
    virtual void AddTextToDataSource(model::ClipboardDataSource& source) const;
    void AddToDataSource(model::ClipboardDataSource& source) const override { AddTextToDataSource(source); }

    // Text export and import for the text tools, one language at a time;
    // the setters answer the language's previous text.
    virtual std::string GetTextForExport(int language) const;
    virtual std::u16string GetTextAsUnicode(int language) const;
    virtual std::string SetTextFromImport(int language, const std::string& text);
    virtual std::string SetTextFromUnicode(int language, const std::u16string& text);

    // Character cells.
    virtual void ReadFromCells(int language, const CEditBuffer& buffer, const BYTE* runEntry, int row, int column);
    virtual void ClearCells(CEditBuffer& buffer, int row, int column, model::Size cells) const;
    virtual int WriteToCells(CEditBuffer& buffer, int language);
    virtual BYTE StoreRunEntry(BYTE* entry);
    void ReadTextFromCells(int language, const CEditBuffer& buffer, int row, int column, int width, int height,
                           int sizeCode);
    // A blank: a space in a cell that no other language marked.
    static bool IsBlankCell(const model::EditCell& cell) {
        return cell.character == ' ' && !(cell.kind & CELL_MARK_OTHER_LANGUAGE);
    }
    // (width, height) in cells of the text run that starts at a cell.
    static model::Size MeasureRun(const CEditBuffer& buffer, int row, int column);
    bool OverlapsTouchObject(int pageNumber) const;
    bool ContainsCell(int column, int row) const;
    void CollectCharacters(model::UsedCharacterTable& table) const;
    void TranslateTextForPanel();
    bool IsFrameDrawing() const;

    // Texts.
    std::string GetText(int language) const;
    void SetText(int language, const std::string& text);
    std::string GetNormalizedText() const;
    void SetNormalizedText(const std::string& text);
    void SetTextFromString(const char* text);
    bool CanEditText(int language, const std::string& text) const;
    bool IsShownInLanguage(int language) const;
    int GetLanguageCount() const { return languageCount_; }
    // (widest line in characters, most lines) over all languages.
    model::Size MeasureText() const;
    void SetTrueTypeTextNumber(WORD number);
    bool IsCreatedFromCells() const { return createdFromCells_ != 0; }
    void SetCreatedFromCells(bool on) { createdFromCells_ = on ? 1 : 0; }
    bool IsTransparent() const { return record_.touch.head.drawMode == STATIC_TEXT_TRANSPARENT; }

    // The lines of an image record and the text.
    CLightMLStringBasic ReadTextLines(std::span<const BYTE> record) const;
    void WriteTextLines(std::span<BYTE> record, const CLightMLStringBasic& text) const;
    // The text-box form of a page's touch list. Import answers false for a
    // record whose cells lie outside the 180 x 54 grid (nothing is taken).
    bool ImportTextBoxRecord(std::span<const BYTE> record);
    void ExportTextBoxRecord(std::span<BYTE> record) const;

    BYTE RecordByte(std::size_t offset) const { return reinterpret_cast<const BYTE*>(&record_)[offset]; }
    void SetRecordByte(std::size_t offset, BYTE value) { reinterpret_cast<BYTE*>(&record_)[offset] = value; }

protected:
    // The record defaults of a new text.
    void InitTextRecord();
    void KeepOnPage();
    static int ProjectLanguageCount();
    const CLightMLStringBasic& Text() const { return text_; }
    void TakeText(const CLightMLStringBasic& text);
    // The static-text store, used by the TrueType text for font kind 1.
    void StorePanelFontRecord(std::span<BYTE> image, const sPROJECT* project, int pageNumber);
    // Archives and image records of another kind are refused.
    bool TakesArchivedKind(BYTE kind) const override { return kind == STATIC_TEXT_KIND; }

    sTEXTBOXREC record_{};

private:
    void ApplyPaletteMode(const model::PanelDescription& panel);
    void SetCellColours(bool fromEntry, int textIndex, int backgroundIndex, const BYTE* runEntry, int pageNumber);

    BYTE spare_ = 0;  // the record buffer is one byte longer than the record
    CLightMLStringBasic text_;
    int languageCount_ = 1;
    int createdFromCells_ = 0;
};

class PAVIMOMODEL_EXPORT CTTFText : public CStaticText {
    DECLARE_SERIAL(CTTFText)

public:
    CTTFText();
    explicit CTTFText(const char* text);
    CTTFText(const CTTFText& other);
    ~CTTFText() override = default;

    void Serialize(CArchive& ar) override;
    void CopyNumbers(const CDataChunk& other) override;
    void SetDefaults() override;
    UINT GetRecordSize() const override { return TTF_TEXT_RECORD_SIZE; }
    BYTE GetKindCode() const override { return GetFontKind() == CHUNK_FONT_PANEL ? STATIC_TEXT_KIND : TTF_TEXT_KIND; }
    BOOL AdaptToPanelModel(model::PavimoDocServices* document, const model::PanelDescription& panel,
                           bool showMessage) override;
    void LoadObjectRecord(std::span<const BYTE> image, const sPROJECT* project, int pageNumber) override;
    void StoreObjectRecord(std::span<BYTE> image, const sPROJECT* project, int pageNumber) override;
    std::string GetTextForExport(int language) const override;
    std::u16string GetTextAsUnicode(int language) const override;
    std::string SetTextFromImport(int language, const std::string& text) override;
    std::string SetTextFromUnicode(int language, const std::u16string& text) override;
    virtual bool IsSameText(const CTTFText& other) const;
    virtual bool IsLanguageDependent() const;

    // The three font operations; with `convert` the line breaks of every
    // language follow the new form (separator or CR LF).
    void UsePanelFont(bool convert);
    void UseTrueTypeFont(bool convert);
    void UseFontTable(bool convert);
    const model::LogFontBytes& GetLogFont() const { return logFont_; }
    void SetLogFont(const model::LogFontBytes& font) { logFont_ = font; }
    LONG GetTextColourValue() const { return textColour_; }
    LONG GetBackgroundColourValue() const { return backgroundColour_; }
    // The largest extent over all languages, kept inside the page area.
    model::Size MeasureTrueTypeText() const;

protected:
    // Panel font texts are kept as kind 10, TrueType texts as kind 37.
    bool TakesArchivedKind(BYTE kind) const override { return kind == STATIC_TEXT_KIND || kind == TTF_TEXT_KIND; }

private:
    void ToWindowsLineBreaks();
    // The code page of a language's texts: its font's for font kind 4,
    // the logical font's character set's for kind 2.
    UINT ExportCodePage(int language) const;

    model::LogFontBytes logFont_ = model::DefaultTrueTypeFont();
    LONG textColour_ = 0;
    LONG backgroundColour_ = 0;
};
