// A PanelDescription read from a panel model's 120-byte display record.
#pragma once

#include "modelservices/PanelDescription.h"
#include "sDISPLAYREC.h"
#include "pavimomodel_export.h"

namespace model {

class PAVIMOMODEL_EXPORT DisplayRecordPanel final : public PanelDescription {
public:
    // The record must outlive this view; it is read at every call.
    explicit DisplayRecordPanel(const sDISPLAYREC& record) : record_(record) {}

    int TextRows() const override { return record_.rows; }
    int TextColumns() const override { return record_.columns; }
    int CharWidth() const override { return record_.charWidth; }
    int CharHeight() const override { return record_.charHeight; }
    bool HasColour() const override;
    int ColourBits() const override;
    bool IsPixelAddressed() const override;
    bool Has256ColourObjects() const override;
    bool HasCharAttributes() const override;
    bool HasFontDescriptor() const override;
    int ModelLevel() const override;
    bool HasCustomScreens() const override;
    bool StoresAllRows() const override;
    // What the model description adds beside the record, kept by the
    // document's panel model chunk.
    bool TrueTypeNumericFields() const override;
    bool DisablesTwoColourTouchPictures() const override;
    bool OffersDynamicVisibility() const override;
    bool OffersMaskedFields() const override;
    bool HasLargeVariableTable() const override { return (record_.capabilities & 0x4000) != 0; }
    bool HasTouchScreen() const override { return (record_.displayFlags & DISPLAY_FLAG_TOUCH) != 0; }
    bool HasTextObjects() const override { return (record_.capabilities & DISPLAY_CAP_TEXT_OBJECTS) != 0; }
    WORD DisplayFlags() const override { return record_.displayFlags; }
    WORD CapabilityFlags() const override { return record_.capabilities; }
    bool HasTrueTypeText() const override { return (record_.displayFlags & DISPLAY_FLAG_TRUETYPE_TEXT) != 0; }
    bool KeepsNoTextLines() const override { return (record_.capabilities & 0x0100) != 0; }
    bool AlignsTextsRight() const override { return (record_.capabilities & DISPLAY_CAP_FROM_CURRENT) != 0; }

private:
    const sDISPLAYREC& record_;
};

}  // namespace model
