#include "fields/FieldPps.h"

#include <cstdio>
#include <cstring>

#include "FieldPanel.h"
#include "FieldsModule.h"
#include "draw/PanelColours.h"
#include "fields/FieldDynGraph.h"
#include "fields/FieldOb.h"
#include "fields/FieldRangePpg.h"
#include "model/fields/DynGraphicField.h"
#include "model/fields/FieldDefaults.h"
#include "model/fields/FieldRecord.h"
#include "model/fields/NumericFields.h"

namespace {

constexpr BYTE kNoFill = 1;
constexpr BYTE kFilled = 2;

ColourTableEntry EntryOf(DWORD colour) {
    ColourTableEntry entry{};
    entry.crColour = colour & 0xFFFFFFu;
    std::snprintf(entry.szName, sizeof entry.szName, "R %d G %d B %d", static_cast<int>(colour & 0xFF),
                  static_cast<int>((colour >> 8) & 0xFF), static_cast<int>((colour >> 16) & 0xFF));
    return entry;
}

// A picker in the place of its placeholder, which it hides.
bool PlacePicker(CWnd* page, CColourPicker& picker, UINT id) {
    const HWND placeholder = ::GetDlgItem(page->GetSafeHwnd(), static_cast<int>(id));
    if (!placeholder) return false;
    RECT r{};
    ::GetWindowRect(placeholder, &r);
    page->ScreenToClient(&r);
    ::ShowWindow(placeholder, SW_HIDE);
    ::SetWindowLongPtr(placeholder, GWLP_ID, 0);
    if (!picker.Create("", WS_CHILD | WS_VISIBLE | WS_TABSTOP, r, page, id)) return false;
    picker.SetFlatMode(TRUE);
    return true;
}

}  // namespace

// ---- the sheet ------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CFieldPps, CObPps)

BEGIN_MESSAGE_MAP(CFieldPps, CObPps)
END_MESSAGE_MAP()

CFieldPps::CFieldPps(CPavOb* preview, CObDataChunk* data, CWnd* parent) : CObPps(preview, data, parent) {}

BOOL CFieldPps::OnInitDialog() {
    m_pTabs = std::make_unique<CTabCtrlEx>();
    const BOOL result = CObPps::OnInitDialog();
    if (!m_pTabs->GetSafeHwnd()) m_pTabs->SubclassDlgItem(AFX_IDC_TAB_CONTROL, this);
    OnDataChanged();
    return result;
}

void CFieldPps::OnDataChanged() {
    auto* field = dynamic_cast<CFieldRec*>(m_pData);
    const tagFIELDREC* record = field ? field->GetFieldRecord() : nullptr;
    if (!record || !m_pTabs || !m_pTabs->GetSafeHwnd()) return;
    const bool indexed = model::IsIndexed(*record);
    const BYTE type = record->display.displayType;
    if (m_nRangeTab >= 0)
        m_pTabs->EnableTab(m_nRangeTab,
                           !(indexed && (type == model::kDisplayBarHorizontal || type == model::kDisplayBarVertical)));
    if (m_nMessagesTab >= 0) m_pTabs->EnableTab(m_nMessagesTab, !indexed);
}

BOOL CFieldPps::IsTabEnabled(int index) const {
    return m_pTabs && m_pTabs->GetSafeHwnd() ? m_pTabs->IsTabEnabled(index) : TRUE;
}

// ---- the text page ----------------------------------------------------------------

BEGIN_MESSAGE_MAP(CFieldTextPpg, CPropertyPageExt)
    ON_NOTIFY(CPN_SELECTED, IDC_FIELD_TEXT_COLOUR, OnTextColour)
    ON_NOTIFY(CPN_SELECTED, IDC_FIELD_BACK_COLOUR, OnBackColour)
    ON_BN_CLICKED(IDC_FIELD_TRANSPARENT, OnTransparent)
    ON_BN_CLICKED(IDC_FIELD_FONT_FIXED, OnFixedFont)
    ON_BN_CLICKED(IDC_FIELD_FONT_CUSTOM, OnCustomFont)
    ON_MESSAGE(WM_COMMANDHELP, OnCommandHelp)
END_MESSAGE_MAP()

CFieldTextPpg::CFieldTextPpg(CFieldRec* data, UINT templateId) : CPropertyPageExt(templateId, 0), m_pData(data) {}

bool CFieldTextPpg::IsNumeric() const { return dynamic_cast<const CNumericField*>(m_pData) != nullptr; }

BOOL CFieldTextPpg::OnInitDialog() {
    CPropertyPageExt::OnInitDialog();
    sOBHDR& head = *m_pData->GetRecord();
    const int depth = draw::PanelColourBits();
    for (DWORD colour : draw::GetPaletteTable(depth == 1 ? 1 : depth == 3 ? 3 : 4, 0)) m_colours.push_back(EntryOf(colour));
    const bool transparent = head.drawMode == kNoFill;
    if (PlacePicker(this, m_textColour, IDC_FIELD_TEXT_COLOUR)) {
        m_textColour.SetExtColorTable(m_colours.data(), static_cast<int>(m_colours.size()), nullptr, 0);
        m_textColour.SetColour(fields::TextColour(*m_pData));
    }
    if (PlacePicker(this, m_backColour, IDC_FIELD_BACK_COLOUR)) {
        m_backColour.SetExtColorTable(m_colours.data(), static_cast<int>(m_colours.size()), nullptr, 0);
        m_backColour.SetColour(fields::BackgroundColour(*m_pData));
        m_backColour.EnableWindow(!transparent);
    }
    CheckDlgButton(IDC_FIELD_TRANSPARENT, transparent ? BST_CHECKED : BST_UNCHECKED);
    if (IsNumeric()) UpdateFontControls();
    return TRUE;
}

BOOL CFieldTextPpg::OnSetActive() {
    if (IsNumeric()) UpdateFontControls();
    return CPropertyPage::OnSetActive();
}

void CFieldTextPpg::UpdateFontControls() {
    const UINT ids[] = {IDC_FIELD_FONT_GROUP, IDC_FIELD_FONT_FIXED, IDC_FIELD_FONT_CUSTOM, IDC_FIELD_FONT_BUTTON};
    if (!fields::PanelShowsTrueTypeFields()) {
        for (UINT id : ids) ShowDlgItem(id, SW_HIDE);
        return;
    }
    if (!IsNumeric()) return;
    for (UINT id : ids) ShowDlgItem(id, SW_SHOW);
    EnableDlgItem(IDC_FIELD_FONT_CUSTOM, TRUE);
    const bool fixed = m_pData->GetFontKind() == CHUNK_FONT_PANEL;
    CheckDlgButton(IDC_FIELD_FONT_FIXED, fixed ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_FIELD_FONT_CUSTOM, fixed ? BST_UNCHECKED : BST_CHECKED);
    EnableDlgItem(IDC_FIELD_FONT_BUTTON, !fixed);
    if (fixed) m_pData->ConvertToPanelFont();
}

void CFieldTextPpg::OnTextColour(NMHDR* header, LRESULT* result) {
    const auto* chosen = reinterpret_cast<const NMCOOLSELECT*>(header);
    sOBHDR& head = *m_pData->GetRecord();
    head.colour2 = static_cast<BYTE>(draw::GetPaletteIndex(chosen->dwValue, head.paletteKind));
    NotifyObSheet(this);
    if (result) *result = 0;
}

void CFieldTextPpg::OnBackColour(NMHDR* header, LRESULT* result) {
    const auto* chosen = reinterpret_cast<const NMCOOLSELECT*>(header);
    sOBHDR& head = *m_pData->GetRecord();
    head.colour1 = static_cast<BYTE>(draw::GetPaletteIndex(chosen->dwValue, head.paletteKind));
    NotifyObSheet(this);
    if (result) *result = 0;
}

void CFieldTextPpg::OnTransparent() {
    const bool transparent = IsDlgButtonChecked(IDC_FIELD_TRANSPARENT) == BST_CHECKED;
    m_pData->GetRecord()->drawMode = transparent ? kNoFill : kFilled;
    if (m_backColour.GetSafeHwnd()) m_backColour.EnableWindow(!transparent);
    NotifyObSheet(this);
}

void CFieldTextPpg::OnFixedFont() {
    EnableDlgItem(IDC_FIELD_FONT_BUTTON, FALSE);
    if (IsNumeric()) m_pData->ConvertToPanelFont();
    NotifyObSheet(this);
}

void CFieldTextPpg::OnCustomFont() {
    m_pData->SetFontKind(CHUNK_FONT_TRUETYPE);
    m_pData->SetRecordFlag(OBHDR_FLAG_TRUETYPE, true);
    EnableDlgItem(IDC_FIELD_FONT_BUTTON, TRUE);
    CTTFData font;
    LOGFONT logFont{};
    logFont.lfHeight = -13;
    std::strncpy(logFont.lfFaceName, "Arial", sizeof logFont.lfFaceName - 1);
    font.SetLogFontBytes(reinterpret_cast<const BYTE*>(&logFont));
    m_pData->SetTrueTypeFont(font);
    NotifyObSheet(this);
}

// ---- running a kind's sheet ------------------------------------------------------------

namespace fields {

namespace {

std::unique_ptr<CFieldOb> PreviewOf(UINT kind) {
    switch (kind) {
    case kNumericFieldTool: return std::make_unique<CFieldNumericOb>();
    case kBargraphFieldTool: return std::make_unique<CFieldBargraphOb>();
    case kDateFieldTool: return std::make_unique<CFieldDateOb>();
    case kTimeFieldTool: return std::make_unique<CFieldTimeOb>();
    case kDynGraphFieldTool: return std::make_unique<CFieldDynGraphOb>();
    default: return nullptr;
    }
}

}  // namespace

int RunFieldSheet(UINT kind, CWnd* parent, CObDataChunk* copy) {
    auto* field = dynamic_cast<CFieldRec*>(copy);
    if (!field || !field->GetFieldRecord()) return IDCANCEL;
    std::unique_ptr<CFieldOb> preview = PreviewOf(kind);
    if (preview) preview->AttachData(copy);
    CFieldPps sheet(preview.get(), copy, parent);
    std::vector<std::unique_ptr<CPropertyPage>> pages;
    const auto add = [&](std::unique_ptr<CPropertyPage> page) {
        sheet.AddPage(page.get());
        pages.push_back(std::move(page));
    };
    switch (kind) {
    case kNumericFieldTool:
        add(std::make_unique<CFieldNumericGenPpg>(field));
        add(std::make_unique<CFieldTextPpg>(field, IDD_FIELD_LAYOUT));
        add(std::make_unique<CFieldMinMaxPpg>(field));
        add(std::make_unique<CFieldScalePpg2>(field, 0));
        sheet.SetRangeTabIndex(2);
        break;
    case kBargraphFieldTool:
        add(std::make_unique<CFieldBargraphGenPpg>(field));
        add(std::make_unique<CBargraphTextPpg>(field));
        add(std::make_unique<CFieldMinMaxPpg>(field));
        add(std::make_unique<CFieldScalePpg2>(field, 0));
        sheet.SetRangeTabIndex(2);
        break;
    case kAttributeFieldTool: add(std::make_unique<CFieldAttributeGenPpg>(field)); break;
    case kDynGraphFieldTool: {
        auto* graphic = dynamic_cast<CDynGraphicField*>(field);
        if (!graphic) return IDCANCEL;
        add(std::make_unique<CFieldDynGraphGenPpg>(field));
        add(std::make_unique<CFieldAnimatePpg2>(graphic));
        break;
    }
    case kDateFieldTool:
    case kTimeFieldTool: add(std::make_unique<CFieldTextPpg>(field, IDD_FIELD_TEXT)); break;
    default: return IDCANCEL;
    }
    const auto result = static_cast<int>(sheet.DoModal());
    if (kind == kNumericFieldTool && result == IDOK) model::SetDefaultFieldRecord(*field->GetFieldRecord());
    return result;
}

}  // namespace fields

int CFieldNumericOb::EditProperties(CWnd* parent, CObDataChunk* copy) {
    return fields::RunFieldSheet(kNumericFieldTool, parent, copy);
}
int CFieldBargraphOb::EditProperties(CWnd* parent, CObDataChunk* copy) {
    return fields::RunFieldSheet(kBargraphFieldTool, parent, copy);
}
int CFieldAttributeOb::EditProperties(CWnd* parent, CObDataChunk* copy) {
    return fields::RunFieldSheet(kAttributeFieldTool, parent, copy);
}
int CFieldClockOb::EditProperties(CWnd* parent, CObDataChunk* copy) {
    return fields::RunFieldSheet(GetKind(), parent, copy);
}
