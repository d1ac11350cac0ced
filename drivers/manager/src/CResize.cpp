#include "mec/CResize.h"

#include <cstring>
#include <strings.h>
#include <memory>

namespace {

constexpr int kGripSide = 16;

bool isButtonClass(HWND control) {
    char name[32] = {};
    ::GetClassName(control, name, sizeof name);
    return strcasecmp(name, "Button") == 0;
}

}  // namespace

CResize::CResize(CWnd* owner, UINT flags) : m_pOwner(owner), m_flags(flags) {}

CResize::~CResize() {
    for (CItem* item : m_items) {
        if (item->m_bOwned) {
            // The control itself stays; only the object goes.
            item->m_pWnd->Detach();
            delete item->m_pWnd;
        }
        delete item;
    }
}

CResize::CItem* CResize::findItem(UINT id) const {
    for (CItem* item : m_items) {
        if (item->m_pWnd != nullptr && item->m_pWnd->m_hWnd != nullptr &&
            static_cast<UINT>(::GetDlgCtrlID(item->m_pWnd->m_hWnd)) == id)
            return item;
    }
    return nullptr;
}

void CResize::SetResize(UINT id, const REALRECT& factors) {
    if (CItem* existing = findItem(id)) {
        existing->m_rcFactors.left += factors.left;
        existing->m_rcFactors.top += factors.top;
        existing->m_rcFactors.right += factors.right;
        existing->m_rcFactors.bottom += factors.bottom;
        return;
    }
    const HWND control = ::GetDlgItem(AfxHwndOf(m_pOwner), static_cast<int>(id));
    if (control == nullptr) return;
    auto item = std::make_unique<CItem>();
    item->m_pWnd = CWnd::FromHandlePermanent(control);
    if (item->m_pWnd == nullptr) {
        item->m_pWnd = new CWnd;
        item->m_pWnd->Attach(control);
        item->m_bOwned = TRUE;
    }
    item->m_rcFactors = factors;
    CRect rect;
    ::GetWindowRect(control, &rect);
    m_pOwner->ScreenToClient(&rect);
    item->m_left = static_cast<float>(rect.left);
    item->m_top = static_cast<float>(rect.top);
    item->m_right = static_cast<float>(rect.right);
    item->m_bottom = static_cast<float>(rect.bottom);
    m_items.push_back(item.release());
    if (!HasFlag(SZ_NOTRANSPARENTGROUP)) makeGroupTransparent(control);
}

// Group boxes, and check boxes and radio buttons without a tab stop, let the
// controls behind them show through.
void CResize::makeGroupTransparent(HWND control) const {
    const DWORD style = static_cast<DWORD>(::GetWindowLong(control, GWL_STYLE));
    if (!isButtonClass(control) || (style & 0x7) == 0 || (style & WS_TABSTOP) != 0) return;
    const DWORD exStyle = static_cast<DWORD>(::GetWindowLong(control, GWL_EXSTYLE));
    ::SetWindowLong(control, GWL_EXSTYLE, static_cast<LONG>(exStyle | WS_EX_TRANSPARENT));
}

void CResize::SetResize(UINT id, float left, float top, float right, float bottom) {
    SetResize(id, REALRECT{left, top, right, bottom});
}

void CResize::SetResize(SIZING* entries) {
    if (entries == nullptr) return;
    for (int i = 0; i < 4; ++i) SetResize(entries[i].id, entries[i].rect);
}

void CResize::SetResize(CWnd* window, const CRealRect& factors, CRect rect) {
    auto* item = new CItem;
    item->m_pWnd = window;
    item->m_rcFactors = factors;
    item->m_left = static_cast<float>(rect.left);
    item->m_top = static_cast<float>(rect.top);
    item->m_right = static_cast<float>(rect.right);
    item->m_bottom = static_cast<float>(rect.bottom);
    m_items.push_back(item);
}

void CResize::Init() {
    m_pOwner->GetWindowRect(&m_lastRect);
    if (!HasFlag(SZ_NOMINSIZE)) m_minSize = CSize(m_lastRect.Width(), m_lastRect.Height());
    if (!HasFlag(SZ_NOCLIPCHILDREN)) m_pOwner->ModifyStyle(0, WS_CLIPCHILDREN);
    if (!HasFlag(SZ_NOSIZEICON)) createSizeGrip();
}

void CResize::createSizeGrip() {
    if (!m_gripBitmap.LoadOEMBitmap(OBM_SIZE)) return;
    CRect client;
    m_pOwner->GetClientRect(&client);
    const CRect at(client.right - kGripSide, client.bottom - kGripSide, client.right, client.bottom);
    if (!m_grip.Create("Static", nullptr, WS_CHILD | WS_VISIBLE | SS_BITMAP, at, m_pOwner, MEC_SIZE_GRIP_ID)) return;
    m_grip.SetBitmap(m_gripBitmap);
    // A bitmap static may take the bitmap's size: the corner is what counts.
    m_grip.SetWindowPos(nullptr, at.left, at.top, kGripSide, kGripSide, SWP_NOZORDER);
    SetResize(MEC_SIZE_GRIP_ID, 1, 1, 1, 1);
}

void CResize::Size() {
    if (m_items.empty()) return;
    CRect now;
    m_pOwner->GetWindowRect(&now);
    const float dx = static_cast<float>(now.Width() - m_lastRect.Width());
    const float dy = static_cast<float>(now.Height() - m_lastRect.Height());
    HDWP batch = ::BeginDeferWindowPos(static_cast<int>(m_items.size()));
    for (CItem* item : m_items) {
        const float left = item->m_left + dx * item->m_rcFactors.left;
        const float top = item->m_top + dy * item->m_rcFactors.top;
        const float right = item->m_right + dx * item->m_rcFactors.right;
        const float bottom = item->m_bottom + dy * item->m_rcFactors.bottom;
        const bool moved = left != item->m_left || top != item->m_top || right != item->m_right || bottom != item->m_bottom;
        item->m_left = left;
        item->m_top = top;
        item->m_right = right;
        item->m_bottom = bottom;
        // After a refused move the batch is gone and nothing of it is applied,
        // but the edges of the later controls still take their share: the
        // next change of size then puts every control in place, where stopping
        // here would leave the later ones behind for good.
        if (!moved || batch == nullptr) continue;
        const HWND window = AfxHwndOf(item->m_pWnd);
        if (!::IsWindow(window)) continue;
        batch = ::DeferWindowPos(batch, window, nullptr, static_cast<int>(left), static_cast<int>(top),
                                 static_cast<int>(right - left), static_cast<int>(bottom - top), SWP_NOZORDER);
    }
    if (batch != nullptr) ::EndDeferWindowPos(batch);
    m_lastRect = now;
}

void CResize::GetMinMaxInfo(MINMAXINFO* info) {
    if (info == nullptr || m_lastRect.IsRectEmpty()) return;
    if (HasFlag(SZ_NOHORISONTAL)) info->ptMaxSize.x = info->ptMaxTrackSize.x = m_lastRect.Width();
    if (HasFlag(SZ_NOVERTICAL)) info->ptMaxSize.y = info->ptMaxTrackSize.y = m_lastRect.Height();
    if (m_minSize.cx != 0) info->ptMinTrackSize.x = m_minSize.cx;
    if (m_minSize.cy != 0) info->ptMinTrackSize.y = m_minSize.cy;
    if (m_maxSize.cx != 0) info->ptMaxTrackSize.x = m_maxSize.cx;
    if (m_maxSize.cy != 0) info->ptMaxTrackSize.y = m_maxSize.cy;
}

void CResize::SavePlacement(const char* section) {
    CWinApp* app = AfxGetApp();
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    if (app == nullptr || !m_pOwner->GetWindowPlacement(&placement)) return;
    app->WriteProfileBinary(section, "WindowPlacement", reinterpret_cast<const BYTE*>(&placement), sizeof placement);
}

void CResize::LoadPlacement(const char* section) {
    CWinApp* app = AfxGetApp();
    BYTE* data = nullptr;
    UINT size = 0;
    if (app == nullptr || !app->GetProfileBinary(section, "WindowPlacement", &data, &size)) return;
    std::unique_ptr<BYTE[]> owned(data);
    if (size != sizeof(WINDOWPLACEMENT)) return;
    WINDOWPLACEMENT placement{};
    std::memcpy(&placement, data, sizeof placement);
    m_pOwner->SetWindowPlacement(&placement);
}

BEGIN_MESSAGE_MAP(CResizeDialog, CDialog)
    ON_WM_SIZE()
    ON_WM_GETMINMAXINFO()
END_MESSAGE_MAP()

CResizeDialog::CResizeDialog(UINT templateId, CWnd* parent, UINT flags)
    : CDialog(templateId, parent), m_resize(this, flags) {}

BOOL CResizeDialog::OnInitDialog() {
    ModifyStyle(0, WS_THICKFRAME);
    CDialog::OnInitDialog();
    m_resize.Init();
    return TRUE;
}

void CResizeDialog::OnSize(UINT, int, int) {
    Default();
    m_resize.Size();
}

void CResizeDialog::OnGetMinMaxInfo(MINMAXINFO* info) { m_resize.GetMinMaxInfo(info); }

IMPLEMENT_DYNCREATE(CResizePropertyPage, CPropertyPage)

BEGIN_MESSAGE_MAP(CResizePropertyPage, CPropertyPage)
    ON_WM_SIZE()
    ON_WM_GETMINMAXINFO()
END_MESSAGE_MAP()

CResizePropertyPage::CResizePropertyPage() : m_resize(this, CResize::SZ_NOSIZEICON) {}

// A page never has a grip: the sheet has one.
CResizePropertyPage::CResizePropertyPage(UINT templateId, UINT captionId, UINT flags)
    : CPropertyPage(templateId, captionId), m_resize(this, flags | CResize::SZ_NOSIZEICON) {}

BOOL CResizePropertyPage::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    m_resize.Init();
    return TRUE;
}

void CResizePropertyPage::OnSize(UINT, int, int) {
    Default();
    m_resize.Size();
}

void CResizePropertyPage::OnGetMinMaxInfo(MINMAXINFO* info) { m_resize.GetMinMaxInfo(info); }

BEGIN_MESSAGE_MAP(CResizePropertySheet, CPropertySheetExt)
    ON_WM_SIZE()
    ON_WM_GETMINMAXINFO()
END_MESSAGE_MAP()

CResizePropertySheet::CResizePropertySheet(UINT captionId, CWnd* parent, UINT firstPage, UINT flags)
    : CPropertySheetExt(captionId, parent, firstPage), m_resize(this, flags) {}

CResizePropertySheet::CResizePropertySheet(const char* caption, CWnd* parent, UINT firstPage, UINT flags)
    : CPropertySheetExt(caption, parent, firstPage), m_resize(this, flags) {}

BOOL CResizePropertySheet::OnInitDialog() {
    ModifyStyle(m_dwRemoveStyle, m_dwAddStyle | WS_THICKFRAME);
    CPropertySheetExt::OnInitDialog();
    if (!m_resize.HasFlag(CResize::SZ_NOSIZEICON)) {
        // One pixel larger on every side, so the sizing frame takes effect.
        CRect rect;
        GetWindowRect(&rect);
        rect.InflateRect(1, 1);
        MoveWindow(&rect);
    }
    if (GetStyle() & WS_SYSMENU) extendSystemMenu();
    m_resize.Init();
    for (UINT button : {static_cast<UINT>(IDOK), static_cast<UINT>(IDCANCEL), static_cast<UINT>(IDHELP),
                        static_cast<UINT>(ID_APPLY_NOW)})
        m_resize.SetResize(button, 1, 1, 1, 1);
    m_resize.SetResize(AFX_IDC_TAB_CONTROL, 0, 0, 1, 1);
    CRect pageRect;
    if (CPropertyPage* active = GetActivePage(); active != nullptr && active->m_hWnd != nullptr) {
        active->GetWindowRect(&pageRect);
        ScreenToClient(&pageRect);
    }
    for (int i = 0; i < GetPageCount(); ++i) m_resize.SetResize(GetPage(i), CRealRect(0, 0, 1, 1), pageRect);
    return TRUE;
}

// The sheet's system menu gets the commands of a sizable window, named as the
// top-level window names them: Restore first, then the former first entry,
// Size, Minimize, Maximize and a separator.
void CResizePropertySheet::extendSystemMenu() {
    CWnd* top = GetTopLevelParent();
    CMenu* topMenu = top != nullptr ? top->GetSystemMenu(FALSE) : nullptr;
    const auto textOf = [topMenu](UINT command, const char* fallback) {
        CString text;
        if (topMenu == nullptr || topMenu->GetMenuString(command, text, MF_BYCOMMAND) <= 0) text = fallback;
        return text;
    };
    const CString maximize = textOf(SC_MAXIMIZE, "Ma&ximize");
    const CString minimize = textOf(SC_MINIMIZE, "Mi&nimize");
    const CString size = textOf(SC_SIZE, "&Size");
    const CString restore = textOf(SC_RESTORE, "&Restore");
    CMenu* menu = GetSystemMenu(FALSE);
    if (menu == nullptr) return;
    menu->InsertMenu(1, MF_BYPOSITION | MF_SEPARATOR);
    menu->InsertMenu(1, MF_BYPOSITION | MF_STRING, SC_MAXIMIZE, maximize);
    menu->InsertMenu(1, MF_BYPOSITION | MF_STRING, SC_MINIMIZE, minimize);
    menu->InsertMenu(1, MF_BYPOSITION | MF_STRING, SC_SIZE, size);
    menu->InsertMenu(0, MF_BYPOSITION | MF_STRING, SC_RESTORE, restore);
}

void CResizePropertySheet::OnSize(UINT, int, int) {
    Default();
    m_resize.Size();
}

void CResizePropertySheet::OnGetMinMaxInfo(MINMAXINFO* info) { m_resize.GetMinMaxInfo(info); }

IMPLEMENT_DYNCREATE(CResizeFormView, CFormView)

BEGIN_MESSAGE_MAP(CResizeFormView, CFormView)
    ON_WM_SIZE()
    ON_WM_GETMINMAXINFO()
END_MESSAGE_MAP()

CResizeFormView::CResizeFormView() : CFormView(0), m_resize(this, CResize::SZ_NOSIZEICON) {}

// A form never has a grip: its frame has the sizing border.
CResizeFormView::CResizeFormView(UINT templateId, UINT flags)
    : CFormView(templateId), m_resize(this, flags | CResize::SZ_NOSIZEICON) {}

void CResizeFormView::OnInitialUpdate() {
    CFormView::OnInitialUpdate();
    ResizeParentToFit(FALSE);
    SetScrollSizes(0, CSize(0, 0));
    m_resize.Init();
}

void CResizeFormView::OnSize(UINT, int, int) {
    Default();
    m_resize.Size();
}

void CResizeFormView::OnGetMinMaxInfo(MINMAXINFO* info) { m_resize.GetMinMaxInfo(info); }
