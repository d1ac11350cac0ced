// The meter instrument's Layout page.
// The model's touch headers come before the window layer, whose Qt headers
// define "slots".
#include "model/touch/MeterInstrumentData.h"

#include "touchobjects/TCMeterLayoutPpg.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "CLightMLStringBasic.h"
#include "afxui/CFontDialog.h"
#include "controls/CProjLangSelectedMsg.h"
#include "controls/CXFontDialog.h"
#include "controls/SpecialCharacterPicker.h"
#include "drawcore/PanelColours.h"
#include "fields/FieldPps.h"
#include "modelservices/LanguageHost.h"
#include "objbase/ObPps.h"
#include "objbase/TextFontSize.h"
#include "objbase/TitleEditFont.h"
#include "pageview/views/PageView.h"
#include "kernel/objects/PanelWindow.h"
#include "LookPaint.h"
#include "sTOUCHREC.h"
#include "touchobjects/TCPageIds.h"
#include "win32ui/commctrl.h"

namespace {

// The two values the Transparent box writes to the record's drawMode.
constexpr BYTE kTransparent = 1, kOpaque = 2;
// Both limits fit in a BYTE, which is how the record stores the positions, so the casts after
// clamping lose nothing.
constexpr long kMostPercent = 100, kMostLabelsDistance = 200;
// The record keeps its fonts as raw bytes, and FontOf and StoreFont copy a whole LOGFONT from or
// to them. With a different size those copies would run past one side or leave part of it unset.
static_assert(sizeof(LOGFONT) == METER_LOGFONT_SIZE);

// Works on a copy, so changes reach the record only through StoreFont. The last byte of the face
// name is forced to zero, because the stored bytes may lack a terminator and the name is later
// used as a C string.
LOGFONT FontOf(const BYTE (&bytes)[METER_LOGFONT_SIZE]) {
    LOGFONT font{};
    std::memcpy(&font, bytes, sizeof font);
    font.lfFaceName[sizeof font.lfFaceName - 1] = 0;
    return font;
}

void StoreFont(BYTE (&bytes)[METER_LOGFONT_SIZE], const LOGFONT& font) { std::memcpy(bytes, &font, sizeof font); }

// The next new touch object starts with the font chosen last.
void RememberTouchFont(const LOGFONT& font) {
    PanelWindow().touchFont = FromLogFont(font);
    PanelWindow().touchFontValid = TRUE;
}

// Turns a stored palette index into the colour a picker shows, without the top byte. OnPicker goes
// the opposite way with GetPaletteIndex, using the same palette kind.
COLORREF PickerColour(BYTE index, BYTE palette) { return draw::GetPanelColorRGB(index, palette) & 0xFFFFFFu; }

}  // namespace

// The position edits have one small handler each, all leading to TakePosition. The sliders share
// OnHScroll and the colour pickers share OnPicker, which work out the control from the message.
BEGIN_MESSAGE_MAP(CTCMeterLayoutPpg, CPropertyPageExt)
    ON_EN_CHANGE(IDC_TC_MLAY_TITLE, OnTitleChanged)
    ON_EN_CHANGE(IDC_TC_MLAY_TITLE_X, OnTitleXChanged)
    ON_EN_CHANGE(IDC_TC_MLAY_TITLE_Y, OnTitleYChanged)
    ON_EN_CHANGE(IDC_TC_MLAY_GAUGE_X, OnGaugeXChanged)
    ON_EN_CHANGE(IDC_TC_MLAY_GAUGE_Y, OnGaugeYChanged)
    ON_EN_CHANGE(IDC_TC_MLAY_SIZE, OnSizeChanged)
    ON_EN_CHANGE(IDC_TC_MLAY_LABELS, OnLabelsChanged)
    ON_BN_CLICKED(IDC_TC_MLAY_TITLE_FONT, OnTitleFont)
    ON_BN_CLICKED(IDC_TC_MLAY_LABELS_FONT, OnLabelsFont)
    ON_BN_CLICKED(IDC_TC_MLAY_TRANSPARENT, OnTransparent)
    ON_BN_CLICKED(IDC_TC_MLAY_MULTILANGUAGE, OnMultilanguage)
    ON_COMMAND(ID_TEXT_SELECT_LANGUAGE, OnSelectLanguage)
    ON_MESSAGE(WM_PROJ_LANG_SELECTED, OnLanguageSelected)
    ON_NOTIFY(CPN_SELECTED, IDC_TC_MLAY_TITLE_COLOUR, OnPicker)
    ON_NOTIFY(CPN_SELECTED, IDC_TC_MLAY_FRAME_COLOUR, OnPicker)
    ON_NOTIFY(CPN_SELECTED, IDC_TC_MLAY_BACK_COLOUR, OnPicker)
    ON_NOTIFY(CPN_SELECTED, IDC_TC_MLAY_LABELS_COLOUR, OnPicker)
    ON_NOTIFY(CPN_SELECTED, IDC_TC_MLAY_SCALE_COLOUR, OnPicker)
    ON_MESSAGE(WM_HSCROLL, OnHScroll)
    ON_MESSAGE(WM_COMMANDHELP, OnCommandHelp)
END_MESSAGE_MAP()

CTCMeterLayoutPpg::CTCMeterLayoutPpg(CMeterInstrumentData* data)
    : CPropertyPageExt(IDD_TC_METER_LAYOUT, 0), m_pMeter(data) {}

// Only the font made by UpdateTitleFont belongs to the page. m_hControlFont was merely read from
// the edit with WM_GETFONT and must not be deleted here.
CTCMeterLayoutPpg::~CTCMeterLayoutPpg() {
    if (m_hTitleFont) ::DeleteObject(reinterpret_cast<HGDIOBJ>(m_hTitleFont));
}

void CTCMeterLayoutPpg::DoDataExchange(CDataExchange* exchange) {
    CPropertyPageExt::DoDataExchange(exchange);
    DDX_Check(exchange, IDC_TC_MLAY_MULTILANGUAGE, m_bMultilanguage);
}

BOOL CTCMeterLayoutPpg::OnInitDialog() {
    CPropertyPageExt::OnInitDialog();
    // The tool bar may fail to be created, so later code tests its window before sending it
    // messages or opening its menu.
    if (objbase::CreateTextToolBar(this, m_toolBar)) {
        m_toolBar.HideButton(ID_TEXT_FONT_SIZE, TRUE);
        m_toolBar.HideButton(ID_TEXT_SPECIAL_CHARACTERS, TRUE);
        m_toolBar.HideButton(ID_TEXT_SELECT_LANGUAGE, FALSE);
        m_toolBar.SetLanguageNames(fields::ProjectLanguageNames());
    }
    m_titleEdit.SubclassDlgItem(IDC_TC_MLAY_TITLE, this);
    // The edit's own font must be read before UpdateTitleFont first replaces it. It is the
    // fallback when no title font can be made, and what the edit is given back when the sheet
    // closes.
    m_hControlFont = reinterpret_cast<HFONT>(m_titleEdit.SendMessage(WM_GETFONT));
    // Text dragged onto the title goes into it.
    m_dropTarget.Register(&m_titleEdit);
    m_bMultiLanguageProject = fields::ProjectLanguageNames().size() > 1;
    // A negative current language is taken as language 0, since the number picks the part of the
    // title to show.
    m_nLanguage = std::max(model::CurrentLanguageGlobals().current, 0);
    m_toolBar.SetCurrentLanguage(m_nLanguage);
    if (m_toolBar.GetSafeHwnd())
        m_toolBar.SendMessage(TB_ENABLEBUTTON, ID_TEXT_SELECT_LANGUAGE, m_bMultiLanguageProject ? TRUE : FALSE);

    for (auto [slider, high] : {std::pair{IDC_TC_MLAY_TITLE_X_SLIDER, kMostPercent}, std::pair{IDC_TC_MLAY_TITLE_Y_SLIDER, kMostPercent},
                                std::pair{IDC_TC_MLAY_GAUGE_X_SLIDER, kMostPercent}, std::pair{IDC_TC_MLAY_GAUGE_Y_SLIDER, kMostPercent},
                                std::pair{IDC_TC_MLAY_SIZE_SLIDER, kMostPercent}, std::pair{IDC_TC_MLAY_LABELS_SLIDER, kMostLabelsDistance}})
        SendDlgItemMessage(slider, TBM_SETRANGE, TRUE, MAKELPARAM(0, high));
    // Three digits are enough for the highest value, 200. The limit still lets 999 through, so
    // TakePosition clamps what is typed.
    for (UINT edit : {IDC_TC_MLAY_TITLE_X, IDC_TC_MLAY_TITLE_Y, IDC_TC_MLAY_GAUGE_X, IDC_TC_MLAY_GAUGE_Y, IDC_TC_MLAY_SIZE,
                      IDC_TC_MLAY_LABELS})
        SendDlgItemMessage(edit, EM_LIMITTEXT, 3, 0);

    const sMETERREC& meter = m_pMeter->GetMeterRecord();
    const BYTE palette = meter.touch.head.paletteKind;
    m_colours = PanelPickerColours(palette);
    const std::pair<CColourPicker*, std::pair<UINT, BYTE>> pickers[] = {
        {&m_title, {IDC_TC_MLAY_TITLE_COLOUR, meter.captionColours[0]}},
        {&m_frame, {IDC_TC_MLAY_FRAME_COLOUR, meter.frameColour}},
        {&m_background, {IDC_TC_MLAY_BACK_COLOUR, meter.touch.head.colour2}},
        {&m_labels, {IDC_TC_MLAY_LABELS_COLOUR, meter.labelColour}},
        {&m_scale, {IDC_TC_MLAY_SCALE_COLOUR, meter.rimColour}},
    };
    // Each picker gets its starting colour from its index in the record, converted with the
    // meter's own palette kind.
    for (const auto& [picker, place] : pickers) {
        if (!PlaceColourPicker(this, *picker, place.first, m_colours)) return FALSE;
        picker->SetFlatMode(FALSE);
        picker->SetColour(PickerColour(place.second, palette));
    }
    ShowTitle();
    const bool transparent = meter.touch.head.drawMode == kTransparent;
    CheckDlgButton(IDC_TC_MLAY_TRANSPARENT, transparent ? BST_CHECKED : BST_UNCHECKED);
    // The frame and background colours can be chosen only while the meter is opaque. OnTransparent
    // keeps the two pickers in step in the same way.
    m_frame.EnableWindow(!transparent);
    m_background.EnableWindow(!transparent);
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_TC_MLAY_TRANSPARENT), touch::GraphicPanel());
    // Must come before UpdateMultilanguage, which sets the check box from this member.
    m_bMultilanguage = m_pMeter->UsesFontTable() ? TRUE : FALSE;
    UpdateMultilanguage();
    // Set last, so that the edits filled during set-up are not taken for typing by the user and
    // written back to the record.
    m_bInitialised = true;
    return TRUE;
}

void CTCMeterLayoutPpg::NotifyChanged() { NotifyObSheet(this); }

// Text that does not start with a number counts as 0, as does an empty field, and anything after
// the digits is ignored: "12a" gives 12.
long CTCMeterLayoutPpg::Number(UINT edit) const {
    CString text;
    GetDlgItemText(edit, text);
    return std::strtol(text.GetString(), nullptr, 10);
}

// Shows a value without having it handled as input. Setting the edit's text raises EN_CHANGE at
// once, and the handlers ignore it while m_bInitialised is false. The old flag is put back rather
// than set to true, so a call during set-up does not switch the handlers on early. An id of 0
// leaves that control alone.
void CTCMeterLayoutPpg::ShowPosition(UINT edit, UINT slider, long value) {
    const bool initialised = m_bInitialised;
    m_bInitialised = false;
    if (edit) SetDlgItemInt(edit, static_cast<UINT>(value), TRUE);
    if (slider) SendDlgItemMessage(slider, TBM_SETPOS, TRUE, value);
    m_bInitialised = initialised;
}

// The caption holds the texts of all languages in one normalised string, and only the part for
// m_nLanguage is shown. The flag is held down meanwhile, because OnTitleChanged would otherwise
// store the text again and report a change.
void CTCMeterLayoutPpg::ShowTitle() {
    CLightMLStringBasic title;
    title.PutNormalized(CString(m_pMeter->GetCaption(0).c_str()));
    const bool initialised = m_bInitialised;
    m_bInitialised = false;
    SetDlgItemText(IDC_TC_MLAY_TITLE, title.GetLanguage(m_nLanguage).GetString());
    m_bInitialised = initialised;
}

void CTCMeterLayoutPpg::UpdateMultilanguage() {
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_TC_MLAY_MULTILANGUAGE), TRUE);
    CheckDlgButton(IDC_TC_MLAY_MULTILANGUAGE, m_bMultilanguage ? BST_CHECKED : BST_UNCHECKED);
    UpdateTitleFont();
}

void CTCMeterLayoutPpg::UpdateTitleFont() {
    if (!m_titleEdit.GetSafeHwnd()) return;
    // The edit goes back to its own font first, because the title font it is using is deleted a
    // few lines below. Deleting a font that a control still draws with would leave it with a dead
    // handle.
    m_titleEdit.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_hControlFont), FALSE);
    UINT codePage = 0;
    // The font depends on the stored title font, the font kind and the current language, so this
    // method has to run again whenever one of them changes. The call also returns the code page
    // for the edit.
    HFONT made = objbase::CreateTitleEditFont(m_pMeter->GetMeterRecord().captionFonts[0], m_pMeter->GetFontKind(),
                                              m_nLanguage, codePage);
    if (m_hTitleFont) ::DeleteObject(reinterpret_cast<HGDIOBJ>(m_hTitleFont));
    m_hTitleFont = made;
    m_titleEdit.SetKeyTranslation(false);
    m_titleEdit.SetCodePage(codePage);
    // If no font could be made, the edit stays with its own one.
    m_titleEdit.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_hTitleFont ? m_hTitleFont : m_hControlFont), TRUE);
    m_titleEdit.Invalidate(TRUE);
}

// Reads the positions from the record again on each activation, so the edits and sliders show what
// the meter holds now.
BOOL CTCMeterLayoutPpg::OnSetActive() {
    const sMETERREC& meter = m_pMeter->GetMeterRecord();
    ShowPosition(IDC_TC_MLAY_TITLE_X, IDC_TC_MLAY_TITLE_X_SLIDER, meter.captionX[0]);
    ShowPosition(IDC_TC_MLAY_TITLE_Y, IDC_TC_MLAY_TITLE_Y_SLIDER, meter.captionY[0]);
    ShowPosition(IDC_TC_MLAY_GAUGE_X, IDC_TC_MLAY_GAUGE_X_SLIDER, meter.gaugeX);
    ShowPosition(IDC_TC_MLAY_GAUGE_Y, IDC_TC_MLAY_GAUGE_Y_SLIDER, meter.gaugeY);
    ShowPosition(IDC_TC_MLAY_SIZE, IDC_TC_MLAY_SIZE_SLIDER, meter.gaugeSize);
    ShowPosition(IDC_TC_MLAY_LABELS, IDC_TC_MLAY_LABELS_SLIDER, meter.labelSize);
    if (auto* picker = controls::CurrentSpecialCharacterPicker(); picker && m_titleEdit.GetSafeHwnd()) {
        picker->ShowFor(&m_titleEdit);
        // Remembers that the character picker points at this page's edit, so that
        // ReleaseCharacterPicker knows there is something to undo.
        m_bPickerShown = true;
    }
    UpdateTitleFont();
    return CPropertyPageExt::OnSetActive();
}

// Hands the character picker back to the page view, so that it does not go on targeting an edit
// that is about to be hidden or destroyed. The flag makes a second call harmless, as when the page
// is left and the sheet is then closed.
void CTCMeterLayoutPpg::ReleaseCharacterPicker() {
    if (!m_bPickerShown) return;
    m_bPickerShown = false;
    if (auto* picker = controls::CurrentSpecialCharacterPicker()) picker->SetTarget(CPageView::GetCharInsertView());
}

// The edit goes with the sheet: it must not keep a font the page deletes.
void CTCMeterLayoutPpg::RestoreEditFont() {
    if (m_titleEdit.GetSafeHwnd()) m_titleEdit.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_hControlFont), FALSE);
}

BOOL CTCMeterLayoutPpg::OnKillActive() {
    ReleaseCharacterPicker();
    return CPropertyPageExt::OnKillActive();
}

void CTCMeterLayoutPpg::OnCancel() {
    ReleaseCharacterPicker();
    RestoreEditFont();
    CPropertyPageExt::OnCancel();
}

// As in OnCancel, the picker and the font are released before the base class is called, while the
// edit still exists. The destructor can then delete the title font without the edit using it.
void CTCMeterLayoutPpg::OnOK() {
    ReleaseCharacterPicker();
    RestoreEditFont();
    CPropertyPageExt::OnOK();
}

void CTCMeterLayoutPpg::OnTitleChanged() {
    if (!m_bInitialised) return;
    CLightMLStringBasic title;
    // The whole caption is read again and only the current language replaced, so the texts of the
    // other languages survive the edit.
    title.PutNormalized(CString(m_pMeter->GetCaption(0).c_str()));
    CString typed;
    GetDlgItemText(IDC_TC_MLAY_TITLE, typed);
    title.PutLanguage(m_nLanguage, typed);
    m_pMeter->SetCaption(0, title.GetNormalized().GetString());
    NotifyChanged();
}

// The title's font. A multi-language title shows each language in the face
// and script of the project's font table, so the dialog starts from that
// entry with both locked, and the meter keeps its own face and script.
void CTCMeterLayoutPpg::OnTitleFont() {
    sMETERREC& meter = m_pMeter->GetMeterRecord();
    LOGFONT own = FontOf(meter.captionFonts[0]);
    // A font without a face becomes Arial, and it is stored before the dialog opens. The record
    // therefore keeps it even after Cancel, and NotifyChanged runs on both ways out.
    if (own.lfFaceName[0] == '\0') std::strcpy(own.lfFaceName, "Arial");
    StoreFont(meter.captionFonts[0], own);
    LOGFONT start = own;
    // True only when the title is multi-language and LanguageStartFont supplied a font to start
    // from. Otherwise the dialog opens with the meter's own font and without restrictions.
    const bool substituted = m_bMultilanguage && objbase::LanguageStartFont(own, m_nLanguage, start);
    CXFontDialog dialog(&start, CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT, nullptr, this);
    dialog.SetTemplate(IDD_XFONT_DIALOG_SHORT);
    dialog.SetFontType(CXFontDialog::kScreenFonts);
    if (substituted) dialog.SetRestrictedMode(CXFontDialog::kPerLanguageMode);
    if (dialog.DoModal() == IDOK) {
        LOGFONT chosen = start;
        dialog.GetCurrentFont(&chosen);
        // The dialog showed the language's face, not the meter's, so face and script are copied
        // back from the stored font. If the meter holds Arial and bold is chosen while another
        // face is shown, bold Arial is stored.
        if (substituted) {
            std::memcpy(chosen.lfFaceName, own.lfFaceName, sizeof chosen.lfFaceName);
            chosen.lfCharSet = own.lfCharSet;
        }
        StoreFont(meter.captionFonts[0], chosen);
        // Runs after the face has been put back, so new objects start from the font the meter
        // stores and not from the language's substitute.
        RememberTouchFont(chosen);
        UpdateMultilanguage();
    }
    NotifyChanged();
}

// Follows the same steps as OnTitleFont, including Arial being stored before the dialog, but
// without any substitution by language. The title edit does not show this font, so it needs no
// refresh.
void CTCMeterLayoutPpg::OnLabelsFont() {
    sMETERREC& meter = m_pMeter->GetMeterRecord();
    LOGFONT font = FontOf(meter.labelFont);
    if (font.lfFaceName[0] == '\0') std::strcpy(font.lfFaceName, "Arial");
    StoreFont(meter.labelFont, font);
    CFontDialog dialog(&font, CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT, nullptr, this);
    if (dialog.DoModal() == IDOK) {
        LOGFONT chosen = font;
        dialog.GetCurrentFont(&chosen);
        StoreFont(meter.labelFont, chosen);
        RememberTouchFont(chosen);
    }
    NotifyChanged();
}

void CTCMeterLayoutPpg::OnMultilanguage() {
    const bool on = IsDlgButtonChecked(IDC_TC_MLAY_MULTILANGUAGE) == BST_CHECKED;
    sOBHDR& head = m_pMeter->GetMeterRecord().touch.head;
    constexpr BYTE kMarks = TOUCHREC_FLAG_FONT_TABLE | TOUCHREC_FLAG_CODE_PAGES;
    // Both marks are set or cleared together and the other flags are kept. The cast is needed
    // because the bit operations yield an int.
    head.flags = static_cast<BYTE>(on ? head.flags | kMarks : head.flags & ~kMarks);
    m_pMeter->SetUseFontTable(on);
    m_bMultilanguage = on ? TRUE : FALSE;
    // Makes the title font again, as it may now come from the project's font table instead of the
    // meter's own font.
    UpdateMultilanguage();
    NotifyChanged();
}

void CTCMeterLayoutPpg::OnSelectLanguage() {
    if (m_toolBar.GetSafeHwnd()) m_toolBar.ShowLanguageMenu();
}

LRESULT CTCMeterLayoutPpg::OnLanguageSelected(WPARAM wParam, LPARAM lParam) {
    const auto* selected = reinterpret_cast<const CProjLangSelectedMsg*>(lParam);
    if (!selected) return 0;
    // Only the low byte is used as the language number: 0x0102 selects language 2. It has to be
    // stored before the calls below, because both the title font and the title text are chosen by
    // it.
    m_nLanguage = selected->m_nLanguage & 0xFF;
    m_toolBar.SetCurrentLanguage(m_nLanguage);
    UpdateMultilanguage();
    ShowTitle();
    // The sheet gets the same message with its parameters unchanged, after this page has switched.
    if (CWnd* sheet = GetParent()) sheet->SendMessage(WM_PROJ_LANG_SELECTED, wParam, lParam);
    return 0;
}

void CTCMeterLayoutPpg::OnTransparent() {
    const bool transparent = IsDlgButtonChecked(IDC_TC_MLAY_TRANSPARENT) == BST_CHECKED;
    // Only the draw mode changes. The frame and background colours stay in the record, so they are
    // there again when the box is cleared.
    m_pMeter->GetMeterRecord().touch.head.drawMode = transparent ? kTransparent : kOpaque;
    m_frame.EnableWindow(!transparent);
    m_background.EnableWindow(!transparent);
    NotifyChanged();
}

void CTCMeterLayoutPpg::OnPicker(NMHDR* header, LRESULT* result) {
    if (result) *result = 0;
    const auto* chosen = reinterpret_cast<const NMCOOLSELECT*>(header);
    if (!chosen) return;
    sMETERREC& meter = m_pMeter->GetMeterRecord();
    // The record stores palette indexes, so the chosen colour is converted with the meter's
    // palette kind before it is known which field it belongs to.
    const BYTE index = static_cast<BYTE>(draw::GetPaletteIndex(chosen->dwValue, meter.touch.head.paletteKind));
    switch (chosen->hdr.idFrom) {
    case IDC_TC_MLAY_TITLE_COLOUR: meter.captionColours[0] = index; break;
    case IDC_TC_MLAY_FRAME_COLOUR: meter.frameColour = index; break;
    case IDC_TC_MLAY_SCALE_COLOUR: meter.rimColour = index; break;
    case IDC_TC_MLAY_LABELS_COLOUR: meter.labelColour = index; break;
    case IDC_TC_MLAY_BACK_COLOUR: meter.touch.head.colour2 = index; break;
    // A notification from another control changes nothing, so it returns before NotifyChanged.
    default: return;
    }
    NotifyChanged();
}

// The message carries the slider's window handle, which is compared with each slider in the table
// to find its edit and its byte in the record. Scrolling from any other window matches no entry
// and is ignored.
LRESULT CTCMeterLayoutPpg::OnHScroll(WPARAM, LPARAM slider) {
    if (m_bInitialised) {
        sMETERREC& meter = m_pMeter->GetMeterRecord();
        const auto from = reinterpret_cast<HWND>(slider);
        const std::pair<UINT, std::pair<UINT, BYTE*>> sliders[] = {
            {IDC_TC_MLAY_TITLE_X_SLIDER, {IDC_TC_MLAY_TITLE_X, &meter.captionX[0]}},
            {IDC_TC_MLAY_TITLE_Y_SLIDER, {IDC_TC_MLAY_TITLE_Y, &meter.captionY[0]}},
            {IDC_TC_MLAY_LABELS_SLIDER, {IDC_TC_MLAY_LABELS, &meter.labelSize}},
            {IDC_TC_MLAY_GAUGE_X_SLIDER, {IDC_TC_MLAY_GAUGE_X, &meter.gaugeX}},
            {IDC_TC_MLAY_GAUGE_Y_SLIDER, {IDC_TC_MLAY_GAUGE_Y, &meter.gaugeY}},
            {IDC_TC_MLAY_SIZE_SLIDER, {IDC_TC_MLAY_SIZE, &meter.gaugeSize}},
        };
        for (const auto& [id, target] : sliders) {
            if (from != ::GetDlgItem(m_hWnd, static_cast<int>(id))) continue;
            *target.second = static_cast<BYTE>(SendDlgItemMessage(id, TBM_GETPOS, 0, 0));
            // Only the edit is updated, as the slider already stands at the value. ShowPosition
            // keeps this from coming back through TakePosition as typed input.
            ShowPosition(target.first, 0, *target.second);
            NotifyChanged();
            break;
        }
    }
    return 0;
}

// Takes a typed number into the record and moves the slider to match. Typing 150 for a percentage
// gives 100: the edit is rewritten to 100, the byte becomes 100 and the slider moves there. The
// limits passed in must fit in a BYTE.
void CTCMeterLayoutPpg::TakePosition(UINT edit, UINT slider, BYTE& member, long low, long high) {
    if (!m_bInitialised) return;
    const long typed = Number(edit);
    const long held = std::clamp(typed, low, high);
    // The edit is rewritten only when clamping changed the number, so typing a valid one does not
    // disturb the text or the caret.
    if (held != typed) ShowPosition(edit, 0, held);
    member = static_cast<BYTE>(held);
    ShowPosition(0, slider, held);
    NotifyChanged();
}

// This handler and those below pass a reference to the record's own byte, so TakePosition changes
// the meter directly.
void CTCMeterLayoutPpg::OnTitleXChanged() {
    TakePosition(IDC_TC_MLAY_TITLE_X, IDC_TC_MLAY_TITLE_X_SLIDER, m_pMeter->GetMeterRecord().captionX[0], 0, kMostPercent);
}
void CTCMeterLayoutPpg::OnTitleYChanged() {
    TakePosition(IDC_TC_MLAY_TITLE_Y, IDC_TC_MLAY_TITLE_Y_SLIDER, m_pMeter->GetMeterRecord().captionY[0], 0, kMostPercent);
}
void CTCMeterLayoutPpg::OnGaugeXChanged() {
    TakePosition(IDC_TC_MLAY_GAUGE_X, IDC_TC_MLAY_GAUGE_X_SLIDER, m_pMeter->GetMeterRecord().gaugeX, 0, kMostPercent);
}
void CTCMeterLayoutPpg::OnGaugeYChanged() {
    TakePosition(IDC_TC_MLAY_GAUGE_Y, IDC_TC_MLAY_GAUGE_Y_SLIDER, m_pMeter->GetMeterRecord().gaugeY, 0, kMostPercent);
}
void CTCMeterLayoutPpg::OnSizeChanged() {
    // The lowest size is 1, not 0. Clearing the field reads as 0, so it is clamped and the edit
    // shows 1 at once, whereas a cleared position field stays empty and stores 0.
    TakePosition(IDC_TC_MLAY_SIZE, IDC_TC_MLAY_SIZE_SLIDER, m_pMeter->GetMeterRecord().gaugeSize, 1, kMostPercent);
}
void CTCMeterLayoutPpg::OnLabelsChanged() {
    TakePosition(IDC_TC_MLAY_LABELS, IDC_TC_MLAY_LABELS_SLIDER, m_pMeter->GetMeterRecord().labelSize, 0, kMostLabelsDistance);
}
