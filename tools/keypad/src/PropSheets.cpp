/*
 * Carries symbol properties into two property sheets, one for value boxes and one for keypad
 * buttons, and back into the model. A sheet's constructor copies the properties of the selected
 * symbols into its page's members, and OnInitDialog moves them on into the controls. On Apply the
 * page first reads its controls back into those members, then CODMirPropPage::OnApply calls the
 * sheet's ApplyChanges, which sends one command per property through the key model. Page members
 * are thus the only link between controls and commands, so they have to be current before the base
 * OnApply runs.
 */
#include "keypad/PropSheets.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "afxui/CDialog.h"
#include "afxui/CFileDialog.h"
#include "afxui/CFontDialog.h"
#include "afxui/MessageMap.h"
#include "keypad/KeyCodes.h"
#include "keypad/MirButton.h"
#include "win32/module.h"
#include "diagram/ODCommands.h"
#include "keypad/MirKeyModel.h"
#include "keypad/SymValue.h"
#include "win32ui/controls.h"

namespace keypad {

// Only components that answer to IID_IODMirSymbol are cast and asked for their key model. The loop
// does not stop at the first hit, so with several models the last non-null one is kept.
CODMirPropSheet::CODMirPropSheet(std::vector<diagram::CODComponent*> selection, const diagram::CODViewport& viewport,
                                 LPCSTR title)
    : CPropertySheet(title), m_selection(std::move(selection)), m_viewport(viewport) {
    for (diagram::CODComponent* component : m_selection)
        if (component->QueryGuid(IID_IODMirSymbol))
            if (CMirKeyModel* model = static_cast<CODMirSymbol*>(component)->GetKeyModel()) m_model = model;
}

// Wraps the value in a command for the whole selection and hands it to the model. The selection is
// passed without a move because ApplyChanges calls this once per property and needs it again.
// Without a model or a selection the value is dropped silently.
void CODMirPropSheet::applyProperty(int id, diagram::ODPropertyValue value) {
    if (m_model == nullptr || m_selection.empty()) return;
    m_model->Do(std::make_unique<diagram::CODPropertyCommand>(m_selection, id, std::move(value)));
}

// A derived page must copy its controls into its members before it calls this, since ApplyChanges
// reads the members and not the controls. A page that sits in some other kind of sheet skips that
// step and gets just the standard handling.
BOOL CODMirPropPage::OnApply() {
    if (auto* sheet = dynamic_cast<CODMirPropSheet*>(GetSheet())) sheet->ApplyChanges();
    return CPropertyPage::OnApply();
}

// Maps a box's height in grid rows to the highest usable index in the font size list. For example
// 1 row gives 0, 3 rows give 1, 5 rows give 2, and 8 or more give 3.
int LargestFontSize(int rows) { return rows >= 8 ? 3 : rows >= 4 ? 2 : rows >= 2 ? 1 : 0; }

// The order matters here: the lists are filled first, then UpdateData selects entries by index,
// and only then are the sizes that do not fit taken out.
BOOL CSymValuePPGeneral::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    m_backCombo.SubclassDlgItem(Background, this);
    m_foreCombo.SubclassDlgItem(Foreground, this);
    auto fill = [this](int id, std::initializer_list<const char*> texts) {
        if (CWnd* list = GetDlgItem(id))
            for (const char* text : texts) list->SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    };
    // The position of a text is the value stored in the property, so reordering these texts would
    // change the meaning of stored symbols. "Center", for instance, is alignment 1.
    fill(TypeList, {"Edit", "Old", "Min", "Max"});
    fill(AlignmentList, {"Left", "Center", "Right", "Default"});
    fill(FontSizeList, {"Regular", "Double", "Large", "Extra large"});
    // The colours have to be in the combo before one of them can be selected.
    m_backCombo.FillColors(m_palette);
    m_backCombo.SelectColor(m_backColor);
    m_foreCombo.FillColors(m_palette);
    m_foreCombo.SelectColor(m_foreColor);
    UpdateData(FALSE);
    // Only the sizes the box's height admits stay offered.
    if (CWnd* sizes = GetDlgItem(FontSizeList))
    {
        // Deleting from the top down keeps the lower indexes valid. With 4 rows only index 3 goes;
        // with 1 row 3, 2 and 1 go and just "Regular" stays.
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

// The colour combos take no part in DoDataExchange, so they are read by hand. Everything has to be
// in the members before the base call, which sends them to the model.
BOOL CSymValuePPGeneral::OnApply() {
    m_backColor = m_backCombo.GetSelectedColor();
    m_foreColor = m_foreCombo.GetSelectedColor();
    UpdateData(TRUE);
    return CODMirPropPage::OnApply();
}

CSymValuePropSheet::CSymValuePropSheet(std::vector<diagram::CODComponent*> selection,
                                       const diagram::CODViewport& viewport)
    : CODMirPropSheet(std::move(selection), viewport, "Value Box") {
    // The page holds a pointer into the model's palette, not a copy, so the model has to outlive
    // the sheet.
    if (m_model) m_page.m_palette = &m_model->GetPalette();
    // With several symbols selected the last one's values are shown.
    for (diagram::CODComponent* component : m_selection) {
        // The check also guards the static_cast below, which is valid only for Mir symbols.
        if (!component->QueryGuid(IID_IODMirSymbol)) continue;
        const auto& p = component->Properties();
        m_page.m_backColor = static_cast<COLORREF>(p.GetInt(CSymValue::BackColor));
        m_page.m_foreColor = static_cast<COLORREF>(p.GetInt(CSymValue::ForeColor));
        m_page.m_type = p.GetInt(CSymValue::ValueType);
        m_page.m_alignment = p.GetInt(CSymValue::Alignment);
        m_page.m_fontSize = p.GetInt(CSymValue::FontSize);
        // The height of the last symbol decides which font sizes are offered for the whole
        // selection.
        m_page.m_rows = static_cast<CODMirSymbol*>(component)->GetGridRows(viewport);
    }
    AddPage(&m_page);
}

// Each property is sent for the whole selection, changed or not, so applying to a mixed selection
// offers all its symbols the values shown on the page. As an example for the size, a box of 3 rows
// with stored size 3 opens without a selection; DDX then reads -1, and LargestFontSize(3) makes it
// 1.
void CSymValuePropSheet::ApplyChanges() {
    applyProperty(CSymValue::BackColor, diagram::ODColor{m_page.m_backColor});
    applyProperty(CSymValue::ForeColor, diagram::ODColor{m_page.m_foreColor});
    applyProperty(CSymValue::ValueType, int32_t{m_page.m_type});
    applyProperty(CSymValue::Alignment, int32_t{m_page.m_alignment});
    // A size the list no longer offered leaves no selection: the box takes
    // the largest its height admits.
    applyProperty(CSymValue::FontSize,
                  int32_t{m_page.m_fontSize >= 0 ? m_page.m_fontSize : LargestFontSize(m_page.m_rows)});
    // Comes after the last property, so an observer reached by this call finds the complete set of
    // new values.
    if (m_model) m_model->NotifyObservers(nullptr, nullptr);
}

namespace {

// Private window message which the message map below routes to OnMarkModified, so that posting it
// to the page marks the page as changed.
constexpr UINT kMarkModified = WM_USER + 101;

// Folder of the running executable, which the null module handle stands for. The buffer starts
// empty, so if the call fails the result is an empty path and a file name appended to it is looked
// up in the current directory.
std::filesystem::path programFolder() {
    char path[4096] = "";
    GetModuleFileName(nullptr, path, sizeof path);
    return std::filesystem::path(path).parent_path();
}

}  // namespace

BEGIN_MESSAGE_MAP(CMirButtonPPGeneral, CPropertyPage)
    ON_LBN_SELCHANGE(CMirButtonPPGeneral::KeyCodeList, OnKeyCodeChange)
    ON_BN_CLICKED(CMirButtonPPGeneral::FontButton, OnFont)
    ON_BN_CLICKED(CMirButtonPPGeneral::BrowseButton, OnBrowse)
    ON_MESSAGE(kMarkModified, OnMarkModified)
END_MESSAGE_MAP()

BOOL CMirButtonPPGeneral::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    m_faceCombo.SubclassDlgItem(FaceList, this);
    m_shadowCombo.SubclassDlgItem(ShadowList, this);
    m_lineCombo.SubclassDlgItem(LineList, this);
    // Pairs each combo with its stored colour so that all three get the same fill-then-select
    // treatment.
    const std::pair<CBrushCombo*, COLORREF> colours[] = {
        {&m_faceCombo, m_faceColor}, {&m_shadowCombo, m_shadowColor}, {&m_lineCombo, m_lineColor}};
    for (const auto& [combo, colour] : colours) {
        combo->FillColors(m_palette);
        combo->SelectColor(colour);
    }
    for (const auto& [id, texts] : {std::pair{HorzList, std::vector<const char*>{"Left", "Center", "Right"}},
                                    std::pair{VertList, std::vector<const char*>{"Top", "Center", "Bottom"}}})
        if (CWnd* list = GetDlgItem(id))
            for (const char* text : texts) list->SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));

    if (CWnd* list = GetDlgItem(KeyCodeList)) {
        // A file set in m_keyCodesFile takes precedence over the KeyCodes.txt beside the program.
        const auto file = m_keyCodesFile.empty() ? programFolder() / "KeyCodes.txt" : m_keyCodesFile;
        for (const KeyCodeEntry& entry : ReadKeyCodes(file)) {
            // The index returned by the list is used for the item data, because a sorting list box
            // may place the entry somewhere other than at the end.
            const auto index = list->SendMessage(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.name.c_str()));
            list->SendMessage(LB_SETITEMDATA, static_cast<WPARAM>(index), static_cast<LPARAM>(entry.code));
            // If several entries carry the stored code, the last one read ends up selected. If
            // none does, the list stays without a selection and OnApply leaves the code alone.
            if (entry.code == m_keyCode) list->SendMessage(LB_SETCURSEL, static_cast<WPARAM>(index));
        }
    }
    // The call below is wanted for the code text it shows, but it also replaces m_label with the
    // key's name, hence the copy taken around it.
    CString label = m_label;
    OnKeyCodeChange();
    // The stored label wins over the name of the selected key.
    m_label = label;
    // Also puts the stored label back into the edit box, where OnKeyCodeChange may have written
    // the key's name. It must therefore follow the restoring of m_label.
    UpdateData(FALSE);
    return TRUE;
}

void CMirButtonPPGeneral::DoDataExchange(CDataExchange* exchange) {
    CPropertyPage::DoDataExchange(exchange);
    DDX_Text(exchange, LabelEdit, m_label);
    DDX_CBIndex(exchange, HorzList, m_horzAlign);
    DDX_CBIndex(exchange, VertList, m_vertAlign);
    DDX_Text(exchange, PictureEdit, m_picture);
}

// Shows the code of the selected key and takes the key's name as the new label, replacing whatever
// was typed there. Without a list or a selection only the code text is cleared and the label
// stays.
void CMirButtonPPGeneral::OnKeyCodeChange() {
    CWnd* list = GetDlgItem(KeyCodeList);
    const auto index = list ? static_cast<int>(list->SendMessage(LB_GETCURSEL)) : -1;
    if (index < 0) {
        SetDlgItemText(KeyCodeText, "");
        return;
    }
    char code[16];
    std::snprintf(code, sizeof code, "%d", static_cast<int>(list->SendMessage(LB_GETITEMDATA, static_cast<WPARAM>(index))));
    SetDlgItemText(KeyCodeText, code);
    // LB_GETTEXTLEN does not count the terminating null that LB_GETTEXT writes, so one more byte
    // is needed.
    std::vector<char> name(static_cast<size_t>(list->SendMessage(LB_GETTEXTLEN, static_cast<WPARAM>(index))) + 1, '\0');
    list->SendMessage(LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(name.data()));
    SetDlgItemText(LabelEdit, name.data());
    m_label = name.data();
}

// The colour is kept beside the LOGFONT, which has no field for it, and travels through the
// dialog's rgbColors instead. On Cancel both the font and the colour keep their old values.
void CMirButtonPPGeneral::OnFont() {
    CFontDialog dialog(&m_logFont, CF_EFFECTS | CF_SCREENFONTS);
    dialog.m_cf.rgbColors = m_fontColor;
    if (dialog.DoModal() != IDOK) return;
    dialog.GetCurrentFont(&m_logFont);
    m_fontColor = dialog.GetColor();
}

// Only the picture box is rewritten. UpdateData(FALSE) would refresh the other controls as well
// and overwrite a label typed since the last exchange.
void CMirButtonPPGeneral::OnBrowse() {
    CFileDialog dialog(TRUE, "*.ico", nullptr, OFN_HIDEREADONLY, "Icons (*.ico)|*.ico|");
    if (dialog.DoModal() != IDOK) return;
    m_picture = dialog.GetPathName();
    SetDlgItemText(PictureEdit, m_picture.GetString());
}

LRESULT CMirButtonPPGeneral::OnMarkModified(WPARAM, LPARAM) {
    SetModified(TRUE);
    return 0;
}

// Follows the same order as the value box page: colours by hand, the rest by data exchange, and
// the base call last, because it sends the members on.
BOOL CMirButtonPPGeneral::OnApply() {
    m_faceColor = m_faceCombo.GetSelectedColor();
    m_shadowColor = m_shadowCombo.GetSelectedColor();
    m_lineColor = m_lineCombo.GetSelectedColor();
    UpdateData(TRUE);
    // Without a selected entry the key keeps its code.
    if (CWnd* list = GetDlgItem(KeyCodeList)) {
        const auto index = static_cast<int>(list->SendMessage(LB_GETCURSEL));
        if (index >= 0) m_keyCode = static_cast<int>(list->SendMessage(LB_GETITEMDATA, static_cast<WPARAM>(index)));
    }
    return CODMirPropPage::OnApply();
}

CMirButtonPropSheet::CMirButtonPropSheet(std::vector<diagram::CODComponent*> selection,
                                         const diagram::CODViewport& viewport)
    : CODMirPropSheet(std::move(selection), viewport, "Mir Button") {
    if (m_model) m_page.m_palette = &m_model->GetPalette();
    // Each Mir symbol overwrites the values of the one before, so the page shows the last one's.
    for (diagram::CODComponent* component : m_selection) {
        if (!component->QueryGuid(IID_IODMirSymbol)) continue;
        const auto& p = component->Properties();
        m_page.m_faceColor = static_cast<COLORREF>(p.GetInt(CMirButton::FaceColor));
        m_page.m_shadowColor = static_cast<COLORREF>(p.GetInt(CMirButton::ShadowColor));
        m_page.m_lineColor = static_cast<COLORREF>(p.GetInt(CMirButton::LineColor));
        m_page.m_label = p.GetText(CMirButton::Label).c_str();
        m_page.m_horzAlign = p.GetInt(CMirButton::HorzAlign);
        m_page.m_vertAlign = p.GetInt(CMirButton::VertAlign);
        m_page.m_keyCode = p.GetInt(CMirButton::KeyCode);
        m_page.m_picture = p.GetText(CMirButton::Picture).c_str();
        // A symbol without a stored font gets the default ODFont, so the page always has a font
        // and a colour to start from.
        const diagram::ODFont font = p.GetFont(CMirButton::LabelFont).value_or(diagram::ODFont{});
        m_page.m_logFont = CMirButton::MakeLogFont(font);
        m_page.m_fontColor = font.color.value;
    }
    AddPage(&m_page);
}

void CMirButtonPropSheet::ApplyChanges() {
    const CMirButtonPPGeneral& page = m_page;
    applyProperty(CMirButton::FaceColor, diagram::ODColor{page.m_faceColor});
    applyProperty(CMirButton::ShadowColor, diagram::ODColor{page.m_shadowColor});
    applyProperty(CMirButton::LineColor, diagram::ODColor{page.m_lineColor});
    applyProperty(CMirButton::Label, std::string(page.m_label.GetString()));
    diagram::ODFont font;
    font.faceName = page.m_logFont.lfFaceName;
    // A LOGFONT height is negative when it gives the character height, so the sign is dropped: -12
    // is stored as 12.
    font.pointSize = std::abs(page.m_logFont.lfHeight);
    font.weight = page.m_logFont.lfWeight;
    font.italic = page.m_logFont.lfItalic != 0;
    font.underline = page.m_logFont.lfUnderline != 0;
    font.strikeOut = page.m_logFont.lfStrikeOut != 0;
    font.color = diagram::ODColor{page.m_fontColor};
    applyProperty(CMirButton::LabelFont, std::move(font));
    applyProperty(CMirButton::HorzAlign, int32_t{page.m_horzAlign});
    applyProperty(CMirButton::VertAlign, int32_t{page.m_vertAlign});
    applyProperty(CMirButton::KeyCode, int32_t{page.m_keyCode});
    applyProperty(CMirButton::Picture, std::string(page.m_picture.GetString()));
    // These two are set to 1 on every apply, with no control on the page behind them.
    applyProperty(CMirButton::Always1a, int32_t{1});
    applyProperty(CMirButton::Always1b, int32_t{1});
    if (m_model) m_model->NotifyObservers(nullptr, nullptr);
}

}  // namespace keypad
