// The meter's Layout page: the title (one text per project language) with
// its font, position and colour, the gauge's centre and size, the labels'
// distance, colour and font, the frame, background and rim colours, and
// transparency.
#pragma once

#include "pavimotouchobjects_export.h"
#include "controls/CDropEdit.h"
#include "controls/CTextToolBarCtrl.h"
#include "mdutil/CCoolControls.h"
#include "mec/CPropertySheetExt.h"
#include "objbase/PagePickers.h"

class CMeterInstrumentData;

class PAVIMOTOUCHOBJECTS_EXPORT CTCMeterLayoutPpg : public CPropertyPageExt {
public:
    explicit CTCMeterLayoutPpg(CMeterInstrumentData* data);
    ~CTCMeterLayoutPpg() override;

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    BOOL OnKillActive() override;
    void OnOK() override;
    void OnCancel() override;
    void DoDataExchange(CDataExchange* exchange) override;

    void OnTitleChanged();
    void OnTitleFont();
    void OnLabelsFont();
    void OnTransparent();
    void OnMultilanguage();
    void OnSelectLanguage();
    void OnPicker(NMHDR* header, LRESULT* result);
    LRESULT OnLanguageSelected(WPARAM wParam, LPARAM lParam);
    LRESULT OnHScroll(WPARAM code, LPARAM slider);
    void OnTitleXChanged();
    void OnTitleYChanged();
    void OnGaugeXChanged();
    void OnGaugeYChanged();
    void OnSizeChanged();
    void OnLabelsChanged();

    int GetLanguage() const { return m_nLanguage; }
    HFONT GetTitleFont() const { return m_hTitleFont; }
    CColourPicker& TitlePicker() { return m_title; }

    DECLARE_MESSAGE_MAP()

private:
    // A typed position held to its range, the edit corrected, then stored
    // and the slider moved.
    void TakePosition(UINT edit, UINT slider, BYTE& member, long low, long high);
    void ShowPosition(UINT edit, UINT slider, long value);
    long Number(UINT edit) const;
    void ShowTitle();
    void UpdateMultilanguage();
    // The edit shows the title in the title font of the shown language,
    // 16 pixels high, and converts pasted text with its code page.
    void UpdateTitleFont();
    void ReleaseCharacterPicker();
    void RestoreEditFont();
    void NotifyChanged();

    CMeterInstrumentData* m_pMeter;
    CDropEdit m_titleEdit;
    CEditDropTarget m_dropTarget;
    CTextToolBarCtrl m_toolBar;
    bool m_bInitialised = false;
    bool m_bMultiLanguageProject = false;
    int m_nLanguage = 0;
    CColourPicker m_title, m_frame, m_background, m_labels, m_scale;
    PickerColours m_colours;
    int m_bMultilanguage = FALSE;
    HFONT m_hTitleFont = nullptr;
    HFONT m_hControlFont = nullptr;
    bool m_bPickerShown = false;
};
