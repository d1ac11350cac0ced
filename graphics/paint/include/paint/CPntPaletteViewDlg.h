// The "Palette View" dialog: the entries of a palette as a grid of colour
// cells, 16 to a row, with the RGB value of the cell under the pointer.
#pragma once

#include "paint/CPntDlg.h"
#include "mpnt_export.h"

class MPNT_EXPORT CPntPaletteViewDlg : public CPntDlg {
    DECLARE_DYNAMIC(CPntPaletteViewDlg)

public:
    explicit CPntPaletteViewDlg(CWnd* parent = nullptr);
    CPntPaletteViewDlg(CWnd* parent, CPalette* palette);

    // Copies up to 256 entries; the palette must outlive the shown dialog.
    void SetPalette(CPalette* palette);
    BOOL DrawPalette();
    // Draws one cell; with a null context the dialog's own is used.
    void DrawCell(CDC* dc, int index, BOOL highlighted);

    int GetEntryCount() const { return m_nEntries; }
    int GetHighlightedCell() const { return m_nHighlighted; }
    // The cell of an entry in dialog client coordinates.
    CRect CellRect(int index) const;

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* exchange) override;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    CRect PaletteArea() const;
    void OnMouseMove(CPoint point);
    void ShowEntryValue(int index);

    CStatic m_PaletteArea;
    CString m_strCount;
    CPalette* m_pPalette = nullptr;
    int m_nColumns = 16;
    PALETTEENTRY m_Entries[256]{};
    int m_nEntries = 0;
    int m_nHighlighted = -1;
};
