// The touch cell sheet, the General pages' shared base and the touch
// Attributes page.
// The model's touch headers come before the window layer, whose Qt headers
// define "slots".
#include "model/touch/InternalVarList.h"

#include "touchobjects/TCPps.h"

#include <cstdio>

#include "TouchModule.h"
#include "controls/ListFromCombo.h"
#include "fields/FieldPps.h"
#include "modelservices/PanelDescription.h"
#include "modelservices/PanelPalette.h"
#include "modelservices/TouchHost.h"
#include "model/touch/TouchCellData.h"
#include "pageview/views/PageViewBase.h"
#include "kernel/objects/PavOb.h"
#include "touchobjects/ButtonLooks.h"

using namespace touch;

namespace {

// ImageList_LoadBitmap cuts the style bitmap into images of this width.
constexpr int kStyleImageWidth = 16;
// Pixels of exactly this colour become the transparent part of each style image.
constexpr COLORREF kStyleImageMask = RGB(0, 255, 0);
constexpr BYTE kTransparent = 1;
constexpr BYTE kOpaque = 2;

// Gives -1 when there is no data or no record. The const_cast serves only to reach GetRecord; the
// record is just read.
int StyleOf(const CObDataChunk* data) {
    const sOBHDR* record = data ? const_cast<CObDataChunk*>(data)->GetRecord() : nullptr;
    return record ? record->subKind : -1;
}

}  // namespace

namespace touch {

// Walks from the page to its parent window, from there to the sheet object, the view it was opened
// from and that view's edit host. Each step may fail and the result is then null, so callers must
// check it.
PageEditHost* SheetEditHost(const CWnd* page) {
    HWND sheet = page && page->GetSafeHwnd() ? ::GetParent(page->GetSafeHwnd()) : nullptr;
    // The permanent map yields the C++ object attached to the window or null, never a temporary
    // wrapper, which the cast to SheetOrigin could not use.
    auto* owner = dynamic_cast<SheetOrigin*>(CWnd::FromHandlePermanent(sheet));
    auto* view = owner ? dynamic_cast<CPageViewBase*>(owner->GetOpenedFrom()) : nullptr;
    return view ? view->GetEditHost() : nullptr;
}

}  // namespace touch

// Decides both whether the sheet's custom tab is enabled and whether ApplyTouchStyle leaves colour
// 5 alone.
bool StyleShowsPictures(int style) { return style == kStyleCustom || style == kStyleWindowsCustom; }

// ---- the sheet -------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CTCPps, CObPps)

CTCPps::CTCPps(CPavOb* preview, CObDataChunk* data, CWnd* parent) : CObPps(preview, data, parent) {}

// The tab wrapper is made before the base call, so that code running during it finds the object.
// It is attached to the tab control afterwards, and only if it has no window yet, because a window
// must not be subclassed twice by the same object.
BOOL CTCPps::OnInitDialog() {
    m_pTabs = std::make_unique<CTabCtrlEx>();
    const BOOL result = CObPps::OnInitDialog();
    if (!m_pTabs->GetSafeHwnd()) m_pTabs->SubclassDlgItem(AFX_IDC_TAB_CONTROL, this);
    // Resetting the remembered style makes the call below set the tab even if an earlier
    // OnDataChanged, made before the tab control was attached, had already noted the same style.
    m_nLastStyle = -1;
    OnDataChanged();
    return result;
}

BOOL CTCPps::PreTranslateMessage(MSG* message) {
    // Keyboard tab switching skips the disabled tab.
    if (m_pTabs && m_pTabs->GetSafeHwnd() && m_pTabs->TranslatePropSheetMsg(message)) return TRUE;
    return CObPps::PreTranslateMessage(message);
}

int CTCPps::CurrentStyle() const { return StyleOf(m_pData); }

// Does its work only when the style differs from the one last seen, so it may be called after any
// change to the data. The style is noted before the tab control is checked, hence a call that
// comes too early uses up the change; OnInitDialog makes good for that.
void CTCPps::OnDataChanged() {
    const int style = CurrentStyle();
    if (style == m_nLastStyle) return;
    m_nLastStyle = style;
    if (m_nCustomTab < 0 || !m_pTabs || !m_pTabs->GetSafeHwnd()) return;
    m_pTabs->EnableTab(m_nCustomTab, StyleShowsPictures(style) ? TRUE : FALSE);
}

// Until the tab control is attached every tab counts as enabled.
BOOL CTCPps::IsTabEnabled(int index) const {
    return m_pTabs && m_pTabs->GetSafeHwnd() ? m_pTabs->IsTabEnabled(index) : TRUE;
}

// Brings the control to n tabs, labelled by their position from 1. Going from 1 tab to 3 appends
// "2" and "3" and keeps the selection.
void SetTabCount(CTabCtrl& tabs, int n) {
    int count = tabs.GetItemCount();
    while (count < n) {
        char label[16];
        std::snprintf(label, sizeof label, "%d", count + 1);
        tabs.InsertItem(count, label);
        ++count;
    }
    if (count > n) {
        while (count > n && count > 0) tabs.DeleteItem(--count);
        // The selected tab may be among those removed, so the first one is selected after any
        // shrinking. SetCurSel sends no TCN_SELCHANGE, so a caller showing contents per tab must
        // refresh them itself.
        tabs.SetCurSel(0);
    }
}

// ---- the style rule ----------------------------------------------------------------

void ApplyTouchStyle(CTouchCellData& data, int style) {
    // The style is kept in two places, the common header and the touch record, and both are
    // written here so that they stay equal. It is stored as a byte.
    sTOUCHREC& record = data.GetTouchRecord();
    record.head.subKind = static_cast<BYTE>(style);
    record.style = static_cast<BYTE>(style);
    // Only the two plain styles force the draw mode, text background and button colours. Changing
    // to another style leaves the values of the earlier style in the record.
    const bool simple = style == kStyleRound || style == kStyleRectangle;
    if (simple) {
        record.head.drawMode = kOpaque;
        record.textBackground = kTransparent;
    }
    const model::PanelDescription& panel = model::CurrentPanelDescription();
    if (simple && panel.HasColour()) {
        const int bits = panel.ColourBits();
        // Both conditions are needed for the first pair. A panel with 8 colour bits but without
        // 256-colour objects falls through to the last branch and gets 9 and 10.
        if (panel.Has256ColourObjects() && bits >= 8) {
            record.head.buttonColour2 = 224;
            record.head.buttonColour1 = 28;
        } else if (bits == 3) {
            record.head.buttonColour2 = 2;
            record.head.buttonColour1 = 5;
        } else {
            record.head.buttonColour2 = 9;
            record.head.buttonColour1 = 10;
        }
    }
    // On 16-bit panels a style that shows no pictures has its fifth colour cleared, while the
    // depth is carried over from colour 0.
    if (panel.ColourBits() == 16 && !StyleShowsPictures(style)) data.SetColour5(model::kNoColour, data.GetColourDepth(0));
}

// ---- the General pages' base -----------------------------------------------------------

BEGIN_MESSAGE_MAP(CTCGenPpg, CPropertyPageExt)
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_TC_STYLE_LIST, OnStyleChanged)
    ON_NOTIFY(TTN_NEEDTEXT, IDC_TC_REFERENCE, OnToolTipText)
    ON_NOTIFY(TTN_NEEDTEXT, IDC_TC_LIGHT_REFERENCE, OnToolTipText)
    ON_MESSAGE(WM_COMMANDHELP, OnCommandHelp)
END_MESSAGE_MAP()

CTCGenPpg::CTCGenPpg(CTouchCellData* data, UINT templateId, UINT styleBitmap, std::vector<std::string> styles)
    : CPropertyPageExt(templateId, 0), m_pData(data), m_nStyleBitmap(styleBitmap), m_styleEntries(std::move(styles)) {}

CTCGenPpg::~CTCGenPpg() {
    if (m_hStyleImages) ImageList_Destroy(m_hStyleImages);
}

BOOL CTCGenPpg::OnInitDialog() {
    CPropertyPageExt::OnInitDialog();
    CDlgCtrlUtils::Attach(this);
    // Our templates carry no combo strings: the page puts its entries into
    // the hidden combo box, from which the list is filled as ever.
    for (const std::string& entry : m_styleEntries)
        SendDlgItemMessage(IDC_TC_STYLE_COMBO, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.c_str()));
    // The list must be attached before the image list is sent to it and before FillStyleList puts
    // entries in; the combo box has its entries by now, as they are the source.
    m_styles.SubclassDlgItem(IDC_TC_STYLE_LIST, this);
    const LPCSTR name = MAKEINTRESOURCE(m_nStyleBitmap);
    m_hStyleImages = ImageList_LoadBitmap(AfxFindResourceHandle(name, RT_BITMAP), name, kStyleImageWidth, 1,
                                          kStyleImageMask);
    if (m_hStyleImages) m_styles.SendMessage(LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(m_hStyleImages));
    FillStyleList(IDC_TC_STYLE_LIST, IDC_TC_STYLE_COMBO);
    // The filled flag is already set here, so the selection reaches OnStyleChanged. As long as
    // ShownStyle gives the stored style, that handler stops at its comparison and the data stays
    // unchanged.
    SelectStyle(ShownStyle(m_pData->GetTouchRecord().head.subKind));
    return TRUE;
}

CString CTCGenPpg::TooltipOf(UINT control) {
    CString text;
    GetDlgItemText(control, text);
    return text;
}

// The tooltip shows the full text of the control it belongs to, found by the control ID in the
// notification.
void CTCGenPpg::OnToolTipText(NMHDR* header, LRESULT* result) {
    if (header) fields::FillTooltip(header, TooltipOf(static_cast<UINT>(header->idFrom)));
    if (result) *result = 0;
}

void CTCGenPpg::FillStyleList(UINT, UINT comboId) {
    CComboBox combo;
    if (combo.Attach(::GetDlgItem(GetSafeHwnd(), static_cast<int>(comboId)))) {
        FillListFromCombo(m_styles, combo);
        // Without Detach the local CComboBox would destroy the dialog's combo window when it goes
        // out of scope.
        combo.Detach();
    }
    m_bListFilled = true;
}

// Looks for the item whose data equals the style, not for a list position. Returns its index, or
// -1 with the selection left as it was.
int CTCGenPpg::SelectStyle(int style) {
    for (int i = 0; i < m_styles.GetItemCount(); ++i)
        if (static_cast<int>(m_styles.GetItemData(i)) == style) {
            m_styles.SetItemState(i, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
            return i;
        }
    return -1;
}

void CTCGenPpg::OnStyleChanged(NMHDR* header, LRESULT* result) {
    if (result) *result = 0;
    const auto* change = reinterpret_cast<const NMLISTVIEW*>(header);
    // One click sends several notifications, among them one for the item losing the selection;
    // only the item that becomes selected counts. Notifications sent while the list is being
    // filled are ignored.
    if (!m_bListFilled || !change || !(change->uNewState & LVIS_SELECTED)) return;
    const int style = static_cast<int>(m_styles.GetItemData(change->iItem));
    // Stops repeated notifications and the initial selection from applying a style the data
    // already has, which would overwrite the user's colours.
    if (style == m_pData->GetTouchRecord().head.subKind) return;
    ApplyStyle(style);
    NotifyChanged();
}

// BeforeStyleChange still sees the old record and gets the new style as its argument;
// AfterStyleChange sees the finished record. Derived pages rely on this order.
void CTCGenPpg::ApplyStyle(int style) {
    BeforeStyleChange(style);
    ApplyTouchStyle(*m_pData, style);
    AfterStyleChange();
}

void CTCGenPpg::NotifyChanged() { NotifyObSheet(this); }

void CTCGenPpg::FillVariableCombo(UINT comboId, const std::string& own) {
    CInternalVarList* list = model::CurrentTouchHost().GetInternalVarList();
    std::vector<std::string> names;
    // Without a variable list the combo box stays empty and only the cell's own name is shown.
    if (list) list->GetNames(names);
    for (const std::string& name : names)
        SendDlgItemMessage(comboId, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
    if (own.empty()) return;
    const LRESULT at =
        SendDlgItemMessage(comboId, CB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(own.c_str()));
    if (at != CB_ERR) SendDlgItemMessage(comboId, CB_SETCURSEL, static_cast<WPARAM>(at), 0);
    else SetDlgItemText(comboId, own.c_str());
}

// Always returns FALSE, so that a check can report the problem and fail in one statement. A
// focusControl of 0 leaves the focus where it was.
BOOL CTCGenPpg::Refuse(UINT messageId, UINT focusControl) {
    MessageBox(touch::OwnString(messageId).GetString(), nullptr, MB_OK | MB_ICONEXCLAMATION);
    if (focusControl)
        if (CWnd* control = GetDlgItem(focusControl)) control->SetFocus();
    return FALSE;
}

// ---- the Attributes page ------------------------------------------------------------------

CTCAttribPpg::CTCAttribPpg(CObDataChunk* data, UINT templateId) : CObAttribPpg(data, TRUE, templateId) {}

BOOL CTCAttribPpg::OnInitDialog() {
    CObAttribPpg::OnInitDialog();
    // Panels addressed by pixels keep what the base page has set up; the changes below are for the
    // others.
    if (model::CurrentPanelDescription().IsPixelAddressed()) return TRUE;
    // A text panel has none of the graphic panels' display attributes; the
    // two touch reactions stay. They are bits 0 and 1 of the touch flags,
    // the byte the object page keeps blink and reverse in.
    for (UINT id : {IDC_ATTR_HIGHLIGHT, IDC_ATTR_VISIBLE, IDC_ATTR_DISABLED, IDC_ATTR_NON_PRINTABLE,
                    IDC_ATTR_NON_SCROLLABLE})
        EnableDlgItem(id, FALSE);
    EnableDlgItem(IDC_ATTR_BLINK, TRUE);
    EnableDlgItem(IDC_ATTR_REVERSE, TRUE);
    return TRUE;
}
