#include "keypad/PropSheets.h"

#include "afxui/CDialog.h"
#include "diagram/ODCommands.h"
#include "keypad/MirKeyModel.h"
#include "keypad/SymValue.h"
#include "win32ui/controls.h"

namespace keypad {

CODMirPropSheet::CODMirPropSheet(std::vector<diagram::CODComponent*> selection, const diagram::CODViewport& viewport,
                                 LPCSTR title)
    : CPropertySheet(title), m_selection(std::move(selection)), m_viewport(viewport) {
    for (diagram::CODComponent* component : m_selection)
        if (component->QueryGuid(IID_IODMirSymbol))
            if (CMirKeyModel* model = static_cast<CODMirSymbol*>(component)->GetKeyModel()) m_model = model;
}

void CODMirPropSheet::applyProperty(int id, diagram::ODPropertyValue value) {
    if (m_model == nullptr || m_selection.empty()) return;
    m_model->Do(std::make_unique<diagram::CODPropertyCommand>(m_selection, id, std::move(value)));
}

BOOL CODMirPropPage::OnApply() {
    if (auto* sheet = dynamic_cast<CODMirPropSheet*>(GetSheet())) sheet->ApplyChanges();
    return CPropertyPage::OnApply();
}

int LargestFontSize(int rows) { return rows >= 8 ? 3 : rows >= 4 ? 2 : rows >= 2 ? 1 : 0; }

BOOL CSymValuePPGeneral::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    m_backCombo.SubclassDlgItem(Background, this);
    m_foreCombo.SubclassDlgItem(Foreground, this);
    auto fill = [this](int id, std::initializer_list<const char*> texts) {
        if (CWnd* list = GetDlgItem(id))
            for (const char* text : texts) list->SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    };
    fill(TypeList, {"Edit", "Old", "Min", "Max"});
    fill(AlignmentList, {"Left", "Center", "Right", "Default"});
    fill(FontSizeList, {"Regular", "Double", "Large", "Extra large"});
    m_backCombo.FillColors(m_palette);
    m_backCombo.SelectColor(m_backColor);
    m_foreCombo.FillColors(m_palette);
    m_foreCombo.SelectColor(m_foreColor);
    UpdateData(FALSE);
    // Only the sizes the box's height admits stay offered.
    if (CWnd* sizes = GetDlgItem(FontSizeList))
    {
        for (int size = 3; size > LargestFontSize(m_rows); --size) sizes->SendMessage(CB_DELETESTRING, size);
        // A size that went leaves the list without a selection.
        if (m_fontSize > LargestFontSize(m_rows)) sizes->SendMessage(CB_SETCURSEL, static_cast<WPARAM>(-1));
    }
    return TRUE;
}

void CSymValuePPGeneral::DoDataExchange(CDataExchange* exchange) {
    CPropertyPage::DoDataExchange(exchange);
    DDX_CBIndex(exchange, TypeList, m_type);
    DDX_CBIndex(exchange, AlignmentList, m_alignment);
    DDX_CBIndex(exchange, FontSizeList, m_fontSize);
}

BOOL CSymValuePPGeneral::OnApply() {
    m_backColor = m_backCombo.GetSelectedColor();
    m_foreColor = m_foreCombo.GetSelectedColor();
    UpdateData(TRUE);
    return CODMirPropPage::OnApply();
}

CSymValuePropSheet::CSymValuePropSheet(std::vector<diagram::CODComponent*> selection,
                                       const diagram::CODViewport& viewport)
    : CODMirPropSheet(std::move(selection), viewport, "Value Box") {
    if (m_model) m_page.m_palette = &m_model->GetPalette();
    // With several symbols selected the last one's values are shown.
    for (diagram::CODComponent* component : m_selection) {
        if (!component->QueryGuid(IID_IODMirSymbol)) continue;
        const auto& p = component->Properties();
        m_page.m_backColor = static_cast<COLORREF>(p.GetInt(CSymValue::BackColor));
        m_page.m_foreColor = static_cast<COLORREF>(p.GetInt(CSymValue::ForeColor));
        m_page.m_type = p.GetInt(CSymValue::ValueType);
        m_page.m_alignment = p.GetInt(CSymValue::Alignment);
        m_page.m_fontSize = p.GetInt(CSymValue::FontSize);
        m_page.m_rows = static_cast<CODMirSymbol*>(component)->GetGridRows(viewport);
    }
    AddPage(&m_page);
}

void CSymValuePropSheet::ApplyChanges() {
    applyProperty(CSymValue::BackColor, diagram::ODColor{m_page.m_backColor});
    applyProperty(CSymValue::ForeColor, diagram::ODColor{m_page.m_foreColor});
    applyProperty(CSymValue::ValueType, int32_t{m_page.m_type});
    applyProperty(CSymValue::Alignment, int32_t{m_page.m_alignment});
    // A size the list no longer offered leaves no selection: the box takes
    // the largest its height admits.
    applyProperty(CSymValue::FontSize,
                  int32_t{m_page.m_fontSize >= 0 ? m_page.m_fontSize : LargestFontSize(m_page.m_rows)});
    if (m_model) m_model->NotifyObservers(nullptr, nullptr);
}

}  // namespace keypad
