// The report editor's own preference pages: the general options, the start
// folders and the initial template, and the paper of the template's
// printer. Options and folders are kept in the per-user settings, the
// paper in the template's printer description.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "reportitemdialogs_export.h"
#include "afxui/CPropertySheet.h"

class CStoredSetting;
class CDeviceInfo;

// Default time and date formats and the options of printing and viewing.
class REPORTITEMDIALOGS_EXPORT CPrefDlgGeneral : public CPropertyPage {
    DECLARE_DYNAMIC(CPrefDlgGeneral)

public:
    CPrefDlgGeneral();
    void SetSettings(CStoredSetting* settings) { m_pSettings = settings; }
    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    CStoredSetting* m_pSettings = nullptr;
};

// The "*.tpl" files of a folder, names only, sorted by name.
std::vector<std::string> ListTemplates(const std::string& folder);

class REPORTITEMDIALOGS_EXPORT CPrefDlgInitDirs : public CPropertyPage {
    DECLARE_DYNAMIC(CPrefDlgInitDirs)

public:
    CPrefDlgInitDirs();
    void SetSettings(CStoredSetting* settings) { m_pSettings = settings; }
    // Told of every new fonts folder, for the loaded project's font lookup.
    void SetFontFolderSink(std::function<void(const CString&)> sink) { m_fontFolderSink = std::move(sink); }
    BOOL OnInitDialog() override;
    void OnOK() override;

    // 0 last used, 1 default, 2 always empty.
    int m_nInitialTemplate = 2;
    CString m_strDefaultTemplate;
    CString m_strTemplateFolder;
    CString m_strProjectFolder;
    CString m_strBitmapFolder;
    CString m_strFontFolder;

protected:
    void OnChoiceClicked(UINT id);
    void OnTemplateChosen();
    void OnBrowse(UINT id);
    void OnDefaultFonts();
    void fillTemplates();
    void takeFontFolder(const CString& folder);

    CStoredSetting* m_pSettings = nullptr;
    std::function<void(const CString&)> m_fontFolderSink;
    std::vector<std::string> m_templates;
    std::vector<std::unique_ptr<CBitmap>> m_browsePictures;

    DECLARE_MESSAGE_MAP()
};

// The printer's papers with the chosen one's size in the editor's unit and
// a drawn preview. Orientation and paper reach the printer at once.
class REPORTITEMDIALOGS_EXPORT CPrefDlgPaper : public CPropertyPage {
    DECLARE_DYNAMIC(CPrefDlgPaper)

public:
    CPrefDlgPaper();
    ~CPrefDlgPaper() override;
    void SetDeviceInfo(CDeviceInfo* device) { m_pDevice = device; }
    void SetUnitIndex(int unit) { m_nUnit = unit; }
    BOOL OnInitDialog() override;
    void OnOK() override;
    // A size in millimetres as the page shows it: "%6.2f inch" for unit 1,
    // else "%5.1f mm".
    static CString FormatSize(float millimetres, int unit);

protected:
    void fill();
    void refresh();
    void drawPreview(HDC dc);
    void OnOrientationClicked(UINT id);
    void OnPaperChosen();
    void OnPrinterSetup();
    LRESULT OnPaintMessage(WPARAM, LPARAM);
    bool landscape() const;

    CDeviceInfo* m_pDevice = nullptr;
    int m_nUnit = 0;
    float m_fHeight = 0, m_fWidth = 0;
    std::unique_ptr<CBitmap> m_orientationPictures[2];

    DECLARE_MESSAGE_MAP()
};
