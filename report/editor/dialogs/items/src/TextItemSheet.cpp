/*
 * Edits one text item through a sheet of four pages: text and style, size, position, and internal
 * margins. SetItem must come before DoModal; it gives the same item pointer to the sheet and its
 * pages. Pages load the item's values when first shown and write most of them back in OnOK, but
 * field, style and margin display choices go to the item at once. Size, position and margin limits
 * are computed from the item and page when needed, so a value written by one page affects what
 * another accepts.
 */
#include "reportitemdialogs/TextItemSheet.h"

#include "ItemDialogSupport.h"
#include "afxui/CFontDialog.h"
#include "reportitemdialogs/ReportWindows.h"
#include "reportshell/CDefault.h"
#include "reportshell/CFieldContainer.h"
#include "reportshell/CFontContainer.h"
#include "reporteditor/resource.h"

using namespace itemdialogs;

IMPLEMENT_DYNAMIC(CFontPage, CPropertyPage)
IMPLEMENT_DYNAMIC(CSizePage, CPropertyPage)
IMPLEMENT_DYNAMIC(CPositionPage, CPropertyPage)
IMPLEMENT_DYNAMIC(CMarginsPage, CPropertyPage)
IMPLEMENT_DYNAMIC(CBoxProperty, CPropertySheet)

namespace {

// The index in these two arrays is the item's text alignment: 0 left, 1 centre, 2 right.
constexpr UINT kAlignmentButtons[3] = {IDC_TEXT_ALIGN_LEFT, IDC_TEXT_ALIGN_CENTRE, IDC_TEXT_ALIGN_RIGHT};
constexpr UINT kAlignmentPictures[3] = {IDB_TEXT_LEFT, IDB_TEXT_CENTRE, IDB_TEXT_RIGHT};

// Groups the controls of one direction, so that ReleaseAlignment, ChooseAlignment and
// ClickAlignment can serve both axes with the same code.
const AlignmentAxis kHorizontalAxis{{IDC_HORZ_ALIGN_1, IDC_HORZ_ALIGN_2, IDC_HORZ_ALIGN_3},
                                    {IDB_ARROW_LEFT, IDB_CENTRE_HORIZONTAL, IDB_ARROW_RIGHT},
                                    IDC_HORZ_ALIGN_LOCK,
                                    IDC_POSITION_X,
                                    IDC_POSITION_X_SPIN};
const AlignmentAxis kVerticalAxis{{IDC_VERT_ALIGN_1, IDC_VERT_ALIGN_2, IDC_VERT_ALIGN_3},
                                  {IDB_ARROW_UP, IDB_CENTRE_VERTICAL, IDB_ARROW_DOWN},
                                  IDC_VERT_ALIGN_LOCK,
                                  IDC_POSITION_Y,
                                  IDC_POSITION_Y_SPIN};

// The margins page's checks allow for rounding in the shown tenths.
constexpr float kTolerance = 0.001f;

// A dialog's drop-down list for the fill functions that take a CComboBox.
class AttachedCombo {
public:
    // Attaches the existing control for the lifetime of this object. Used as a temporary in a
    // call, it stays attached until the fill function has returned.
    AttachedCombo(CWnd& dialog, UINT id) { m_combo.Attach(::GetDlgItem(dialog.m_hWnd, static_cast<int>(id))); }
    // Without the detach, the CComboBox destructor would destroy the dialog's control.
    ~AttachedCombo() { m_combo.Detach(); }
    AttachedCombo(const AttachedCombo&) = delete;
    AttachedCombo& operator=(const AttachedCombo&) = delete;
    // Makes the address of this object that of the inner combo box, which is what the fill
    // functions expect.
    CComboBox* operator&() { return &m_combo; }

private:
    CComboBox m_combo;
};

int selectionOf(const CWnd& dialog, UINT id) {
    return static_cast<int>(::SendDlgItemMessage(dialog.m_hWnd, static_cast<int>(id), CB_GETCURSEL, 0, 0));
}

void addEntry(CWnd& dialog, UINT id, const CString& text) {
    ::SendDlgItemMessage(dialog.m_hWnd, static_cast<int>(id), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.GetString()));
}

void selectEntry(CWnd& dialog, UINT id, int index) {
    ::SendDlgItemMessage(dialog.m_hWnd, static_cast<int>(id), CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

}  // namespace

// The text page.

BEGIN_MESSAGE_MAP(CFontPage, CPropertyPage)
    ON_CBN_SELCHANGE(IDC_PREDEFINED_FIELD, OnFieldChosen)
    ON_BN_CLICKED(IDC_PRINT_FIELD_NAME, OnPrintNameClicked)
    ON_CBN_SELCHANGE(IDC_PREDEFINED_STYLE, OnStyleChosen)
    ON_BN_CLICKED(IDC_CHOOSE_FONT, OnChooseFont)
    ON_COMMAND_RANGE(IDC_TEXT_ALIGN_LEFT, IDC_TEXT_ALIGN_RIGHT, OnAlignmentClicked)
    ON_EN_CHANGE(IDC_TEXT_EDIT, OnTextEdited)
    ON_BN_CLICKED(IDC_SET_AS_DEFAULT, OnSetAsDefault)
    ON_MESSAGE(CPN_DROPDOWN, OnColourDropDown)
    ON_MESSAGE(CPN_CLOSEUP, OnColourCloseUp)
END_MESSAGE_MAP()

CFontPage::CFontPage() : CPropertyPage(IDD_TEXT_PAGE), m_pPictures(std::make_unique<PictureSet>()) {}

CFontPage::~CFontPage() = default;

BOOL CFontPage::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    for (int i = 0; i < 3; ++i) m_pPictures->Show(*this, kAlignmentButtons[i], kAlignmentPictures[i]);
    // The picker must be subclassed before the calls below that set its mode, texts and colour.
    m_backgroundPicker.SubclassDlgItem(IDC_BACKGROUND_FILL, this);
    if (m_pItem == nullptr) return TRUE;
    // A fixed text can be neither edited nor linked to a field, so the field list is not filled
    // either.
    if (m_bTextFixed) {
        EnableControls(*this, {IDC_PRINT_FIELD_NAME, IDC_PREDEFINED_FIELD, IDC_TEXT_EDIT}, false);
    } else {
        fillFields();
    }
    m_bPrintName = m_pItem->GetPrintFieldName();
    CheckControl(*this, IDC_PRINT_FIELD_NAME, m_bPrintName != FALSE);
    fillStyles();

    m_backgroundPicker.SetMode(CColourPicker::kTextColourMode);
    m_backgroundPicker.SetDefaultText("Automatic...");
    m_backgroundPicker.SetCustomText("More colors...");
    m_nAlignment = m_pItem->GetTextAlignment();
    m_background = m_pItem->GetBackgroundColor();
    m_font = m_pItem->GetFont();
    m_textColour = m_pItem->GetTextColor();
    m_strText = m_bGeneratedText ? m_pItem->GetGeneratedText() : m_pItem->GetText();
    m_backgroundPicker.SetBackgroundColour(m_background);
    SetDlgItemText(IDC_TEXT_EDIT, m_strText.GetString());
    CheckControl(*this, kAlignmentButtons[m_nAlignment], true);
    // Filling the controls can raise change notifications that mark the page as modified; this
    // resets the page to unchanged.
    SetModified(FALSE);
    return TRUE;
}

// The "not used" entry is added last, so its row is the count less one: three fields make it row
// 3. The answer is right only after that entry has been added.
int CFontPage::notUsedIndex(UINT listId) const {
    return static_cast<int>(::SendDlgItemMessage(m_hWnd, static_cast<int>(listId), CB_GETCOUNT, 0, 0)) - 1;
}

// Fills the list and sets the enabled controls to match. A linked field locks the text edit and
// unlocks the print name box; free text does the reverse. Row numbers serve as field indexes, so
// the combo must keep the container's order.
void CFontPage::fillFields() {
    const CFieldContainer* fields = GetFieldContainer();
    if (fields != nullptr) fields->FillFieldCombo(&AttachedCombo(*this, IDC_PREDEFINED_FIELD));
    addEntry(*this, IDC_PREDEFINED_FIELD, Text(IDS_NOT_USED));
    const int found = fields != nullptr && m_pItem->GetUsesField() ? fields->FindByName(m_pItem->GetFieldLink()) : -1;
    if (found >= 0) {
        selectEntry(*this, IDC_PREDEFINED_FIELD, found);
        EnableControls(*this, {IDC_TEXT_EDIT}, false);
        EnableControls(*this, {IDC_PRINT_FIELD_NAME, IDC_PREDEFINED_FIELD}, true);
    } else {
        // A field the container no longer knows shows as not used.
        selectEntry(*this, IDC_PREDEFINED_FIELD, notUsedIndex(IDC_PREDEFINED_FIELD));
        EnableControls(*this, {IDC_TEXT_EDIT, IDC_PREDEFINED_FIELD}, true);
        EnableControls(*this, {IDC_PRINT_FIELD_NAME}, false);
    }
}

void CFontPage::fillStyles() {
    const CFontContainer* styles = GetFontContainer();
    CTableCell& cell = m_pItem->GetCell();
    const int count = styles != nullptr ? styles->GetCount() : 0;
    if (count > 0) {
        EnableControls(*this, {IDC_PREDEFINED_STYLE}, true);
        styles->FillStyleCombo(&AttachedCombo(*this, IDC_PREDEFINED_STYLE));
    }
    addEntry(*this, IDC_PREDEFINED_STYLE, Text(IDS_NOT_USED));
    if (count == 0) {
        EnableControls(*this, {IDC_PREDEFINED_STYLE}, false);
        // Without styles the cell cannot refer to one, so its style use is switched off while the
        // page loads.
        cell.SetUseStyle(0);
    }
    // The stored style number is used only if it lies within the container; otherwise count
    // selects the "not used" row. With 3 styles, numbers 0 to 2 are valid and row 3 means none.
    const bool styled = cell.GetUseStyle() != 0 && cell.GetStyleNumber() >= 0 && cell.GetStyleNumber() < count;
    selectEntry(*this, IDC_PREDEFINED_STYLE, styled ? cell.GetStyleNumber() : count);
}

// Builds the shown text from the field's current value, with the name in front if chosen: a field
// "Author" with value "X" reads "Author: X" or just "X". Without a container the value is empty.
void CFontPage::showFieldText(const CString& name) {
    const CFieldContainer* fields = GetFieldContainer();
    const CString value = fields != nullptr ? fields->GetValueByName(name) : CString();
    m_strText = m_bPrintName ? name + ": " + value : value;
    SetDlgItemText(IDC_TEXT_EDIT, m_strText.GetString());
}

void CFontPage::OnFieldChosen() {
    const int chosen = selectionOf(*this, IDC_PREDEFINED_FIELD);
    const CFieldContainer* fields = GetFieldContainer();
    // No selection, the "not used" row and a missing container are handled alike: the link is
    // switched off, and the text last shown stays as editable free text.
    if (chosen < 0 || chosen >= notUsedIndex(IDC_PREDEFINED_FIELD) || fields == nullptr) {
        EnableControls(*this, {IDC_TEXT_EDIT}, true);
        EnableControls(*this, {IDC_PRINT_FIELD_NAME}, false);
        m_pItem->SetUsesField(0);
        return;
    }
    const CString name = fields->GetFieldName(chosen);
    m_pItem->SetUsesField(1);
    m_pItem->SetFieldLink(name);
    // Needs m_bPrintName to be current; OnPrintNameClicked keeps it so.
    showFieldText(name);
    EnableControls(*this, {IDC_TEXT_EDIT}, false);
    EnableControls(*this, {IDC_PRINT_FIELD_NAME}, true);
}

void CFontPage::OnPrintNameClicked() {
    m_bPrintName = IsControlChecked(*this, IDC_PRINT_FIELD_NAME);
    m_pItem->SetPrintFieldName(m_bPrintName ? 1 : 0);
    // The text is rebuilt only for a linked field, so typed text is not overwritten.
    if (m_pItem->GetUsesField()) showFieldText(m_pItem->GetFieldLink());
}

void CFontPage::OnStyleChosen() {
    const int chosen = selectionOf(*this, IDC_PREDEFINED_STYLE);
    CTableCell& cell = m_pItem->GetCell();
    const CFontContainer* styles = GetFontContainer();
    LOGFONT font{};
    COLORREF colour = 0;
    // The "not used" row is one past the last style, so the style lookup is expected to fail for
    // it and lead to the other branch.
    if (styles != nullptr && styles->GetStyleFont(chosen, font, colour)) {
        cell.SetUseStyle(1);
        cell.SetStyleNumber(chosen);
        // The members are set along with the item, because OnOK writes the members back and would
        // otherwise restore the former font and colour.
        m_font = font;
        m_textColour = colour;
        m_pItem->SetFont(font);
        m_pItem->SetTextColor(colour);
    } else {
        // "-- not used --": the item keeps its own font.
        cell.SetUseStyle(0);
    }
    SetModified();
}

void CFontPage::OnChooseFont() {
    CFontDialog dialog(&m_font, CF_BOTH | CF_EFFECTS | CF_INITTOLOGFONTSTRUCT, nullptr, this);
    // The dialog takes its starting colour from this structure, so it has to be set before
    // DoModal.
    dialog.m_cf.rgbColors = m_textColour;
    if (dialog.DoModal() != IDOK) return;
    dialog.GetCurrentFont(&m_font);
    m_textColour = dialog.GetColor();
    SetModified();
    // A font chosen by hand no longer matches a predefined style, so the list and the cell drop
    // the style together. The font itself reaches the item in OnOK.
    selectEntry(*this, IDC_PREDEFINED_STYLE, notUsedIndex(IDC_PREDEFINED_STYLE));
    m_pItem->GetCell().SetUseStyle(0);
}

void CFontPage::OnAlignmentClicked(UINT id) {
    for (int i = 0; i < 3; ++i)
        if (kAlignmentButtons[i] == id) m_nAlignment = i;
    SetModified();
}

void CFontPage::OnTextEdited() { SetModified(); }

// Brings the text, alignment and background members up to date. The font and text colour are not
// read here, as their handlers already store them in members.
void CFontPage::readControls() {
    GetDlgItemText(IDC_TEXT_EDIT, m_strText);
    for (int i = 0; i < 3; ++i)
        if (IsControlChecked(*this, kAlignmentButtons[i])) m_nAlignment = i;
    m_background = m_backgroundPicker.GetBackgroundColour();
}

void CFontPage::OnSetAsDefault() {
    readControls();
    CDefault& defaults = GetDefaults();
    // The defaults hold a DrawText format flag and not the alignment index, so 1 becomes
    // DT_CENTER, 2 DT_RIGHT and the rest DT_LEFT.
    defaults.SetDefaultFormat(m_nAlignment == 1 ? DT_CENTER : m_nAlignment == 2 ? DT_RIGHT : DT_LEFT);
    defaults.SetDefaultText(m_strText);
    defaults.SetDefaultBackground(m_background);
    defaults.SetDefaultFont(m_font);
}

LRESULT CFontPage::OnColourDropDown(WPARAM, LPARAM) {
    m_backgroundPicker.SetMode(2);
    return 0;
}

// The picker passes the chosen colour in the first message parameter. It is kept in the member
// until OnOK.
LRESULT CFontPage::OnColourCloseUp(WPARAM colour, LPARAM) {
    m_background = static_cast<COLORREF>(colour);
    m_backgroundPicker.SetBackgroundColour(m_background);
    SetModified();
    return 0;
}

void CFontPage::OnOK() {
    // A page that was never shown has no window and has not loaded its members; writing them would
    // overwrite the item with unrelated values.
    if (m_pItem != nullptr && m_hWnd != nullptr) {
        readControls();
        m_pItem->SetBackgroundColor(m_background);
        m_pItem->SetTextAlignment(m_nAlignment);
        m_pItem->SetFont(m_font);
        m_pItem->SetText(m_strText);
        m_pItem->SetTextColor(m_textColour);
        // The item's name follows its text until the user has named it. The tree node is redrawn
        // afterwards so that it can show the new name.
        if (!m_pItem->IsUserNamed()) m_pItem->SetName(LabelOf(m_strText));
        RedrawTreeNode();
    }
    CPropertyPage::OnOK();
}

// The size page.

CSizePage::CSizePage() : WithLengthFields<CPropertyPage>(IDD_TEXT_SIZE_PAGE) {
    m_lengths.SetModifiedHook([this] { SetModified(); });
    // Reads the item's position at the moment of the call: the top edge for the vertical
    // direction, the left edge for the other. Without an item it gives 0.
    const auto edge = [this](bool vertical) {
        float left = 0, top = 0, right = 0, bottom = 0;
        if (m_pItem) m_pItem->GetPosition(left, top, right, bottom);
        return vertical ? top : left;
    };
    // The limits are passed as functions, since neither the item nor its position is known when
    // the page is constructed. The inner lambda copies edge, which holds the page pointer.
    m_lengths.Add(IDC_SIZE_HEIGHT, IDC_SIZE_HEIGHT_SPIN, &m_fHeight,
                  [edge] { return LimitsFor(LengthKind::Size, PageHeight(), edge(true)); });
    m_lengths.Add(IDC_SIZE_WIDTH, IDC_SIZE_WIDTH_SPIN, &m_fWidth,
                  [edge] { return LimitsFor(LengthKind::Size, PageWidth(), edge(false)); });
}

BOOL CSizePage::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    SendDlgItemMessage(IDC_SIZE_HEIGHT, EM_LIMITTEXT, 10);
    SendDlgItemMessage(IDC_SIZE_WIDTH, EM_LIMITTEXT, 10);
    if (m_pItem) m_pItem->GetSize(m_fHeight, m_fWidth);
    // The members must hold the item's size before this, as the edits are filled from them.
    m_lengths.ShowAll(*this);
    SetModified(FALSE);
    return TRUE;
}

void CSizePage::OnOK() {
    if (m_pItem != nullptr && m_hWnd != nullptr) {
        // Both edits are finished before their members are used below, as the focus may still be
        // in one when OK is pressed.
        m_lengths.Leave(*this, IDC_SIZE_HEIGHT);
        m_lengths.Leave(*this, IDC_SIZE_WIDTH);
        float left, top, right, bottom;
        // The position is read from the item again, because the position page may have moved it
        // since this page opened.
        m_pItem->GetPosition(left, top, right, bottom);
        // An item on a page too small for it keeps no negative size.
        if (!(PageWidth() > left + m_fWidth)) m_fWidth = std::max(0.0f, PageWidth() - left);
        // With a page height of 29, a top of 25 and a height of 6, 29 > 31 fails and the height
        // becomes 4. A top of 30 would give -1, which is raised to 0.
        if (!(PageHeight() > top + m_fHeight)) m_fHeight = std::max(0.0f, PageHeight() - top);
        m_pItem->SetSize(m_fHeight, m_fWidth);
    }
    CPropertyPage::OnOK();
}

// The position page.

CPositionPage::CPositionPage()
    : WithLengthFields<CPropertyPage>(IDD_TEXT_POSITION_PAGE), m_pPictures(std::make_unique<PictureSet>()) {
    m_lengths.SetModifiedHook([this] { SetModified(); });
    // Supplies the item's extent for the position limits, read anew each time: the height for the
    // vertical direction, else the width.
    const auto size = [this](bool vertical) {
        float height = 0, width = 0;
        if (m_pItem) m_pItem->GetSize(height, width);
        return vertical ? height : width;
    };
    m_lengths.Add(IDC_POSITION_X, IDC_POSITION_X_SPIN, &m_fX,
                  [size] { return LimitsFor(LengthKind::Position, PageWidth(), size(false)); });
    m_lengths.Add(IDC_POSITION_Y, IDC_POSITION_Y_SPIN, &m_fY,
                  [size] { return LimitsFor(LengthKind::Position, PageHeight(), size(true)); });
}

CPositionPage::~CPositionPage() = default;

BOOL CPositionPage::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    SendDlgItemMessage(IDC_POSITION_X, EM_LIMITTEXT, 8);
    SendDlgItemMessage(IDC_POSITION_Y, EM_LIMITTEXT, 8);
    // Each reference list has a single entry, so its choice is not read back anywhere on this
    // page.
    for (const UINT list : {IDC_HORZ_FROM, IDC_VERT_FROM}) {
        addEntry(*this, list, "Margin");
        selectEntry(*this, list, 0);
    }
    if (m_pItem == nullptr) return TRUE;
    m_nHorizontal = m_pItem->GetHorizontalAlignment();
    m_nVertical = m_pItem->GetVerticalAlignment();
    // Both axes are released first, then a stored alignment of 1 to 3 is chosen again. Any other
    // value leaves the axis free for a typed position.
    ReleaseAlignment(*this, *m_pPictures, kHorizontalAxis);
    ReleaseAlignment(*this, *m_pPictures, kVerticalAxis);
    if (m_nVertical >= 1 && m_nVertical <= 3) ChooseAlignment(*this, *m_pPictures, kVerticalAxis, m_nVertical);
    if (m_nHorizontal >= 1 && m_nHorizontal <= 3) ChooseAlignment(*this, *m_pPictures, kHorizontalAxis, m_nHorizontal);
    float right, bottom;
    m_pItem->GetPosition(m_fX, m_fY, right, bottom);
    m_lengths.ShowAll(*this);
    SetModified(FALSE);
    return TRUE;
}

// Alignment buttons are tried first; ClickAlignment updates the two alignment members and tells
// whether the ID was one of its own. Remaining commands go to the base class, which serves the
// length fields.
BOOL CPositionPage::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    if (HIWORD(wParam) == BN_CLICKED &&
        ClickAlignment(*this, *m_pPictures, kHorizontalAxis, kVerticalAxis, id, m_nHorizontal, m_nVertical)) {
        SetModified();
        return TRUE;
    }
    return WithLengthFields<CPropertyPage>::OnCommand(wParam, lParam);
}

void CPositionPage::writePosition() {
    if (m_pItem == nullptr || m_hWnd == nullptr) return;
    // The alignment is set before the position is read, so that the values below are those the
    // item has under the new alignment.
    m_pItem->SetAlignment(m_nHorizontal, m_nVertical);
    float left, top, right, bottom, height, width;
    m_pItem->GetPosition(left, top, right, bottom);
    m_pItem->GetSize(height, width);
    float x = left;
    // Only a free axis takes its typed value; an aligned one keeps the position read from the
    // item.
    if (m_nHorizontal == 0) {
        CString text;
        GetDlgItemText(IDC_POSITION_X, text);
        ReadLength(text, m_fX);
        x = m_fX;
        // An item wider than the page starts at its left edge.
        if (!(PageWidth() > x + width)) x = std::max(0.0f, PageWidth() - width);
        right = x + width;
        m_pItem->SetPosition(x, top, right, bottom);
    }
    if (m_nVertical == 0) {
        CString text;
        GetDlgItemText(IDC_POSITION_Y, text);
        ReadLength(text, m_fY);
        float y = m_fY;
        if (!(PageHeight() > y + height)) y = std::max(0.0f, PageHeight() - height);
        // SetPosition takes the four edges together, so the new x and right are passed again; the
        // old left would undo the horizontal change made above.
        m_pItem->SetPosition(x, y, right, y + height);
    }
}

void CPositionPage::OnOK() {
    writePosition();
    CPropertyPage::OnOK();
}

// Writes the position when the user changes to another tab, so that the size page computes its
// limits from the new place.
BOOL CPositionPage::OnKillActive() {
    writePosition();
    return TRUE;
}

BOOL CPositionPage::OnApply() {
    OnOK();
    if (m_pItem != nullptr && m_hWnd != nullptr) {
        float right, bottom;
        // Reads the position back because writePosition may have moved the item to fit the page;
        // the edits then show where it really is.
        m_pItem->GetPosition(m_fX, m_fY, right, bottom);
        m_lengths.ShowAll(*this);
    }
    return TRUE;
}

// The internal margins page.

BEGIN_MESSAGE_MAP(CMarginsPage, CPropertyPage)
    ON_BN_CLICKED(IDC_SHOW_INTERNAL_MARGINS, OnShowClicked)
    ON_BN_CLICKED(IDC_MARGINS_DEFAULT, OnDefault)
END_MESSAGE_MAP()

CMarginsPage::CMarginsPage() : WithLengthFields<CPropertyPage>(IDD_TEXT_MARGINS_PAGE) {
    m_lengths.SetModifiedHook([this] { SetModified(); });
    // Builds the limit function for one margin. It keeps a pointer to the opposite margin's
    // member, so a changed top margin counts at once in the limit of the bottom one.
    const auto inner = [this](bool vertical, const float* opposite) {
        return [this, vertical, opposite] {
            return LimitsFor(LengthKind::InnerMargin, vertical ? itemHeight() : itemWidth(), *opposite);
        };
    };
    m_lengths.Add(IDC_MARGIN_TOP, IDC_MARGIN_TOP_SPIN, &m_fTop, inner(true, &m_fBottom));
    m_lengths.Add(IDC_MARGIN_BOTTOM, IDC_MARGIN_BOTTOM_SPIN, &m_fBottom, inner(true, &m_fTop));
    m_lengths.Add(IDC_MARGIN_LEFT, IDC_MARGIN_LEFT_SPIN, &m_fLeft, inner(false, &m_fRight));
    m_lengths.Add(IDC_MARGIN_RIGHT, IDC_MARGIN_RIGHT_SPIN, &m_fRight, inner(false, &m_fLeft));
}

// Returns 0 without an item, as does itemWidth.
float CMarginsPage::itemHeight() const {
    float height = 0, width = 0;
    if (m_pItem) m_pItem->GetSize(height, width);
    return height;
}

float CMarginsPage::itemWidth() const {
    float height = 0, width = 0;
    if (m_pItem) m_pItem->GetSize(height, width);
    return width;
}

BOOL CMarginsPage::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    if (m_pItem == nullptr) return TRUE;
    m_pItem->GetMargins(m_fLeft, m_fTop, m_fRight, m_fBottom);
    CheckControl(*this, IDC_SHOW_INTERNAL_MARGINS, m_pItem->GetShowInternalMargins() != FALSE);
    m_lengths.ShowAll(*this);
    SetModified(FALSE);
    return TRUE;
}

// Written to the item at once, unlike the margins, which wait for OnOK.
void CMarginsPage::OnShowClicked() {
    m_pItem->SetShowInternalMargins(IsControlChecked(*this, IDC_SHOW_INTERNAL_MARGINS));
    SetModified();
}

// Puts the default margins into the members and edits; the item changes only when the page is
// applied.
void CMarginsPage::OnDefault() {
    GetDefaults().GetTextMargins(m_fLeft, m_fTop, m_fRight, m_fBottom);
    m_lengths.ShowAll(*this);
    SetModified();
}

BOOL CMarginsPage::OnApply() {
    if (m_pItem == nullptr || m_hWnd == nullptr) return TRUE;
    const float height = itemHeight(), width = itemWidth();
    // Pairs each margin with the item extent in its direction, the margin facing it, and the edit
    // that gets the focus on failure.
    const struct {
        float value, extent, opposite;
        UINT edit;
    } checks[] = {{m_fTop, height, m_fBottom, IDC_MARGIN_TOP},
                  {m_fBottom, height, m_fTop, IDC_MARGIN_BOTTOM},
                  {m_fLeft, width, m_fRight, IDC_MARGIN_LEFT},
                  {m_fRight, width, m_fLeft, IDC_MARGIN_RIGHT}};
    for (const auto& check : checks) {
        // A margin may use what the opposite one leaves: with a height of 2 and a bottom margin of
        // 0.5, a top of 1.5 passes and 1.6 fails. Negative values fail too.
        if (check.value <= check.extent - check.opposite + kTolerance && check.value >= 0) continue;
        GetDlgItem(static_cast<int>(check.edit))->SetFocus();
        // Leaves the item unchanged and the sheet open, with the focus in the first margin that
        // does not fit.
        return FALSE;
    }
    OnOK();
    return TRUE;
}

void CMarginsPage::OnOK() {
    if (m_pItem != nullptr && m_hWnd != nullptr) m_pItem->SetMargins(m_fLeft, m_fTop, m_fRight, m_fBottom);
    CPropertyPage::OnOK();
}

// The sheet.

CBoxProperty::CBoxProperty(LPCSTR caption, CWnd* parent) : CPropertySheet(caption, parent) {
    AddPage(&m_fontPage);
    AddPage(&m_sizePage);
    AddPage(&m_positionPage);
    AddPage(&m_marginsPage);
}

void CBoxProperty::SetItem(CTextItem* item, int mode) {
    m_pItem = item;
    m_nMode = mode;
    m_fontPage.SetItem(item);
    m_sizePage.SetItem(item);
    m_positionPage.SetItem(item);
    m_marginsPage.SetItem(item);
}

// Refuses to open without an item, since page handlers such as OnFieldChosen use the pointer
// directly. The caller gets IDCANCEL, as if the user had cancelled.
INT_PTR CBoxProperty::DoModal() {
    if (m_pItem == nullptr) {
        ShowNullPointer(AfxHwndOf(m_pParentWnd));
        return IDCANCEL;
    }
    return CPropertySheet::DoModal();
}

BOOL CBoxProperty::OnCommand(WPARAM wParam, LPARAM lParam) {
    // Runs before the base class handles the command, so it works with what the pages have written
    // to the item so far.
    RelayoutReport(0);
    return CPropertySheet::OnCommand(wParam, lParam);
}
