// The property sheet of line items: the pen, the line's extent with its fits
// to the margins, and its position or alignment locks. Leaving the size or
// the position page already writes it into the line.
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

// A typed thickness: at most two characters read as a C integer, then
// within 0 to 10; false when the text holds no number.
REPORTITEMDIALOGS_EXPORT bool ReadLineThickness(const CString& text, int& thickness);
// One spin step: up to 10 at most, down to 1 at least.
REPORTITEMDIALOGS_EXPORT int SpinLineThickness(int thickness, bool up);

class REPORTITEMDIALOGS_EXPORT CLineTypePage : public CPropertyPage {
    DECLARE_DYNAMIC(CLineTypePage)

public:
    CLineTypePage();
    void SetItem(CLineItem* item) { m_pItem = item; }
    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void OnChoice();
    LRESULT OnColourChosen(WPARAM, LPARAM);
    LRESULT OnColourDropDown(WPARAM, LPARAM);
    void showThickness();

    CLineItem* m_pItem = nullptr;
    int m_nThickness = 0;
    COLORREF m_colour = 0;
    CColourPicker m_picker;

    DECLARE_MESSAGE_MAP()
};

class REPORTITEMDIALOGS_EXPORT CLineSizePage : public WithLengthFields<CPropertyPage> {
    DECLARE_DYNAMIC(CLineSizePage)

public:
    CLineSizePage();
    void SetItem(CLineItem* item) { m_pItem = item; }
    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL OnKillActive() override;

protected:
    void OnFitClicked();
    float start(bool vertical) const;

    CLineItem* m_pItem = nullptr;
    float m_fHeight = 0, m_fWidth = 0;

    DECLARE_MESSAGE_MAP()
};

class REPORTITEMDIALOGS_EXPORT CLinePositionPage : public WithLengthFields<CPropertyPage> {
    DECLARE_DYNAMIC(CLinePositionPage)

public:
    CLinePositionPage();
    ~CLinePositionPage() override;
    void SetItem(CLineItem* item) { m_pItem = item; }
    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL OnKillActive() override;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    float extent(bool vertical) const;

    CLineItem* m_pItem = nullptr;
    float m_fX = 0, m_fY = 0;
    int m_nHorizontal = 0, m_nVertical = 0;
    std::unique_ptr<itemdialogs::PictureSet> m_pPictures;
};

class REPORTITEMDIALOGS_EXPORT CLineBoxProperty : public CPropertySheet {
    DECLARE_DYNAMIC(CLineBoxProperty)

public:
    explicit CLineBoxProperty(LPCSTR caption, CWnd* parent = nullptr);
    void SetItem(CLineItem* item);
    // Given no item: "NULL pointer", and the sheet closes as cancelled.
    INT_PTR DoModal() override;

    CLineTypePage& GetTypePage() { return m_typePage; }
    CLineSizePage& GetSizePage() { return m_sizePage; }
    CLinePositionPage& GetPositionPage() { return m_positionPage; }

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    CLineItem* m_pItem = nullptr;
    CLineTypePage m_typePage;
    CLineSizePage m_sizePage;
    CLinePositionPage m_positionPage;
};
