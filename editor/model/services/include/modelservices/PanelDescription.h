// What the data model reads of the current panel model: the text grid, the
// character cell, colours and addressing. The editor keeps one current
// description that is replaced when a project is opened or the panel model
// changes; the data model reaches it through CurrentPanelDescription().
#pragma once

#include "pavimoservices_export.h"
#include "win32/types.h"

namespace model {

class PanelDescription {
public:
    virtual ~PanelDescription() = default;

    virtual int TextRows() const = 0;
    virtual int TextColumns() const = 0;
    virtual int CharWidth() const = 0;
    virtual int CharHeight() const = 0;
    // The panel shows colours (colour attributes), as opposed to monochrome.
    virtual bool HasColour() const = 0;
    // Number of colour bits: 3 for an 8-colour panel, 8 for 256 colours ...
    virtual int ColourBits() const = 0;
    // Objects are placed in pixels rather than in character cells.
    virtual bool IsPixelAddressed() const = 0;
    // The model supports objects with 256-colour palettes.
    virtual bool Has256ColourObjects() const = 0;
    // The model's text cells carry display attributes (blink, reverse ...).
    virtual bool HasCharAttributes() const { return false; }
    // The model draws large characters from a font descriptor of the image
    // (bit 4 of its flag word) rather than from a rendered Windows font.
    virtual bool HasFontDescriptor() const { return false; }
    // The model's level: its major version times 100 plus its minor version.
    virtual int ModelLevel() const { return 0; }
    // The panel supports customised built-in screens (special pages).
    virtual bool HasCustomScreens() const { return false; }
    // Pages store their full height as used rows (capability 0x08).
    virtual bool StoresAllRows() const { return false; }
    // The model keeps a large table of internal variables (capability bit 14).
    virtual bool HasLargeVariableTable() const { return false; }
    // The panel has a touch screen (display flag bit 3).
    virtual bool HasTouchScreen() const { return false; }
    // The model shows text objects (capability bit 5).
    virtual bool HasTextObjects() const { return false; }
    // The raw display flags (offset 102) and capability flags (offset 116)
    // of the model's display record.
    virtual WORD DisplayFlags() const { return 0; }
    virtual WORD CapabilityFlags() const { return 0; }
    // The panel model shows numeric fields in TrueType fonts (model key
    // "TTFNumericField" is 1).
    virtual bool TrueTypeNumericFields() const { return false; }
    // The font sizes the panel offers beyond size 1: the large sizes 2 and 3,
    // and size 4.
    virtual bool OffersLargeFontSizes() const { return false; }
    virtual bool OffersFontSize4() const { return false; }
    // The panel renders TrueType texts (display flag bit 15).
    virtual bool HasTrueTypeText() const { return false; }
    // The panel keeps no text lines in static-text records (capability bit 8).
    virtual bool KeepsNoTextLines() const { return false; }
    // New static texts are right-aligned (capability bit 12).
    virtual bool AlignsTextsRight() const { return false; }
    // The model's "Disable2DTCBmpOpt": touch buttons drawn in two colours
    // still need a picture for each state.
    virtual bool DisablesTwoColourTouchPictures() const { return false; }
    // The model's "ShowHideObject": objects may be shown and hidden by a
    // controller address or a panel variable (dynamic visibility).
    virtual bool OffersDynamicVisibility() const { return false; }
    // The model's "MaskedDESupport": numeric fields may be masked.
    virtual bool OffersMaskedFields() const { return false; }
};

// The description of the current panel; a built-in 40 x 4 monochrome text
// panel with 6 x 8 cells until the editor installs its own.
PAVIMOSERVICES_EXPORT const PanelDescription& CurrentPanelDescription();
// Installs the current description (null restores the built-in one). The
// caller keeps the object alive while it is installed.
PAVIMOSERVICES_EXPORT void SetCurrentPanelDescription(const PanelDescription* description);

}  // namespace model
