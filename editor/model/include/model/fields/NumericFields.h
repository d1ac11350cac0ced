// The numeric, time and date fields: a value shown as digits (or ASCII
// characters), the panel's time and the panel's date. The three share one
// pattern: a 174-byte object record, a TrueType font carried in the archive
// when the record's TrueType flag is set, and a return to the panel font on
// a panel model that shows no TrueType numeric fields.
#pragma once

#include "model/fields/SizedField.h"

namespace model {
// The current (or given) panel shows TrueType texts: display flag bit 15 and
// capability flag bit 7 (a graphic panel).
PAVIMOMODEL_EXPORT bool ShowsTrueTypeText(const PanelDescription& panel);
// TrueType fields are in use: such a panel, and its model takes TrueType
// numeric fields.
PAVIMOMODEL_EXPORT bool TrueTypeFieldsInUse();
}  // namespace model

// The font data part that the numeric, time, date and recipe menu fields
// share: the TrueType description travels in the archive and in copies.
template <UINT Size, BYTE Kind, DWORD Signature>
class CFontDataField : public CSizedField<Size, Kind, Signature> {
public:
    void Serialize(CArchive& ar) override;
    void CopyContentFrom(const CFieldRec& other) override {
        this->SetFontKind(other.GetFontKind());
        CTTFData font;
        other.GetTrueTypeFont(font);
        this->SetTrueTypeFont(font);
    }
};

// Time and date share the kinds' adaptation and their defaults' form.
template <BYTE Kind, DWORD Signature, WORD FieldType>
class CClockField : public CFontDataField<174, Kind, Signature> {
public:
    void SetDefaults() override;
    BOOL AdaptToPanelModel(model::PavimoDocServices* document, const model::PanelDescription& panel,
                           bool showMessage) override;
};

class PAVIMOMODEL_EXPORT CNumericField : public CFontDataField<174, 29, 0x4E5D0046u> {
    DECLARE_SERIAL(CNumericField)

public:
    void SetDefaults() override;
    // With the panel font the rectangle holds at least one character, and an
    // ASCII field at most 40.
    void SetRect(const model::Rect& r) override;
    void CollectCharacters(model::FontCharTable& table) override;
    BOOL AdaptToPanelModel(model::PavimoDocServices* document, const model::PanelDescription& panel,
                           bool showMessage) override;
};

class PAVIMOMODEL_EXPORT CTimeField : public CClockField<24, 0x544D0046u, 1> {
    DECLARE_SERIAL(CTimeField)
};

class PAVIMOMODEL_EXPORT CDateField : public CClockField<23, 0x44550046u, 0> {
    DECLARE_SERIAL(CDateField)
};

// ---- template bodies --------------------------------------------------------

#include "afx/CArchive.h"
#include "pavimomodel_export.h"

template <UINT Size, BYTE Kind, DWORD Signature>
void CFontDataField<Size, Kind, Signature>::Serialize(CArchive& ar) {
    CFieldRec::Serialize(ar);
    if (!this->HasRecordFlag(OBHDR_FLAG_TRUETYPE)) return;
    CTTFData font;
    if (ar.IsStoring()) {
        this->GetTrueTypeFont(font);
        font.Serialize(ar);
        return;
    }
    this->SetFontKind(CHUNK_FONT_TRUETYPE);
    font.Serialize(ar);
    this->SetTrueTypeFont(font);
}

template <BYTE Kind, DWORD Signature, WORD FieldType>
void CClockField<Kind, Signature, FieldType>::SetDefaults() {
    CSizedField<174, Kind, Signature>::SetDefaults();
    tagFIELDREC* record = this->GetFieldRecord();
    if (!record) return;
    this->GetRecord()->alignment = 3;
    this->Buffer()[172] = 1;
    record->fieldClass = FieldType;
    record->display.displayType = 0;
    record->usage = 0;
    record->width = 8;
    record->height = 1;
}

template <BYTE Kind, DWORD Signature, WORD FieldType>
BOOL CClockField<Kind, Signature, FieldType>::AdaptToPanelModel(model::PavimoDocServices* document,
                                                                const model::PanelDescription& panel,
                                                                bool showMessage) {
    if (!CFieldRec::AdaptToPanelModel(document, panel, showMessage)) return FALSE;
    if (!model::TrueTypeFieldsInUse()) this->ConvertToPanelFont();
    return TRUE;
}
