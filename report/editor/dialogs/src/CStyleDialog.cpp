/*
 * Edits an array of text styles in place: a list picks the style, two combo boxes and the font
 * dialog change it, and a preview draws its name. Row i of the list stands for element i of
 * m_pStyles, and everything here relies on that match. The list editor changes the rows and
 * reports this by message, and the OnEntry handlers repeat the change in the array. The array must
 * be set before the page opens, because OnInitDialog fills the list from it.
 */
#include "reportdialogs/CStyleDialog.h"

#include <iterator>

#include "ReportDialogsModule.h"
#include "reporteditor/resource.h"

IMPLEMENT_DYNAMIC(CStyleDialog, CPropertyPage)

BEGIN_MESSAGE_MAP(CStyleDialog, CPropertyPage)
    ON_LBN_SELCHANGE(IDC_STYLE_LIST, OnStyleSelected)
    ON_CBN_SELCHANGE(IDC_STYLE_SPACING, OnSpacingChosen)
    ON_CBN_SELCHANGE(IDC_STYLE_ALIGNMENT, OnAlignmentChosen)
    ON_BN_CLICKED(IDC_EDIT_STYLE_FONT, OnEditStyleFont)
    ON_MESSAGE(LBE_ENTRY_DELETING, OnEntryDeleting)
    ON_MESSAGE(LBE_ENTRY_ADDED, OnEntryAdded)
    ON_MESSAGE(LBE_ENTRY_RENAMED, OnEntryRenamed)
    ON_MESSAGE(WM_PAINT, OnPaint)
END_MESSAGE_MAP()

namespace {

// The position in this table is the value stored in the style, so the order must not change: 2 is
// "1 1/2 lines", the spacing MakeNew gives.
constexpr const char* kSpacingNames[] = {"Single", "1 1/4 lines", "1 1/2 lines", "1 3/4 lines", "2 lines", "2 1/2 lines"};
constexpr const char* kAlignmentNames[] = {"Left", "Center", "Right"};
// chooseValue checks choices against these counts, so the tables and counts must grow together.
static_assert(std::size(kSpacingNames) == CFontDescription::kSpacingCount);
static_assert(std::size(kAlignmentNames) == CFontDescription::kAlignmentCount);

// The first seven styles are the tables' own; the eighth may go.
constexpr int kBuiltInStyles = 7;

}  // namespace

// Rows 0 to 6 can be neither renamed nor deleted. Moving is refused for every row, which matters
// because the editor sends no entry message for a move and the array would keep its old order.
CStyleDialog::CStyleDialog() : CPropertyPage(IDD_STYLES), m_editor(kBuiltInStyles, kBuiltInStyles, TRUE) {}

BOOL CStyleDialog::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    for (const char* name : kSpacingNames) SendDlgItemMessage(IDC_STYLE_SPACING, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
    for (const char* name : kAlignmentNames)
        SendDlgItemMessage(IDC_STYLE_ALIGNMENT, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
    // Rows are added directly and not through NewEntry, whose message would append each style to
    // the array again.
    if (m_pStyles != nullptr)
        for (const auto& style : *m_pStyles)
            SendDlgItemMessage(IDC_STYLE_LIST, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(style->m_strName.GetString()));
    m_editor.Initialize(this, IDC_STYLE_LIST, LBE_REPORT_STYLE_FLAGS);
    // The caption window is made by Initialize; set earlier, the text would be dropped.
    m_editor.SetCaption(reportdialogs::LoadText(IDS_AVAILABLE_STYLES).GetString());
    SendDlgItemMessage(IDC_STYLE_LIST, LB_SETCURSEL, 0);
    // Selecting a row by message sends no LBN_SELCHANGE, so the combo boxes and preview are filled
    // by hand.
    showSelection();
    return TRUE;
}

// Gives -1 without a window, an array or a selection, and also for a row beyond the array. The
// list is one row longer than the array for a moment while an entry is added or deleted.
int CStyleDialog::GetSelectedStyle() const {
    if (m_hWnd == nullptr || m_pStyles == nullptr) return -1;
    const auto index = static_cast<int>(SendDlgItemMessage(IDC_STYLE_LIST, LB_GETCURSEL));
    return index >= 0 && static_cast<size_t>(index) < m_pStyles->size() ? index : -1;
}

CRect CStyleDialog::GetPreviewRect() const {
    CRect place(0, 0, 0, 0);
    if (CWnd* frame = GetDlgItem(IDC_STYLE_PREVIEW_FRAME)) {
        frame->GetWindowRect(&place);
        ScreenToClient(&place);
    }
    return place;
}

void CStyleDialog::showSelection() {
    const int index = GetSelectedStyle();
    // A value outside its list (a template may hold one) shows no choice.
    const CFontDescription* style = index >= 0 ? (*m_pStyles)[static_cast<size_t>(index)].get() : nullptr;
    // An index of -1 clears the combo box.
    SendDlgItemMessage(IDC_STYLE_SPACING, CB_SETCURSEL, style != nullptr ? static_cast<WPARAM>(style->m_nSpacing) : -1);
    SendDlgItemMessage(IDC_STYLE_ALIGNMENT, CB_SETCURSEL,
                       style != nullptr ? static_cast<WPARAM>(style->m_nAlignment) : -1);
    const CRect preview = GetPreviewRect();
    InvalidateRect(&preview);
    UpdateWindow();
}

void CStyleDialog::drawPreview(HDC dc) {
    const int index = GetSelectedStyle();
    if (index < 0) return;
    const CFontDescription& style = *(*m_pStyles)[static_cast<size_t>(index)];
    CRect preview = GetPreviewRect();
    ::FillRect(dc, &preview, ::GetSysColorBrush(COLOR_MENU));
    const HFONT font = ::CreateFontIndirect(&style.m_logFont);
    const HGDIOBJ old = ::SelectObject(dc, reinterpret_cast<HGDIOBJ>(font));
    ::SetTextColor(dc, style.m_colour);
    ::SetBkMode(dc, TRANSPARENT);
    ::DrawText(dc, style.m_strName.GetString(), style.m_strName.GetLength(), &preview,
               DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    ::SelectObject(dc, old);
    ::DeleteObject(reinterpret_cast<HGDIOBJ>(font));
}

// BeginPaint also marks the area as painted; without this pair WM_PAINT would keep coming.
LRESULT CStyleDialog::OnPaint(WPARAM, LPARAM) {
    PAINTSTRUCT paint{};
    const HDC dc = ::BeginPaint(m_hWnd, &paint);
    drawPreview(dc);
    ::EndPaint(m_hWnd, &paint);
    return 0;
}

void CStyleDialog::OnStyleSelected() {
    showSelection();
    SetModified();
}

// The member pointer lets spacing and alignment share one path. Choosing "2 lines" stores 4 in
// m_nSpacing. Without a style or a usable choice the combo box is cleared and no style changes.
void CStyleDialog::chooseValue(UINT listId, int CFontDescription::*value, int count) {
    const int index = GetSelectedStyle();
    const auto chosen = static_cast<int>(SendDlgItemMessage(listId, CB_GETCURSEL));
    if (index < 0 || chosen < 0 || chosen >= count) {
        SendDlgItemMessage(listId, CB_SETCURSEL, static_cast<WPARAM>(-1));
        return;
    }
    (*m_pStyles)[static_cast<size_t>(index)].get()->*value = chosen;
    SetModified();
}

void CStyleDialog::OnSpacingChosen() {
    chooseValue(IDC_STYLE_SPACING, &CFontDescription::m_nSpacing, CFontDescription::kSpacingCount);
}

void CStyleDialog::OnAlignmentChosen() {
    chooseValue(IDC_STYLE_ALIGNMENT, &CFontDescription::m_nAlignment, CFontDescription::kAlignmentCount);
}

void CStyleDialog::OnEditStyleFont() {
    const int index = GetSelectedStyle();
    if (index < 0) return;
    CFontDescription& style = *(*m_pStyles)[static_cast<size_t>(index)];
    CFontDialog dialog(&style.m_logFont, CF_BOTH | CF_EFFECTS | CF_INITTOLOGFONTSTRUCT, nullptr, this);
    // A LOGFONT has no colour, so it travels separately, in through rgbColors and back through
    // GetColor.
    dialog.m_cf.rgbColors = style.m_colour;
    if (dialog.DoModal() == IDOK) {
        dialog.GetCurrentFont(&style.m_logFont);
        style.m_colour = dialog.GetColor();
    }
    showSelection();
}

// Arrives before the row leaves the list, so the index still fits both. The callback gets the
// index the style had before it was erased. The display is refreshed by the selection change the
// editor sends afterwards.
LRESULT CStyleDialog::OnEntryDeleting(WPARAM index, LPARAM) {
    if (m_pStyles == nullptr || index >= m_pStyles->size()) return 0;
    m_pStyles->erase(m_pStyles->begin() + static_cast<std::ptrdiff_t>(index));
    if (m_onStyleRemoved) m_onStyleRemoved(static_cast<int>(index));
    return 0;
}

LRESULT CStyleDialog::OnEntryAdded(WPARAM, LPARAM text) {
    if (m_pStyles == nullptr || text == 0) return 0;
    // The editor appends, so the array's end is the list's new entry.
    m_pStyles->push_back(CFontDescription::MakeNew(reinterpret_cast<const char*>(text)));
    return 0;
}

LRESULT CStyleDialog::OnEntryRenamed(WPARAM index, LPARAM text) {
    if (m_pStyles == nullptr || text == 0 || index >= m_pStyles->size()) return 0;
    (*m_pStyles)[index]->m_strName = reinterpret_cast<const char*>(text);
    // Unlike adding and deleting, a rename is not followed by a selection change, so the page is
    // marked and redrawn here.
    SetModified();
    // The preview shows the name.
    showSelection();
    return 0;
}
