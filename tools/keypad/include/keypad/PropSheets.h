// The property sheets of keypad symbols: a base that knows the selection,
// the viewport and the keyboard model, and the value box's sheet with its
// one page.
#pragma once

#include <filesystem>
#include <vector>

#include "afxui/CPropertySheet.h"
#include "diagram/ODComponent.h"
#include "diagram/ODViewport.h"
#include "keypad/BrushCombo.h"

namespace keypad {

class CMirKeyModel;

class CODMirPropSheet : public CPropertySheet {
public:
    CODMirPropSheet(std::vector<diagram::CODComponent*> selection, const diagram::CODViewport& viewport, LPCSTR title);
    // Runs when the user applies the pages (OK or Apply).
    virtual void ApplyChanges() {}

protected:
    // One undoable property change aimed at the whole selection, run by
    // the model.
    void applyProperty(int id, diagram::ODPropertyValue value);

    std::vector<diagram::CODComponent*> m_selection;
    const diagram::CODViewport& m_viewport;
    CMirKeyModel* m_model = nullptr;
};

// A page that hands Apply on to its sheet.
class CODMirPropPage : public CPropertyPage {
public:
    using CPropertyPage::CPropertyPage;
    BOOL OnApply() override;
};

class CSymValuePPGeneral : public CODMirPropPage {
public:
    enum { IDD = 109 };
    enum Control : int { Background = 1041, Foreground = 1042, AlignmentList = 1043, TypeList = 1044, FontSizeList = 1045 };
    CSymValuePPGeneral() : CODMirPropPage(IDD) {}

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* exchange) override;
    BOOL OnApply() override;

    const CPanelPalette* m_palette = nullptr;
    COLORREF m_backColor = 0;
    COLORREF m_foreColor = 0;
    int m_type = 0;
    int m_alignment = 0;
    int m_fontSize = 0;
    int m_rows = 1;

private:
    CBrushCombo m_backCombo;
    CBrushCombo m_foreCombo;
};

class CSymValuePropSheet : public CODMirPropSheet {
public:
    CSymValuePropSheet(std::vector<diagram::CODComponent*> selection, const diagram::CODViewport& viewport);
    void ApplyChanges() override;
    CSymValuePPGeneral& GetPage() { return m_page; }

private:
    CSymValuePPGeneral m_page;
};

class CMirButtonPPGeneral : public CODMirPropPage {
public:
    enum { IDD = 106 };
    enum Control : int {
        FaceList = 1029, ShadowList = 1030, LineList = 1031, LabelEdit = 1032, FontButton = 1033,
        HorzList = 1034, VertList = 1035, KeyCodeList = 1036, PictureEdit = 1064, BrowseButton = 1065,
        KeyCodeText = 1068,
    };
    CMirButtonPPGeneral() : CODMirPropPage(IDD) {}

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* exchange) override;
    BOOL OnApply() override;

    const CPanelPalette* m_palette = nullptr;
    // "KeyCodes.txt" in the program's folder unless set.
    std::filesystem::path m_keyCodesFile;
    COLORREF m_faceColor = 0;
    COLORREF m_shadowColor = 0;
    COLORREF m_lineColor = 0;
    CString m_label;
    int m_horzAlign = 0;
    int m_vertAlign = 0;
    int m_keyCode = 0;
    CString m_picture;
    LOGFONT m_logFont{};
    COLORREF m_fontColor = 0;

private:
    void OnKeyCodeChange();
    void OnFont();
    void OnBrowse();
    LRESULT OnMarkModified(WPARAM, LPARAM);

    CBrushCombo m_faceCombo;
    CBrushCombo m_shadowCombo;
    CBrushCombo m_lineCombo;
    DECLARE_MESSAGE_MAP()
};

class CMirButtonPropSheet : public CODMirPropSheet {
public:
    CMirButtonPropSheet(std::vector<diagram::CODComponent*> selection, const diagram::CODViewport& viewport);
    void ApplyChanges() override;
    CMirButtonPPGeneral& GetPage() { return m_page; }

private:
    CMirButtonPPGeneral m_page;
};

// The largest font size a value box of that many grid rows admits.
int LargestFontSize(int rows);

}  // namespace keypad
