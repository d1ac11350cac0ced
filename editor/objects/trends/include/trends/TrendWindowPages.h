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

#include "afxui/CMaskEdit.h"
#include "afxui/afxwin.h"
#include "mdutil/CCoolControls.h"
#include "objbase/PagePickers.h"

class CTrendBufferVector;
class CTrendCurveData;
class CTrendWndData;

namespace trends {

// The stored curve type of the Type entry (0 Line, 1 Step, 2 Filled) and
// the Style entry of a line (0 solid ... 4 dash-dot-dot).
int CurveTypeOf(int typeEntry, int styleEntry);
// The Type and Style entries that show a stored type; the Style entry is
// empty for steps and bars.
std::pair<int, std::optional<int>> EntriesOfCurveType(int curveType);
// The most curves the window may hold: the model's limit of curves in one
// window, and its limit of curves on the page less those of the page's
// other windows (`pageCurves` counts this window's too). A missing limit
// sets none.
int MaxCurvesOfWindow(std::optional<int> perWindow, std::optional<int> perPage, int pageCurves, int ownCurves);

// The X range's four bytes (seconds, minutes, hours, days) of a sample
// count read as a duration, and back.
void SamplesToRange(long samples, BYTE (&range)[4]);
long RangeToSamples(const BYTE (&range)[4]);
// The range's bytes from the masked text "dd:hh:mm:ss", hours kept to 23
// and minutes and seconds to 59.
void TimeTextToRange(const std::string& text, BYTE (&range)[4]);

}  // namespace trends

class CTrendWindowYPpg : public CPropertyPage {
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

class CTrendWindowXPpg : public CPropertyPage {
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
