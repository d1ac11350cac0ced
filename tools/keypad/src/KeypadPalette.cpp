/*
 * Keeps the colour table of a panel with 2, 16 or 256 colours and maps free RGB values onto it.
 * SetColorCount fills the table and sets m_count; the later lookups and brushes depend on that
 * count, so it has to be set first, and the constructor starts with 2. The nearest-colour lookups
 * share one linear search that compares colours by the sum of their three channel differences.
 * CreateBrush hands out a GDI brush that the caller must delete.
 */
#include "keypad/KeypadPalette.h"

#include <cstdlib>

#include "win32/messagebox.h"
#include "win32ui/gdi_dib.h"

namespace keypad {
namespace {

// Table entries carry the palette-relative flag in their top byte, as the
// panel's colour values always have.
constexpr COLORREF kPaletteFlag = 0x02000000;

// Packs the channels in COLORREF order, red lowest: (192, 192, 192) becomes 0x02C0C0C0. Each
// channel must lie in 0 to 255, or it spills into the next one.
constexpr COLORREF paletteColour(unsigned red, unsigned green, unsigned blue) {
    return kPaletteFlag | red | (green << 8) | (blue << 16);
}

constexpr std::array<COLORREF, 16> kSixteenColours = {
    paletteColour(0, 0, 0),       paletteColour(128, 0, 0),   paletteColour(0, 128, 0),
    paletteColour(128, 128, 0),   paletteColour(0, 0, 128),   paletteColour(128, 0, 128),
    paletteColour(0, 128, 128),   paletteColour(128, 128, 128), paletteColour(192, 192, 192),
    paletteColour(255, 0, 0),     paletteColour(0, 255, 0),   paletteColour(255, 255, 0),
    paletteColour(0, 0, 255),     paletteColour(255, 0, 255), paletteColour(0, 255, 255),
    paletteColour(255, 255, 255),
};

// Three bits of red, three of green and two of blue, as the index bits.
std::array<COLORREF, 256> twoFiftySixColours() {
    std::array<COLORREF, 256> table{};
    // Integer steps spread the levels over 0 to 255: r = 5, g = 2, b = 1 lands at 160 + 8 + 1 =
    // 169 with the channels 182, 72 and 85.
    for (unsigned r = 0; r < 8; ++r)
        for (unsigned g = 0; g < 8; ++g)
            for (unsigned b = 0; b < 4; ++b)
                table[32 * r + 4 * g + b] = paletteColour(r * 255 / 7, g * 255 / 7, b * 85);
    return table;
}

// The mask drops the flag byte, and the signed result lets Distance subtract in either order.
int channel(COLORREF colour, int shift) { return static_cast<int>((colour >> shift) & 0xFF); }

}  // namespace

CPanelPalette::CPanelPalette() { SetColorCount(2); }

void CPanelPalette::SetColorCount(int count) {
    switch (count) {
    case 2:
    case 16:
        std::copy(kSixteenColours.begin(), kSixteenColours.end(), m_entries.begin());
        m_count = count;
        break;
    case 256:
        m_entries = twoFiftySixColours();
        m_count = 256;
        break;
    default:
        // An unsupported count leaves the old entries in place; GetBitsPerPixel then answers 8 and
        // GetNearestIndex reports an error.
        m_count = 0;
        break;
    }
}

COLORREF CPanelPalette::GetEntry(int index) const {
    if (index < 0 || index >= static_cast<int>(m_entries.size()))
        return 0;
    return m_entries[static_cast<size_t>(index)];
}

int CPanelPalette::GetBitsPerPixel() const {
    switch (m_count) {
    case 2:
        return 1;
    case 16:
        return 4;
    default:
        return 8;
    }
}

int CPanelPalette::Distance(COLORREF a, COLORREF b) {
    return std::abs(channel(a, 0) - channel(b, 0)) + std::abs(channel(a, 8) - channel(b, 8)) +
           std::abs(channel(a, 16) - channel(b, 16));
}

// The strict comparison lets the lowest index win a tie, and index 0 stands when no entry beats
// startDistance. Three channels differ by 3 * 255 = 765 at most.
int CPanelPalette::NearestAmong(COLORREF colour, int count, int startDistance) const {
    int best = 0;
    int bestDistance = startDistance;
    for (int i = 0; i < count; ++i) {
        const int distance = Distance(colour, m_entries[static_cast<size_t>(i)]);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    return best;
}

COLORREF CPanelPalette::GetNearestColor(COLORREF colour) const {
    return m_entries[static_cast<size_t>(NearestAmong(colour, GetEntryCount(), 768))];
}

int CPanelPalette::GetNearestIndex(COLORREF colour) const {
    if (m_count == 2)
        return channel(colour, 0) > 200 || channel(colour, 8) > 200 || channel(colour, 16) > 200 ? 0 : 1;
    if (m_count != 16 && m_count != 256) {
        MessageBox(nullptr, "Wrong number of colors", nullptr, MB_OK);
        return 0;
    }
    return NearestAmong(colour, m_count, 765);
}

HBRUSH CPanelPalette::CreateBrush(COLORREF colour) const {
    if (m_count == 16 || m_count == 256)
        return CreateSolidBrush(GetNearestColor(colour) & 0x00FFFFFF);

    // A one-bit surface turns the colour into the black-and-white pattern
    // a monochrome panel shows for it.
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateBitmap(8, 8, 1, 1, nullptr);
    HBRUSH pattern = nullptr;
    if (dc && bitmap) {
        HGDIOBJ previous = SelectObject(dc, reinterpret_cast<HGDIOBJ>(bitmap));
        HBRUSH solid = CreateSolidBrush(colour & 0x00FFFFFF);
        const RECT all{0, 0, 8, 8};
        FillRect(dc, &all, solid);
        DeleteObject(reinterpret_cast<HGDIOBJ>(solid));
        // The bitmap must leave the DC before it becomes a pattern and is deleted.
        SelectObject(dc, previous);
        pattern = CreatePatternBrush(bitmap);
    }
    if (!pattern)
        MessageBox(nullptr, "Error creating brush", nullptr, MB_OK);
    if (bitmap)
        DeleteObject(reinterpret_cast<HGDIOBJ>(bitmap));
    if (dc)
        DeleteDC(dc);
    return pattern;
}

}  // namespace keypad
