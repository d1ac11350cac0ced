// "Alarms": the property sheet on a copy of the project's alarm set, with
// the display options page and the icons page. The caller hands over the
// copy and turns it into the project's alarm setup after OK.
#pragma once

#include <functional>
#include <memory>

#include "pavimoalarmdialogs_export.h"
#include "afxui/afxwin.h"
#include "controls/CDlgToolBar.h"
#include "mec/CPropertySheetExt.h"
#include "mec/CTabCtrlEx.h"
#include "mec/MECTimerMgr.h"
#include "replace/CReplaceImageListBox.h"

class CAlarmData;

// What the pages read of the panel model and the project.
struct AlarmSheetContext {
    // 100 * major + minor of the panel firmware chosen for the project.
    int firmwareVersion = 0;
    // The panel display settings lift the cursor-scroll rule of firmware
    // below 7.00.
    bool cursorScrollOnOldFirmware = false;
    // The panel draws alarms graphically (alarm class colours and fonts).
    bool graphicAlarms = false;
    // The panel draws TrueType fonts.
    bool trueTypeFonts = false;
    // The font a language's alarm texts start from with one font per
    // language: the alarm font with the face and script of the language's
    // entry in the project's font table; false when the table gives none.
    std::function<bool(const LOGFONT& own, int language, LOGFONT& start)> languageFont;
    // The options page's OK marks the project's data changed.
    std::function<void()> setDataChanged;
};

class CAlarmPropertySheet;

class PAVIMOALARMDIALOGS_EXPORT CAlarmPropertyPpg : public CPropertyPageExt {
public:
    // Scroll byte of panels below firmware 5.60: four seconds.
    static constexpr BYTE kOldFirmwareScrollTime = 132;
    static constexpr BYTE kNoAutoScroll = 255;

    CAlarmPropertyPpg(CAlarmData* alarms, const AlarmSheetContext& context);
    ~CAlarmPropertyPpg() override;

    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    void ApplyFirmwareRules();
    void ShowPopupMode(BYTE mode);
    BYTE ChosenPopupMode() const;
    void OnFontMode(SHORT mode);
    void OnFont();
    void UpdateFontControls();
    void RemakePreviewFont();
    bool Checked(UINT id) const { return IsDlgButtonChecked(id) == BST_CHECKED; }
    CAlarmPropertySheet* Sheet() const;

    CAlarmData* m_pAlarms;
    const AlarmSheetContext& m_context;
    MECTimerMgr m_popupDelay;
    MECTimerMgr m_scrollTime;
    HFONT m_hPreviewFont = nullptr;
    int m_nLanguage = 0;
};

class PAVIMOALARMDIALOGS_EXPORT CAlarmIconPpg : public CPropertyPageExt {
public:
    explicit CAlarmIconPpg(CAlarmData* alarms);

    BOOL OnInitDialog() override;

    CReplaceImageListBox& GetList() { return m_list; }
    CDlgToolBar& GetToolBar() { return m_toolBar; }

protected:
    void OnSelChange();
    void OnEditImage();
    void OnReplaceImage();
    void OnDefaultIcons();
    void OnUpdateNeedsSelection(CCmdUI* ui);
    LRESULT OnIdleUpdate(WPARAM wParam, LPARAM lParam);

private:
    int SelectedIcon() const;
    void FillList(int select);
    void ShowIconInfo();
    // The icon takes the picture and the list shows it again.
    void TakeIcon(int index, HGLOBAL picture);

    CAlarmData* m_pAlarms;
    CReplaceImageListBox m_list;
    CDlgToolBar m_toolBar;

    DECLARE_MESSAGE_MAP()
};

class PAVIMOALARMDIALOGS_EXPORT CAlarmPropertySheet : public CPropertySheetExt {
public:
    // firstPage: the page shown first (0 the options).
    CAlarmPropertySheet(UINT captionId, CAlarmData* alarms, AlarmSheetContext context, CWnd* parent = nullptr,
                        UINT firstPage = 0);
    ~CAlarmPropertySheet() override;

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* message) override;

    // The icon tab is offered unless the alarms use the panel's own font.
    void EnableIconTab();
    BOOL IsIconTabEnabled() const;

    CAlarmPropertyPpg& GetOptionsPage() { return *m_pOptions; }
    CAlarmIconPpg& GetIconPage() { return *m_pIcons; }

private:
    CAlarmData* m_pAlarms;
    AlarmSheetContext m_context;
    std::unique_ptr<CAlarmPropertyPpg> m_pOptions;
    std::unique_ptr<CAlarmIconPpg> m_pIcons;
    std::unique_ptr<CTabCtrlEx> m_pTabs;
};
