// What the data model asks of the editor's picture helpers: colour
// reduction, scaling and colour-table tests of packed DIBs in global memory.
// The helpers draw through the imaging kit, which the model does not link;
// the editor installs them. Until it does, a stand-in answers with plain
// copies and refuses what needs the kit.
#pragma once

#include <vector>

#include "modelservices/Geometry.h"
#include "win32/types.h"
#include "pavimomodel_export.h"

namespace model {

class PanelDescription;

// A colour value 0x00BBGGRR (a palette-relative value may carry 0x02 in the
// top byte; comparisons use the low 24 bits).
using ColourTable = std::vector<DWORD>;

class PAVIMOMODEL_EXPORT PictureServices {
public:
    virtual ~PictureServices() = default;

    // The palette table of a depth: 8 the current 256 colours, 3 the grey
    // levels, 1 the monochrome pair, any other the 16 colours in panel order
    // (variant 0) or in the standard DIB order (variant 1).
    virtual ColourTable GetPaletteTable(int bits, int variant) const;
    // The DIB reduced to at most maxBits and the panel's depth with the
    // table's colours. With freeSource the source is taken over (freed, or
    // returned); 0 on failure, the source then untouched.
    virtual HGLOBAL ReduceDibColors(HGLOBAL dib, const ColourTable& table, int maxBits, int dither,
                                    bool freeSource) const;
    // Scaled copies: re-rendered in the panel palette, and resampled keeping
    // the depth (reduced again with dithering). Same ownership as above.
    virtual HGLOBAL StretchDibToPanel(HGLOBAL dib, Size size, bool freeSource) const;
    virtual HGLOBAL ResizeDib(HGLOBAL dib, Size size, bool freeSource) const;
    // A 32-bit copy; the source stays the caller's.
    virtual HGLOBAL ConvertDibTo32Bit(HGLOBAL dib) const { return 0; }
    // The DIB's depth and colour table already fit the current panel.
    virtual bool DibUsesPanelPalette(HGLOBAL dib) const { return false; }
    // An 8-bit DIB carrying the panel model's fixed 256-colour set.
    virtual bool HasPanelPalette(HGLOBAL dib) const { return false; }
    // Lets the user bring a DIB down to a shallower depth for the panel;
    // the new DIB (the caller's), or 0 when the user cancelled.
    virtual HGLOBAL ChooseReducedDib(HGLOBAL dib, int targetBits, const PanelDescription& panel) const { return 0; }
};

PAVIMOMODEL_EXPORT const PictureServices& CurrentPictureServices();
// Whether the editor has installed its helpers (the stand-in answers otherwise).
PAVIMOMODEL_EXPORT bool PictureServicesInstalled();
// Installs the helpers (null restores the stand-in); the caller keeps the
// object alive while it is installed.
PAVIMOMODEL_EXPORT void SetCurrentPictureServices(const PictureServices* services);

}  // namespace model
