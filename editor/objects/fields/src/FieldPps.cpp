/*
 * Builds and runs the property sheet of a field, from choosing the pages and preview for its kind
 * to returning the dialog's result. The pages write straight into the chunk they are given and
 * then notify the sheet, so the result tells the caller whether to keep that chunk. The sheet also
 * switches tabs on and off to suit the record. Leaving the message layout page after a switch
 * between panel font and TrueType makes the sheet rebuild its messages page, through a maker
 * stored beforehand.
 */
#include "fields/FieldPps.h"

#include <cstdio>
#include <cctype>
#include <cstring>
#include <string>

#include "fields/FieldPanel.h"
#include "FieldsModule.h"
#include "afxui/CFontDialog.h"
#include "controls/CProjLangSelectedMsg.h"
#include "fields/resource.h"
#include "CLightMLStringBasic.h"
#include "model/fields/MsgString.h"
#include "model/fields/MsgTextField.h"
#include "drawcore/PanelColours.h"
#include "fields/FieldDynGraph.h"
#include "fields/FieldMsgText.h"
#include "fields/FieldOb.h"
#include "fields/FieldRangePpg.h"
#include "model/fields/DynGraphicField.h"
#include "model/fields/FieldDefaults.h"
#include "model/fields/FieldRecord.h"
#include "model/fields/NumericFields.h"
#include "objbase/ObAttribPpg.h"
#include "objbase/PagePickers.h"

namespace {

// These two values are what the pages store in the record's drawMode.
constexpr BYTE kNoFill = 1;
constexpr BYTE kFilled = 2;
// Font kind of a field that shows each language in the project's font for it.
constexpr SHORT kMultilanguageFont = 4;

}  // namespace

// ---- the sheet ------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CFieldPps, CObPps)

BEGIN_MESSAGE_MAP(CFieldPps, CObPps)
    ON_MESSAGE(kFieldFontStyleChanged, OnFontStyleChanged)
    ON_MESSAGE(kFieldIndexChanged, OnIndexChanged)
END_MESSAGE_MAP()

CFieldPps::CFieldPps(CPavOb* preview, CObDataChunk* data, CWnd* parent) : CObPps(preview, data, parent) {}

BOOL CFieldPps::OnInitDialog() {
    // The tab object has to exist before the base runs, because OnDataChanged does nothing without
    // it.
    m_pTabs = std::make_unique<CTabCtrlEx>();
    const BOOL result = CObPps::OnInitDialog();
    // A CWnd can be attached to one window only, so the tab control is subclassed here only if
    // nothing has done so yet.
    if (!m_pTabs->GetSafeHwnd()) m_pTabs->SubclassDlgItem(AFX_IDC_TAB_CONTROL, this);
    // Tab states can be set only now that the tab control has a window; an earlier call would have
    // returned early.
    OnDataChanged();
    return result;
}

// Recomputes the tab states from the record and can be called at any time: with no record or no
// tab window it leaves everything as it is.
void CFieldPps::OnDataChanged() {
    auto* field = dynamic_cast<CFieldRec*>(m_pData);
    const tagFIELDREC* record = field ? field->GetFieldRecord() : nullptr;
    if (!record || !m_pTabs || !m_pTabs->GetSafeHwnd()) return;
    const bool indexed = model::IsIndexed(*record);
    const BYTE type = record->display.displayType;
    // A negative index means the sheet has no such tab. The range tab is closed only when the
    // field is both indexed and a horizontal or vertical bar; an indexed field of another display
    // type keeps it.
    if (m_nRangeTab >= 0)
        m_pTabs->EnableTab(m_nRangeTab,
                           !(indexed && (type == model::kDisplayBarHorizontal || type == model::kDisplayBarVertical)));
    if (m_nMessagesTab >= 0) m_pTabs->EnableTab(m_nMessagesTab, !indexed);
}

// AddPage appends, so index must equal the number of pages already added, or OnDataChanged would
// switch the wrong tab. m_madePages owns the page and m_pMessagesPage only points to it; the maker
// is kept so that OnFontStyleChanged can build a replacement.
void CFieldPps::SetMessagesPage(int index, PageMaker maker) {
    m_makeMessagesPage = std::move(maker);
    m_nMessagesTab = index;
    m_madePages.push_back(m_makeMessagesPage());
    m_pMessagesPage = m_madePages.back().get();
    AddPage(m_pMessagesPage);
}

// Replaces the messages page in its place. AddPage can only append, so the pages behind have to
// come off first: with layout, messages and attributes at 0, 1 and 2, attributes is set aside,
// messages is removed, the new page lands at 1 and attributes returns to 2. Returns 0 when there
// was nothing to replace.
LRESULT CFieldPps::OnFontStyleChanged(WPARAM, LPARAM) {
    if (!m_makeMessagesPage || !m_pMessagesPage) return 0;
    const int index = GetPageIndex(m_pMessagesPage);
    if (index < 0) return 0;
    // The pages behind the messages page come back after the new one.
    std::vector<CPropertyPage*> behind;
    // Each removal moves the remaining pages down by one, so the next page to take is again at
    // index + 1.
    while (GetPageCount() > index + 1) {
        behind.push_back(GetPage(index + 1));
        RemovePage(index + 1);
    }
    RemovePage(index);
    // The old page's object stays in m_madePages and is not destroyed here; only the pointer to
    // the current page moves on.
    m_madePages.push_back(m_makeMessagesPage());
    m_pMessagesPage = m_madePages.back().get();
    AddPage(m_pMessagesPage);
    for (CPropertyPage* page : behind) AddPage(page);
    // The tabs behind were taken off and added again, so their enabled state has to be set anew.
    OnDataChanged();
    return 1;
}

// The sender passes a pointer in lParam that is read during the call and not kept. Without it, or
// with a preview that shows no message text, the result is 0 and nothing changes.
LRESULT CFieldPps::OnIndexChanged(WPARAM, LPARAM lParam) {
    const auto* changed = reinterpret_cast<const CFieldIndexChangedMsg*>(lParam);
    auto* preview = dynamic_cast<CFieldMsgTextOb*>(m_pObject);
    if (!changed || !preview) return 0;
    preview->SetPreviewMessage(changed->m_nOffset);
    if (m_pPreview && m_pPreview->GetSafeHwnd()) m_pPreview->RefreshFromObject();
    return 1;
}

BOOL CFieldPps::IsTabEnabled(int index) const {
    // Until the tab control has a window, every tab counts as enabled.
    return m_pTabs && m_pTabs->GetSafeHwnd() ? m_pTabs->IsTabEnabled(index) : TRUE;
}

// ---- the text page ----------------------------------------------------------------

BEGIN_MESSAGE_MAP(CFieldTextPpg, CPropertyPageExt)
    ON_NOTIFY(CPN_SELECTED, IDC_FIELD_TEXT_COLOUR, OnTextColour)
    ON_NOTIFY(CPN_SELECTED, IDC_FIELD_BACK_COLOUR, OnBackColour)
    ON_BN_CLICKED(IDC_FIELD_TRANSPARENT, OnTransparent)
    ON_BN_CLICKED(IDC_FIELD_FONT_FIXED, OnFixedFont)
    ON_BN_CLICKED(IDC_FIELD_FONT_CUSTOM, OnCustomFont)
    ON_BN_CLICKED(IDC_FIELD_FONT_BUTTON, OnFontButton)
    ON_COMMAND(ID_TEXT_FONT_SIZE, OnFontSizeButton)
    ON_COMMAND_RANGE(ID_SIZE_REGULAR, ID_SIZE_EXTRA_LARGE, OnFontSizeCommand)
    ON_MESSAGE(WM_COMMANDHELP, OnCommandHelp)
END_MESSAGE_MAP()

CFieldTextPpg::CFieldTextPpg(CFieldRec* data, UINT templateId) : CPropertyPageExt(templateId, 0), m_pData(data) {}

bool CFieldTextPpg::IsNumeric() const { return dynamic_cast<const CNumericField*>(m_pData) != nullptr; }

// Fills the controls from the record. It needs a chunk that has one, since the header is used
// without a check.
BOOL CFieldTextPpg::OnInitDialog() {
    CPropertyPageExt::OnInitDialog();
    sOBHDR& head = *m_pData->GetRecord();
    // Fields offer the panel's own colours only, never the 256-colour set.
    m_colours = PanelPickerColours(0);
    const bool transparent = head.drawMode == kNoFill;
    if (PlaceColourPicker(this, m_textColour, IDC_FIELD_TEXT_COLOUR, m_colours))
        m_textColour.SetColour(fields::TextColour(*m_pData));
    if (PlaceColourPicker(this, m_backColour, IDC_FIELD_BACK_COLOUR, m_colours)) {
        m_backColour.SetColour(fields::BackgroundColour(*m_pData));
        // A transparent field draws no fill, so its background colour cannot be picked.
        m_backColour.EnableWindow(!transparent);
    }
    CheckDlgButton(IDC_FIELD_TRANSPARENT, transparent ? BST_CHECKED : BST_UNCHECKED);
    // The toolbar must be created before the size button is shown or hidden, because
    // ShowFontSizeButton does nothing while the toolbar has no window.
    objbase::CreateTextToolBar(this, m_toolBar);
    // Sizes are those of the panel font; a TrueType font has its own.
    ShowFontSizeButton(m_pData->GetFontKind() == CHUNK_FONT_PANEL);
    if (IsNumeric()) UpdateFontControls();
    return TRUE;
}

void CFieldTextPpg::ShowFontSizeButton(bool show) {
    if (m_toolBar.GetSafeHwnd()) m_toolBar.HideButton(ID_TEXT_FONT_SIZE, show ? FALSE : TRUE);
}

void CFieldTextPpg::EnableFontSizeButton(bool enable) {
    if (m_toolBar.GetSafeHwnd()) m_toolBar.SendMessage(TB_ENABLEBUTTON, ID_TEXT_FONT_SIZE, enable ? TRUE : FALSE);
}

// Changes the grid code and, if resize is set, keeps the field's size in characters. That size has
// to be read before the code changes: a field of 10 by 2 steps is then set to 10 by 2 steps of the
// new grid.
void CFieldTextPpg::SetFontSize(int sizeCode, BOOL resize) {
    const model::Size characters = m_pData->GetSizeInGridSteps();
    m_pData->GetRecord()->gridCode = static_cast<BYTE>(sizeCode);
    if (resize) m_pData->SetSizeInGridSteps(characters);
}

// The shared chooser gets two callbacks, one to apply a size and one to test whether the field
// still has a valid place on the page. The sheet is told only if the new size stands.
bool CFieldTextPpg::ChooseFontSize(int sizeCode) {
    const bool stands = objbase::ChooseFontSize(
        this, *m_pData, sizeCode, [this](int code, BOOL resize) { SetFontSize(code, resize); },
        [this] { return fields::CheckPlacementOnPage(this, m_pData, FALSE) != FALSE; });
    if (stands) NotifyObSheet(this);
    return stands;
}

HMENU CFieldTextPpg::LoadFontSizeMenu() const { return objbase::LoadFontSizeMenu(m_pData->GetRecord()->gridCode); }

void CFieldTextPpg::OnFontSizeButton() {
    if (m_toolBar.GetSafeHwnd()) objbase::TrackFontSizeMenu(this, m_toolBar, m_pData->GetRecord()->gridCode);
}

void CFieldTextPpg::OnFontSizeCommand(UINT id) { ChooseFontSize(objbase::FontSizeCodeOfCommand(id)); }

// The font controls are refreshed at each activation, as the panel's TrueType support and the
// field's font kind are read afresh there.
BOOL CFieldTextPpg::OnSetActive() {
    if (IsNumeric()) UpdateFontControls();
    return CPropertyPage::OnSetActive();
}

// Shows the font choice of a numeric field, or hides the whole group when the panel shows no
// TrueType fields. In that case it returns before it touches the size button or the data.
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
    ShowFontSizeButton(fixed);
    // This step writes to the field, not just to the controls: a field with the panel font is
    // converted whenever the controls are refreshed.
    if (fixed) m_pData->ConvertToPanelFont();
}

void CFieldTextPpg::OnTextColour(NMHDR* header, LRESULT* result) {
    const auto* chosen = reinterpret_cast<const NMCOOLSELECT*>(header);
    sOBHDR& head = *m_pData->GetRecord();
    // The record stores a one-byte palette index, not the RGB value picked, so the colour is
    // looked up in the palette of the record's own kind. Text uses colour2 and the background
    // colour1.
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
    // Only the draw mode changes. The background colour stays in colour1, so clearing the check
    // box brings the former colour back.
    m_pData->GetRecord()->drawMode = transparent ? kNoFill : kFilled;
    if (m_backColour.GetSafeHwnd()) m_backColour.EnableWindow(!transparent);
    NotifyObSheet(this);
}

void CFieldTextPpg::OnFixedFont() {
    EnableDlgItem(IDC_FIELD_FONT_BUTTON, FALSE);
    ShowFontSizeButton(true);
    if (IsNumeric()) m_pData->ConvertToPanelFont();
    NotifyObSheet(this);
}

// Switches the field to TrueType by setting both the font kind and the record flag, then gives it
// Arial as a starting font.
void CFieldTextPpg::OnCustomFont() {
    m_pData->SetFontKind(CHUNK_FONT_TRUETYPE);
    m_pData->SetRecordFlag(OBHDR_FLAG_TRUETYPE, true);
    EnableDlgItem(IDC_FIELD_FONT_BUTTON, TRUE);
    ShowFontSizeButton(false);
    CTTFData font;
    LOGFONT logFont{};
    // A negative height asks for the character height without internal leading; 13 pixels are
    // about 10 points at 96 dpi.
    logFont.lfHeight = -13;
    // The copy stops one short of the array, and the zeroed struct supplies the terminator.
    std::strncpy(logFont.lfFaceName, "Arial", sizeof logFont.lfFaceName - 1);
    font.SetLogFontBytes(reinterpret_cast<const BYTE*>(&logFont));
    m_pData->SetTrueTypeFont(font);
    NotifyObSheet(this);
}

namespace {

// Copies the stored bytes as a LOGFONT, so they must cover a whole one. The last character of the
// name is forced to zero, as the stored bytes need not end the string themselves.
LOGFONT LogFontOf(const CTTFData& font) {
    LOGFONT logFont{};
    std::memcpy(&logFont, font.GetLogFontBytes().data(), sizeof logFont);
    logFont.lfFaceName[sizeof logFont.lfFaceName - 1] = 0;
    return logFont;
}

// Decides by the text after the last dot, in any case: "Sample.TTC" counts as a collection,
// "a.ttc.ttf" does not, and a name without a dot does not either.
bool IsCollectionFile(const std::string& file) {
    const std::size_t dot = file.rfind('.');
    if (dot == std::string::npos) return false;
    std::string extension = file.substr(dot + 1);
    // tolower is undefined for negative values, which a plain char above 127 can have, hence the
    // cast to unsigned char.
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return extension == "ttc";
}

}  // namespace

// A numeric field's font must be a single-font file: the panel cannot take
// a font out of a collection.
void CFieldTextPpg::OnFontButton() {
    CTTFData font;
    m_pData->GetTrueTypeFont(font);
    LOGFONT logFont = LogFontOf(font);
    // An empty face name means no font has been set yet, so the dialog opens on Arial.
    if (logFont.lfFaceName[0] == 0) {
        std::strncpy(logFont.lfFaceName, "Arial", sizeof logFont.lfFaceName - 1);
        logFont.lfHeight = -13;
    }
    // CF_INITTOLOGFONTSTRUCT is what makes the dialog start from logFont; without it the current
    // font would not be preselected.
    CFontDialog dialog(&logFont, CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT | CF_EFFECTS);
    if (dialog.DoModal() != IDOK) return;
    dialog.GetCurrentFont(&logFont);
    // Starting from a copy keeps whatever else the font data holds, as only the LOGFONT bytes are
    // replaced.
    CTTFData chosen = font;
    chosen.SetLogFontBytes(reinterpret_cast<const BYTE*>(&logFont));
    if (IsNumeric()) {
        // The test comes before the field is changed, so a refused font leaves the old one in
        // place and the sheet is not notified.
        if (IsCollectionFile(chosen.GetFontFileName())) {
            MessageBox(fields::OwnString(IDS_TTC_REFUSED).GetString(), nullptr, MB_OK | MB_ICONEXCLAMATION);
            return;
        }
        m_pData->SetTrueTypeFont(chosen);
        int columns = 1, rows = 1;
        // The size in characters is asked for after the new font is set and then written back.
        // Both counts start at 1, so they hold a usable value even if the call fills neither.
        m_pData->GetTTFSizeInChars(columns, rows);
        m_pData->SetTTFSizeInChars(columns, rows);
    } else {
        m_pData->SetTrueTypeFont(chosen);
    }
    NotifyObSheet(this);
}

// ---- the bargraph's text page ------------------------------------------------------

BOOL CBargraphTextPpg::OnInitDialog() {
    // The base has to run first, because it creates the toolbar and sets the size button that are
    // hidden here.
    const BOOL result = CFieldTextPpg::OnInitDialog();
    ShowFontSizeButton(false);
    ShowDlgItem(IDC_TEXT_TOOLBAR_PLACEHOLDER, SW_HIDE);
    if (m_toolBar.GetSafeHwnd()) m_toolBar.ShowWindow(SW_HIDE);
    return result;
}

// ---- the message field's layout page ------------------------------------------------------

BEGIN_MESSAGE_MAP(CFieldTextMsgLayout, CFieldTextPpg)
    ON_BN_CLICKED(IDC_MSG_FONT_FIXED, OnMsgFixed)
    ON_BN_CLICKED(IDC_MSG_FONT_CUSTOM, OnMsgCustom)
    ON_BN_CLICKED(IDC_MSG_FONT_MULTILANGUAGE, OnMsgMultilanguage)
    ON_BN_CLICKED(IDC_MSG_FONT_BUTTON, OnMsgFont)
    ON_MESSAGE(WM_PROJ_LANG_SELECTED, OnLanguageSelected)
END_MESSAGE_MAP()

CFieldTextMsgLayout::CFieldTextMsgLayout(CFieldRec* data) : CFieldTextPpg(data, IDD_FIELD_MSG_LAYOUT) {}

// Sets the controls from the field's font kind and changes no data. It starts from the most
// limited state, panel font checked and every choice disabled, and opens up from there: the
// choices need a TrueType message field on a panel that shows TrueType text, and the font button
// also needs the custom or multilanguage kind. The size button works the other way and is disabled
// for those two kinds.
void CFieldTextMsgLayout::UpdateStyleControls() {
    CheckDlgButton(IDC_MSG_FONT_FIXED, BST_CHECKED);
    CheckDlgButton(IDC_MSG_FONT_CUSTOM, BST_UNCHECKED);
    CheckDlgButton(IDC_MSG_FONT_MULTILANGUAGE, BST_UNCHECKED);
    EnableDlgItems(FALSE, 4, IDC_MSG_FONT_CUSTOM, IDC_MSG_FONT_MULTILANGUAGE, IDC_MSG_FONT_FIXED, IDC_MSG_FONT_BUTTON);
    EnableFontSizeButton(true);
    if (!dynamic_cast<CTTFMsgTextField*>(m_pData) || !fields::PanelShowsTrueTypeText()) return;
    EnableDlgItems(TRUE, 3, IDC_MSG_FONT_CUSTOM, IDC_MSG_FONT_MULTILANGUAGE, IDC_MSG_FONT_FIXED);
    const SHORT kind = m_pData->GetFontKind();
    if (kind != CHUNK_FONT_TRUETYPE && kind != kMultilanguageFont) return;
    EnableDlgItem(IDC_MSG_FONT_BUTTON, TRUE);
    EnableFontSizeButton(false);
    CheckDlgButton(IDC_MSG_FONT_FIXED, BST_UNCHECKED);
    CheckDlgButton(kind == CHUNK_FONT_TRUETYPE ? IDC_MSG_FONT_CUSTOM : IDC_MSG_FONT_MULTILANGUAGE, BST_CHECKED);
}

// Going back to the panel font cuts messages to one line, so it asks first. A field that already
// has the panel font is not asked about or cut.
void CFieldTextMsgLayout::OnMsgFixed() {
    if (m_pData->GetFontKind() != CHUNK_FONT_PANEL) {
        if (MessageBox(fields::OwnString(IDS_TRUNCATE_MESSAGES).GetString(), nullptr, MB_YESNO | MB_ICONQUESTION) !=
            IDYES) {
            // The click has already moved the radio button while the font kind is unchanged, so a
            // refusal sets the buttons back from the data.
            UpdateStyleControls();
            return;
        }
        TruncateMessagesToFirstLine();
    }
    m_pData->SetFontKind(CHUNK_FONT_PANEL);
    UpdateStyleControls();
    NotifyObSheet(this);
}

// Unlike the change to the panel font, this one leaves the message texts alone and needs no
// question.
void CFieldTextMsgLayout::OnMsgCustom() {
    m_pData->SetFontKind(CHUNK_FONT_TRUETYPE);
    UpdateStyleControls();
    NotifyObSheet(this);
}

void CFieldTextMsgLayout::OnMsgMultilanguage() {
    m_pData->SetFontKind(kMultilanguageFont);
    UpdateStyleControls();
    NotifyObSheet(this);
}

void CFieldTextMsgLayout::OnMsgFont() {
    auto* field = dynamic_cast<CTTFMsgTextField*>(m_pData);
    if (!field) return;
    LOGFONT logFont{};
    // GetLogFont and SetLogFont work on a raw buffer, so the build stops if its size and that of
    // LOGFONT ever differ; otherwise the calls could run past the struct.
    static_assert(sizeof logFont == TTF_LOGFONT_SIZE);
    field->GetLogFont(reinterpret_cast<BYTE*>(&logFont));
    logFont.lfFaceName[sizeof logFont.lfFaceName - 1] = 0;
    if (logFont.lfFaceName[0] == 0) std::strncpy(logFont.lfFaceName, "Arial", sizeof logFont.lfFaceName - 1);
    CFontDialog dialog(&logFont, CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT | CF_EFFECTS);
    if (dialog.DoModal() != IDOK) return;
    dialog.GetCurrentFont(&logFont);
    field->SetLogFont(reinterpret_cast<const BYTE*>(&logFont));
    UpdateStyleControls();
    NotifyObSheet(this);
}

// Cuts each language of each message at its first line break, in the first message list only.
// "Pump on\r\nTank 2" becomes "Pump on", a text that starts with the break becomes empty, and one
// without a break is not written at all.
void CFieldTextMsgLayout::TruncateMessagesToFirstLine() {
    auto* field = dynamic_cast<CMsgTextField*>(m_pData);
    if (!field || field->GetMessageLists().empty() || !field->GetMessageLists().front()) return;
    for (CLightMLStringBasic* message : field->GetMessageLists().front()->GetStringVector()) {
        // The list can hold empty slots, which are skipped.
        if (!message) continue;
        for (int language = 0; language < message->NumLanguages(); ++language) {
            const CString text = message->GetLanguage(language);
            const int lineEnd = text.Find("\r\n");
            if (lineEnd >= 0) message->PutLanguage(language, text.Left(lineEnd));
        }
    }
}

LRESULT CFieldTextMsgLayout::OnLanguageSelected(WPARAM wParam, LPARAM lParam) {
    const auto* selected = reinterpret_cast<const CProjLangSelectedMsg*>(lParam);
    // Only the low byte of the language number is kept.
    if (selected) m_nLanguage = selected->m_nLanguage & 0xFF;
    // The message goes on to the sheet with its parameters unchanged, so other receivers see the
    // full value.
    if (CWnd* sheet = GetParent()) sheet->SendMessage(WM_PROJ_LANG_SELECTED, wParam, lParam);
    return 0;
}

BOOL CFieldTextMsgLayout::OnSetActive() {
    // Remembers whether the panel font was in use on entry, which OnKillActive compares with the
    // state on leaving.
    m_bFixedAtActivation = m_pData->GetFontKind() == CHUNK_FONT_PANEL;
    UpdateStyleControls();
    return CFieldTextPpg::OnSetActive();
}

BOOL CFieldTextMsgLayout::OnKillActive() {
    const BOOL fixed = m_pData->GetFontKind() == CHUNK_FONT_PANEL;
    // Only the net change between panel font and the rest counts. Going from panel to custom and
    // back sends nothing, and neither does custom to multilanguage, as both are not the panel
    // font. SendMessage returns only after the sheet has replaced its messages page, so this is
    // done before the page is left.
    if (fixed != m_bFixedAtActivation)
        if (CWnd* sheet = GetParent()) sheet->SendMessage(kFieldFontStyleChanged, 0, 0);
    return CPropertyPage::OnKillActive();
}

// ---- running a kind's sheet ------------------------------------------------------------

namespace fields {

namespace {

// Returns null for a kind without a preview, such as the attribute field; the sheet is then built
// with a null preview.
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

// Edits copy in place, so a caller that gets IDCANCEL has to discard it. The same result comes
// back without a dialog when copy is no field, has no field record or is of a kind with no case
// below.
int RunFieldSheet(UINT kind, CWnd* parent, CObDataChunk* copy) {
    auto* field = dynamic_cast<CFieldRec*>(copy);
    if (!field || !field->GetFieldRecord()) return IDCANCEL;
    std::unique_ptr<CFieldOb> preview = PreviewOf(kind);
    if (preview) preview->AttachData(copy);
    CFieldPps sheet(preview.get(), copy, parent);
    std::vector<std::unique_ptr<CPropertyPage>> pages;
    const auto add = [&](std::unique_ptr<CPropertyPage> page) {
        // The sheet keeps only a plain pointer, so the vector owns the pages and must hold them
        // until DoModal has returned.
        sheet.AddPage(page.get());
        pages.push_back(std::move(page));
    };
    const auto addAttributes = [&] { add(std::make_unique<CObAttribPpg>(copy, PanelOffersFullAttributes())); };
    switch (kind) {
    case kNumericFieldTool:
        add(std::make_unique<CFieldNumericGenPpg>(field));
        add(std::make_unique<CFieldTextPpg>(field, IDD_FIELD_LAYOUT));
        add(std::make_unique<CFieldMinMaxPpg>(field));
        add(std::make_unique<CFieldScalePpg2>(field, 0));
        addAttributes();
        // The index follows the order of the calls above: general is 0, layout 1 and the limits
        // page 2. A page added before the limits page would need a new number here.
        sheet.SetRangeTabIndex(2);
        break;
    case kBargraphFieldTool:
        add(std::make_unique<CFieldBargraphGenPpg>(field));
        add(std::make_unique<CBargraphTextPpg>(field));
        add(std::make_unique<CFieldMinMaxPpg>(field));
        add(std::make_unique<CFieldScalePpg2>(field, 0));
        addAttributes();
        sheet.SetRangeTabIndex(2);
        break;
    case kAttributeFieldTool: add(std::make_unique<CFieldAttributeGenPpg>(field)); break;
    case kDynGraphFieldTool: {
        auto* graphic = dynamic_cast<CDynGraphicField*>(field);
        // The animation page needs the graphic type itself, so a field of another type ends here
        // before a sheet is shown.
        if (!graphic) return IDCANCEL;
        add(std::make_unique<CFieldDynGraphGenPpg>(field));
        addAttributes();
        add(std::make_unique<CFieldAnimatePpg2>(graphic));
        break;
    }
    case kDateFieldTool:
    case kTimeFieldTool:
        // Date and time fields share one page class, and the dialog template depends on whether
        // the panel shows TrueType fields.
        add(std::make_unique<CFieldTextPpg>(field, PanelShowsTrueTypeFields() ? IDD_TTF_LAYOUT : IDD_FIELD_TEXT));
        addAttributes();
        break;
    default: return IDCANCEL;
    }
    const auto result = static_cast<int>(sheet.DoModal());
    // A numeric field accepted with OK becomes the default record; a cancelled sheet or another
    // kind leaves the default alone.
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
    // Date and time previews share this method, so the kind comes from the object and not from a
    // constant.
    return fields::RunFieldSheet(GetKind(), parent, copy);
}
