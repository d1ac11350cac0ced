// The property sheet of text items (and of the date, time and page number
// items built on them): the text page, then the size, position and internal
// margins of the item's cell. Every page edits the one item it is handed;
// a page never shown writes nothing.
#pragma once

#include <memory>

#include "reportitemdialogs_export.h"
#include "afxui/afxwin.h"
#include "reportitemdialogs/LengthField.h"
#include "reportlayout/ContentItems.h"
#include "reportshell/CColourPicker.h"

namespace itemdialogs {
class PictureSet;
}

// The text, its alignment, font and colours, a project field in its place
// and a named style. The field, the field-name box and the style reach the
// item at once; the rest in OK.
class REPORTITEMDIALOGS_EXPORT CFontPage : public CPropertyPage {
    DECLARE_DYNAMIC(CFontPage)

public:
    CFontPage();
    ~CFontPage() override;
    void SetItem(CTextItem* item) { m_pItem = item; }
    // The date, time and page number dialogs fix the text themselves.
    void SetTextFixed(BOOL fixed) { m_bTextFixed = fixed; }
    // The page number shows the number it prints.
    void SetShowGeneratedText(BOOL generated) { m_bGeneratedText = generated; }

    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    void OnFieldChosen();
    void OnPrintNameClicked();
    void OnStyleChosen();
    void OnChooseFont();
    void OnAlignmentClicked(UINT id);
    void OnTextEdited();
    void OnSetAsDefault();
    LRESULT OnColourDropDown(WPARAM, LPARAM);
    LRESULT OnColourCloseUp(WPARAM, LPARAM);

    void fillFields();
    void fillStyles();
    int notUsedIndex(UINT listId) const;
    // The chosen field's value, after its name when the box asks for it.
    void showFieldText(const CString& name);
    void readControls();

    CTextItem* m_pItem = nullptr;
    BOOL m_bTextFixed = FALSE;
    BOOL m_bGeneratedText = FALSE;
    CString m_strText;
    int m_nAlignment = 0;
    COLORREF m_background = 0;
    LOGFONT m_font{};
    COLORREF m_textColour = 0;
    BOOL m_bPrintName = FALSE;
    CColourPicker m_backgroundPicker;
    std::unique_ptr<itemdialogs::PictureSet> m_pPictures;

    DECLARE_MESSAGE_MAP()
};

// Height and width of the cell; the item keeps its left and top edges.
class REPORTITEMDIALOGS_EXPORT CSizePage : public WithLengthFields<CPropertyPage> {
    DECLARE_DYNAMIC(CSizePage)

public:
    CSizePage();
    void SetItem(CTextItem* item) { m_pItem = item; }
    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    CTextItem* m_pItem = nullptr;
    float m_fHeight = 0, m_fWidth = 0;
};

// Where the cell lies, or the alignment locks that place it within its band.
// Leaving the page for another one already writes the position.
class REPORTITEMDIALOGS_EXPORT CPositionPage : public WithLengthFields<CPropertyPage> {
    DECLARE_DYNAMIC(CPositionPage)

public:
    CPositionPage();
    ~CPositionPage() override;
    void SetItem(CTextItem* item) { m_pItem = item; }
    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL OnKillActive() override;
    BOOL OnApply() override;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void writePosition();

    CTextItem* m_pItem = nullptr;
    float m_fX = 0, m_fY = 0;
    int m_nHorizontal = 0, m_nVertical = 0;
    std::unique_ptr<itemdialogs::PictureSet> m_pPictures;
};

// The space kept free inside the cell, and whether it is drawn.
class REPORTITEMDIALOGS_EXPORT CMarginsPage : public WithLengthFields<CPropertyPage> {
    DECLARE_DYNAMIC(CMarginsPage)

public:
    CMarginsPage();
    void SetItem(CTextItem* item) { m_pItem = item; }
    BOOL OnInitDialog() override;
    // Refused (the focus on the first margin that does not fit) while the
    // margins overlap or one is negative.
    BOOL OnApply() override;
    void OnOK() override;

protected:
    void OnShowClicked();
    void OnDefault();
    float itemHeight() const;
    float itemWidth() const;

    CTextItem* m_pItem = nullptr;
    float m_fTop = 0, m_fBottom = 0, m_fLeft = 0, m_fRight = 0;

    DECLARE_MESSAGE_MAP()
};

class REPORTITEMDIALOGS_EXPORT CBoxProperty : public CPropertySheet {
    DECLARE_DYNAMIC(CBoxProperty)

public:
    explicit CBoxProperty(LPCSTR caption, CWnd* parent = nullptr);
    // Mode 1 from the tree's command, 0 from another dialog's Preferences.
    void SetItem(CTextItem* item, int mode);
    void SetTextFixed(BOOL fixed) { m_fontPage.SetTextFixed(fixed); }
    void SetShowGeneratedText(BOOL generated) { m_fontPage.SetShowGeneratedText(generated); }
    int GetMode() const { return m_nMode; }
    INT_PTR DoModal() override;

    CFontPage& GetFontPage() { return m_fontPage; }
    CSizePage& GetSizePage() { return m_sizePage; }
    CPositionPage& GetPositionPage() { return m_positionPage; }
    CMarginsPage& GetMarginsPage() { return m_marginsPage; }

protected:
    // OK, Cancel and Apply lay the report out again first.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    CTextItem* m_pItem = nullptr;
    int m_nMode = 1;
    CFontPage m_fontPage;
    CSizePage m_sizePage;
    CPositionPage m_positionPage;
    CMarginsPage m_marginsPage;
};
