// The editor of a dynamic graphic's frames: the graphics library dialog,
// always modal, with the frame list on the left and the frame tool bar
// (Replace, Modify, Delete). The field's animation page sets the frames,
// their number, the first frame's number and the transparent colour, and
// after OK takes the frames back.
#pragma once

#include <vector>

#include "pavimographlib_export.h"
#include "graphlib/CDynGraphListBox.h"
#include "graphlib/CGraphLibDlg.h"

class CBitmapData;
class CBitmapDataVector;

class PAVIMOGRAPHLIB_EXPORT CDynGraphDlg : public CGraphLibDlg {
public:
    static constexpr UINT kDynTemplateId = 354;

    CDynGraphDlg(PageEditHost* project, const model::PanelDescription* panel, const void* colourRecord,
                 CWnd* parent = nullptr);
    ~CDynGraphDlg() override;

    // Copies of the chunks (null stays null) and the frame size.
    void SetFrames(const CBitmapDataVector* frames, int width, int height);
    void SetFrameCount(int count) { m_nFrames = count; }
    void SetNumberOffset(int offset) { m_nOffset = offset; }
    // -1: no transparent colour.
    void SetTransparentColour(LONG colour) { m_transparentColour = colour; }
    LONG GetTransparentColour() const { return m_transparentColour; }
    // After IDOK: a copy of every result frame (null stays null) appended.
    void GetFrames(CBitmapDataVector& frames) const;
    int GetTransparentIndex() const { return m_nTransparentIndex; }

    void UpdateSelectionInfo() override;
    CDynGraphListBox& GetFrameList() { return m_list; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;

    void FillFrameList();
    int FirstFrameWithImage() const;
    CString NewFrameName() const;
    HGLOBAL ToPanelHighColour(HGLOBAL image) const;
    void EditFrame(int index);
    void FreeVectors();

    void OnReplace();
    void OnModify();
    void OnDelete();
    void OnUpdateReplace(CCmdUI* ui);
    void OnUpdateModify(CCmdUI* ui);
    void OnUpdateDelete(CCmdUI* ui);
    void OnFrameDoubleClick();
    LRESULT OnIdle(WPARAM wParam, LPARAM lParam);

    CDynGraphListBox m_list;
    CDlgToolBar m_frameBar;
    int m_nOffset = 0;
    BOOL m_bInitialised = FALSE;
    std::vector<CBitmapData*> m_inputFrames;
    std::vector<CBitmapData*> m_resultFrames;
    int m_nWidth = 0;
    int m_nHeight = 0;
    int m_nFrames = 0;
    LONG m_transparentColour = -1;
    bool m_bResample = false;  // attribute 16 of the first input bitmap
    int m_nTransparentIndex = 0;
    int m_nPaletteMode = 0;

    DECLARE_MESSAGE_MAP()
};
