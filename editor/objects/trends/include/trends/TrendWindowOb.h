// The editor object of a trend window: the window with its frame, title and
// plot area, the grid of the time and value axes, and one invented sample
// series per curve as a preview; the legend as its tooltip.
#pragma once

#include <vector>

#include "pavimotrendobjects_export.h"
#include "CLightMLStringBasic.h"
#include "modelservices/Geometry.h"
#include "kernel/objects/PavOb.h"
#include "sTRENDWNDREC.h"
#include "win32ui/gdi.h"

class CTrendWndData;

namespace trends {

// The plot area inside the window: its four percentages (x, y, width,
// height) of the window's width and height.
PAVIMOTRENDOBJECTS_EXPORT model::Rect PlotRect(const sTRENDWNDREC& window, const model::Rect& area);
// Where the n grid lines of a set lie between two edges.
PAVIMOTRENDOBJECTS_EXPORT std::vector<LONG> GridLinePositions(LONG from, LONG to, int marks);
// The plot area less the plot frame on every side; empty when the frame fills it.
PAVIMOTRENDOBJECTS_EXPORT model::Rect InsideFrame(const model::Rect& plot, int frameWidth);

}  // namespace trends

class PAVIMOTRENDOBJECTS_EXPORT CTrendWindowOb : public CTouchOb {
public:
    explicit CTrendWindowOb(CObDataChunk* chunk = nullptr);

    UINT GetKind() const override { return 32995; }
    void AttachData(CObDataChunk* chunk) override;
    // Flags 0 draw for the editor, with grid and curves; otherwise the
    // window as the panel picture shows it.
    void Draw(CDC* dc, const model::Rect* target, int flags) override;
    void UpdateFromData() override { AttachData(m_pChunk); }
    // Refused with message 10129 when the page holds as many trend windows
    // as the panel model allows (or 10131 for curves); else the sheet opens.
    BOOL InitNew(CPageViewBase* view) override;
    int EditProperties(CWnd* parent, CObDataChunk* copy) override;
    BOOL CanApplyCommand(UINT command) const override;
    void GetDescription(CString& text) const override;
    BOOL DrawToolTip(CDC* dc, const model::Rect& area, int stage) override;

private:
    CTrendWndData* Window() const;
    void DrawTitle(HDC dc, const sTRENDWNDREC& window, const model::Rect& band) const;
    void DrawGrid(HDC dc, const CTrendWndData& window, const model::Rect& plot) const;
    void DrawCurves(HDC dc, const CTrendWndData& window, const model::Rect& plot) const;

    CLightMLStringBasic m_title;
};

// Makes the page view build trend windows as CTrendWindowOb.
PAVIMOTRENDOBJECTS_EXPORT void RegisterTrendObjectClasses();
