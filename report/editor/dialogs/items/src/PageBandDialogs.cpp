#include "reportitemdialogs/PageBandDialogs.h"

#include <algorithm>

#include "ItemDialogSupport.h"
#include "reportitemdialogs/ReportWindows.h"
#include "reportshell/CDefault.h"
#include "reporteditor/resource.h"

using namespace itemdialogs;

IMPLEMENT_DYNAMIC(CPagePropertiesDialog, CDialog)
IMPLEMENT_DYNAMIC(CReportHeadFootProperties, CDialog)
IMPLEMENT_DYNAMIC(CSectionHeadFootProperties, CDialog)

namespace {

// The checks of OK allow for rounding in the shown tenths.
constexpr float kTolerance = 0.001f;
// The page that holds a section's own header and footer has these two bands only.
constexpr int kHeadFootBands = 2;

template <class Object>
Object* objectOf(CTreeCtrl* tree, HTREEITEM node) {
    if (tree == nullptr || node == nullptr) return nullptr;
    auto* data = reinterpret_cast<ITreeItem*>(tree->GetItemData(node));
    return data != nullptr ? dynamic_cast<Object*>(data->GetObject()) : nullptr;
}

CPage* pageFromEnd(const CSection* section, int fromEnd) {
    return section != nullptr ? section->GetPage(section->GetPageCount() - fromEnd) : nullptr;
}

void addEntries(CWnd& dialog, UINT id, std::initializer_list<const char*> entries) {
    for (const char* entry : entries)
        dialog.SendDlgItemMessage(static_cast<int>(id), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry));
}

int selectionOf(const CWnd& dialog, UINT id) { return static_cast<int>(dialog.SendDlgItemMessage(static_cast<int>(id), CB_GETCURSEL)); }

void showError(HWND owner, UINT id) { ::MessageBox(owner, Text(id).GetString(), nullptr, MB_OK); }

}  // namespace

CElement* FindBand(const CPage* page, int kind) {
    if (page == nullptr) return nullptr;
    for (int i = 0; i < page->GetElementCount(); ++i)
        if (page->GetElement(i)->GetKind() == kind) return page->GetElement(i);
    return nullptr;
}

CPage* ReportHeadFootPage(const CReport* report) {
    return report != nullptr ? pageFromEnd(report->GetSection(report->GetSectionCount() - 1), 1) : nullptr;
}

// The page dialog.

BEGIN_MESSAGE_MAP(CPagePropertiesDialog, CDialog)
    ON_BN_CLICKED(IDC_PAGE_DEFAULT, OnDefault)
END_MESSAGE_MAP()

CPagePropertiesDialog::CPagePropertiesDialog(CWnd* parent) : WithLengthFields<CDialog>(IDD_PAGE_PROPERTIES, parent) {
    const auto margin = [](bool vertical, const float* opposite) {
        return [vertical, opposite] {
            return LimitsFor(LengthKind::PageMargin, vertical ? PageHeight() : PageWidth(), *opposite);
        };
    };
    m_lengths.Add(IDC_PAGE_TOP, IDC_PAGE_TOP_SPIN, &m_fTop, margin(true, &m_fBottom));
    m_lengths.Add(IDC_PAGE_BOTTOM, IDC_PAGE_BOTTOM_SPIN, &m_fBottom, margin(true, &m_fTop));
    m_lengths.Add(IDC_PAGE_LEFT, IDC_PAGE_LEFT_SPIN, &m_fLeft, margin(false, &m_fRight));
    m_lengths.Add(IDC_PAGE_RIGHT, IDC_PAGE_RIGHT_SPIN, &m_fRight, margin(false, &m_fLeft));
}

INT_PTR CPagePropertiesDialog::DoModal() {
    if (m_pPage == nullptr) {
        ShowNullPointer(AfxHwndOf(m_pParentWnd));
        return IDCANCEL;
    }
    return CDialog::DoModal();
}

BOOL CPagePropertiesDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    addEntries(*this, IDC_PAGE_APPLY_TO, {"This page", "This section pages only", "All pages in Report"});
    SendDlgItemMessage(IDC_PAGE_APPLY_TO, CB_SETCURSEL, kThisPage);
    m_pPage->GetMargins(&m_fLeft, &m_fTop, &m_fRight, &m_fBottom);
    m_lengths.ShowAll(*this);
    int header = 0, footer = 0;
    m_pPage->GetSectionHeadFoot(&header, &footer);
    CheckControl(*this, IDC_PAGE_SECTION_HEADER, header != 0);
    CheckControl(*this, IDC_PAGE_SECTION_FOOTER, footer != 0);
    m_pPage->GetReportHeadFoot(&header, &footer);
    CheckControl(*this, IDC_PAGE_REPORT_HEADER, header != 0);
    CheckControl(*this, IDC_PAGE_REPORT_FOOTER, footer != 0);
    return TRUE;
}

void CPagePropertiesDialog::OnDefault() {
    const CDefault& defaults = GetDefaults();
    m_fTop = defaults.GetMarginTop();
    m_fBottom = defaults.GetMarginBottom();
    m_fLeft = defaults.GetMarginLeft();
    m_fRight = defaults.GetMarginRight();
    m_lengths.ShowAll(*this);
}

void CPagePropertiesDialog::applyTo(CPage& page) const {
    page.SetMargins(m_fLeft, m_fTop, m_fRight, m_fBottom);
    page.SetSectionHeadFoot(IsControlChecked(*this, IDC_PAGE_SECTION_HEADER), IsControlChecked(*this, IDC_PAGE_SECTION_FOOTER));
    page.SetReportHeadFoot(IsControlChecked(*this, IDC_PAGE_REPORT_HEADER), IsControlChecked(*this, IDC_PAGE_REPORT_FOOTER));
}

void CPagePropertiesDialog::OnOK() {
    for (const UINT edit : {IDC_PAGE_BOTTOM, IDC_PAGE_LEFT, IDC_PAGE_RIGHT, IDC_PAGE_TOP}) {
        CString text;
        GetDlgItemText(static_cast<int>(edit), text);
        float value = 0;
        if (!ReadLength(text, value)) {
            GetDlgItem(static_cast<int>(edit))->SetFocus();
            return;
        }
        if (edit == IDC_PAGE_BOTTOM) m_fBottom = value;
        if (edit == IDC_PAGE_LEFT) m_fLeft = value;
        if (edit == IDC_PAGE_RIGHT) m_fRight = value;
        if (edit == IDC_PAGE_TOP) m_fTop = value;
    }
    const struct {
        float value, extent, opposite;
        UINT edit;
    } checks[] = {{m_fTop, PageHeight(), m_fBottom, IDC_PAGE_TOP},
                  {m_fBottom, PageHeight(), m_fTop, IDC_PAGE_BOTTOM},
                  {m_fLeft, PageWidth(), m_fRight, IDC_PAGE_LEFT},
                  {m_fRight, PageWidth(), m_fLeft, IDC_PAGE_RIGHT}};
    for (const auto& check : checks) {
        if (check.value <= check.extent - check.opposite + kTolerance && check.value >= 0) continue;
        GetDlgItem(static_cast<int>(check.edit))->SetFocus();
        return;
    }
    m_pPage->SetMargins(m_fLeft, m_fTop, m_fRight, m_fBottom);
    const HTREEITEM node = m_pPage->GetTreeNode();
    switch (selectionOf(*this, IDC_PAGE_APPLY_TO)) {
    case kThisSection:
        if (const auto* section = objectOf<CSection>(m_pTree, m_pTree ? m_pTree->GetParentItem(node) : nullptr))
            for (int p = 0; p < section->GetPageCount(); ++p) applyTo(*section->GetPage(p));
        break;
    case kAllPages:
        if (const auto* report = objectOf<CReport>(m_pTree, m_pTree ? m_pTree->GetRootItem() : nullptr))
            for (int s = 0; s < report->GetSectionCount(); ++s)
                for (int p = 0; p < report->GetSection(s)->GetPageCount(); ++p) applyTo(*report->GetSection(s)->GetPage(p));
        break;
    default: applyTo(*m_pPage); break;
    }
    RelayoutReport(kRegenerateContents);
    CDialog::OnOK();
}

// The report's header and footer.

CReportHeadFootProperties::CReportHeadFootProperties(CWnd* parent)
    : WithLengthFields<CDialog>(IDD_REPORT_HEAD_FOOT, parent) {
    const auto limits = [] { return LimitsFor(LengthKind::BandHeight, PageHeight(), 0); };
    m_lengths.Add(IDC_BAND_HEADER, IDC_BAND_HEADER_SPIN, &m_fHeader, limits);
    m_lengths.Add(IDC_BAND_FOOTER, IDC_BAND_FOOTER_SPIN, &m_fFooter, limits);
}

BOOL CReportHeadFootProperties::OnInitDialog() {
    CDialog::OnInitDialog();
    const CPage* page = ReportHeadFootPage(objectOf<CReport>(m_pTree, m_pTree ? m_pTree->GetRootItem() : nullptr));
    m_pHeader = FindBand(page, CElement::kReportHeader);
    m_pFooter = FindBand(page, CElement::kReportFooter);
    if (m_pHeader) m_fHeader = m_pHeader->GetHeight();
    if (m_pFooter) m_fFooter = m_pFooter->GetHeight();
    m_lengths.ShowAll(*this);
    return TRUE;
}

void CReportHeadFootProperties::OnOK() {
    if (m_pFooter) m_pFooter->SetHeight(m_fFooter);
    if (m_pHeader) m_pHeader->SetHeight(m_fHeader);
    RelayoutReport(kRegenerateContents);
    CDialog::OnOK();
}

// A section's header and footer.

CSectionHeadFootProperties::CSectionHeadFootProperties(CWnd* parent)
    : WithLengthFields<CDialog>(IDD_SECTION_HEAD_FOOT, parent) {
    m_lengths.Add(IDC_BAND_HEADER, IDC_BAND_HEADER_SPIN, &m_fHeader,
                  [this] { return LimitsFor(LengthKind::BandHeight, PageHeight(), m_fLeastUsed + m_fFooter); });
    m_lengths.Add(IDC_BAND_FOOTER, IDC_BAND_FOOTER_SPIN, &m_fFooter,
                  [this] { return LimitsFor(LengthKind::BandHeight, PageHeight(), m_fLeastUsed + m_fHeader); });
}

float CSectionHeadFootProperties::usedHeight(const CPage* page) const {
    if (page == nullptr) return 0;
    int header = 0, footer = 0;
    page->GetReportHeadFoot(&header, &footer);
    return page->GetTopMargin() + page->GetBottomMargin() + (header ? m_fReportHeader : 0) + (footer ? m_fReportFooter : 0);
}

void CSectionHeadFootProperties::readSection(CSection& section) {
    const CPage* holder = pageFromEnd(&section, 1);
    m_pHeader = FindBand(holder, CElement::kSectionHeader);
    m_pFooter = FindBand(holder, CElement::kSectionFooter);
    if (m_pHeader) m_fHeader = m_pHeader->GetHeight();
    if (m_pFooter) m_fFooter = m_pFooter->GetHeight();
    const CPage* reportBands = ReportHeadFootPage(m_pReport);
    if (const CElement* band = FindBand(reportBands, CElement::kReportHeader)) m_fReportHeader = band->GetHeight();
    if (const CElement* band = FindBand(reportBands, CElement::kReportFooter)) m_fReportFooter = band->GetHeight();
    m_fLeastUsed = std::min(usedHeight(pageFromEnd(&section, 3)), usedHeight(pageFromEnd(&section, 2)));
}

BOOL CSectionHeadFootProperties::OnInitDialog() {
    CDialog::OnInitDialog();
    addEntries(*this, IDC_BAND_APPLY_TO, {"this section only", "all sections", "report Header", "report Footer"});
    SendDlgItemMessage(IDC_BAND_APPLY_TO, CB_SETCURSEL, kThisSection);
    m_pReport = objectOf<CReport>(m_pTree, m_pTree ? m_pTree->GetRootItem() : nullptr);
    const HTREEITEM node = m_pChosenBand != nullptr ? m_pChosenBand->GetTreeNode() : nullptr;
    if (auto* section = objectOf<CSection>(m_pTree, m_pTree && node ? m_pTree->GetParentItem(node) : nullptr))
        readSection(*section);
    m_lengths.ShowAll(*this);
    return TRUE;
}

void CSectionHeadFootProperties::applyToAllSections() const {
    if (m_pReport == nullptr) return;
    // The ordinary sections only: the cover and last-page sections hold
    // one band on their last pages and have no header or footer to set.
    for (int s = 0; s < m_pReport->GetSectionCount(); ++s) {
        const CSection* section = m_pReport->GetSection(s);
        if (section->GetKind() != CSection::kOrdinary) continue;
        const CPage* holder = pageFromEnd(section, 1);
        CElement* header = FindBand(holder, CElement::kSectionHeader);
        CElement* footer = FindBand(holder, CElement::kSectionFooter);
        if (holder == nullptr || holder->GetElementCount() != kHeadFootBands || !header || !footer) {
            showError(m_hWnd, IDS_WRONG_SECTION_BANDS);
            continue;
        }
        header->SetHeight(m_fHeader);
        footer->SetHeight(m_fFooter);
    }
}

void CSectionHeadFootProperties::applyToReportBand(int kind, float height) const {
    const CPage* page = ReportHeadFootPage(m_pReport);
    CElement* band = FindBand(page, kind);
    if (page == nullptr || page->GetElementCount() != kHeadFootBands || band == nullptr) {
        showError(m_hWnd, IDS_WRONG_REPORT_BANDS);
        return;
    }
    band->SetHeight(height);
}

void CSectionHeadFootProperties::OnOK() {
    if (m_pFooter) m_pFooter->SetHeight(m_fFooter);
    if (m_pHeader) m_pHeader->SetHeight(m_fHeader);
    switch (selectionOf(*this, IDC_BAND_APPLY_TO)) {
    case kAllSections: applyToAllSections(); break;
    case kReportHeader: applyToReportBand(CElement::kReportHeader, m_fHeader); break;
    case kReportFooter: applyToReportBand(CElement::kReportFooter, m_fFooter); break;
    default: break;
    }
    RelayoutReport(kRegenerateContents);
    CDialog::OnOK();
}
