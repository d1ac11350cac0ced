// The tool palette of a paint canvas: a toolbar whose buttons run the
// canvas's edit commands and choose its tool, with drop-down lists for the
// eraser and pen widths and colour pickers for the draw and transparent
// colours. Every idle update brings buttons and controls in step with the
// canvas.
#pragma once

#include <vector>

#include "mdutil/CCoolControls.h"
#include "mdutil/CToolBarEx.h"
#include "mpnt_export.h"

// Ties a toolbar to one paint canvas through m_pPaintCtrl, a plain pointer that is null until a
// canvas is given. The two width lists and two colour pickers are members, so they live exactly as
// long as the toolbar, while the canvas is a separate object. CPntIconEditDlg shows the intended
// arrangement: it declares its canvas before its toolbar, so the canvas is constructed first and
// destroyed last. Options such as the VGA palette are flags that the inline setters merely store.
class CPntCtrl;

class MPNT_EXPORT CPntToolCtrl : public CToolBarEx {
    DECLARE_DYNAMIC(CPntToolCtrl)

public:
    struct CommandEntry {
        UINT nCommand;  // 0 for a separator
        UINT nString;   // the tooltip
    };
    // The length is part of the declaration: a longer initialiser does not compile, and a shorter
    // one leaves zeroed entries at the end, which read as separators because their nCommand is 0.
    static const CommandEntry m_StdCommands[29];
    static const int m_nPenWidths[5];
    static const int m_nEraserWidths[4];
    static const int m_nStdPaddingRows[4];

    CPntToolCtrl();
    ~CPntToolCtrl() override;

    BOOL Create(CWnd* parent, CPntCtrl* canvas, UINT id, DWORD style = WS_CHILD | WS_VISIBLE, BOOL gripper = TRUE);
    // Stores the pointer alone, so the canvas must stay alive while the toolbar uses it, or be
    // replaced here first.
    void SetPaintCtrl(CPntCtrl* canvas) { m_pPaintCtrl = canvas; }
    CPntCtrl* GetPaintCtrl() const { return m_pPaintCtrl; }
    // The call just records the choice; RemoveMagnificationControls is a separate step.
    void SetNoMagnificationButtons(BOOL none) { m_bNoMagnificationButtons = none; }
    BOOL GetNoMagnificationButtons() const { return m_bNoMagnificationButtons; }
    void SetVGAPalette(BOOL vga) { m_bVGAPalette = vga; }
    BOOL GetVGAPalette() const { return m_bVGAPalette; }

    // The colours the pickers offer; `extra` is null or 256 colours.
    void SetPopupColors(const COLORREF* colours, int count, const COLORREF* extra);
    void SetTransPopupColors(const COLORREF* colours, int count, const COLORREF* extra);
    // Takes no argument and has no counterpart that switches the mode off; the flag starts as
    // FALSE.
    void SetHighColorMode();
    BOOL GetHighColorMode() const { return m_bHighColorMode; }
    void SetToolbarDropDownBitmaps(UINT penBitmap, int penCellWidth, UINT eraserBitmap, int eraserCellWidth);

    void SetFlatLook(BOOL flat) override;
    BOOL SetPaddingRows() override;
    BOOL SetupButtonInfo() override;
    BOOL SetupToolbarControls(UINT bitmapId) override;
    CSize CalcDynamicLayout(int length, DWORD mode) override;
    void OnUpdateCmdUI(CWnd* target, BOOL disableIfNoHandler) override;
    void OnNcPaint() override;

    void RemoveMagnificationControls();
    void RepositionControls();
    void DrawGripper(CDC* dc);

    int GetRows() const { return m_nRows; }
    // The four accessors return references to members, which are valid no longer than the toolbar
    // itself.
    CCoolCombo& GetEraserWidthList() { return m_EraserWidthList; }
    CCoolCombo& GetPenWidthList() { return m_PenWidthList; }
    CColourPicker& GetForegroundPicker() { return m_ForegroundPicker; }
    CColourPicker& GetTransparencyPicker() { return m_TransparencyPicker; }

protected:
    BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    void OnUpdateButtons(CCmdUI* ui);
    void OnCommandLine(UINT id);
    LRESULT OnSelectOK(UINT controlId, DWORD value);
    LRESULT OnSelectDefault(UINT controlId);
    BOOL OnNeedTooltipText(NMHDR* header);
    UINT CommandOfControlUnderCursor() const;
    CString TooltipOfCommand(UINT command) const;
    void GiveForegroundColours(int colourCount);
    void GivePickerTheirTables();
    CWnd* ControlOf(UINT command);

    CCoolCombo m_EraserWidthList;
    CCoolCombo m_PenWidthList;
    CColourPicker m_ForegroundPicker;
    CColourPicker m_TransparencyPicker;
    CPntCtrl* m_pPaintCtrl = nullptr;
    int m_nPenWidthCount = 0;
    int m_nEraserWidthCount = 0;
    int m_nButtonWidth = 0;
    int m_nButtonHeight = 0;
    BOOL m_bDisplayOnly = FALSE;
    BOOL m_bNoMagnificationButtons = FALSE;
    BOOL m_bVGAPalette = FALSE;
    BOOL m_bGripper = TRUE;
    int m_nToolRows = 11;
    int m_nColourCount = 0;
    // The draw and transparent pickers have separate lists, so changing the colours of one need
    // not disturb the other.
    std::vector<ColourTableEntry> m_PopupColours;
    std::vector<ColourTableEntry> m_TransPopupColours;
    std::vector<ColourTableEntry> m_ExtraColours;
    std::vector<ColourTableEntry> m_TransExtraColours;
    std::vector<CommandEntry> m_Commands;
    // Pairs a command with a control; the raw pointers do not own the windows.
    std::vector<std::pair<UINT, CWnd*>> m_Controls;
    std::vector<int> m_PaddingRows;
    BOOL m_bHighColorMode = FALSE;
};
