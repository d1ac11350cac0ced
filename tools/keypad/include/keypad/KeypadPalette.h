// The colour table of a keypad panel (2, 16 or 256 colours) and the answers
// to "which panel colour is this": the editor offers only panel colours,
// draws every colour as the panel would show it, and sends palette indexes.
#pragma once

#include <array>
#include <cstdint>

#include "win32/types.h"
#include "win32ui/gdi.h"

namespace keypad {

class CPanelPalette {
public:
    // A new palette is a 2-colour one: the panel the model starts from
    // before its colour count is read.
    CPanelPalette();

    // 2 and 16 load the 16-colour table, 256 the 256-colour one; any other
    // count keeps the entries and leaves the count 0.
    void SetColorCount(int count);
    int GetColorCount() const { return m_count; }
    // The colours a user may choose: all 16 of the table on a 2-colour
    // panel, which shows them as black-and-white patterns.
    int GetEntryCount() const { return m_count == 2 ? 16 : m_count; }
    // Out-of-range indexes answer black rather than reading past the table.
    COLORREF GetEntry(int index) const;
    int GetBitsPerPixel() const;

    // The nearest of the first GetEntryCount entries, with its flag byte;
    // the lowest index wins ties.
    COLORREF GetNearestColor(COLORREF colour) const;
    // The index the panel uses; on a palette of another count "Wrong number
    // of colors" is shown and 0 answered.
    int GetNearestIndex(COLORREF colour) const;
    // A brush showing the colour as the panel would; the caller deletes it.
    // Null (after "Error creating brush") when no pattern brush can be made.
    HBRUSH CreateBrush(COLORREF colour) const;

    // Sum of the channel differences, 0 to 765; the flag byte is ignored.
    static int Distance(COLORREF a, COLORREF b);

private:
    // The first of the first `count` entries nearer than `startDistance`
    // and nearest of all; 0 when none is.
    int NearestAmong(COLORREF colour, int count, int startDistance) const;

    std::array<COLORREF, 256> m_entries{};
    int m_count = 0;
};

}  // namespace keypad
