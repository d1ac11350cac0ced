// The keyboard model of one keypad document: its numbered settings, the
// panel palette they choose, and the keypad symbols placed on it, measured
// in panel pixels on the keypad grid.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "diagram/ODModel.h"
#include "diagram/ODViewport.h"
#include "keypad/MirSymbol.h"
#include "keypad/KeypadImageRecord.h"
#include "keypad/KeypadPalette.h"
#include "win32ui/gdi.h"

namespace keypad {

class CMirKeyModel : public diagram::CODModel {
public:
    enum Property : int {
        NumColors = 65537,
        PanelWidth = 65538,
        PanelHeight = 65539,
        GridWidth = 65540,
        GridHeight = 65541,
        AvoidField = 65542,
        TransparentColor = 65543,
        HorzFrom = 65548,
        VertFrom = 65549,
        HorzAlignment = 65550,
        VertAlignment = 65551,
        AssociatedFields = 65552,
        KeyboardName = 65553,
        AbsoluteCoordinates = 65554,
        KeyboardCaption = 65558,
        KeyboardStatusBar = 65562,
        BackgroundBitmap = 65563,
        Border = 65564,
        BorderFaceColor = 65565,
        BorderShadowColor = 65566,
        BorderLineColor = 65567,
        BackColor = 65568,
    };

    CMirKeyModel();
    ~CMirKeyModel() override;

    const char* GetClassName() const override { return "CMirKeyModel"; }

    UINT GetSerialSchema() const override { return kKeypadSchema; }
    // The kit's part, then the int32 background flag and, when it is 1, the
    // background as a bitmap file right after the archive's bytes. The flag
    // is there for schemas 3, 5 and 6; a background that does not read as a
    // bitmap aborts the load with the archive's exception.
    void Serialize(CArchive& ar) override;

    // The background image as a bitmap file's bytes, or none.
    const std::optional<std::vector<uint8_t>>& GetBackgroundImage() const { return m_background; }
    // Takes the bitmap file at path as the background; false, keeping the
    // old one, when it cannot be read or is no bitmap.
    bool LoadBackgroundImage(const std::filesystem::path& path);
    void ClearBackgroundImage() { m_background.reset(); }
    // True when bytes are a whole bitmap file that the imaging layer reads.
    static bool IsBitmapFile(std::span<const uint8_t> bytes);

    // Every setting back to its default, in table order; 16 colours; not
    // modified. Components are left to the kit's own clearing.
    void InitializeProperties();
    int GetIntProperty(int id) const { return Properties().GetInt(id); }
    void SetColorCount(int count) { m_palette.SetColorCount(count); }
    const CPanelPalette& GetPalette() const { return m_palette; }

    // The symbols of the keypad, in drawing order.
    std::vector<CODMirSymbol*> GetSymbols() const;
    int CountSymbols() const { return static_cast<int>(GetSymbols().size()); }

    // The grid-snapped rectangle the symbols cover; {1000000, 1000000, -1,
    // -1} without symbols.
    PanelRect GetSymbolsRect(const diagram::CODViewport& viewport) const;
    // The symbols' rectangle grown by one grid cell on each side when a
    // border is set and the grown rectangle still fits the panel.
    PanelRect GetKeypadRect(const diagram::CODViewport& viewport) const;

    void StoreSymbolGeometry(const diagram::CODViewport& viewport) const;
    void RestoreSymbolGeometry(const diagram::CODViewport& viewport) const;
    // Keeps every symbol's position and size counted in grid cells when the
    // grid changes from old to new, from the geometry StoreSymbolGeometry
    // took on the old grid. Grid sizes below 1 change nothing.
    void RescaleSymbols(const diagram::CODViewport& viewport, int oldGridWidth, int newGridWidth,
                        int oldGridHeight, int newGridHeight);

    // The pixel bytes of a bitmap record of this size on the model's palette.
    int32_t GetImageDataSize(int32_t width, int32_t height) const;
    // Packs the DC's pixels as palette indexes; false after "Wrong Bitmap
    // Size" when they do not make `size` bytes.
    bool PackImageData(HDC dc, int32_t width, int32_t height, int32_t size, std::vector<uint8_t>& out) const;
    // Paints the keypad's background into a bitmap whose origin is the
    // keypad rectangle's top-left: the background image stretched over the
    // symbols' rectangle, or else the background colour, and the raised
    // border cell with a sunken edge around the symbols when there is one.
    void DrawBackground(HDC dc, const PanelRect& symbols, const PanelRect& keypad) const;
    // The background bitmap record and the background object that names
    // it, to follow the symbols' records in the keypad image.
    std::vector<std::unique_ptr<KeypadImageRecord>> BuildImageRecords(const diagram::CODViewport& viewport);

private:
    // Stretches the background image over target.
    void drawBackgroundImage(HDC dc, const RECT& target) const;

    CPanelPalette m_palette;
    std::optional<std::vector<uint8_t>> m_background;
};

}  // namespace keypad
