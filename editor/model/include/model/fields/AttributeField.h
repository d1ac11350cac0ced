// The attribute field gives the page objects inside its rectangle a display
// attribute (highlight, reverse or blink): always when it is static, by the
// controller value when it is dynamic (bit 7 of record byte 62). Its record
// lists the numbers of the objects it covers.
#pragma once

#include <array>
#include <vector>

#include "model/fields/FieldRec.h"
#include "sFOLDER.h"
#include "pavimomodel_export.h"

#define ATTRIBUTE_FIELD_KIND 26
#define ATTRIBUTE_FIELD_SIGNATURE 0x41540046u
#define ATTRIBUTE_FIELD_BASE_SIZE 174
// The chunk version of an archived attribute field that carries its state
// texts after the field's common part; one of the default version ends with
// that part.
#define ATTRIBUTE_FIELD_VERSION 0x0102

class PAVIMOMODEL_EXPORT CAttributeField : public CFieldRec {
    DECLARE_SERIAL(CAttributeField)

public:
    CAttributeField() { SetVersion(ATTRIBUTE_FIELD_VERSION); }
    CAttributeField(const CAttributeField&) = delete;
    CAttributeField& operator=(const CAttributeField&) = delete;
    ~CAttributeField() override;
    void SetDefaults() override;
    DWORD GetClassSignature() const override { return ATTRIBUTE_FIELD_SIGNATURE; }
    using CFieldRec::GetRecord;
    sOBHDR* GetRecord() override { return reinterpret_cast<sOBHDR*>(buffer_.data()); }
    UINT GetRecordSize() const override {
        return ATTRIBUTE_FIELD_BASE_SIZE + static_cast<UINT>(covered_.size() * sizeof(DWORD));
    }
    BYTE GetKindCode() const override { return ATTRIBUTE_FIELD_KIND; }
    void FitToRect(const model::Rect&) override {}
    // Switches off the attributes the panel cannot show.
    BOOL AdaptToPanelModel(model::PavimoDocServices* document, const model::PanelDescription& panel,
                           bool showMessage) override;
    void StoreObjectRecord(std::span<BYTE> image, const sPROJECT* project, int pageNumber) override;
    // The value-text folder of the page's record (the state texts) is kept
    // as it was read and written back with the field: no page of the editor
    // shows or edits it, so nothing else would keep it.
    void LoadFromPageRecord(const tagFIELDREC* record, CEditBuffer* buffer, const sBITMAPTABLE* bitmaps) override;
    void StoreToPageRecord(tagFIELDREC* target, CEditBuffer* buffer) override;
    void CopyContentFrom(const CFieldRec& other) override;
    // The clipboard and catalogue form carries the state texts as texts, so
    // a paste, a drop or a catalogue object keeps them.
    void Serialize(CArchive& ar) override;

    // Two dynamic fields of the same address, or two static ones with the
    // same three attributes.
    bool SameAttributeAs(const CAttributeField& other) const;
    bool IsDynamic() const;
    void SetCoveredObjects(const std::vector<DWORD>& numbers) { covered_ = numbers; }
    const std::vector<DWORD>& GetCoveredObjects() const { return covered_; }

protected:
    bool TakesArchivedKind(BYTE kind) const override { return kind == ATTRIBUTE_FIELD_KIND; }

private:
    void ReleaseValueTexts();
    void KeepValueTexts(const sFOLDER& folder);
    // The state texts the field writes back: its own copy, or an attached
    // record's own folder.
    const sFOLDER& StateTexts() const;

    std::vector<DWORD> covered_;
    // Its own copy of the folder's block; the record's own descriptor holds
    // none, as the other kinds' records hold none outside an edit.
    sFOLDER valueTexts_{};
    std::array<BYTE, ATTRIBUTE_FIELD_BASE_SIZE> buffer_{ATTRIBUTE_FIELD_KIND};
};
