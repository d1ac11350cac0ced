/*
 * Hands out the installed palette, or a stand-by that knows no colours while none is set. The
 * pointer is borrowed, so the palette must outlive its use here.
 */
#include "model/services/PanelPalette.h"

namespace model {
namespace {

class NoPalette final : public PanelPalette {
public:
    LONG GetPaletteColor(int, int) const override { return kNoColour; }
    int GetPaletteIndex(LONG, int) const override { return 0; }
};

const NoPalette noPalette;
const PanelPalette* currentPalette = nullptr;

}  // namespace

const PanelPalette& CurrentPanelPalette() { return currentPalette ? *currentPalette : noPalette; }

void SetCurrentPanelPalette(const PanelPalette* palette) { currentPalette = palette; }

}  // namespace model
