// The recipe menu field object and its general page and sheet.
#include "fields/FieldRecipeMenu.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "fields/FieldPanel.h"
#include "FieldsModule.h"
#include "model/pages/PageData.h"
#include "model/fields/FieldRecipeData.h"
#include "model/fields/RecipeData.h"
#include "model/fields/RecipeMenuField.h"
#include "modelservices/EditorState.h"
#include "modelservices/FieldKindHost.h"
#include "objbase/ObAttribPpg.h"
#include "kernel/objects/PanelWindow.h"
#include "fields/resource.h"

namespace {

template <class Handle>
HGDIOBJ Gdi(Handle handle) {
    return reinterpret_cast<HGDIOBJ>(handle);
}

// The drawMode value for which Draw fills the frame with the field's background; with other values
// the frame stays hollow.
constexpr BYTE kFilled = 2;
constexpr char kPlaceholder = 'R';
constexpr COLORREF kGrey = RGB(192, 192, 192);
// DrawTrueTypeRows compares with this text to centre it. Text from RowText begins with a digit or
// a space when it is not empty, so a recipe set cannot be mistaken for it.
constexpr const char* kNoRecipe = "No Recipe";


// Both conditions count: the panel must show TrueType fields and the chunk must use such a font.
// Otherwise Draw takes the panel-font path.
bool ShowsTrueType(const CObDataChunk& chunk) {
    return fields::PanelShowsTrueTypeFields() && chunk.GetFontKind() != CHUNK_FONT_PANEL;
}

void Line(HDC dc, int x1, int y1, int x2, int y2) {
    ::MoveToEx(dc, x1, y1, nullptr);
    ::LineTo(dc, x2, y2);
}

}  // namespace

namespace fields {

// Takes the columns from the field but works out the rows from its pixel height, and returns at
// least 1 for each.
model::Size TrueTypeSizeInChars(const CFieldRec& field) {
    int columns = 1, rows = 1;
    field.GetTTFSizeInChars(columns, rows);
    CTTFData font;
    field.GetTrueTypeFont(font);
    // The height of a line is measured on a single digit. If that gives no result, the row count
    // reported by the field stands.
    const auto line = model::CurrentFieldKindHost().MeasureTrueTypeText(font.GetLogFontBytes(), "9");
    // Whole lines count: a field 50 high with lines of 16 has 3 rows, and one lower than a line
    // still has 1.
    if (line && line->height > 0) rows = std::max<int>(1, field.GetSize().cy / line->height);
    return {std::max(columns, 1), rows};
}

// Returns the recipe together with the data that holds it. The pointer leads into parameters, so a
// caller must keep the whole result while it uses recipe.
ShownRecipe FindShownRecipe(CPageData* page) {
    ShownRecipe shown;
    if (!page) return shown;
    shown.parameters = std::make_shared<CRecipeData>();
    shown.parameters->BuildFromPage(page);
    // The loop does not stop at a match, so the last marked parameter wins. Without one, recipe
    // keeps its initial value.
    for (int i = 0; i < shown.parameters->GetParameterCount(); ++i)
        if (CFieldRecipeData* parameter = shown.parameters->GetParameter(i); parameter && parameter->IsMarkedField())
            shown.recipe = parameter;
    return shown;
}

}  // namespace fields

// ---- the object ------------------------------------------------------------------------

void CFieldRecipeMenuOb::BuildPlaceholder() {
    const auto* field = GetField();
    // One placeholder character stands for each cell column, up to 255; without a field the text
    // is empty.
    const LONG columns = field ? std::clamp<LONG>(field->GetSizeInCells().cx, 0, 255) : 0;
    m_placeholder.assign(static_cast<std::size_t>(columns), kPlaceholder);
}

void CFieldRecipeMenuOb::AttachData(CObDataChunk* chunk) {
    // The base class comes first, as BuildPlaceholder reads the field that is being attached.
    CFieldOb::AttachData(chunk);
    BuildPlaceholder();
}

// With a panel font the placeholder follows the new width. With a TrueType font the size in
// characters is worked out from the pixels and written to the record.
void CFieldRecipeMenuOb::RectFromData() {
    CFieldOb::RectFromData();
    CFieldRec* field = GetField();
    if (!field || !field->GetFieldRecord()) return;
    if (field->GetFontKind() == CHUNK_FONT_PANEL) {
        BuildPlaceholder();
        return;
    }
    const model::Size chars = fields::TrueTypeSizeInChars(*field);
    tagFIELDREC& record = *field->GetFieldRecord();
    // The record keeps the size in bytes; without the clamp 300 columns would wrap round to 44.
    const auto width = static_cast<BYTE>(std::clamp<LONG>(chars.cx, 0, 255));
    const auto height = static_cast<BYTE>(std::clamp<LONG>(chars.cy, 0, 255));
    if (record.width != width) record.width = width;
    if (record.height != height) record.height = height;
}

std::string CFieldRecipeMenuOb::RowText(const CFieldRecipeData* recipe, int row, bool showNumbers) {
    // Rows outside the recipe's sets give an empty text, which is drawn as a blank row.
    if (!recipe || row < 0 || row >= recipe->GetSetCount()) return {};
    const std::string name = recipe->GetValueText(row);
    // Rows count from 0 and are shown from 1: row 0 named Mix becomes "00001 Mix" with numbers and
    // " Mix" without. snprintf cuts a text that is longer than the buffer.
    char text[300] = {};
    if (showNumbers)
        std::snprintf(text, sizeof text, "%05d %s", row + 1, name.c_str());
    else
        std::snprintf(text, sizeof text, " %s", name.c_str());
    return text;
}

std::vector<std::string> CFieldRecipeMenuOb::ShownRows(int lines) const {
    std::vector<std::string> rows;
    const CFieldRec* field = GetField();
    if (!field || !field->GetFieldRecord()) return rows;
    // The local result keeps the recipe data alive while the rows are read from it.
    const fields::ShownRecipe shown = fields::FindShownRecipe(model::CurrentEditorState().CurrentPage());
    // The display type serves this field as its switch for numbers; OnShowNumbers writes 1 or 0 to
    // it.
    const bool numbers = field->GetFieldRecord()->display.displayType == 1;
    // The result has one element for each line asked for, so blank rows are drawn too.
    for (int i = 0; i < lines; ++i) rows.push_back(RowText(shown.recipe, i, numbers));
    if (!shown.recipe && !rows.empty()) rows.front() = kNoRecipe;
    return rows;
}

// Draws the frame and then the rows in the panel or TrueType manner. The colours, mode, pen and
// brush of the device context are saved first and put back at the end, because the caller goes on
// using it.
void CFieldRecipeMenuOb::Draw(CDC* dc, const model::Rect* target, int) {
    CFieldRec* field = GetField();
    if (!dc || !field || !field->GetFieldRecord()) return;
    const HDC hdc = *dc;
    const model::Rect r = target ? *target : GetRect();
    const COLORREF line = fields::TextColour(*field);
    const COLORREF oldText = ::GetTextColor(hdc);
    const COLORREF oldBack = ::GetBkColor(hdc);
    const int oldMode = ::GetBkMode(hdc);
    HBRUSH fill = nullptr;
    // Without a fill, the screen's background colour is still needed: the highlighted TrueType row
    // writes its text in it.
    COLORREF back = fields::DisplayColour(PANEL_SCREEN_BACKGROUND);
    if (field->GetRecord()->drawMode == kFilled) {
        back = fields::BackgroundColour(*field);
        fill = ::CreateSolidBrush(back);
        ::SetBkMode(hdc, OPAQUE);
    }
    HPEN pen = ::CreatePen(PS_SOLID, 0, line);
    ::SetTextColor(hdc, line);
    // The old pen and brush are kept because GDI does not delete an object that is still selected;
    // they go back before the new ones are deleted.
    HGDIOBJ oldPen = ::SelectObject(hdc, Gdi(pen));
    HGDIOBJ oldBrush = ::SelectObject(hdc, fill ? Gdi(fill) : ::GetStockObject(NULL_BRUSH));
    ::Rectangle(hdc, r.left, r.top, r.right - 1, r.bottom - 1);
    if (ShowsTrueType(*field))
        DrawTrueTypeRows(hdc, r, line, back);
    else
        DrawPanelRows(hdc, r, line);
    ::SetTextColor(hdc, oldText);
    ::SetBkColor(hdc, oldBack);
    ::SetBkMode(hdc, oldMode);
    ::SelectObject(hdc, oldPen);
    ::SelectObject(hdc, oldBrush);
    ::DeleteObject(Gdi(pen));
    if (fill) ::DeleteObject(Gdi(fill));
}

void CFieldRecipeMenuOb::DrawTrueTypeRows(HDC dc, const model::Rect& r, COLORREF line, COLORREF back) {
    CTTFData font;
    m_pChunk->GetTrueTypeFont(font);
    LOGFONT logFont{};
    // The copy below is bytewise, so the stored font must have exactly the size of a LOGFONT.
    static_assert(sizeof logFont == TTF_LOGFONT_SIZE);
    std::memcpy(&logFont, font.GetLogFontBytes().data(), sizeof logFont);
    // The stored bytes may lack a terminator, and CreateFontIndirect reads the face name up to
    // one.
    logFont.lfFaceName[sizeof logFont.lfFaceName - 1] = 0;
    HFONT made = ::CreateFontIndirect(&logFont);
    // If no font could be made, the one already selected stays in use, and the metrics below
    // describe that one.
    HGDIOBJ oldFont = made ? ::SelectObject(dc, Gdi(made)) : nullptr;
    TEXTMETRIC metrics{};
    ::GetTextMetrics(dc, &metrics);
    // At least 1, as the row count is divided by it.
    const LONG h = std::max<LONG>(metrics.tmHeight, 1);
    const model::Size cell = CObDataChunk::GetCharCellSize(m_pChunk->GetRecord()->gridCode);
    // Divides the field's height by the cell height and then by the text height: 160 with cells of
    // 2 and text of 16 gives 5 lines. A field lower than one line gives 0, and no rows are drawn.
    const LONG lines = std::max<LONG>(m_pChunk->GetSize().cy / std::max<LONG>(cell.cy, 1), 1) / h;
    const std::vector<std::string> rows = ShownRows(static_cast<int>(lines));
    RECT row{r.left, r.top, r.right - 1, r.top + h};
    HBRUSH highlight = ::CreateSolidBrush(line);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // The first row is highlighted: filled in the line colour, its text
        // in the background colour.
        if (i == 0) {
            ::FillRect(dc, &row, highlight);
            ::SetTextColor(dc, back);
            ::SetBkColor(dc, line);
        } else {
            ::SetTextColor(dc, line);
            ::SetBkColor(dc, back);
        }
        if (!rows[i].empty()) {
            // Works on a copy, so the indent of one pixel does not move the rectangle that is
            // filled for the rows.
            RECT place = row;
            ++place.left;
            const bool noRecipe = i == 0 && rows[i] == kNoRecipe;
            ::DrawText(dc, rows[i].c_str(), static_cast<int>(rows[i].size()), &place, noRecipe ? DT_CENTER : DT_LEFT);
        }
        row.top += h;
        row.bottom += h;
    }
    ::DeleteObject(Gdi(highlight));
    // Deselected before it is deleted, as with the pen and brush in Draw.
    if (oldFont) ::SelectObject(dc, oldFont);
    if (made) ::DeleteObject(Gdi(made));
}

// Rows of panel-font cells: a line under each, the first one a
// checkerboard, and a grey shadow inside the frame.
void CFieldRecipeMenuOb::DrawPanelRows(HDC dc, const model::Rect& r, COLORREF line) {
    const model::Size cells = GetField()->GetSizeInCells();
    const model::Size cell = CObDataChunk::GetCharCellSize(m_pChunk->GetRecord()->gridCode);
    // A row is as high as the panel's characters times the cell height: 8 by 2 gives 16 pixels.
    const LONG rowHeight = std::max<LONG>(PanelWindow().display.charHeight * std::max<LONG>(cell.cy, 1), 1);
    const int right = r.right - 1;
    HPEN grey = ::CreatePen(PS_SOLID, 0, kGrey);
    // This is the pen that Draw selected. It alternates with the grey one below and is selected
    // again at the end, so grey can be deleted.
    HPEN linePen = reinterpret_cast<HPEN>(::GetCurrentObject(dc, OBJ_PEN));
    for (LONG i = 0; i < cells.cy; ++i) {
        // The lower edge of row i: with the top at 10 and rows of 16, the first line lies at 26.
        const int y = r.top + (i + 1) * rowHeight;
        ::SelectObject(dc, Gdi(linePen));
        Line(dc, r.left + 1, y, right - 1, y);
        if (i == 0) {
            // Sets each pixel whose coordinates add up to an even number, which gives the
            // checkerboard without a pattern brush.
            for (int py = r.top; py <= y; ++py)
                for (int px = r.left; px < right; ++px)
                    if (((px + py) & 1) == 0) ::SetPixel(dc, px, py, line);
            // A hollow brush, so the frame round the first row does not paint over the
            // checkerboard.
            HGDIOBJ brush = ::SelectObject(dc, ::GetStockObject(NULL_BRUSH));
            ::Rectangle(dc, r.left, r.top, right, y + 1);
            ::SelectObject(dc, brush);
        }
        ::SelectObject(dc, Gdi(grey));
        Line(dc, r.left + 1, y + 1, right - 1, y + 1);
    }
    ::SelectObject(dc, Gdi(grey));
    Line(dc, r.left + 1, r.bottom - 1, right, r.bottom - 1);
    Line(dc, right, r.bottom - 1, right, r.top + 1);
    ::SelectObject(dc, Gdi(linePen));
    ::DeleteObject(Gdi(grey));
}

int CFieldRecipeMenuOb::EditProperties(CWnd* parent, CObDataChunk* copy) {
    return fields::RunRecipeMenuSheet(parent, copy);
}

// ---- the general page --------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CFieldRecipeMenuGenPpg, CFieldGenPpg)
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_FIELD_STYLE_LIST, OnStyleChanged)
    ON_BN_CLICKED(IDC_RECIPE_BLINK, OnBlink)
    ON_BN_CLICKED(IDC_RECIPE_HIGHLIGHT, OnHighlight)
    ON_BN_CLICKED(IDC_RECIPE_REVERSE, OnReverse)
    ON_BN_CLICKED(IDC_RECIPE_SHOW_NUMBERS, OnShowNumbers)
    ON_EN_CHANGE(IDC_FIELD_WIDTH, OnMenuWidthChanged)
    ON_EN_CHANGE(IDC_FIELD_HEIGHT, OnMenuHeightChanged)
END_MESSAGE_MAP()

CFieldRecipeMenuGenPpg::CFieldRecipeMenuGenPpg(CFieldRec* data) : CFieldGenPpg(data, IDD_RECIPE_MENU_GENERAL) {}

// Looks just at the field's own font and not at whether the panel shows TrueType fields, so it can
// differ from ShowsTrueType.
bool CFieldRecipeMenuGenPpg::IsTrueType() const { return m_pData->GetFontKind() != CHUNK_FONT_PANEL; }

BOOL CFieldRecipeMenuGenPpg::OnInitDialog() {
    // Filling the edits raises EN_CHANGE; while this is set, the two size handlers return without
    // resizing the field.
    m_bBusy = TRUE;
    CFieldGenPpg::OnInitDialog();
    FillStyleList(m_styles, {"Recipe Menu;0", ""}, IDB_STYLE_RECIPE_MENU, 1);
    SelectStyleValue(m_styles, 0);
    UpdateControls();
    CheckDlgButton(IDC_RECIPE_BLINK, m_pData->IsBlink() ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_RECIPE_HIGHLIGHT, m_pData->IsHighlight() ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_RECIPE_REVERSE, m_pData->IsReverse() ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_RECIPE_SHOW_NUMBERS, Record().display.displayType == 1 ? BST_CHECKED : BST_UNCHECKED);
    m_bBusy = FALSE;
    return TRUE;
}

BOOL CFieldRecipeMenuGenPpg::OnSetActive() {
    CFieldGenPpg::OnSetActive();
    m_bBusy = TRUE;
    // The size may have changed while another page was in front, so both edits are filled again
    // from the record.
    SetDlgItemInt(IDC_FIELD_HEIGHT, Record().height, FALSE);
    SetDlgItemInt(IDC_FIELD_WIDTH, Record().width, FALSE);
    m_bBusy = FALSE;
    return TRUE;
}

// The list offers a single style, so there is nothing to change. This entry in the map is found
// before one in the base class, whose handler is thus not reached.
void CFieldRecipeMenuGenPpg::OnStyleChanged(NMHDR*, LRESULT* result) {
    if (result) *result = 0;
}

void CFieldRecipeMenuGenPpg::OnBlink() { m_pData->SetBlink(IsDlgButtonChecked(IDC_RECIPE_BLINK) == BST_CHECKED); }
void CFieldRecipeMenuGenPpg::OnHighlight() {
    m_pData->SetHighlight(IsDlgButtonChecked(IDC_RECIPE_HIGHLIGHT) == BST_CHECKED);
}
void CFieldRecipeMenuGenPpg::OnReverse() {
    m_pData->SetReverse(IsDlgButtonChecked(IDC_RECIPE_REVERSE) == BST_CHECKED);
}
void CFieldRecipeMenuGenPpg::OnShowNumbers() {
    Record().display.displayType = IsDlgButtonChecked(IDC_RECIPE_SHOW_NUMBERS) == BST_CHECKED ? 1 : 0;
}

// A size that does not fit the page is put back with its old pixels.
void CFieldRecipeMenuGenPpg::ResizeTrueType(int columns, int rows, bool growing, UINT edit, int shownBefore) {
    // The pixel size is kept as well as the size in characters, because converting back from
    // characters could round it differently.
    const model::Size before = m_pData->GetSize();
    const BYTE widthBefore = Record().width, heightBefore = Record().height;
    m_pData->SetTTFSizeInChars(columns, rows);
    Record().width = static_cast<BYTE>(std::clamp(columns, 0, 255));
    Record().height = static_cast<BYTE>(std::clamp(rows, 0, 255));
    // Just a growing field is checked, and only after the new size is set, as the check looks at
    // the field itself.
    if (growing && !CheckFieldPlacement(m_pData, TRUE)) {
        m_pData->SetSize(before);
        Record().width = widthBefore;
        Record().height = heightBefore;
        // Putting the old number back raises EN_CHANGE, which would otherwise start another
        // resize.
        m_bBusy = TRUE;
        SetDlgItemInt(edit, static_cast<UINT>(std::max(shownBefore, 0)), FALSE);
        m_bBusy = FALSE;
        MessageBox(fields::OwnString(IDS_SIZE_INVALID).GetString(), nullptr, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    NotifyFieldChanged();
}

void CFieldRecipeMenuGenPpg::OnMenuWidthChanged() {
    if (m_bBusy) return;
    if (!IsTrueType()) {
        OnWidthChanged();
        return;
    }
    CString text;
    GetDlgItemText(IDC_FIELD_WIDTH, text);
    text.Trim();
    // An empty edit is a step in typing a new number, so the field keeps its size meanwhile.
    if (text.IsEmpty()) return;
    const int value = std::atoi(text.GetString());
    if (value < 1) {
        // m_bBusy is not set here, so this write raises EN_CHANGE again and the second call
        // applies the width of 1.
        SetDlgItemInt(IDC_FIELD_WIDTH, 1, FALSE);
        return;
    }
    const model::Size chars = fields::TrueTypeSizeInChars(*m_pData);
    // The current row count goes in unchanged. From 12 columns, a width of 15 counts as growing
    // and is checked against the page, while 10 is not.
    ResizeTrueType(value, chars.cy, value > chars.cx, IDC_FIELD_WIDTH, chars.cx);
}

void CFieldRecipeMenuGenPpg::OnMenuHeightChanged() {
    if (m_bBusy) return;
    if (!IsTrueType()) {
        OnHeightChanged();
        return;
    }
    CString text;
    GetDlgItemText(IDC_FIELD_HEIGHT, text);
    text.Trim();
    if (text.IsEmpty()) return;
    const int value = std::atoi(text.GetString());
    if (value < 1) {
        SetDlgItemInt(IDC_FIELD_HEIGHT, 1, FALSE);
        return;
    }
    const model::Size chars = fields::TrueTypeSizeInChars(*m_pData);
    // The same with the roles exchanged: the columns stay and the number of rows changes.
    ResizeTrueType(chars.cx, value, value > chars.cy, IDC_FIELD_HEIGHT, chars.cy);
    NotifyFieldChanged();
}

// ---- the sheet ----------------------------------------------------------------------------

namespace fields {

int RunRecipeMenuSheet(CWnd* parent, CObDataChunk* copy) {
    // Another kind of chunk, or a field without a record, ends as if the user had cancelled.
    auto* field = dynamic_cast<CRecipeMenuField*>(copy);
    if (!field || !field->GetFieldRecord()) return IDCANCEL;
    CFieldPps sheet(nullptr, copy, parent);
    // The pages live on the stack beside the sheet and must outlast DoModal, so they are not
    // handed over for deletion. They edit the given copy directly, and the result tells the caller
    // how the sheet was closed.
    CFieldRecipeMenuGenPpg general(field);
    CFieldTextPpg layout(field, PanelShowsTrueTypeFields() ? IDD_TTF_LAYOUT : IDD_FIELD_TEXT);
    CObAttribPpg attributes(field, IsGraphicPanel() ? TRUE : FALSE);
    sheet.AddPage(&general);
    sheet.AddPage(&layout);
    sheet.AddPage(&attributes);
    return static_cast<int>(sheet.DoModal());
}

}  // namespace fields
