// The picture helpers as the data model reaches them: the editor installs
// one instance at start-up (InstallModelPictureServices) so that bitmap
// objects convert, scale and test their pictures through this library.
#pragma once

#include "pavimodraw_export.h"
#include "model/pages/PictureServices.h"

namespace draw {

class ModelPictureServices : public model::PictureServices {
public:
    model::ColourTable GetPaletteTable(int bits, int variant) const override;
    HGLOBAL ReduceDibColors(HGLOBAL dib, const model::ColourTable& table, int maxBits, int dither,
                            bool freeSource) const override;
    HGLOBAL StretchDibToPanel(HGLOBAL dib, model::Size size, bool freeSource) const override;
    HGLOBAL ResizeDib(HGLOBAL dib, model::Size size, bool freeSource) const override;
    HGLOBAL ConvertDibTo32Bit(HGLOBAL dib) const override;
    bool DibUsesPanelPalette(HGLOBAL dib) const override;
    bool HasPanelPalette(HGLOBAL dib) const override;
    // The image settings dialog with the panel's standard tables.
    HGLOBAL ChooseReducedDib(HGLOBAL dib, int targetBits, const model::PanelDescription& panel) const override;
};

// Installs the process's one instance as the data model's picture helpers.
PAVIMODRAW_EXPORT void InstallModelPictureServices();

}  // namespace draw
