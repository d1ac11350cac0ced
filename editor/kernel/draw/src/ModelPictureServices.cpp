/*
 * Gives the model its picture operations by forwarding them to this library's free functions. The
 * exception is the choice of a reduced picture, which runs a modal dialog. Installing registers
 * one shared, stateless object with the model.
 */
#include "draw/ModelPictureServices.h"

#include "draw/DibConversion.h"
#include "drawcore/PanelColours.h"
#include "mec/CImageSettingsDlg.h"

namespace draw {

model::ColourTable ModelPictureServices::GetPaletteTable(int bits, int variant) const {
    // The qualification is needed: a bare name would find this member first and call itself
    // without end.
    return draw::GetPaletteTable(bits, variant);
}

HGLOBAL ModelPictureServices::ReduceDibColors(HGLOBAL dib, const model::ColourTable& table, int maxBits, int dither,
                                              bool freeSource) const {
    return draw::ReduceDibColors(dib, table, maxBits, dither, freeSource);
}

HGLOBAL ModelPictureServices::StretchDibToPanel(HGLOBAL dib, model::Size size, bool freeSource) const {
    return draw::StretchDibToPanel(dib, size, freeSource);
}

HGLOBAL ModelPictureServices::ResizeDib(HGLOBAL dib, model::Size size, bool freeSource) const {
    return draw::ResizeDib(dib, size, freeSource);
}

HGLOBAL ModelPictureServices::ConvertDibTo32Bit(HGLOBAL dib) const { return draw::ConvertDibTo32Bit(dib); }

bool ModelPictureServices::DibUsesPanelPalette(HGLOBAL dib) const { return draw::DibUsesPanelPalette(dib); }

// Tests for the alternative 256-colour set, a different check from DibUsesPanelPalette.
bool ModelPictureServices::HasPanelPalette(HGLOBAL dib) const { return IsAlternative256Dib(dib); }

HGLOBAL ModelPictureServices::ChooseReducedDib(HGLOBAL dib, int targetBits, const model::PanelDescription&) const {
    // The dialog receives bare pointers into both tables, so they are kept in locals that outlive
    // it.
    const model::ColourTable colours16 = draw::GetPaletteTable(kSixteenColourBits, 1);
    const model::ColourTable colours256 = draw::GetPaletteTable(k256ColourBits, 1);
    const bool fixedSet = targetBits == k256ColourBits && PanelUsesAlternative256();
    // The panel model file's palette names are not offered yet: the sheet
    // shows its own choices only.
    const CStringArray names;
    // A null pointer for either of the last two tables means the target depth or panel does not
    // use it.
    CImageSettingsDlg dialog(dib, targetBits, colours16.data(), colours256.data(), &names,
                             fixedSet ? Alternative256Colours().data() : nullptr,
                             targetBits == kGreyBits ? GreyLevels().data() : nullptr);
    // Leaving the dialog by anything but OK gives 0.
    if (dialog.DoModal() != IDOK) return 0;
    return dialog.GetDIB();
}

void InstallModelPictureServices() {
    // Static because the model keeps the address; a second call registers the same object again.
    static const ModelPictureServices services;
    model::SetCurrentPictureServices(&services);
}

}  // namespace draw
