// The recipe menu field shows the panel's recipe menu. Its three display
// attributes live in byte 62 of its field record, not in the object record.
#pragma once

#include "model/fields/NumericFields.h"
#include "pavimomodel_export.h"

class PAVIMOMODEL_EXPORT CRecipeMenuField : public CFontDataField<174, 31, 0x52530046u> {
    DECLARE_SERIAL(CRecipeMenuField)

public:
    // Fills the object-record defaults at once.
    CRecipeMenuField();

    void SetDefaults() override;
    void FitToRect(const model::Rect&) override {}
    // Beside the colours, the fill that the panel model calls for.
    void PasteFormat() override;
    BOOL AdaptToPanelModel(model::PavimoDocServices* document, const model::PanelDescription& panel,
                           bool showMessage) override;
    void SetHighlight(bool on) override;
    void SetReverse(bool on) override;
    void SetBlink(bool on) override;
    bool IsReverse() const override;
    bool IsBlink() const override;
    bool IsHighlight() const override;
    void LoadFromPageRecord(const tagFIELDREC* record, CEditBuffer* buffer, const sBITMAPTABLE* bitmaps) override;

private:
    void SetObjectDefaults();
    void SetAttributeBit(BYTE bit, bool on);
    bool HasAttributeBit(BYTE bit) const;
};
