// The "Layout" page of the touch cell sheet: the cell's label (one per
// project language), its font kind (the panel's fixed font, a font of the
// cell's own, or each language's font of the project), the legend position,
// the colours and the text and background transparency.
#pragma once

#include <string>

#include "controls/CDropEdit.h"
#include "controls/CTextToolBarCtrl.h"
#include "mdutil/CCoolControls.h"
#include "mec/CPropertySheetExt.h"
#include "objbase/PagePickers.h"
#include "touchobjects/TCPageIds.h"

class CTouchCellData;

class CTCColorPpg : public CPropertyPageExt {
public:
    explicit CTCColorPpg(CTouchCellData* data, UINT templateId = IDD_TC_LAYOUT);
    ~CTCColorPpg() override;

    HFONT GetLabelFont() const { return m_hLabelFont ? m_hLabelFont : m_hControlFont; }
    // The kinds with on and off colours show their pickers.
    void SetShowOnOffColours(bool show) { m_bShowOnOff = show; }

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    BOOL OnKillActive() override;
    void OnOK() override;
    void OnCancel() override;

    // The special-character picker inserts into the label edit.
    void OnSpecialCharacters();
    void OnSelectLanguage();

    void OnLabelChanged();
    void OnTopLegend();
    void OnCentreLegend();
    void OnTextTransparent();
    void OnBackgroundTransparent();
    void OnFixed();
    void OnCustom() { ChooseTrueType(false); }
    void OnMultilanguage() { ChooseTrueType(true); }
    void OnFont();
    void OnPicker(NMHDR* header, LRESULT* result);
    LRESULT OnLanguageSelected(WPARAM wParam, LPARAM lParam);
    // The text, text background, background, line and transparency
    // controls by style and panel.
    void ApplyEnableRules();
    int GetLanguage() const { return m_nLanguage; }

    DECLARE_MESSAGE_MAP()

protected:
    // The label of the page language as the edit shows it.
    virtual void ShowLabel();
    virtual void StoreLabel(const CString& text);
    void ChooseTrueType(bool multilanguage);
    void CheckLegend(bool top);
    void SetPickers();
    bool Fixed() const;
    // The picker's insertions go back to the page view.
    void ReleaseCharacterPicker();
    // The edit shows the label in the panel's control font (fixed font) or
    // in the cell's font for the page language, 16 pixels high.
    void UpdateLabelFont();
    void DeleteLabelFont();

    CTouchCellData* m_pData;
    CDropEdit m_label;
    CEditDropTarget m_dropTarget;
    CTextToolBarCtrl m_toolBar;
    CColourPicker m_textBack, m_textColour, m_background, m_line, m_off, m_on;
    PickerColours m_colours;
    int m_nLanguage = 0;
    bool m_bShowOnOff = false;
    bool m_bCentreAllowed = true;
    bool m_bInitialised = false;
    bool m_bBusy = false;
    bool m_bPickerShown = false;
    HFONT m_hControlFont = nullptr;
    HFONT m_hLabelFont = nullptr;
};

class CSwitchTouchCellData;

// The selector switch's Layout page: a label per position, chosen by the
// position tabs; the centre legend is not offered.
class CTCSwitchColorPpg : public CTCColorPpg {
public:
    explicit CTCSwitchColorPpg(CSwitchTouchCellData* data);
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    BOOL OnKillActive() override;
    void OnStateTab(NMHDR* header, LRESULT* result);
    int SelectedState() const { return m_nState; }

    DECLARE_MESSAGE_MAP()

protected:
    void ShowLabel() override;
    void StoreLabel(const CString& text) override;

private:
    CSwitchTouchCellData* m_pSwitch;
    CTabCtrl m_tabs;
    int m_nState = 0;
    bool m_bActive = false;
};
