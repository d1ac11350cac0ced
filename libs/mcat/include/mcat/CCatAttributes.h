// How a catalogue window lays its objects out and draws them: the cell each
// object takes, the icon size and the background colour.
#pragma once

#include "win32/types.h"
#include "win32ui/gdi.h"

struct CCatAttributes {
    int m_nCellWidth = 64;    // width of one object's cell
    int m_nCellHeight = 84;   // height of one cell: icon, gap and label
    int m_nLabelWidth = 64;   // widest label line
    int m_nIconCell = 64;     // height of the icon part of a cell
    int m_nMarginX = 4;       // space left of the first column
    int m_nMarginY = 4;       // space above the first row
    int m_nIconSize = 32;     // side of the square an icon is drawn in
    COLORREF m_crBackground = RGB(255, 255, 255);
    BOOL m_bShowLabels = TRUE;
};
