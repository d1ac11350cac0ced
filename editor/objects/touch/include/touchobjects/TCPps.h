// The property sheet of the touch cells and the pages every touch kind
// shares: the base of the General pages (the style list and what a new
// style brings with it) and the Attributes page. Pages write into the
// working copy of the cell's chunk and tell the sheet of each change.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "pavimotouchobjects_export.h"
#include "afxui/Controls.h"
#include "mec/CPropertySheetExt.h"
#include "mec/CTabCtrlEx.h"
#include "objbase/ObAttribPpg.h"
#include "objbase/ObPps.h"
#include "touchobjects/TCPageIds.h"

class CTouchCellData;

class PAVIMOTOUCHOBJECTS_EXPORT CTCPps : public CObPps {
    DECLARE_DYNAMIC(CTCPps)

public:
    CTCPps(CPavOb* preview, CObDataChunk* data, CWnd* parent);

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* message) override;
    // The custom-bitmap tab is enabled exactly for the styles that show
    // pictures (Custom and Windows Custom).
    void OnDataChanged() override;
    void SetCustomTabIndex(int index) { m_nCustomTab = index; }
    int GetCustomTabIndex() const { return m_nCustomTab; }
    BOOL IsTabEnabled(int index) const;

private:
    int CurrentStyle() const;

    std::unique_ptr<CTabCtrlEx> m_pTabs;
    int m_nCustomTab = -1;
    int m_nLastStyle = -1;
};

class PageEditHost;
namespace touch {
// The document of the page view a page's sheet was opened from; null when
// the sheet has no view.
PageEditHost* SheetEditHost(const CWnd* page);
}  // namespace touch

// Styles of the touch cells whose looks show pictures.
bool StyleShowsPictures(int style);

// Makes the tab control show n tabs labelled "1", "2", ...: tabs missing
// are added, tabs beyond n removed from the end (tab 0 is then selected).
void SetTabCount(CTabCtrl& tabs, int n);

// The base of every touch kind's General page.
class CTCGenPpg : public CPropertyPageExt {
public:
    // styles: the style list's entries "name;number" in list order;
    // styleBitmap: the list's pictures, one per entry.
    CTCGenPpg(CTouchCellData* data, UINT templateId, UINT styleBitmap, std::vector<std::string> styles);
    ~CTCGenPpg() override;

    BOOL OnInitDialog() override;

    // The list from the hidden combo box's entries; negative numbers are
    // left out.
    void FillStyleList(UINT listId, UINT comboId);
    // Selects the entry whose number is the style; -1 when none has it.
    int SelectStyle(int style);
    // LVN_ITEMCHANGED of the list: a newly selected style other than the
    // stored one is stored with the defaults it brings.
    void OnStyleChanged(NMHDR* header, LRESULT* result);
    void NotifyChanged();
    // A reference edit's tooltip: its whole text, held to the tooltip's room.
    void OnToolTipText(NMHDR* header, LRESULT* result);

    CListCtrl& StyleList() { return m_styles; }
    CTouchCellData* Data() const { return m_pData; }

    DECLARE_MESSAGE_MAP()

protected:
    // A newly chosen style: the kind's hooks around the shared rule; a kind
    // whose styles follow another rule replaces it.
    virtual void ApplyStyle(int style);
    // Kinds act on a newly chosen style before the shared rule does.
    virtual void BeforeStyleChange(int style) {}
    // The kind's own controls follow a style change.
    virtual void AfterStyleChange() {}
    // The text of a reference edit's tooltip.
    virtual CString TooltipOf(UINT control);
    // The list entry selected at start for the stored style.
    virtual int ShownStyle(int style) const { return style; }
    // Shows a message box over the page and puts the focus on a control
    // (0 for none); answers FALSE, for the OnApply checks.
    BOOL Refuse(UINT messageId, UINT focusControl);
    // The combo box lists the internal variables in use, the first that
    // begins with `own` selected (a name not among them stays as text).
    void FillVariableCombo(UINT comboId, const std::string& own);

    CTouchCellData* m_pData;
    CListCtrl m_styles;
    HIMAGELIST m_hStyleImages = nullptr;
    UINT m_nStyleBitmap;
    std::vector<std::string> m_styleEntries;
    bool m_bListFilled = false;
};

// The style rule alone: the new style and what it brings (opacity, state
// colours for the panel, the transparent colour on high-colour panels).
PAVIMOTOUCHOBJECTS_EXPORT void ApplyTouchStyle(CTouchCellData& data, int style);

// The Attributes page of the touch cells. On a text panel the graphic
// panels' attributes are off and the two touch reactions remain.
class CTCAttribPpg : public CObAttribPpg {
public:
    explicit CTCAttribPpg(CObDataChunk* data, UINT templateId = IDD_TC_ATTRIBUTES);
    BOOL OnInitDialog() override;
};
