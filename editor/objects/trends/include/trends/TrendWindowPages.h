// The Y axis page of the trend window's sheet: the curve editor. A curve is
// added for a buffer chosen in the "Choose Trend Buffer" dialog; its type,
// style, size, colour and value range are edited in a working curve that
// goes into the window when it changes, when another curve is shown, when
// the page is left and on Apply.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "pavimotrendobjects_export.h"
#include "afxui/CMaskEdit.h"
#include "controls/CDropEdit.h"
#include "controls/CDelayEdit.h"
#include "controls/CTextToolBarCtrl.h"
#include "afxui/afxwin.h"
#include "mdutil/CCoolControls.h"
#include "objbase/PagePickers.h"

class CTrendBufferVector;
class CTrendCurveData;
class CTrendWndData;

namespace trends {

// The stored curve type of the Type entry (0 Line, 1 Step, 2 Filled) and
// the Style entry of a line (0 solid ... 4 dash-dot-dot).
PAVIMOTRENDOBJECTS_EXPORT int CurveTypeOf(int typeEntry, int styleEntry);
// The Type and Style entries that show a stored type; the Style entry is
// empty for steps and bars.
PAVIMOTRENDOBJECTS_EXPORT std::pair<int, std::optional<int>> EntriesOfCurveType(int curveType);
// The most curves the window may hold: the model's limit of curves in one
// window, and its limit of curves on the page less those of the page's
// other windows (`pageCurves` counts this window's too). A missing limit
// sets none.
PAVIMOTRENDOBJECTS_EXPORT int MaxCurvesOfWindow(std::optional<int> perWindow, std::optional<int> perPage,
                                                int pageCurves, int ownCurves);

// The X range's four bytes (seconds, minutes, hours, days) of a sample
// count read as a duration, and back.
PAVIMOTRENDOBJECTS_EXPORT void SamplesToRange(long samples, BYTE (&range)[4]);
PAVIMOTRENDOBJECTS_EXPORT long RangeToSamples(const BYTE (&range)[4]);
// The range's bytes from the masked text "dd:hh:mm:ss", hours kept to 23
// and minutes and seconds to 59.
PAVIMOTRENDOBJECTS_EXPORT void TimeTextToRange(const std::string& text, BYTE (&range)[4]);

}  // namespace trends

class PAVIMOTRENDOBJECTS_EXPORT CTrendWindowYPpg : public CPropertyPage {
public:
    explicit CTrendWindowYPpg(CTrendWndData* window);
    ~CTrendWindowYPpg() override;

    BOOL OnInitDialog() override;
    BOOL OnApply() override;
    BOOL OnSetActive() override;
    BOOL OnKillActive() override;

private:
    void FillCurveList();
    void FillCurve();
    void EnableCurveControls(bool enable);
    void StoreCurve();
    bool IsFloatCurve(const CTrendCurveData& curve) const;
    void UpdateAxis();
    void ShowCurveAt(int index);
    void NotifyChanged();

    void OnAdd();
    void OnDelete();
    void OnTypeChanged();
    void OnStyleChanged();
    void OnSizeChanged();
    void OnCurveChosen();
    void OnMinChanged() { OnRangeChanged(true); }
    void OnMaxChanged() { OnRangeChanged(false); }
    void OnRangeChanged(bool minimum);
    void OnColour(NMHDR* header, LRESULT* result);

    int m_nMaxCurves = 0;
    int m_nShown = -1;
    bool m_bModified = false;
    std::unique_ptr<CTrendCurveData> m_pCurve;
    CTrendWndData* m_pWindow;
    CTrendBufferVector* m_pBuffers = nullptr;
    CColourPicker m_colour;
    bool m_bBusy = false;
    PickerColours m_colours;

    DECLARE_MESSAGE_MAP()
};

class PAVIMOTRENDOBJECTS_EXPORT CTrendWindowXPpg : public CPropertyPage {
public:
    explicit CTrendWindowXPpg(CTrendWndData* window);

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;

private:
    void FillPage();
    void Show(int id, bool shown);
    void OnRangeChanged();
    void OnScrollChanged();
    void OnRangeTimeChanged();
    void OnScrollTimeChanged();
    void OnAutoScroll();
    void OnDirection();
    void OnCursorColour(NMHDR* header, LRESULT* result);

    CTrendWndData* m_pWindow;
    CTrendBufferVector* m_pBuffers = nullptr;
    CMaskEdit m_range, m_scroll;
    CColourPicker m_cursor;
    PickerColours m_colours;
    bool m_bBusy = false;

    DECLARE_MESSAGE_MAP()
};

namespace trends {
// The title height as the plot's y and height percentages; refused (none)
// above 100 or above the window's height in pixels. Negative input is 0.
PAVIMOTRENDOBJECTS_EXPORT std::optional<std::pair<LONG, LONG>> TitleHeightPercentages(long typed, LONG windowHeight);
}  // namespace trends

// The Layout page: the title's text, alignment and colour, the window's and
// the plot's backgrounds and transparency, the height of the title band,
// the plot frame, and the two grid line sets. Changes go straight into the
// chunk; Apply writes the window's value grid into every curve.
class PAVIMOTRENDOBJECTS_EXPORT CTrendWindowLayPpg : public CPropertyPage {
public:
    explicit CTrendWindowLayPpg(CTrendWndData* window);
    ~CTrendWindowLayPpg() override;

    BOOL OnInitDialog() override;
    BOOL OnApply() override;
    BOOL OnSetActive() override;
    BOOL OnKillActive() override;
    void OnCancel() override;
    void OnOK() override;

    HFONT GetTitleEditFont() const { return m_hTitleFont; }

private:
    void ShowTitle();
    // Enables and checks Multilanguage from the window, then the title font.
    void ShowMultilanguage();
    // The title edit shows the title font of the shown language, 16 pixels
    // high, and converts pasted text with its code page.
    void UpdateTitleFont();
    void CheckAlignment();
    void ReleaseCharacterPicker();
    void OnSelectLanguage();
    void OnSpecialCharacters();
    LRESULT OnLanguageSelected(WPARAM wParam, LPARAM lParam);
    void ShowGrid(UINT check, UINT marks, UINT spin, CColourPicker& picker, bool on, BYTE count);
    void NotifyChanged();
    LONG MaxFrameWidth() const;

    void OnTitleChanged();
    void OnFont();
    void OnMultilanguage();
    void OnAlign(UINT id);
    void OnAlignLeft() { OnAlign(ID_TWL_ALIGN_LEFT_COMMAND); }
    void OnAlignCentre() { OnAlign(ID_TWL_ALIGN_CENTRE_COMMAND); }
    void OnAlignRight() { OnAlign(ID_TWL_ALIGN_RIGHT_COMMAND); }
    void OnTitleHeight();
    void OnFrameWidth();
    void OnXMarks();
    void OnYMarks();
    void OnXGrid();
    void OnYGrid();
    void OnWindowTransparent();
    void OnPlotTransparent();
    void OnPicker(NMHDR* header, LRESULT* result);
    LRESULT OnHScroll(WPARAM, LPARAM slider);

    static constexpr UINT ID_TWL_ALIGN_LEFT_COMMAND = 32993, ID_TWL_ALIGN_CENTRE_COMMAND = 32992,
                          ID_TWL_ALIGN_RIGHT_COMMAND = 32991;

    CTrendWndData* m_pWindow;
    CTextToolBarCtrl m_toolBar;
    CDropEdit m_titleEdit;
    CEditDropTarget m_dropTarget;
    // Title height and frame width are checked once the typing stopped.
    CDelayEdit m_titleHeight, m_frameWidth;
    HFONT m_hTitleFont = nullptr;
    HFONT m_hControlFont = nullptr;
    int m_nLanguage = 0;
    bool m_bPickerShown = false;
    CColourPicker m_title, m_background, m_plotBackground, m_plotFrame, m_xGrid, m_yGrid;
    PickerColours m_colours;
    bool m_bBusy = false;

    DECLARE_MESSAGE_MAP()
};
