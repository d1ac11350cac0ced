#include "reportitemdialogs/LineItemSheet.h"

#include <algorithm>
#include <cstdio>

#include "ItemDialogSupport.h"
#include "reportitemdialogs/ReportWindows.h"
#include "reporteditor/resource.h"

using namespace itemdialogs;

IMPLEMENT_DYNAMIC(CLineTypePage, CPropertyPage)
IMPLEMENT_DYNAMIC(CLineSizePage, CPropertyPage)
IMPLEMENT_DYNAMIC(CLinePositionPage, CPropertyPage)
IMPLEMENT_DYNAMIC(CLineBoxProperty, CPropertySheet)

namespace {

constexpr int kThickest = 10;
const char* const kPenStyles[] = {"Solid", "Dashed", "Dotted", "Alter Dashes and Dots", "Alter Dashes and double Dots"};
const char* const kEndCaps[] = {"Round end", "Square end", "Flat end"};

const AlignmentAxis kHorizontalAxis{{IDC_LINE_HORZ_ALIGN_1, IDC_LINE_HORZ_ALIGN_1 + 1, IDC_LINE_HORZ_ALIGN_3},
                                    {IDB_ARROW_LEFT, IDB_CENTRE_HORIZONTAL, IDB_ARROW_RIGHT},
                                    IDC_LINE_HORZ_LOCK,
                                    IDC_LINE_HORIZONTAL,
                                    IDC_LINE_HORIZONTAL_SPIN};
const AlignmentAxis kVerticalAxis{{IDC_LINE_VERT_ALIGN_1, IDC_LINE_VERT_ALIGN_1 + 1, IDC_LINE_VERT_ALIGN_3},
                                  {IDB_ARROW_UP, IDB_CENTRE_VERTICAL, IDB_ARROW_DOWN},
                                  IDC_LINE_VERT_LOCK,
                                  IDC_LINE_VERTICAL,
                                  IDC_LINE_VERTICAL_SPIN};

void readLength(const CWnd& dialog, UINT edit, float& value) {
    CString text;
    dialog.GetDlgItemText(static_cast<int>(edit), text);
    ReadLength(text, value);
}

// A value that reaches its bound becomes the bound; a negative one 0.
float bounded(float value, float bound) { return std::max(0.0f, std::min(value, std::max(0.0f, bound))); }

}  // namespace

bool ReadLineThickness(const CString& text, int& thickness) {
    int read = 0;
    if (std::sscanf(text.GetString(), "%2i", &read) != 1) return false;
    thickness = read >= kThickest ? kThickest : read <= 0 ? 0 : read;
    return true;
}

int SpinLineThickness(int thickness, bool up) {
    if (up) return thickness + 1 > kThickest - 1 ? kThickest : thickness + 1;
    return thickness - 1 < 2 ? 1 : thickness - 1;
}

// The line style page.

BEGIN_MESSAGE_MAP(CLineTypePage, CPropertyPage)
    ON_CBN_SELCHANGE(IDC_LINE_PEN_STYLE, OnChoice)
    ON_CBN_SELCHANGE(IDC_LINE_END_CAP, OnChoice)
    ON_MESSAGE(CPN_SELCHANGE, OnColourChosen)
    ON_MESSAGE(CPN_DROPDOWN, OnColourDropDown)
END_MESSAGE_MAP()

CLineTypePage::CLineTypePage() : CPropertyPage(IDD_LINE_STYLE_PAGE) {}

BOOL CLineTypePage::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    m_picker.SubclassDlgItem(IDC_LINE_COLOUR, this);
    m_picker.SetDefaultText(Text(IDS_COLOUR_AUTOMATIC).GetString());
    m_picker.SetCustomText(Text(IDS_COLOUR_MORE).GetString());
    for (const char* style : kPenStyles) SendDlgItemMessage(IDC_LINE_PEN_STYLE, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(style));
    for (const char* cap : kEndCaps) SendDlgItemMessage(IDC_LINE_END_CAP, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(cap));
    if (m_pItem == nullptr) return TRUE;
    int style = 0, cap = 0;
    m_pItem->GetStyle(m_nThickness, style, m_colour, cap);
    m_picker.SetColour(m_colour);
    SendDlgItemMessage(IDC_LINE_PEN_STYLE, CB_SETCURSEL, static_cast<WPARAM>(style));
    SendDlgItemMessage(IDC_LINE_END_CAP, CB_SETCURSEL, static_cast<WPARAM>(cap));
    showThickness();
    SetModified(FALSE);
    return TRUE;
}

void CLineTypePage::showThickness() {
    CString text;
    text.Format("%d", m_nThickness);
    SetDlgItemText(IDC_LINE_THICKNESS, text.GetString());
}

BOOL CLineTypePage::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (LOWORD(wParam) == IDC_LINE_THICKNESS) {
        switch (HIWORD(wParam)) {
        case EN_KILLFOCUS: {
            const HWND focus = ::GetFocus();
            if (focus != nullptr && ::GetDlgCtrlID(focus) == IDCANCEL) return TRUE;
            CString text;
            GetDlgItemText(IDC_LINE_THICKNESS, text);
            if (!ReadLineThickness(text, m_nThickness)) {
                GetDlgItem(IDC_LINE_THICKNESS)->SetFocus();
                return TRUE;
            }
            showThickness();
            return TRUE;
        }
        case EN_SETFOCUS: SendMessage(DM_SETDEFID, IDC_LINE_THICKNESS); return TRUE;
        case EN_UPDATE: SetModified(); return TRUE;
        default: break;
        }
    }
    return CPropertyPage::OnCommand(wParam, lParam);
}

BOOL CLineTypePage::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header != nullptr && header->code == UDN_DELTAPOS && header->idFrom == IDC_LINE_THICKNESS_SPIN) {
        const auto* notice = reinterpret_cast<const NMUPDOWN*>(lParam);
        m_nThickness = SpinLineThickness(m_nThickness, notice->iDelta < 0);
        showThickness();
        SetModified();
        *result = 1;
        return TRUE;
    }
    return CPropertyPage::OnNotify(wParam, lParam, result);
}

void CLineTypePage::OnChoice() { SetModified(); }

LRESULT CLineTypePage::OnColourChosen(WPARAM colour, LPARAM) {
    m_colour = static_cast<COLORREF>(colour);
    SetModified();
    return 0;
}

LRESULT CLineTypePage::OnColourDropDown(WPARAM, LPARAM) {
    m_picker.SetMode(2);
    return 0;
}

void CLineTypePage::OnOK() {
    if (m_pItem != nullptr && m_hWnd != nullptr) {
        const int style = static_cast<int>(SendDlgItemMessage(IDC_LINE_PEN_STYLE, CB_GETCURSEL));
        const int cap = static_cast<int>(SendDlgItemMessage(IDC_LINE_END_CAP, CB_GETCURSEL));
        // The colour the picker ended on: a colour only pointed at in its
        // list and then cancelled is not the line's.
        m_colour = m_picker.GetColour();
        // OK by Return leaves the focus in the thickness, which then never
        // loses it before the sheet closes: what it shows is read here too.
        CString typed;
        GetDlgItemText(IDC_LINE_THICKNESS, typed);
        ReadLineThickness(typed, m_nThickness);
        m_pItem->SetStyle(m_nThickness, style, m_colour, cap);
    }
    CPropertyPage::OnOK();
}

// The size page.

BEGIN_MESSAGE_MAP(CLineSizePage, CPropertyPage)
    ON_BN_CLICKED(IDC_LINE_FIT_LEFT_RIGHT, OnFitClicked)
    ON_BN_CLICKED(IDC_LINE_FIT_TOP_BOTTOM, OnFitClicked)
END_MESSAGE_MAP()

CLineSizePage::CLineSizePage() : WithLengthFields<CPropertyPage>(IDD_LINE_SIZE_PAGE) {
    m_lengths.SetModifiedHook([this] { SetModified(); });
    m_lengths.Add(IDC_SIZE_HEIGHT, IDC_SIZE_HEIGHT_SPIN, &m_fHeight,
                  [this] { return LimitsFor(LengthKind::Size, PageHeight(), start(true)); });
    m_lengths.Add(IDC_SIZE_WIDTH, IDC_SIZE_WIDTH_SPIN, &m_fWidth,
                  [this] { return LimitsFor(LengthKind::Size, PageWidth(), start(false)); });
}

float CLineSizePage::start(bool vertical) const {
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    if (m_pItem) m_pItem->GetPosition(x1, y1, x2, y2);
    return vertical ? y1 : x1;
}

BOOL CLineSizePage::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    if (m_pItem == nullptr) return TRUE;
    m_pItem->GetSize(m_fHeight, m_fWidth);
    m_lengths.ShowAll(*this);
    CheckControl(*this, IDC_LINE_FIT_TOP_BOTTOM, m_pItem->GetFitTopBottom() != 0);
    CheckControl(*this, IDC_LINE_FIT_LEFT_RIGHT, m_pItem->GetFitLeftRight() != 0);
    OnFitClicked();
    SetModified(FALSE);
    return TRUE;
}

void CLineSizePage::OnFitClicked() {
    EnableControls(*this, {IDC_SIZE_WIDTH, IDC_SIZE_WIDTH_SPIN}, !IsControlChecked(*this, IDC_LINE_FIT_LEFT_RIGHT));
    EnableControls(*this, {IDC_SIZE_HEIGHT, IDC_SIZE_HEIGHT_SPIN}, !IsControlChecked(*this, IDC_LINE_FIT_TOP_BOTTOM));
    SetModified();
}

void CLineSizePage::OnOK() {
    if (m_pItem != nullptr && m_hWnd != nullptr) {
        readLength(*this, IDC_SIZE_HEIGHT, m_fHeight);
        readLength(*this, IDC_SIZE_WIDTH, m_fWidth);
        m_fHeight = bounded(m_fHeight, PageHeight() - start(true));
        m_fWidth = bounded(m_fWidth, PageWidth() - start(false));
        const float x1 = start(false), y1 = start(true);
        m_pItem->SetPosition(x1, y1, x1 + m_fWidth, y1 + m_fHeight);
        m_pItem->SetFit(IsControlChecked(*this, IDC_LINE_FIT_TOP_BOTTOM), IsControlChecked(*this, IDC_LINE_FIT_LEFT_RIGHT));
    }
    CPropertyPage::OnOK();
}

BOOL CLineSizePage::OnKillActive() {
    OnOK();
    return TRUE;
}

// The position page.

CLinePositionPage::CLinePositionPage()
    : WithLengthFields<CPropertyPage>(IDD_LINE_POSITION_PAGE), m_pPictures(std::make_unique<PictureSet>()) {
    m_lengths.SetModifiedHook([this] { SetModified(); });
    m_lengths.Add(IDC_LINE_HORIZONTAL, IDC_LINE_HORIZONTAL_SPIN, &m_fX,
                  [this] { return LimitsFor(LengthKind::Position, PageWidth(), extent(false)); });
    m_lengths.Add(IDC_LINE_VERTICAL, IDC_LINE_VERTICAL_SPIN, &m_fY,
                  [this] { return LimitsFor(LengthKind::Position, PageHeight(), extent(true)); });
}

CLinePositionPage::~CLinePositionPage() = default;

float CLinePositionPage::extent(bool vertical) const {
    float height = 0, width = 0;
    if (m_pItem) m_pItem->GetSize(height, width);
    return vertical ? height : width;
}

BOOL CLinePositionPage::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    if (m_pItem == nullptr) return TRUE;
    m_nHorizontal = m_pItem->GetHorizontalAlignment();
    m_nVertical = m_pItem->GetVerticalAlignment();
    ReleaseAlignment(*this, *m_pPictures, kHorizontalAxis);
    ReleaseAlignment(*this, *m_pPictures, kVerticalAxis);
    if (m_nHorizontal >= 1 && m_nHorizontal <= 3) ChooseAlignment(*this, *m_pPictures, kHorizontalAxis, m_nHorizontal);
    if (m_nVertical >= 1 && m_nVertical <= 3) ChooseAlignment(*this, *m_pPictures, kVerticalAxis, m_nVertical);
    float x2, y2;
    m_pItem->GetPosition(m_fX, m_fY, x2, y2);
    m_lengths.ShowAll(*this);
    GetDlgItem(IDC_LINE_HORIZONTAL)->SetFocus();
    SetModified(FALSE);
    return TRUE;
}

BOOL CLinePositionPage::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    if (HIWORD(wParam) == BN_CLICKED &&
        ClickAlignment(*this, *m_pPictures, kHorizontalAxis, kVerticalAxis, id, m_nHorizontal, m_nVertical)) {
        SetModified();
        return TRUE;
    }
    return WithLengthFields<CPropertyPage>::OnCommand(wParam, lParam);
}

void CLinePositionPage::OnOK() {
    if (m_pItem != nullptr && m_hWnd != nullptr) {
        readLength(*this, IDC_LINE_HORIZONTAL, m_fX);
        readLength(*this, IDC_LINE_VERTICAL, m_fY);
        const float width = extent(false), height = extent(true);
        m_fX = bounded(m_fX, PageWidth() - width);
        m_fY = bounded(m_fY, PageHeight() - height);
        m_pItem->SetPosition(m_fX, m_fY, m_fX + width, m_fY + height);
        m_pItem->SetAlignment(m_nHorizontal, m_nVertical);
    }
    CPropertyPage::OnOK();
}

BOOL CLinePositionPage::OnKillActive() {
    OnOK();
    return TRUE;
}

// The sheet.

CLineBoxProperty::CLineBoxProperty(LPCSTR caption, CWnd* parent) : CPropertySheet(caption, parent) {
    AddPage(&m_typePage);
    AddPage(&m_sizePage);
    AddPage(&m_positionPage);
}

void CLineBoxProperty::SetItem(CLineItem* item) {
    m_pItem = item;
    m_typePage.SetItem(item);
    m_sizePage.SetItem(item);
    m_positionPage.SetItem(item);
}

INT_PTR CLineBoxProperty::DoModal() {
    if (m_pItem == nullptr) {
        ShowNullPointer(AfxHwndOf(m_pParentWnd));
        return IDCANCEL;
    }
    return CPropertySheet::DoModal();
}

BOOL CLineBoxProperty::OnCommand(WPARAM wParam, LPARAM lParam) {
    RelayoutReport(0);
    return CPropertySheet::OnCommand(wParam, lParam);
}
