// The Layout page of the touch cell sheet.
// The model's touch headers come before the window layer, whose Qt headers
// define "slots".
#include "model/touch/SwitchTouchCellData.h"
#include "model/touch/TouchCellData.h"

#include "touchobjects/TCColorPpg.h"

#include <cstring>

#include "CLightMLStringBasic.h"
#include "afxui/CFontDialog.h"
#include "model/chunks/SVGDataChunk.h"
#include "controls/CProjLangSelectedMsg.h"
#include "controls/CXFontDialog.h"
#include "controls/SpecialCharacterPicker.h"
#include "pageview/views/PageView.h"
#include "drawcore/PanelColours.h"
#include "fields/FieldPps.h"
#include "model/chunks/LanguageFont.h"
#include "modelservices/LanguageHost.h"
#include "modelservices/PanelDescription.h"
#include "objbase/ObPps.h"
#include "objbase/TextFontSize.h"
#include "kernel/objects/PanelWindow.h"
#include "sTOUCHREC.h"
#include "touchobjects/BtnBaseOb.h"
#include "touchobjects/ButtonLooks.h"
#include "touchobjects/TCPps.h"

using namespace touch;

namespace {

// The values match GDI's TRANSPARENT and OPAQUE background modes and are stored in both
// textBackground and drawMode.
constexpr BYTE kTransparent = 1, kOpaque = 2;
// The panel's display colours of text and text background.
constexpr int kDisplayText = 0, kDisplayTextBackground = 4;
// The edit control shows the face at this height; the size in the record is not changed.
constexpr LONG kLabelFontHeight = 16;

const model::PanelDescription& Panel() { return model::CurrentPanelDescription(); }
bool ColourPanel() { return Panel().HasColour(); }
bool GraphicPanel() { return Panel().IsPixelAddressed(); }

// The mask drops the top byte, leaving a plain 24-bit RGB value for the pickers.
COLORREF Colour(const sOBHDR& head, int index) {
    return draw::GetPanelColorRGB(index, head.paletteKind) & 0xFFFFFFu;
}

}  // namespace

BEGIN_MESSAGE_MAP(CTCColorPpg, CPropertyPageExt)
    ON_EN_CHANGE(IDC_TC_LABEL, OnLabelChanged)
    ON_BN_CLICKED(IDC_TC_FONT_FIXED, OnFixed)
    ON_BN_CLICKED(IDC_TC_FONT_CUSTOM, OnCustom)
    ON_BN_CLICKED(IDC_TC_FONT_MULTILANGUAGE, OnMultilanguage)
    ON_BN_CLICKED(IDC_TC_TEXT_TRANSPARENT, OnTextTransparent)
    ON_BN_CLICKED(IDC_TC_BACK_TRANSPARENT, OnBackgroundTransparent)
    ON_BN_CLICKED(IDC_TC_FONT_BUTTON, OnFont)
    ON_COMMAND(ID_TEXT_SPECIAL_CHARACTERS, OnSpecialCharacters)
    ON_COMMAND(ID_TEXT_SELECT_LANGUAGE, OnSelectLanguage)
    ON_COMMAND(ID_TC_TOP_LEGEND, OnTopLegend)
    ON_COMMAND(ID_TC_CENTRE_LEGEND, OnCentreLegend)
    ON_NOTIFY(CPN_SELECTED, IDC_TC_TEXT_COLOUR, OnPicker)
    ON_NOTIFY(CPN_SELECTED, IDC_TC_TEXT_BACK_COLOUR, OnPicker)
    ON_NOTIFY(CPN_SELECTED, IDC_TC_BACK_COLOUR, OnPicker)
    ON_NOTIFY(CPN_SELECTED, IDC_TC_LINE_COLOUR, OnPicker)
    ON_NOTIFY(CPN_SELECTED, IDC_TC_OFF_COLOUR, OnPicker)
    ON_NOTIFY(CPN_SELECTED, IDC_TC_ON_COLOUR, OnPicker)
    ON_MESSAGE(WM_PROJ_LANG_SELECTED, OnLanguageSelected)
    ON_MESSAGE(WM_COMMANDHELP, OnCommandHelp)
END_MESSAGE_MAP()

CTCColorPpg::CTCColorPpg(CTouchCellData* data, UINT templateId) : CPropertyPageExt(templateId, 0), m_pData(data) {}

// Covers a page destroyed without OnOK or OnCancel; after either of them there is nothing left to
// delete.
CTCColorPpg::~CTCColorPpg() { DeleteLabelFont(); }

// The font choice is a bit of verticalAlign, not a member of the page. Code that changes the
// choice must therefore write the record before it calls anything that asks Fixed().
bool CTCColorPpg::Fixed() const { return (m_pData->GetTouchRecord().verticalAlign & kFixedFontLegend) != 0; }

BOOL CTCColorPpg::OnInitDialog() {
    CPropertyPageExt::OnInitDialog();
    CDlgCtrlUtils::Attach(this);
    m_label.SubclassDlgItem(IDC_TC_LABEL, this);
    // Kept so that OnOK and OnCancel can give the label its dialog font back before the page's own
    // font is deleted.
    m_hControlFont = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT));
    // Text dragged onto the label goes into it.
    m_dropTarget.Register(&m_label);
    // The page also works without a toolbar: CheckLegend and OnSelectLanguage test its window
    // first.
    if (objbase::CreateTextToolBar(this, m_toolBar)) {
        m_toolBar.HideButton(ID_TEXT_FONT_SIZE, TRUE);
        for (UINT command : {ID_TEXT_SPECIAL_CHARACTERS, ID_TEXT_SELECT_LANGUAGE, ID_TC_TOP_LEGEND, ID_TC_CENTRE_LEGEND})
            m_toolBar.HideButton(command, FALSE);
        m_toolBar.SetLanguageNames(fields::ProjectLanguageNames());
    }
    // A cell no taller than one character cell has no room for the fixed font.
    const sTOUCHREC& record = m_pData->GetTouchRecord();
    if (Panel().CharHeight() >= m_pData->GetRect().Normalized().Height()) EnableDlgItem(IDC_TC_FONT_FIXED, FALSE);
    if (Fixed()) {
        CheckRadioButton(IDC_TC_FONT_FIXED, IDC_TC_FONT_MULTILANGUAGE, IDC_TC_FONT_FIXED);
        CheckLegend(true);
    } else {
        CheckLegend((record.verticalAlign & kCentreLegend) == 0);
        CheckRadioButton(IDC_TC_FONT_FIXED, IDC_TC_FONT_MULTILANGUAGE,
                         m_pData->UsesFontTable() ? IDC_TC_FONT_MULTILANGUAGE : IDC_TC_FONT_CUSTOM);
    }
    EnableDlgItem(IDC_TC_FONT_BUTTON, !Fixed());
    EnableDlgItem(IDC_TC_TEXT_TRANSPARENT, !Fixed());
    m_nLanguage = model::CurrentLanguageGlobals().current;
    m_toolBar.SetCurrentLanguage(m_nLanguage);

    m_colours = PanelPickerColours(record.head.paletteKind);
    for (auto [picker, id] : {std::pair{&m_textBack, IDC_TC_TEXT_BACK_COLOUR}, std::pair{&m_textColour, IDC_TC_TEXT_COLOUR},
                              std::pair{&m_background, IDC_TC_BACK_COLOUR}, std::pair{&m_line, IDC_TC_LINE_COLOUR},
                              std::pair{&m_off, IDC_TC_OFF_COLOUR}, std::pair{&m_on, IDC_TC_ON_COLOUR}}) {
        // A failed picker ends the set-up early. CTCSwitchColorPpg::OnInitDialog tests the FALSE
        // and then does not create its tabs.
        if (!PlaceColourPicker(this, *picker, id, m_colours)) return FALSE;
        picker->SetFlatMode(FALSE);
    }
    SetPickers();
    EnableDlgItem(IDC_TC_BACK_TRANSPARENT, GraphicPanel());
    CheckDlgButton(IDC_TC_TEXT_TRANSPARENT, record.textBackground == kTransparent ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_TC_BACK_TRANSPARENT, record.head.drawMode == kTransparent ? BST_CHECKED : BST_UNCHECKED);
    for (UINT id : {IDC_TC_OFF_COLOUR, IDC_TC_ON_COLOUR, IDC_TC_OFF_LABEL, IDC_TC_ON_LABEL})
        ShowDlgItem(id, m_bShowOnOff ? SW_SHOW : SW_HIDE);
    // Comes after the check boxes are set, because the rules read the boxes and not the record.
    ApplyEnableRules();
    return TRUE;
}

// The record holds palette indexes and the pickers hold RGB values; OnPicker converts the other
// way. The pairing of field and picker must be the same in both.
void CTCColorPpg::SetPickers() {
    const sOBHDR& head = m_pData->GetTouchRecord().head;
    m_textBack.SetColour(Colour(head, head.colour4));
    m_textColour.SetColour(Colour(head, head.colour3));
    m_background.SetColour(Colour(head, head.colour2));
    m_line.SetColour(Colour(head, head.colour1));
    m_off.SetColour(Colour(head, head.buttonColour1));
    m_on.SetColour(Colour(head, head.buttonColour2));
}

// Keeps the two legend buttons as an either-or pair. The centre legend needs a font other than the
// fixed one and a page that allows it, while special characters are offered only for the fixed
// font. Call it after verticalAlign is written, since it asks Fixed().
void CTCColorPpg::CheckLegend(bool top) {
    if (!m_toolBar.GetSafeHwnd()) return;
    m_toolBar.SendMessage(TB_CHECKBUTTON, ID_TC_TOP_LEGEND, top ? TRUE : FALSE);
    m_toolBar.SendMessage(TB_CHECKBUTTON, ID_TC_CENTRE_LEGEND, top ? FALSE : TRUE);
    m_toolBar.SendMessage(TB_ENABLEBUTTON, ID_TC_CENTRE_LEGEND, !Fixed() && m_bCentreAllowed);
    m_toolBar.SendMessage(TB_ENABLEBUTTON, ID_TEXT_SPECIAL_CHARACTERS, Fixed());
}

// Starts from defaults, lets the style and the kind of panel change them, then applies the text
// transparency box and the fixed font, and only at the end touches the controls. A new rule has to
// go before the first EnableDlgItem to take effect.
void CTCColorPpg::ApplyEnableRules() {
    const sTOUCHREC& record = m_pData->GetTouchRecord();
    const int style = record.head.subKind;
    const bool colour = ColourPanel(), graphic = GraphicPanel();
    const bool isSwitch = record.head.type == model::kTouchSelectorSwitch;
    bool textTransparency = true, text = true, textBack = true, line = true, backTransparency = false, back = true;
    if (style == kStyleRound || style == kStyleRectangle) {
        // These looks allow no transparency and no line colour. Only a selector switch offers a
        // text colour, and only a colour panel a background colour.
        textTransparency = false, text = isSwitch, textBack = false, line = false, back = colour;
    } else if (style == kStyleCustom || style == kStyleWindowsCustom) {
        textTransparency = colour, line = style == kStyleWindowsCustom, backTransparency = colour, back = false;
    } else if (colour) {
        backTransparency = graphic;
        // A transparent background has no colour to choose, so ticking the box switches its picker
        // off.
        back = !(graphic && IsDlgButtonChecked(IDC_TC_BACK_TRANSPARENT) == BST_CHECKED);
    } else {
        // With the fixed font on a monochrome text panel OnFixed sets both text colours itself, so
        // neither can be picked.
        text = !(Fixed() && !graphic), textBack = text, line = false;
    }
    const bool textTransparent = IsDlgButtonChecked(IDC_TC_TEXT_TRANSPARENT) == BST_CHECKED;
    if (textTransparent) {
        textBack = false;
        // On a monochrome panel transparent text loses the text colour picker too, except in the
        // kStyleWindows look.
        if (!colour && style != kStyleWindows) text = false;
    }
    // Only the box is cleared; textBackground keeps its value, from which ChooseTrueType restores
    // the tick when the user leaves the fixed font.
    if (Fixed()) {
        CheckDlgButton(IDC_TC_TEXT_TRANSPARENT, BST_UNCHECKED);
        textTransparency = false;
    }
    EnableDlgItem(IDC_TC_TEXT_TRANSPARENT, textTransparency);
    m_textColour.EnableWindow(text);
    m_textBack.EnableWindow(textBack);
    m_line.EnableWindow(line);
    EnableDlgItem(IDC_TC_BACK_TRANSPARENT, backTransparency);
    m_background.EnableWindow(back);
}

// The record may have changed while the page was hidden, so the controls are filled again from it.
// m_bInitialised stays false meanwhile, which stops OnLabelChanged from storing what is only being
// displayed.
BOOL CTCColorPpg::OnSetActive() {
    m_bInitialised = false;
    ShowLabel();
    ApplyEnableRules();
    CheckDlgButton(IDC_TC_TEXT_TRANSPARENT,
                   m_pData->GetTouchRecord().textBackground == kTransparent && !Fixed() ? BST_CHECKED : BST_UNCHECKED);
    SetPickers();
    UpdateLabelFont();
    m_bInitialised = true;
    return CPropertyPageExt::OnSetActive();
}

BOOL CTCColorPpg::OnKillActive() {
    // The picker is shared, so it must not go on typing into the label of a page that is no longer
    // active.
    ReleaseCharacterPicker();
    return CPropertyPageExt::OnKillActive();
}

void CTCColorPpg::OnCancel() {
    ReleaseCharacterPicker();
    // The control must let go of the label font before it is deleted, or it would draw with a dead
    // handle.
    if (m_label.GetSafeHwnd()) m_label.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_hControlFont), FALSE);
    DeleteLabelFont();
    CPropertyPageExt::OnCancel();
}

void CTCColorPpg::OnSpecialCharacters() {
    auto* picker = controls::CurrentSpecialCharacterPicker();
    if (!picker) return;
    picker->ShowFor(&m_label);
    m_bPickerShown = true;
}

// Does nothing unless this page showed the picker, so it can be called on every way out. The
// target goes back to the page view's insert view.
void CTCColorPpg::ReleaseCharacterPicker() {
    if (!m_bPickerShown) return;
    m_bPickerShown = false;
    if (auto* picker = controls::CurrentSpecialCharacterPicker()) picker->SetTarget(CPageView::GetCharInsertView());
}

void CTCColorPpg::OnSelectLanguage() {
    if (m_toolBar.GetSafeHwnd()) m_toolBar.ShowLanguageMenu();
}

// Clearing the handle makes repeated calls harmless: UpdateLabelFont, OnOK, OnCancel and the
// destructor all come through here.
void CTCColorPpg::DeleteLabelFont() {
    if (m_hLabelFont) ::DeleteObject(reinterpret_cast<HGDIOBJ>(m_hLabelFont));
    m_hLabelFont = nullptr;
}

// Builds the label's font from the record's LOGFONT, with the changes LanguageLogFont makes for
// the page language. With the fixed font none is built and m_hLabelFont stays null. Call it after
// a change of font, font kind or language.
void CTCColorPpg::UpdateLabelFont() {
    DeleteLabelFont();
    if (!Fixed()) {
        model::LogFontBytes bytes{};
        std::memcpy(bytes.data(), m_pData->GetTouchRecord().logFont, bytes.size());
        bytes = model::LanguageLogFont(bytes, m_pData->GetFontKind(), m_nLanguage);
        LOGFONT font{};
        // The record stores the LOGFONT as raw bytes, so the copies are right only while both
        // sizes agree.
        static_assert(sizeof font == TOUCHREC_LOGFONT_SIZE);
        std::memcpy(&font, bytes.data(), sizeof font);
        // The stored name may fill the whole array, so the terminator is forced.
        font.lfFaceName[sizeof font.lfFaceName - 1] = 0;
        font.lfHeight = kLabelFontHeight;
        m_hLabelFont = ::CreateFontIndirect(&font);
    }
    if (m_label.GetSafeHwnd()) {
        m_label.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(GetLabelFont()), TRUE);
        m_label.Invalidate(TRUE);
    }
}

void CTCColorPpg::ShowLabel() {
    // Setting the text sends EN_CHANGE before the call returns; the flag makes OnLabelChanged
    // ignore it, so only the user's typing is stored.
    m_bBusy = true;
    SetDlgItemText(IDC_TC_LABEL, m_pData->GetText(m_nLanguage).c_str());
    m_bBusy = false;
}

// Replaces the text of the page language only. The whole record text is then read back, because
// one empty language does not make the label empty while another still has text.
void CTCColorPpg::StoreLabel(const CString& text) {
    m_pData->SetText(m_nLanguage, text.GetString());
    // A label without text in any language is no label.
    CLightMLStringBasic label;
    label.PutNormalized(CString(model::RecordText(m_pData->GetTouchRecord().text).c_str()));
    if (label.IsEmpty()) m_pData->SetPlainText({});
}

void CTCColorPpg::OnLabelChanged() {
    if (!m_bInitialised || m_bBusy) return;
    CString text;
    GetDlgItemText(IDC_TC_LABEL, text);
    StoreLabel(text);
    NotifyObSheet(this);
}

void CTCColorPpg::OnTopLegend() {
    m_pData->GetTouchRecord().verticalAlign = static_cast<WORD>(kTopLegend);
    CheckLegend(true);
    NotifyObSheet(this);
}

void CTCColorPpg::OnCentreLegend() {
    // Repeats the toolbar's enable rule, so a command that arrives some other way changes nothing.
    if (!m_bCentreAllowed || Fixed()) return;
    m_pData->GetTouchRecord().verticalAlign = static_cast<WORD>(kCentreLegend);
    CheckLegend(false);
    NotifyObSheet(this);
}

void CTCColorPpg::OnTextTransparent() {
    const bool on = IsDlgButtonChecked(IDC_TC_TEXT_TRANSPARENT) == BST_CHECKED;
    m_pData->GetTouchRecord().textBackground = on ? kTransparent : kOpaque;
    // The rules read the box just clicked, so the text background picker goes off or comes back at
    // once.
    ApplyEnableRules();
    NotifyObSheet(this);
}

void CTCColorPpg::OnBackgroundTransparent() {
    const bool on = IsDlgButtonChecked(IDC_TC_BACK_TRANSPARENT) == BST_CHECKED;
    m_pData->GetTouchRecord().head.drawMode = on ? kTransparent : kOpaque;
    ApplyEnableRules();
    NotifyObSheet(this);
}

// One handler serves all six pickers; the control id in the header tells which field gets the
// palette index. The chosen RGB value is looked up in the record's own palette.
void CTCColorPpg::OnPicker(NMHDR* header, LRESULT* result) {
    const auto* chosen = reinterpret_cast<const NMCOOLSELECT*>(header);
    sOBHDR& head = m_pData->GetTouchRecord().head;
    if (chosen) {
        const BYTE index = static_cast<BYTE>(draw::GetPaletteIndex(chosen->dwValue, head.paletteKind));
        switch (chosen->hdr.idFrom) {
        case IDC_TC_LINE_COLOUR: head.colour1 = index; break;
        case IDC_TC_BACK_COLOUR: head.colour2 = index; break;
        case IDC_TC_TEXT_COLOUR: head.colour3 = index; break;
        case IDC_TC_TEXT_BACK_COLOUR: head.colour4 = index; break;
        case IDC_TC_OFF_COLOUR: head.buttonColour1 = index; break;
        case IDC_TC_ON_COLOUR: head.buttonColour2 = index; break;
        default: break;
        }
        NotifyObSheet(this);
    }
    if (result) *result = 0;
}

void CTCColorPpg::OnFixed() {
    sTOUCHREC& record = m_pData->GetTouchRecord();
    EnableDlgItem(IDC_TC_FONT_BUTTON, FALSE);
    // Written before the calls below, since CheckLegend, ApplyEnableRules and UpdateLabelFont all
    // ask Fixed(). The fixed font also means a top legend, so a centre setting is lost here.
    record.verticalAlign = static_cast<WORD>(kFixedFontLegend);
    if (!ColourPanel() && !GraphicPanel()) {
        // A monochrome text panel shows the fixed font in its own colours.
        record.head.colour3 = static_cast<BYTE>(draw::GetPaletteIndex(draw::DisplayColour(kDisplayText) & 0xFFFFFFu, record.head.paletteKind));
        record.head.colour4 =
            static_cast<BYTE>(draw::GetPaletteIndex(draw::DisplayColour(kDisplayTextBackground) & 0xFFFFFFu, record.head.paletteKind));
        SetPickers();
    }
    // The flags in the record and the setting in the data object both describe the font table, so
    // they are changed together, here and in ChooseTrueType.
    record.head.flags &= static_cast<BYTE>(~(TOUCHREC_FLAG_FONT_TABLE | TOUCHREC_FLAG_CODE_PAGES));
    m_pData->SetUseFontTable(false);
    m_pData->SetFontKind(CHUNK_FONT_PANEL);
    CheckLegend(true);
    ApplyEnableRules();
    UpdateLabelFont();
    NotifyObSheet(this);
}

// Leaves the fixed font for one TrueType font or, if multilanguage is set, for the project font
// table.
void CTCColorPpg::ChooseTrueType(bool multilanguage) {
    sTOUCHREC& record = m_pData->GetTouchRecord();
    EnableDlgItem(IDC_TC_FONT_BUTTON, TRUE);
    // Must be read before verticalAlign is overwritten. The fixed font counts as top, so a cell
    // coming from it gets kTopLegend, while one with only kCentreLegend stays centred.
    const bool wasTop = (record.verticalAlign & (kTopLegend | kFixedFontLegend)) != 0;
    record.verticalAlign = static_cast<WORD>(wasTop ? kTopLegend : kCentreLegend);
    CheckDlgButton(IDC_TC_TEXT_TRANSPARENT, record.textBackground == kTransparent ? BST_CHECKED : BST_UNCHECKED);
    const BYTE marks = TOUCHREC_FLAG_FONT_TABLE | TOUCHREC_FLAG_CODE_PAGES;
    record.head.flags = static_cast<BYTE>(multilanguage ? record.head.flags | marks
                                                              : record.head.flags & ~marks);
    m_pData->SetUseFontTable(multilanguage);
    CheckLegend(wasTop);
    ApplyEnableRules();
    UpdateLabelFont();
    NotifyObSheet(this);
}

// Works with two fonts: own is the cell's and font is what the dialog opens with. They differ only
// when the font table is in use. The record is written only on OK.
void CTCColorPpg::OnFont() {
    sTOUCHREC& record = m_pData->GetTouchRecord();
    LOGFONT own{};
    std::memcpy(&own, record.logFont, sizeof own);
    // An empty face becomes Arial in own, so with the font table that name is also what OK stores.
    if (own.lfFaceName[0] == '\0') std::strcpy(own.lfFaceName, "Arial");
    // A label of one text per language starts from the page language's
    // face of the project font table.
    LOGFONT font = own;
    if (m_pData->UsesFontTable()) {
        model::LogFontBytes bytes{};
        std::memcpy(bytes.data(), &own, bytes.size());
        bytes = model::LanguageLogFont(bytes, CHUNK_FONT_LANGUAGE, m_nLanguage);
        std::memcpy(&font, bytes.data(), sizeof font);
        font.lfFaceName[sizeof font.lfFaceName - 1] = 0;
    }
    CXFontDialog dialog(&font, CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT | CF_EFFECTS, nullptr, this);
    if (dialog.DoModal() == IDOK) {
        // With the font table only the face and character set are put back from own; height,
        // weight and effects come from the dialog.
        LOGFONT chosen = font;
        dialog.GetCurrentFont(&chosen);
        if (m_pData->UsesFontTable()) {
            // The table chooses the face of each language; the cell keeps its own.
            std::memcpy(chosen.lfFaceName, own.lfFaceName, sizeof chosen.lfFaceName);
            chosen.lfCharSet = own.lfCharSet;
        }
        std::memcpy(record.logFont, &chosen, sizeof chosen);
        // The next new touch cell starts with this font.
        PanelWindow().touchFont = FromLogFont(chosen);
        PanelWindow().touchFontValid = TRUE;
        UpdateLabelFont();
    }
    NotifyObSheet(this);
}

// Shows the label in the new language, in that language's font, and then passes the message on to
// the sheet. A message without data is ignored.
LRESULT CTCColorPpg::OnLanguageSelected(WPARAM wParam, LPARAM lParam) {
    const auto* selected = reinterpret_cast<const CProjLangSelectedMsg*>(lParam);
    if (!selected) return 0;
    m_nLanguage = selected->m_nLanguage;
    ShowLabel();
    UpdateLabelFont();
    if (CWnd* sheet = GetParent()) sheet->SendMessage(WM_PROJ_LANG_SELECTED, wParam, lParam);
    return 0;
}

void CTCColorPpg::OnOK() {
    ReleaseCharacterPicker();
    if (m_label.GetSafeHwnd()) m_label.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_hControlFont), FALSE);
    DeleteLabelFont();
    const int style = m_pData->GetTouchRecord().head.subKind;
    // For these styles the background transparency box is disabled, so a setting left over from
    // another style could not be undone by the user; it is reset to opaque here.
    if (style == kStyleRound || style == kStyleRectangle) m_pData->GetTouchRecord().head.drawMode = kOpaque;
    CPropertyPageExt::OnOK();
}

// ---- the selector switch's Layout page ------------------------------------------------------

BEGIN_MESSAGE_MAP(CTCSwitchColorPpg, CTCColorPpg)
    ON_NOTIFY(TCN_SELCHANGE, IDC_TC_LABEL_TABS, OnStateTab)
END_MESSAGE_MAP()

CTCSwitchColorPpg::CTCSwitchColorPpg(CSwitchTouchCellData* data) : CTCColorPpg(data), m_pSwitch(data) {
    // CheckLegend and OnCentreLegend both read this, so a switch can have its legend only at the
    // top.
    m_bCentreAllowed = false;
}

BOOL CTCSwitchColorPpg::OnInitDialog() {
    if (!CTCColorPpg::OnInitDialog()) return FALSE;
    // The base may have pressed the centre button from the record; this corrects the buttons and
    // leaves the record alone.
    CheckLegend(true);
    m_tabs.SubclassDlgItem(IDC_TC_LABEL_TABS, this);
    SetTabCount(m_tabs, m_pSwitch->GetStateCount());
    m_tabs.SetCurSel(0);
    m_tabs.ShowWindow(SW_SHOW);
    return TRUE;
}

// The number of states may have changed since the tabs were made. They are rebuilt before the base
// call, which shows the label of m_nState. With state 4 selected and three states left the
// selection returns to 0, while state 1 is kept.
BOOL CTCSwitchColorPpg::OnSetActive() {
    if (m_tabs.GetItemCount() != m_pSwitch->GetStateCount()) {
        SetTabCount(m_tabs, m_pSwitch->GetStateCount());
        if (m_nState >= m_pSwitch->GetStateCount()) m_nState = 0;
        m_tabs.SetCurSel(m_nState);
    }
    const BOOL result = CTCColorPpg::OnSetActive();
    // Set only after the base has filled the controls, so StoreLabel cannot write during the
    // filling.
    m_bActive = true;
    return result;
}

BOOL CTCSwitchColorPpg::OnKillActive() {
    m_bActive = false;
    return CTCColorPpg::OnKillActive();
}

void CTCSwitchColorPpg::OnStateTab(NMHDR*, LRESULT* result) {
    const int selected = m_tabs.GetCurSel();
    // With no tab selected GetCurSel gives -1, and the last valid state is kept as the index.
    if (selected >= 0) m_nState = selected;
    ShowLabel();
    if (result) *result = 0;
}

// Replaces the base version, so the edit box shows the text of the selected state instead of the
// cell's label.
void CTCSwitchColorPpg::ShowLabel() {
    CLightMLStringBasic label;
    label.PutNormalized(CString(m_pSwitch->GetStateText(m_nState).c_str()));
    m_bBusy = true;
    SetDlgItemText(IDC_TC_LABEL, label.GetLanguage(m_nLanguage).GetString());
    m_bBusy = false;
}

// Reads the state's text, replaces one language and writes it all back, so the other languages
// survive. When no language has text left an empty string is stored, not an empty multilanguage
// frame.
void CTCSwitchColorPpg::StoreLabel(const CString& text) {
    if (!m_bActive) return;
    CLightMLStringBasic label;
    label.PutNormalized(CString(m_pSwitch->GetStateText(m_nState).c_str()));
    label.PutLanguage(m_nLanguage, text);
    m_pSwitch->SetStateText(m_nState, label.IsEmpty() ? std::string() : std::string(label.GetNormalized().GetString()));
}
