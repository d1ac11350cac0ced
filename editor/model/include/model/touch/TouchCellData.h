// CTouchCellData: the base of every touch object on a page. Each kind holds
// its touch record (the 289-byte common part and a region of its own) as a
// private copy; the base gives the common part's defaults, its copy from and
// to the project image and the archive, the texts per language, the state
// bitmaps, the text of the character screen and the fit to a new panel.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "model/pages/BitmapData.h"
#include "model/project/EditCell.h"
#include "model/chunks/ObDataChunk.h"
#include "model/touch/TouchKinds.h"
#include "sBITMAPTABLE.h"
#include "sTOUCHREC.h"
#include "pavimomodel_export.h"

class CLightMLStringBasic;
class CMacroKeyData;
class CRefField;
class CTagVector;

class PAVIMOMODEL_EXPORT CTouchCellData : public CObDataChunk {
    DECLARE_DYNAMIC(CTouchCellData)

public:
    CTouchCellData();
    CTouchCellData(const CTouchCellData&) = delete;
    CTouchCellData& operator=(const CTouchCellData&) = delete;
    ~CTouchCellData() override;

    // The kind's whole record; its size is the kind's image record size.
    virtual sTOUCHREC& GetTouchRecord() = 0;
    const sTOUCHREC& GetTouchRecord() const { return const_cast<CTouchCellData*>(this)->GetTouchRecord(); }
    // A zeroed heap block of the kind's record size.
    VADDR NewRecord() const;
    // Writes the kind's whole record into an image record of its size, each
    // owned block duplicated; the base writes the common part.
    virtual void CopyRecordOut(sTOUCHREC& target) const;
    // Takes an image record: the common part (see the load rules) and what
    // the kind adds.
    virtual void CopyCommonFromRecord(const sTOUCHREC& source);

    // Reads a clipboard record of the previous generation: the 85-byte
    // common block and the NUL-terminated text after it, which is held to
    // `languages` languages. The bytes taken; 0 for a record that is too
    // short, whose text does not end inside it or whose kind is not the
    // object's (nothing is then changed).
    // Kinds read their own fields after these bytes.
    virtual std::size_t ReadFromClipBuffer(std::span<const BYTE> buffer, int languages);

    // Copies the other's common part, state bitmaps and font flags.
    virtual void CopyFrom(const CTouchCellData& other);
    // The copy operation of the chunks (clones, replaced objects): the
    // numbers, and from another touch object all that CopyFrom copies.
    void CopyNumbers(const CDataChunk& other) override;

    sOBHDR* GetRecord() override { return &GetTouchRecord().head; }
    // The kind and its record size are the class's, whatever byte 0 of the
    // record holds: a changed byte must not make the object read, write or
    // free its record by another kind's layout.
    UINT GetRecordSize() const override { return model::GetTouchRecordSize(KindCode()); }
    BYTE GetKindCode() const override { return KindCode(); }
    // A touch object is named by its touch kind.
    std::string GetTypeName() const override { return model::GetTouchTypeName(KindCode()); }
    // Sort rank among objects at one position; drawing-order class 9.
    DWORD GetTypeTag() const override { return 0x54630020; }
    bool IsSupportedByPanel(model::PavimoDocServices* document, const model::PanelDescription& panel) const override;
    void PrepareForStore() override;
    void UpdateRecord() override;
    // Reading refuses with an archive error a head or common block of another
    // kind than the object's.
    void Serialize(CArchive& ar) override;
    // A record of another kind than the object's is not loaded.
    void LoadObjectRecord(std::span<const BYTE> image, const sPROJECT* project, int pageNumber) override;
    void StoreObjectRecord(std::span<BYTE> image, const sPROJECT* project, int pageNumber) override;
    bool UsesColourIndex(int index) const override;

    // The defaults of the common part: font, style 1, colours by the panel,
    // cells 1,1 of 4 x 2, revision 5.
    void InitTouchRecord(sTOUCHREC& record);
    static void InitTouchColours(sTOUCHREC& record, const model::PanelDescription& panel);
    // Copies the common part of a source record (header only when the
    // source has a pixel size; never bytes 277 to 288); the text is
    // replaced by a copy of the source's. The kind byte stays the object's.
    void CopyTouchRecordCommon(const sTOUCHREC& source);

    // The base fitting, the state bitmaps, then every colour index carried
    // over into the new panel's colour mode; 0 when a part cannot be fitted.
    BOOL AdaptToPanelModel(model::PavimoDocServices* document, const model::PanelDescription& panel,
                           bool showMessage) override;
    // With the panel's fixed font the box must be taller than one cell.
    bool IsSizeValid(const model::Rect& r) const override;
    // Whether two objects look the same on the panel (the download shares
    // the pictures of objects that do).
    virtual bool IsSameAs(const CTouchCellData& other) const;
    // Whether any language shows the object differently from language 0.
    virtual bool HasLanguageVariants() const;
    // The text's languages follow the project's.
    BOOL InsertLanguage(int position, int source) override;
    void DeleteLanguage(int position) override;
    void MoveLanguage(int from, int to, int after) override;
    // The picture name of a state; kinds with state pictures keep them.
    virtual std::string GetPictureName(int state) const { return {}; }
    virtual void SetPictureName(int state, const std::string& name) {}

    // State bitmaps. GetBitmaps gives one entry per state (null where the
    // state has no picture), each prepared as a picture of a touch object;
    // SetStateBitmaps takes their names back as the picture names.
    void GetBitmaps(std::vector<CBitmapData*>& list);
    void SetStateBitmaps(const std::vector<CBitmapData*>& list);
    void CollectBitmaps(CBitmapDataVector& list) override;
    // Names the state pictures after equal pictures of the document's
    // bitmap list, each name used once within the object.
    void RegisterBitmaps(model::PavimoDocServices* document);
    BOOL AddToDocument(model::PavimoDocServices* document) override;
    // Takes each state's picture from the project's bitmap table by its
    // picture name (not for the styles that draw no pictures).
    void ResolveStateBitmaps(const sBITMAPTABLE& table);
    // Bits per pixel of the object's pictures in the panel image.
    int GetColourDepth(int state) const;
    // The picture numbers of the states, from an object that looks the same.
    void CopyStateImageIndices(const CTouchCellData& other);
    bool GetStateTransparency() const { return stateTransparency_; }
    void SetStateTransparency(bool on) { stateTransparency_ = on; }

    // The touch template: the common part of a record kept for the
    // application; it is set while its revision word is not 0.
    static void CopyFormat(const sTOUCHREC& record);
    static void ClearTemplate();
    // Takes the template's font word, flag byte and font when it is set.
    void ApplyTemplate();

    // Text tools: one language's text in the export cell's form and back;
    // the import answers the previous text.
    std::string GetTextForExport(int language) const;
    std::string SetTextFromImport(int language, const std::string& text);
    std::u16string GetTextAsUnicode(int language) const;
    std::string SetTextFromUnicode(int language, const std::u16string& text);
    // 0 with the panel's fixed font; else the code page of the font's
    // character set (0 when it is not known).
    UINT GetTextCodePage() const;
    // 0 with the fixed font, the font table or the language code pages.
    BYTE GetFontCharSet() const;

    // The character screen of text panels: `cells` holds the rows of the
    // screen, `columns` cells each, the first of them being `firstRow`.
    // Fill blanks the object's cells in the page colours; render writes the
    // text of a language in the object's colours.
    void FillTextCells(std::span<model::EditCell> cells, int columns, int firstRow) const;
    void RenderTextCells(std::span<model::EditCell> cells, int columns, int language, int firstRow) const;

    // The key macro the object starts on the panel; none for kinds without one.
    virtual CMacroKeyData* GetKeyMacro() { return nullptr; }
    // The key code of the document's key macro that the object starts (a
    // generic command button's key-macro action); 0 for none.
    virtual WORD GetStartedKeyMacroCode() const { return 0; }

    // Controller references. The base acts only on the embedded field
    // reference of the page-object head, and only while the head says it
    // carries one; kinds with references of their own handle those first
    // and then call the base (CollectFieldRefs and GetRefAddress excepted).
    // `report` receives the tag-change entries; its field list keeps the
    // embedded reference's field alive for the entries that speak of it.
    virtual void CollectTagChanges(model::RefTagContext& report, const std::string& pageText);
    using CObDataChunk::CollectFieldRefs;
    virtual void CollectFieldRefs(std::vector<CRefField*>& references) {}
    // The controller's check of every address (flag passed on, with the
    // project's network byte).
    virtual void ValidateAddresses(int flag);
    // Lets the controller drivers revalidate the references after a change
    // of the controller setup, when a driver asks for it.
    virtual void ValidateOnPlcSetupChange();
    // The controller address of reference `index`; null for none.
    virtual const uPLCADR* GetRefAddress(int index) const { return nullptr; }
    // Enters each reference's tag (by its name) into `tags` and stores the
    // tag's number in the reference's address.
    virtual void RegisterTags(CTagVector& tags);
    // Swaps first and second protocol in each reference's address.
    virtual void SwapAddressDirection();
    // Binds each reference to the tag database's tag at its address, in the
    // project's tag list.
    virtual void RebindTagsByAddress();

    // States. The base has none; kinds report theirs (held to 4).
    virtual int GetStateCount() const { return 0; }
    virtual int GetShownStateCount() const { return GetStateCount(); }
    CBitmapData* GetStateBitmap(int state) const;
    HGLOBAL GetStateDib(int state) const;
    int GetBitmapCount() const override;

    // Texts: the text of one language, and its replacement (normalized to
    // the project's languages).
    std::string GetText(int language) const;
    void SetText(int language, const std::string& text);
    // Replaces the whole label by one plain text, shown in every language;
    // an empty text leaves no label.
    void SetPlainText(const std::string& text);
    bool HasText() const { return GetTouchRecord().text != 0; }
    // Rows the text takes on a text panel's screen: 1 with the fixed font.
    virtual int GetTextRows() const;
    // Rows the object takes on the character screen of a text panel; 0 on
    // graphic panels and without the fixed font.
    int GetPanelTextRows() const;
    // The text of a language centred into the first line of the box.
    virtual std::string RenderText(int language) const;

    void SetUseFontTable(bool on);
    // The object takes its font from the language configuration: the font
    // table and the languages' code pages (record flags 0x02 and 0x20),
    // font kind 4.
    void UseLanguageFonts();
    bool UsesFontTable() const { return useFontTable_; }
    bool UsesCodePages() const { return useCodePages_; }
    void SetBlinkOnTouch(bool on) { SetAttributeBit(0x01, on); }
    bool IsBlinkOnTouch() const { return (GetTouchRecord().head.colourFlags & 0x01) != 0; }
    void SetReverseOnTouch(bool on) { SetAttributeBit(0x02, on); }
    bool IsReverseOnTouch() const { return (GetTouchRecord().head.colourFlags & 0x02) != 0; }
    void SetDisableCyclicRefresh(bool on) { SetAttributeBit(0x08, on); }
    bool IsCyclicRefreshDisabled() const { return (GetTouchRecord().head.colourFlags & 0x08) != 0; }

protected:
    // The touch kind of the class.
    virtual BYTE KindCode() const = 0;
    // Archives and image records (byte 0) of another kind are not loaded.
    bool TakesArchivedKind(BYTE kind) const override { return kind == KindCode(); }
    static int ProjectLanguageCount();
    // Writes the kind's whole record with copies of the blocks it names,
    // then the page-object head. A record handed in may already hold a copy
    // (the page list writes one first); its blocks go before the new ones are
    // written. A record shorter than the kind's is left alone.
    void StoreWholeRecord(std::span<BYTE> image, const sPROJECT* project, int pageNumber, int kind);
    // Releases a heap text; answers 0, the address to store back.
    static VADDR FreeText(VADDR text);
    static VADDR DupText(VADDR text);
    void SetAttributeBit(BYTE bit, bool on);
    // Rewrites a normalized multi-language text through `edit`; 0 stays 0.
    static VADDR EditLanguages(VADDR text, const std::function<void(CLightMLStringBasic&)>& edit);
    static std::string HeapText(VADDR text);
    static VADDR HeapCopy(const std::string& text);
    // One language's entry of a normalized multi-language text, and a text
    // with that entry replaced (the old block released; the new one is
    // answered).
    static std::string LanguageEntry(VADDR text, int language);
    static VADDR WithLanguageEntry(VADDR text, int language, const std::string& entry);
    // The text tools' forms of one language's entry: the export cell and
    // its 16-bit form, and the entry an imported cell gives. Kinds that keep
    // texts besides the record text apply them to those.
    std::string ExportForm(const std::string& entry) const;
    std::string ImportForm(const std::string& cell) const;
    std::u16string UnicodeForm(const std::string& entry, int language) const;
    std::string FromUnicodeForm(const std::u16string& cell, int language) const;

private:
    std::array<std::unique_ptr<CBitmapData>, TOUCHREC_STATES> states_;
    WORD flagWord_ = 1;
    bool stateTransparency_ = false;
    bool useFontTable_ = false;
    bool useCodePages_ = false;
};
