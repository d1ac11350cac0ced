#include "model/panel/DisplayRecordPanel.h"

#include "model/panel/PanelDisplayData.h"

namespace model {
namespace {

// Bits of the display flags word (offset 102) that the model reads beside the
// named ones: bit 7 marks the panels whose text cells carry attributes and
// whose built-in screens can be customised; bit 3, the touch panels, store a
// page's full height.
constexpr WORD kAttributesAndScreens = 0x0080;
constexpr WORD kStoresAllRows = DISPLAY_FLAG_TOUCH;

// The document's panel model chunk when it reads this record.
const CPanelDisplayData* ChunkOf(const sDISPLAYREC& record) {
    const CPanelDisplayData* chunk = CurrentPanelModel();
    return chunk && chunk->GetRecord() == &record ? chunk : nullptr;
}

}  // namespace

// The colour code is the panel's colour depth: 3 is the 8-colour panel, 4 (up
// to 7) the 16-colour one, 8 and more a 256-colour panel, 16 and more a
// 16-bit one; 1 (and 0 or 2) is monochrome.
int DisplayRecordPanel::ColourBits() const {
    const unsigned code = record_.colourCode;
    if (code >= 16) return 16;
    if (code >= 8) return 8;
    if (code >= 4) return 4;
    if (code == 3) return 3;
    return 1;
}

bool DisplayRecordPanel::HasColour() const { return (record_.displayFlags & DISPLAY_FLAG_FOUR_COLOURS) != 0; }

// The display record has no flag of its own for pixel addressing; panels
// whose objects are ordered by pixel (pixel and SVG z-order) are the
// pixel-addressed graphic panels.
bool DisplayRecordPanel::IsPixelAddressed() const { return (record_.capabilities & DISPLAY_CAP_PIXEL_ZORDER) != 0; }

bool DisplayRecordPanel::Has256ColourObjects() const {
    return (record_.capabilities & DISPLAY_CAP_256_COLOUR_OBJECTS) != 0;
}

bool DisplayRecordPanel::HasCharAttributes() const { return (record_.displayFlags & kAttributesAndScreens) != 0; }

bool DisplayRecordPanel::HasFontDescriptor() const { return (record_.displayFlags & DISPLAY_FLAG_SEMIGRAPHICS) != 0; }

int DisplayRecordPanel::ModelLevel() const { return record_.firmwareMajor * 100 + record_.firmwareMinor; }

bool DisplayRecordPanel::HasCustomScreens() const { return (record_.displayFlags & kAttributesAndScreens) != 0; }

bool DisplayRecordPanel::StoresAllRows() const { return (record_.displayFlags & kStoresAllRows) != 0; }

bool DisplayRecordPanel::TrueTypeNumericFields() const {
    const CPanelDisplayData* chunk = ChunkOf(record_);
    return chunk && chunk->trueTypeNumericFields != 0;
}

bool DisplayRecordPanel::DisablesTwoColourTouchPictures() const {
    const CPanelDisplayData* chunk = ChunkOf(record_);
    return chunk && chunk->twoColourTouchOptDisabled != 0;
}

bool DisplayRecordPanel::OffersDynamicVisibility() const {
    const CPanelDisplayData* chunk = ChunkOf(record_);
    return chunk && chunk->showHideObjects != 0;
}

bool DisplayRecordPanel::OffersMaskedFields() const {
    const CPanelDisplayData* chunk = ChunkOf(record_);
    return chunk && chunk->maskedDataEntry != 0;
}

}  // namespace model
