/*
 * Runs the property pages for the look and wording of text objects. CTextPpg handles colours,
 * transparency, alignment and font size, writing each choice straight into the chunk and then
 * calling NotifyChanged. CStaticTextPpg replaces the resizing rule, CTTFTextPpg adds an edit for
 * the text and a choice of font kind, and CTTFTextLayout offers the font choice without an edit.
 * Typed text is the exception to direct writing: it waits in the edit until CommitText stores it,
 * which has to happen before the language changes, the page is left or the sheet closes with OK.
 */
#include "textobjects/TextPpg.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "GdiTextServices.h"
#include "TextObjectsModule.h"
#include "afxui/CFontDialog.h"
#include "controls/SpecialCharacterPicker.h"
#include "model/project/MLImp.h"
#include "win32/codepage.h"
#include "drawcore/PanelColours.h"
#include "drawcore/PanelText.h"
#include "model/text/StaticText.h"
#include "model/text/TTFData.h"
#include "model/fields/FieldRec.h"
#include "modelservices/PanelDescription.h"
#include "modelservices/PavimoDocServices.h"
#include "objbase/ObPps.h"
#include "objbase/PagePickers.h"
#include "objbase/TextFontSize.h"
#include "pageview/views/PageView.h"
#include "pageview/views/PageViewBase.h"
#include "kernel/objects/PanelWindow.h"
#include "textobjects/resource.h"
#include "textobjects/TextBaseOb.h"
#include "win32/messagebox.h"
#include "win32ui/windows.h"

namespace {

constexpr UINT kFontSizeButton = ID_TEXT_FONT_SIZE;
// The message map uses these as one range from kAlignRight to kAlignLeft, so right must stay the
// lowest number and left the highest.
constexpr UINT kAlignRight = 32991, kAlignCentre = 32992, kAlignLeft = 32993;

// The page view the sheet was opened from, else the view the special
// characters go to.
CPageViewBase* SheetPageView(CWnd* page) {
    // A page is a child window of its sheet, so the parent handle leads to the CObPps that knows
    // its view.
    HWND sheet = page && page->GetSafeHwnd() ? ::GetParent(page->GetSafeHwnd()) : nullptr;
    if (auto* owner = dynamic_cast<CObPps*>(CWnd::FromHandlePermanent(sheet)))
        if (auto* view = dynamic_cast<CPageViewBase*>(owner->GetOpenedFrom())) return view;
    return CPageView::GetCharInsertView();
}

// CR LF pairs in the edit, panel line breaks in the chunk.
std::string WithEditBreaks(const std::string& text) { return draw::FromPanelLineBreaks(text); }
// Only a CR directly followed by LF becomes a panel line break, and both characters are consumed.
// A lone CR or LF is copied unchanged.
std::string WithPanelBreaks(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            out += draw::PanelLineBreak();
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

// A static inside the function is built on first use, so the source can be set at any time, even
// during the start-up of another module.
std::function<HFONT()>& ControlFontSource() {
    static std::function<HFONT()> source;
    return source;
}

}  // namespace

// Has to be called before a CTTFTextPpg opens, since the page asks for the font once, in
// OnInitDialog. An empty source is allowed.
void SetTextPageControlFont(std::function<HFONT()> source) { ControlFontSource() = std::move(source); }

// ---- CTextPpg -------------------------------------------------------------

BEGIN_MESSAGE_MAP(CTextPpg, CPropertyPageExt)
    ON_BN_CLICKED(IDC_TEXT_TRANSPARENT, OnTransparent)
    ON_NOTIFY(CPN_SELECTED, IDC_TEXT_BACK_COLOUR, OnBackColour)
    ON_NOTIFY(CPN_SELECTED, IDC_TEXT_COLOUR, OnTextColour)
    ON_COMMAND_RANGE(kAlignRight, kAlignLeft, OnAlign)
    ON_COMMAND_RANGE(ID_SIZE_REGULAR, ID_SIZE_EXTRA_LARGE, OnFontSizeCommand)
    ON_COMMAND(kFontSizeButton, OnFontSizeButton)
    ON_MESSAGE(WM_COMMANDHELP, OnCommandHelp)
END_MESSAGE_MAP()

CTextPpg::CTextPpg(CObDataChunk* data, UINT templateId) : CPropertyPageExt(templateId, 0), m_pData(data) {}

BOOL CTextPpg::OnInitDialog() {
    CPropertyPageExt::OnInitDialog();
    sOBHDR& head = *m_pData->GetRecord();
    m_colours = PanelPickerColours(head.paletteKind);
    // FALSE also tells the derived pages to stop their own set-up.
    if (!PlaceColourPicker(this, m_background, IDC_TEXT_BACK_COLOUR, m_colours) ||
        !PlaceColourPicker(this, m_text, IDC_TEXT_COLOUR, m_colours))
        return FALSE;
    // A COLORREF uses the low three bytes for its colour; the mask drops whatever the stored value
    // holds above them.
    m_background.SetColour(static_cast<COLORREF>(m_pData->GetColour3()) & 0xFFFFFFu);
    m_text.SetColour(static_cast<COLORREF>(m_pData->GetTextColour()) & 0xFFFFFFu);

    const model::PanelDescription& panel = model::CurrentPanelDescription();
    const bool graphic = (PanelWindow().display.capabilities & SETUP_GRAPHIC_PANEL) != 0;
    const bool transparent = head.drawMode == STATIC_TEXT_TRANSPARENT;
    CheckDlgButton(IDC_TEXT_TRANSPARENT, transparent ? BST_CHECKED : BST_UNCHECKED);
    if (panel.HasColour() || graphic) {
        m_background.EnableWindow(!transparent);
    } else {
        // A monochrome text panel shows every text on its own background.
        head.drawMode = STATIC_TEXT_OPAQUE;
        CheckDlgButton(IDC_TEXT_TRANSPARENT, BST_UNCHECKED);
        EnableDlgItem(IDC_TEXT_TRANSPARENT, FALSE);
        m_background.EnableWindow(FALSE);
        m_text.EnableWindow(FALSE);
    }

    // The alignment buttons appear only on pages with m_bAlignment set. Codes 2 and 3 press centre
    // and right; every other code, 0 included, shows as left.
    if (objbase::CreateTextToolBar(this, m_toolBar) && m_bAlignment) {
        for (UINT id : {kAlignLeft, kAlignCentre, kAlignRight}) m_toolBar.HideButton(static_cast<int>(id), FALSE);
        const UINT pressed = head.alignment == 2 ? kAlignCentre : head.alignment == 3 ? kAlignRight : kAlignLeft;
        m_toolBar.SendMessage(TB_CHECKBUTTON, pressed, TRUE);
    }
    return TRUE;
}

void CTextPpg::NotifyChanged() { NotifyObSheet(this); }

// With no page view to ask, the placement counts as valid.
BOOL CTextPpg::CheckPlacement(CObDataChunk* data, BOOL showMessage) {
    CPageViewBase* view = SheetPageView(this);
    return !view || view->ValidateObjectPlacement(*data, data->GetRect(), showMessage != FALSE);
}

void CTextPpg::SetFontSize(int sizeCode, BOOL resize) {
    sOBHDR& head = *m_pData->GetRecord();
    // Read under the old grid code and set again under the new one, so that the text keeps its
    // number of grid steps. Reading it after the change would measure with the wrong step.
    const model::Size cells = m_pData->GetSizeInGridSteps();
    head.gridCode = static_cast<BYTE>(sizeCode);
    if (resize) m_pData->SetSizeInGridSteps(cells);
}

// The helper gets two callbacks, one that applies a size and one that tests, without a message,
// whether the object still fits on its page. The sheet hears of the change only if the helper
// reports that the new size stands.
void CTextPpg::ChooseFontSize(int sizeCode) {
    const bool stands = objbase::ChooseFontSize(
        this, *m_pData, sizeCode, [this](int code, BOOL resize) { SetFontSize(code, resize); },
        [this] { return CheckPlacement(m_pData, FALSE) != FALSE; });
    if (stands) NotifyChanged();
}

HMENU CTextPpg::LoadFontSizeMenu() const { return objbase::LoadFontSizeMenu(m_pData->GetRecord()->gridCode); }

void CTextPpg::OnFontSizeButton() { objbase::TrackFontSizeMenu(this, m_toolBar, m_pData->GetRecord()->gridCode); }

void CTextPpg::OnFontSizeCommand(UINT id) { ChooseFontSize(objbase::FontSizeCodeOfCommand(id)); }

void CTextPpg::OnTransparent() {
    const bool transparent = IsDlgButtonChecked(IDC_TEXT_TRANSPARENT) == BST_CHECKED;
    m_pData->GetRecord()->drawMode = transparent ? STATIC_TEXT_TRANSPARENT : STATIC_TEXT_OPAQUE;
    // The background colour stays stored in the chunk while its picker is disabled, so it is there
    // again when transparency is switched off.
    m_background.EnableWindow(!transparent);
    NotifyChanged();
}

void CTextPpg::OnBackColour(NMHDR*, LRESULT*) {
    m_pData->SetColour3(static_cast<LONG>(m_background.GetColour()));
    NotifyChanged();
}

void CTextPpg::OnTextColour(NMHDR*, LRESULT*) {
    m_pData->SetTextColour(static_cast<LONG>(m_text.GetColour()));
    NotifyChanged();
}

void CTextPpg::OnAlign(UINT id) {
    // The counterpart of the choice in OnInitDialog: 1 is left, 2 centre and 3 right.
    m_pData->GetRecord()->alignment = id == kAlignLeft ? 1 : id == kAlignCentre ? 2 : 3;
    NotifyChanged();
}

// ---- CStaticTextPpg -------------------------------------------------------

void CStaticTextPpg::SetFontSize(int sizeCode, BOOL resize) {
    auto* text = dynamic_cast<CStaticText*>(m_pData);
    sOBHDR& head = *m_pData->GetRecord();
    model::Size size = m_pData->GetSizeInCells();
    // Without a resize only the grid code changes. A chunk that is no CStaticText has no text to
    // measure and keeps its size in cells.
    if (!resize || !text) {
        head.gridCode = static_cast<BYTE>(sizeCode);
        if (resize) m_pData->SetSizeInCells(size);
        return;
    }
    const model::Size extent = text->MeasureText();
    const model::Size before = CObDataChunk::GetCharCellSize(head.gridCode);
    const model::Size after = CObDataChunk::GetCharCellSize(sizeCode);
    // A wider character must still leave room for the whole text. With a size of 64 x 16, an
    // extent of 5 x 1 and new cells of 16 x 32, the result is 80 x 32. A rectangle that is already
    // larger is kept.
    if (before.cx < after.cx) {
        size = {std::max(size.cx, extent.cx * after.cx), std::max(size.cy, extent.cy * after.cy)};
    } else {
        // Going to a narrower or equally wide character divides by the whole-number ratio: from 16
        // x 32 to 8 x 16 cells, 80 x 32 becomes 40 x 16. A ratio of 12 to 8 rounds down to 1 and
        // changes nothing. The lower limit of 1 prevents a division by zero when the ratio comes
        // out as 0.
        const LONG rx = after.cx ? before.cx / after.cx : 1, ry = after.cy ? before.cy / after.cy : 1;
        size = {size.cx / std::max<LONG>(1, rx), size.cy / std::max<LONG>(1, ry)};
    }
    head.gridCode = static_cast<BYTE>(sizeCode);
    m_pData->SetSizeInCells(size);
}

// ---- CTTFTextPpg ----------------------------------------------------------

BEGIN_MESSAGE_MAP(CTTFTextPpg, CTextPpg)
    ON_BN_CLICKED(IDC_TTF_FIXED, OnFixed)
    ON_BN_CLICKED(IDC_TTF_CUSTOM, OnCustom)
    ON_BN_CLICKED(IDC_TTF_MULTILANGUAGE, OnMultilanguage)
    ON_BN_CLICKED(IDC_TTF_FONT, OnFont)
    ON_COMMAND(ID_TEXT_SPECIAL_CHARACTERS, OnSpecialCharacters)
    ON_COMMAND_RANGE(57634, 57637, OnEditCommand)
    ON_MESSAGE(WM_PROJ_LANG_SELECTED, OnLanguageSelected)
    ON_MESSAGE(WM_COMMANDHELP, OnCommandHelp)
END_MESSAGE_MAP()

CTTFTextPpg::~CTTFTextPpg() {
    // A cancelled sheet must not leave the window typing into a gone edit.
    ReleasePicker();
    // Only the font made in UpdateEditFont is deleted; m_hControlFont came from the outside source
    // and is left alone.
    if (m_hEditFont) DeleteObject(reinterpret_cast<HGDIOBJ>(m_hEditFont));
}

CTTFText* CTTFTextPpg::TrueTypeText() const { return dynamic_cast<CTTFText*>(m_pData); }

BOOL CTTFTextPpg::OnInitDialog() {
    // The base class creates the toolbar and pickers used below, so nothing more is set up if it
    // fails.
    if (!CTextPpg::OnInitDialog()) return FALSE;
    for (int id : {ID_TEXT_SELECT_LANGUAGE, ID_TEXT_SPECIAL_CHARACTERS, 57634, 57637, 57635})
        m_toolBar.HideButton(id, FALSE);
    const PanelWindowValues& panel = PanelWindow();
    m_bSeveralLanguages = panel.languageCount > 1;
    m_nLanguage = panel.editLanguage;
    m_edit.SubclassDlgItem(IDC_TTF_EDIT, this);
    m_dropTarget.Register(&m_edit);
    // Without the control font the edit keeps the dialog's; the text is
    // loaded all the same, or OK would store an empty edit over it.
    if (const auto& source = ControlFontSource()) m_hControlFont = source();
    UpdateFontControls();
    UpdateEditFont();
    LoadText();
    return TRUE;
}

void CTTFTextPpg::UpdateFontControls() {
    // Starts from the most restricted state, the panel font with all choices disabled, and opens
    // up from there. A chunk that is no CTTFText, or a panel without TrueType texts, stays at this
    // point with just the font size available.
    CheckRadioButton(IDC_TTF_FIXED, IDC_TTF_MULTILANGUAGE, IDC_TTF_FIXED);
    for (int id : {IDC_TTF_FIXED, IDC_TTF_CUSTOM, IDC_TTF_MULTILANGUAGE, IDC_TTF_FONT}) EnableDlgItem(id, FALSE);
    m_toolBar.SendMessage(TB_ENABLEBUTTON, kFontSizeButton, TRUE);
    CTTFText* text = TrueTypeText();
    if (!text || !PanelHasTrueTypeTexts()) return;
    for (int id : {IDC_TTF_FIXED, IDC_TTF_CUSTOM, IDC_TTF_MULTILANGUAGE}) EnableDlgItem(id, TRUE);
    const int kind = text->GetFontKind();
    if (kind == CHUNK_FONT_PANEL) {
        // The window gets the edit when the user asks for it: giving it a
        // target shows it.
        m_toolBar.SendMessage(TB_ENABLEBUTTON, ID_TEXT_SPECIAL_CHARACTERS, TRUE);
        return;
    }
    // TrueType texts take no panel characters.
    ReleasePicker();
    EnableDlgItem(IDC_TTF_FONT, TRUE);
    m_toolBar.SendMessage(TB_ENABLEBUTTON, kFontSizeButton, FALSE);
    m_toolBar.SendMessage(TB_ENABLEBUTTON, ID_TEXT_SPECIAL_CHARACTERS, FALSE);
    // Kind 4 takes its faces from the font table per language; the other TrueType kinds show as
    // custom.
    CheckRadioButton(IDC_TTF_FIXED, IDC_TTF_MULTILANGUAGE, kind == 4 ? IDC_TTF_MULTILANGUAGE : IDC_TTF_CUSTOM);
}

void CTTFTextPpg::UpdateEditFont() {
    CTTFText* text = TrueTypeText();
    // Panel texts are shown in the control font and converted with the system's ANSI code page.
    if (!text || text->GetFontKind() == CHUNK_FONT_PANEL) {
        m_edit.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_hControlFont), TRUE);
        m_edit.SetCodePage(GetACP());
        return;
    }
    model::LogFontBytes font = text->GetLogFont();
    LOGFONT logFont;
    std::memcpy(&logFont, font.data(), sizeof logFont);
    // The edit shows each font at one fixed height. This works on a copy, so the height stored in
    // the chunk is not touched.
    logFont.lfHeight = 16;
    std::memcpy(font.data(), &logFont, sizeof logFont);
    // The font table's face of the page language, for the font-table kind.
    model::ChunkFont made;
    text->CreateObjectFont(made, font, m_nLanguage);
    // If the font made is a GDI one, the edit follows the description it was really made from,
    // which may name another face or character set. That description brings its own height, so 16
    // is set again. For any other handle the text's own description is used.
    if (const auto* gdi = dynamic_cast<const textobjects::GdiFontHandle*>(made.GetSafeHandle())) {
        std::memcpy(&logFont, gdi->MadeFrom().data(), sizeof logFont);
        logFont.lfHeight = 16;
    }
    // Pasted and composed text is converted with the code page of the
    // character set the text is edited in.
    const UINT codePage = model::CharsetToCodePage(logFont.lfCharSet);
    // A character set without a code page of its own gives 0, and the ANSI code page takes its
    // place.
    m_edit.SetCodePage(codePage ? codePage : GetACP());
    if (m_hEditFont) DeleteObject(reinterpret_cast<HGDIOBJ>(m_hEditFont));
    m_hEditFont = CreateFontIndirect(&logFont);
    m_edit.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_hEditFont), TRUE);
}

void CTTFTextPpg::LoadText() {
    CTTFText* text = TrueTypeText();
    if (!text || !m_edit.GetSafeHwnd()) return;
    std::string shown = text->GetText(m_nLanguage);
    // LoadText and CommitText must convert under the same condition, or line breaks would change
    // on each round through the edit.
    if (text->GetFontKind() == CHUNK_FONT_PANEL) shown = WithEditBreaks(shown);
    m_edit.SetWindowText(shown.c_str());
}

// FALSE means that the text was refused and is still in the edit; callers then stay on the page
// and in the language. TRUE also covers the case that there is nothing to store.
BOOL CTTFTextPpg::CommitText() {
    CTTFText* text = TrueTypeText();
    if (!text || !m_edit.GetSafeHwnd()) return TRUE;
    CString typed;
    m_edit.GetWindowText(typed);
    std::string value(typed.GetString());
    if (text->GetFontKind() == CHUNK_FONT_PANEL) value = WithPanelBreaks(value);
    if (!text->CanEditText(m_nLanguage, value)) {
        MessageBox(textobjects::OwnString(IDS_TEXT_TOO_LONG), nullptr, MB_OK);
        return FALSE;
    }
    // The comparison spares the sheet a change notice when the text was merely looked at.
    if (value != text->GetText(m_nLanguage)) {
        text->SetText(m_nLanguage, value);
        NotifyChanged();
    }
    return TRUE;
}

void CTTFTextPpg::SwitchKind(int kind) {
    CTTFText* text = TrueTypeText();
    if (!text) return;
    // The edit shows the text in the form of the kind it was loaded in.
    const bool wasPanel = text->GetFontKind() == CHUNK_FONT_PANEL;
    // CommitText converts by the kind in force when it runs. Panel text is therefore stored before
    // the switch, while its CR LF pairs still become panel breaks. Text of the other kinds is
    // stored after it, so that a switch to the panel font gives it panel breaks as well.
    if (wasPanel && !CommitText()) return;
    if (kind == CHUNK_FONT_PANEL) text->UsePanelFont(true);
    else if (kind == 4) text->UseFontTable(true);
    else text->UseTrueTypeFont(true);
    if (!wasPanel && !CommitText()) return;
    UpdateEditFont();
    UpdateFontControls();
    // Loaded afresh because the new kind may show line breaks in another form.
    LoadText();
    NotifyChanged();
}

void CTTFTextPpg::OnFixed() { SwitchKind(CHUNK_FONT_PANEL); }
void CTTFTextPpg::OnCustom() { SwitchKind(2); }
void CTTFTextPpg::OnMultilanguage() { SwitchKind(4); }

void CTTFTextPpg::OnFont() {
    CTTFText* text = TrueTypeText();
    if (!text) return;
    model::LogFontBytes bytes = text->GetLogFont();
    LOGFONT logFont;
    std::memcpy(&logFont, bytes.data(), sizeof logFont);
    // With no face stored yet, the dialog starts at Arial with a height of 16.
    if (logFont.lfFaceName[0] == '\0') {
        std::strcpy(logFont.lfFaceName, "Arial");
        logFont.lfHeight = 16;
    }
    // The font table's font of the page language is where the dialog starts.
    if (text->GetFontKind() == 4)
        if (const model::PavimoDocServices* document = model::GetCurrentDoc())
            if (const auto face = document->GetLanguageFace(m_nLanguage); face && !face->faceName.empty()) {
                // The field is cleared first and at most 31 of its 32 bytes are filled, so the
                // name always ends in a zero; a face name of 40 characters is cut to 31.
                std::memset(logFont.lfFaceName, 0, sizeof logFont.lfFaceName);
                std::memcpy(logFont.lfFaceName, face->faceName.data(),
                            std::min(face->faceName.size(), sizeof logFont.lfFaceName - 1));
                logFont.lfCharSet = face->charSet;
            }
    CFontDialog dialog(&logFont, CF_EFFECTS | CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT, nullptr, this);
    if (dialog.DoModal() == IDOK) {
        LOGFONT chosen;
        dialog.GetCurrentFont(&chosen);
        if (text->GetFontKind() == 4) {
            // The font table decides face and character set per language.
            std::memcpy(chosen.lfFaceName, logFont.lfFaceName, sizeof chosen.lfFaceName);
            chosen.lfCharSet = logFont.lfCharSet;
        }
        std::memcpy(bytes.data(), &chosen, sizeof chosen);
        text->SetLogFont(bytes);
        UpdateEditFont();
        NotifyChanged();
    }
    // Runs after a cancelled dialog too, so the radio buttons match the chunk again.
    UpdateFontControls();
}

void CTTFTextPpg::OnSpecialCharacters() {
    auto* picker = controls::CurrentSpecialCharacterPicker();
    if (!picker) return;
    picker->ShowFor(&m_edit);
    // Remembers that the picker types into this page's edit, so that ReleasePicker gives back only
    // what this page has taken.
    m_bPickerTarget = true;
}

// Can be called repeatedly: the flag is cleared first and later calls return at once. The picker
// goes back to the page view that receives special characters, provided a picker still exists.
void CTTFTextPpg::ReleasePicker() {
    if (!m_bPickerTarget) return;
    m_bPickerTarget = false;
    if (auto* picker = controls::CurrentSpecialCharacterPicker()) picker->SetTarget(CPageView::GetCharInsertView());
}

void CTTFTextPpg::OnEditCommand(UINT id) {
    // The message map passes the whole range 57634 to 57637; 57636 maps to 0 and does nothing.
    const UINT message = id == 57634 ? WM_COPY : id == 57637 ? WM_PASTE : id == 57635 ? WM_CUT : 0;
    if (message) m_edit.SendMessage(message, 0, 0);
}

LRESULT CTTFTextPpg::OnLanguageSelected(WPARAM w, LPARAM l) {
    auto* message = reinterpret_cast<CProjLangSelectedMsg*>(l);
    // The text belongs to the old language and must be stored before m_nLanguage changes. If it is
    // refused, the language stays and the sheet is not told.
    if (!message || !CommitText()) return 0;
    m_nLanguage = message->m_nLanguage;
    if (CWnd* sheet = GetParent()) sheet->SendMessage(WM_PROJ_LANG_SELECTED, w, l);
    UpdateEditFont();
    LoadText();
    return 0;
}

BOOL CTTFTextPpg::OnSetActive() {
    auto* sheet = dynamic_cast<CObPps*>(GetParent());
    m_nLanguage = sheet ? sheet->GetLanguage() : 0;
    ReleasePicker();
    return CTextPpg::OnSetActive();
}

BOOL CTTFTextPpg::OnKillActive() {
    // FALSE keeps this page in front, with the refused text still in the edit for correction.
    if (!CommitText()) return FALSE;
    ReleasePicker();
    return CTextPpg::OnKillActive();
}

void CTTFTextPpg::OnOK() {
    // A refused text ends here without the base class's OnOK.
    if (!CommitText()) return;
    ReleasePicker();
    CTextPpg::OnOK();
}

// ---- CTTFTextLayout -------------------------------------------------------

namespace {

// A negative height asks Windows for the height of the characters, without the internal leading of
// the cell.
constexpr int kCustomFieldFontHeight = -13;
constexpr DWORD kTrueTypeOnly = 0x00040000;

LOGFONT LogFontOf(const CTTFData& font) {
    LOGFONT logFont;
    std::memcpy(&logFont, font.GetLogFontBytes().data(), sizeof logFont);
    return logFont;
}

// Reads the chunk's font data before replacing the LOGFONT in it, so that whatever else CTTFData
// holds is kept.
void StoreLogFont(CObDataChunk& chunk, const LOGFONT& logFont) {
    CTTFData font;
    chunk.GetTrueTypeFont(font);
    font.SetLogFont(reinterpret_cast<const BYTE*>(&logFont));
    chunk.SetTrueTypeFont(font);
}

}  // namespace

// The font choice for objects whose text is not edited on the page. The chunk's font kind is the
// only state: UpdateFontGroup derives the controls from it, while OnFixed and OnCustom change the
// kind and adjust the controls themselves.
BEGIN_MESSAGE_MAP(CTTFTextLayout, CTextPpg)
    ON_BN_CLICKED(IDC_LAYOUT_FIXED, OnFixed)
    ON_BN_CLICKED(IDC_LAYOUT_CUSTOM, OnCustom)
    ON_BN_CLICKED(IDC_LAYOUT_FONT, OnFont)
    ON_MESSAGE(WM_COMMANDHELP, OnCommandHelp)
END_MESSAGE_MAP()

BOOL CTTFTextLayout::OnInitDialog() {
    if (!CTextPpg::OnInitDialog()) return FALSE;
    UpdateFontGroup();
    return TRUE;
}

BOOL CTTFTextLayout::OnSetActive() {
    // Repeated at each activation, since the font kind may have changed while another page was in
    // front.
    UpdateFontGroup();
    return CTextPpg::OnSetActive();
}

bool CTTFTextLayout::OffersTrueTypeFont() const { return PanelHasTrueTypeTexts(); }

void CTTFTextLayout::FitToPanelFont() {
    // Only a CFieldRec has a size that must follow the font; for other chunks this and
    // FitToTrueTypeFont do nothing.
    if (auto* field = dynamic_cast<CFieldRec*>(m_pData)) field->ConvertToPanelFont();
}

void CTTFTextLayout::FitToTrueTypeFont() {
    if (auto* field = dynamic_cast<CFieldRec*>(m_pData)) {
        int columns = 0, rows = 0;
        // Called after the new font is stored, so both calls work with that font.
        field->GetTTFSizeInChars(columns, rows);
        field->SetTTFSizeInChars(columns, rows);
    }
}

void CTTFTextLayout::UpdateFontGroup() {
    // Before the window exists there are no controls to set.
    if (!m_hWnd) return;
    const bool trueType = OffersTrueTypeFont();
    for (int id : {IDC_TEXT_FONT_GROUP, IDC_LAYOUT_FIXED, IDC_LAYOUT_CUSTOM, IDC_LAYOUT_FONT})
        if (HWND control = ::GetDlgItem(m_hWnd, id)) ::ShowWindow(control, trueType ? SW_SHOW : SW_HIDE);
    if (!trueType) return;
    const bool panelFont = m_pData->GetFontKind() == CHUNK_FONT_PANEL;
    CheckRadioButton(IDC_LAYOUT_FIXED, IDC_LAYOUT_CUSTOM, panelFont ? IDC_LAYOUT_FIXED : IDC_LAYOUT_CUSTOM);
    // The font size menu belongs to the panel font and the font dialog to TrueType, so one of the
    // two is offered at a time.
    m_toolBar.HideButton(kFontSizeButton, panelFont ? FALSE : TRUE);
    EnableDlgItem(IDC_LAYOUT_FONT, panelFont ? FALSE : TRUE);
    if (panelFont) FitToPanelFont();
}

void CTTFTextLayout::OnFixed() {
    m_pData->UsePanelFont();
    EnableDlgItem(IDC_LAYOUT_FONT, FALSE);
    m_toolBar.HideButton(kFontSizeButton, FALSE);
    FollowFontKind();
    NotifyChanged();
}

void CTTFTextLayout::OnCustom() {
    m_pData->SetFontKind(2);
    // The kind and the record flag describe the same choice and have to change together.
    m_pData->SetRecordFlag(OBHDR_FLAG_TRUETYPE, true);
    EnableDlgItem(IDC_LAYOUT_FONT, TRUE);
    m_toolBar.HideButton(kFontSizeButton, TRUE);
    CTTFData font;
    m_pData->GetTrueTypeFont(font);
    LOGFONT logFont = LogFontOf(font);
    // The LOGFONT is stored as raw bytes, so the old name is wiped completely. Other fields such
    // as weight and italic survive; face and height start again at Arial and -13 on each click.
    std::memset(logFont.lfFaceName, 0, sizeof logFont.lfFaceName);
    std::strcpy(logFont.lfFaceName, "Arial");
    logFont.lfHeight = kCustomFieldFontHeight;
    StoreLogFont(*m_pData, logFont);
    FollowFontKind();
    NotifyChanged();
}

void CTTFTextLayout::OnFont() {
    CTTFData font;
    m_pData->GetTrueTypeFont(font);
    LOGFONT logFont = LogFontOf(font);
    if (logFont.lfFaceName[0] == '\0') {
        std::strcpy(logFont.lfFaceName, "Arial");
        logFont.lfHeight = kCustomFieldFontHeight;
    }
    CFontDialog dialog(&logFont, CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT | CF_EFFECTS | kTrueTypeOnly, nullptr, this);
    if (dialog.DoModal() != IDOK) return;
    LOGFONT chosen;
    dialog.GetCurrentFont(&chosen);
    // The choice is tried on a copy. Both refusals below return before StoreLogFont, so the chunk
    // keeps its former font.
    CTTFData candidate = font;
    candidate.SetLogFont(reinterpret_cast<const BYTE*>(&chosen));
    std::string file = candidate.GetFontFileName();
    if (file.empty()) {
        MessageBox(textobjects::OwnString(IDS_FONT_FILE_NOT_FOUND), nullptr, MB_OK);
        return;
    }
    // The extension is compared in lower case, so a file named FONT.TTC is recognised too. The
    // cast to unsigned char is needed because tolower is undefined for negative values.
    std::transform(file.begin(), file.end(), file.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // A font collection holds several faces; the panel takes single fonts.
    if (file.size() >= 4 && file.compare(file.size() - 4, 4, ".ttc") == 0) {
        MessageBox(textobjects::OwnString(IDS_FONT_NOT_USABLE), nullptr, MB_OK);
        return;
    }
    StoreLogFont(*m_pData, chosen);
    // The font must be in the chunk before the field is fitted to it.
    FitToTrueTypeFont();
    NotifyChanged();
}
