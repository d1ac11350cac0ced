// The message text fields: a field that shows one message per controller
// value, from the minimum to the maximum. CMsgTextField shows them in the
// panel font; CTTFMsgTextField, the class the field factory creates, can show
// them in a TrueType font and then lays a 256-byte record into the page. A
// plain field has one message list, an indexed field one per extra record.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "model/fields/FieldRec.h"
#include "model/fields/MsgString.h"
#include "pavimomodel_export.h"

#define MSG_FIELD_KIND 30
#define TTF_MSG_FIELD_KIND 38
#define TTF_MSG_FIELD_INDEXED_KIND 39
#define MSG_FIELD_SIGNATURE 0x4D570046u
#define MSG_FIELD_RECORD_SIZE 174
#define TTF_MSG_FIELD_RECORD_SIZE 256
#define MSG_FIELD_VERSION 0x0103

class PAVIMOMODEL_EXPORT CMsgTextField : public CFieldRec {
    DECLARE_SERIAL(CMsgTextField)

public:
    CMsgTextField();
    ~CMsgTextField() override;

    void Serialize(CArchive& ar) override;
    DWORD GetClassSignature() const override { return MSG_FIELD_SIGNATURE; }
    void SetDefaults() override;
    // Beside the field's bookkeeping, an indexed field keeps one message
    // list per extra record of its edited version.
    BOOL CanReplace(model::PavimoDocServices* document, CDataChunk* previous) override;
    using CFieldRec::GetRecord;
    sOBHDR* GetRecord() override { return reinterpret_cast<sOBHDR*>(buffer_.data()); }
    UINT GetRecordSize() const override { return MSG_FIELD_RECORD_SIZE; }
    BYTE GetKindCode() const override { return MSG_FIELD_KIND; }
    int GetColourDepth() const { return 1; }
    BOOL InsertLanguage(int position, int source) override;
    void DeleteLanguage(int position) override;
    void MoveLanguage(int from, int to, int after) override;
    void CopyContentFrom(const CFieldRec& other) override;
    BOOL EditProperties(HWND parent) override;
    void CollectCharacters(model::FontCharTable& table) override;
    void LoadFromPageRecord(const tagFIELDREC* record, CEditBuffer* buffer, const sBITMAPTABLE* bitmaps) override;
    void StoreToPageRecord(tagFIELDREC* target, CEditBuffer* buffer) override;

    // The message lists.
    std::vector<std::unique_ptr<CMsgString>>& GetMessageLists() { return lists_; }
    const std::vector<std::unique_ptr<CMsgString>>& GetMessageLists() const { return lists_; }
    void DeleteMessageLists() { lists_.clear(); }
    // Copies of the source's lists: all of them for an indexed field, else the first.
    void CopyMessageListsFrom(const CMsgTextField& source);
    void LoadMessages(tagFIELDREC& record);
    // False when a folder block could not be had (that folder is empty).
    bool StoreMessages(tagFIELDREC& record);

    // The text tools' export and import of one message in one language; a
    // list or message index outside the field gives an empty text and
    // changes nothing. Import gives the message's previous text.
    std::string ExportText(int list, int message, int language) const;
    std::u16string ExportUnicodeText(int list, int message, int language) const;
    std::string SetTextFromImport(int list, int message, int language, const std::string& text);
    std::string SetTextFromUnicode(int list, int message, int language, const std::u16string& text);

protected:
    // The record's texts as the panel font's field or the TrueType field
    // converts them for the 16-bit text files.
    virtual std::u16string ToUnicode(const std::string& text, int language) const;
    virtual std::string FromUnicode(const std::u16string& text, int language) const;
    virtual bool IsTrueTypeClass() const { return false; }
    // The kinds the class lays into a page; an archive or image record of
    // another kind is refused.
    bool TakesArchivedKind(BYTE kind) const override { return kind == MSG_FIELD_KIND; }
    // Reads chunk versions 0x0100 to 0x0102.
    void ReadOldFormat(CArchive& ar, SHORT version);
    BYTE* Buffer() { return buffer_.data(); }
    CLightMLStringBasic* FindMessage(int list, int message) const;

private:
    std::string ExportOne(int list, int message, int language, bool wide) const;
    std::string ImportOne(int list, int message, int language, std::string text, bool wide);

    std::vector<std::unique_ptr<CMsgString>> lists_;
    std::array<BYTE, TTF_MSG_FIELD_RECORD_SIZE> buffer_{MSG_FIELD_KIND};
};

class PAVIMOMODEL_EXPORT CTTFMsgTextField : public CMsgTextField {
    DECLARE_SERIAL(CTTFMsgTextField)

public:
    void Serialize(CArchive& ar) override;
    void SetDefaults() override;
    UINT GetRecordSize() const override { return TTF_MSG_FIELD_RECORD_SIZE; }
    BYTE GetKindCode() const override { return GetKind(); }
    // 30 without TrueType text or with the panel font; else 39 for a field
    // indexed only by bits 0 and 1 of its flag byte, 38 for any other.
    BYTE GetKind() const;
    void CopyContentFrom(const CFieldRec& other) override;
    BOOL AdaptToPanelModel(model::PavimoDocServices* document, const model::PanelDescription& panel,
                           bool showMessage) override;
    void LoadObjectRecord(std::span<const BYTE> image, const sPROJECT* project, int pageNumber) override;
    void StoreObjectRecord(std::span<BYTE> image, const sPROJECT* project, int pageNumber) override;
    // The pixel size in characters of the font size code, each at least 1.
    model::Size GetSizeInChars() const;
    // The two queries of the panel's TrueType text rendering.
    int GetRenderingOption(int) const { return 0; }
    int UsesSeveralLanguages() const;

    void GetLogFont(BYTE* out) const { std::copy(logFont_.begin(), logFont_.end(), out); }
    void SetLogFont(const BYTE* in) { std::copy_n(in, logFont_.size(), logFont_.begin()); }
    LONG GetFirstColour() const { return colours_[0]; }
    LONG GetSecondColour() const { return colours_[1]; }
    // The text and background colours as the record takes them now, from
    // the header's colour bytes through the panel palette.
    std::array<LONG, 2> GetColourPair() const;

    // While an encoding for a panel that draws no TrueType text runs, the
    // field's messages are ready-made images: the record carries a count at
    // 246 and a global block at 250 (32-bit image numbers for kind 38, one
    // 10-byte entry per list for kind 39). The block belongs to the image
    // preparation, which frees it and clears both here.
    void SetTrueTypeImageNumbers(DWORD count, HGLOBAL block, bool perList = false) {
        imageNumberCount_ = count;
        imageNumbers_ = block;
        imageNumberLists_ = perList;
    }
    bool HoldsTrueTypeImageLists() const { return imageNumberLists_; }
    DWORD GetTrueTypeImageCount() const { return imageNumberCount_; }
    HGLOBAL GetTrueTypeImageBlock() const { return imageNumbers_; }

protected:
    std::u16string ToUnicode(const std::string& text, int language) const override;
    std::string FromUnicode(const std::u16string& text, int language) const override;
    bool IsTrueTypeClass() const override { return true; }
    bool TakesArchivedKind(BYTE kind) const override {
        return kind == MSG_FIELD_KIND || kind == TTF_MSG_FIELD_KIND || kind == TTF_MSG_FIELD_INDEXED_KIND;
    }

private:
    UINT CodePageOf(int language) const;
    void ResetLogFont();

    std::vector<std::unique_ptr<CMsgString>> spare_;
    std::array<BYTE, 60> logFont_{};
    std::array<LONG, 2> colours_{};
    DWORD imageNumberCount_ = 0;
    HGLOBAL imageNumbers_ = 0;
    bool imageNumberLists_ = false;
};
