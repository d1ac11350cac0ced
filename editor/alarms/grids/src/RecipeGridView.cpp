/*
 * Shows a recipe as a grid with one row per item, the description in column 1 and one column per
 * parameter set after it. Cell texts are not kept in the grid: GetStyleRowCol reads them from the
 * document, and StoreStyleRowCol sends edits back to it. Typed and pasted texts pass through
 * NormaliseText, which fits them to the item's field and controller driver. The context menu on
 * the description column marks an item as recipe name or takes the mark away.
 */
#include "alarmgrids/RecipeGridView.h"

#include <cstdio>
#include <exception>

#include "GridText.h"
#include "alarmgrids/GridEditorHost.h"
#include "alarmgrids/RecipeGridDoc.h"
#include "controls/SpecialCharacterPicker.h"
#include "model/fields/FieldRec.h"
#include "model/fields/RecipeData.h"
#include "modelservices/FieldHost.h"
#include "modelservices/PanelTextHost.h"
#include "alarmgrids/resource.h"
#include "win32ui/menus.h"

IMPLEMENT_DYNCREATE(CRecipeGridView, CGXGridView)

BEGIN_MESSAGE_MAP(CRecipeGridView, CGXGridView)
    ON_COMMAND(32847, OnSpecialCharacters)
    ON_COMMAND(57637, OnEditPaste)
    ON_COMMAND(57635, OnEditCut)
END_MESSAGE_MAP()

namespace {

constexpr ROWCOL kDescriptionCol = 1;
constexpr int kBoldWeight = 700;
constexpr int kNormalWeight = 400;
constexpr int kSmallFontPoints = 12;

// The driver of the item's controller, with the node's setup when the panel
// network has one.
std::unique_ptr<model::FieldDriver> driverFor(CFieldRec& field) {
    const CPlcAddress& address = field.GetAddress();
    return model::CurrentFieldHost().LoadNodeDriver(address.GetProtocolCode(), address.GetNodeCode());
}

}  // namespace

CRecipeGridDoc* CRecipeGridView::GetRecipeDoc() const { return dynamic_cast<CRecipeGridDoc*>(m_pDocument); }

CRecipeData* CRecipeGridView::GetRecipe() const {
    CRecipeGridDoc* doc = GetRecipeDoc();
    return doc != nullptr ? doc->GetRecipe() : nullptr;
}

void CRecipeGridView::OnInitialUpdate() {
    CGXGridView::OnInitialUpdate();
    LayoutGrid();
}

void CRecipeGridView::LayoutGrid() {
    CRecipeData* recipe = GetRecipe();
    if (recipe == nullptr) return;
    const int sets = recipe->GetSetCount();
    m_grid.SetRowCount(static_cast<ROWCOL>(recipe->GetParameterCount()));
    // One column more than there are sets, for the description.
    m_grid.SetColCount(static_cast<ROWCOL>(sets + 1));
    m_grid.SetValueRange(0, kDescriptionCol, alarms::LoadText(IDS_RECIPE_ITEM));
    const CString param = alarms::LoadText(IDS_RECIPE_PARAM);
    for (int set = 1; set <= sets; ++set) {
        CString header;
        // Set 1 heads column 2, set 2 column 3, and so on.
        header.Format("%s %d", param.GetString(), set);
        m_grid.SetValueRange(0, static_cast<ROWCOL>(set + 1), header);
    }
    m_grid.SetColWidth(kDescriptionCol, 160);
    m_bLaidOut = true;
    if (m_grid.m_hWnd != nullptr) m_grid.Invalidate();
}

void CRecipeGridView::OnUpdate(CView*, LPARAM, CObject*) {
    // Updates that come before the first layout are ignored. Later ones lay the grid out anew, as
    // the number of items or sets may have changed.
    if (!m_bLaidOut) return;
    LayoutGrid();
}

BOOL CRecipeGridView::GetStyleRowCol(ROWCOL row, ROWCOL col, CGXStyle& style) {
    m_grid.BaseGetStyleRowCol(row, col, style);
    CRecipeData* recipe = GetRecipe();
    const CFieldRecipeData* item = recipe != nullptr && row >= 1 ? recipe->GetParameter(static_cast<int>(row) - 1) : nullptr;
    if (item == nullptr || col < 1) return TRUE;
    // Sets start at grid column 2, which becomes document column 0. The description in column 1 is
    // asked for as column -1.
    style.value = GetRecipeDoc()->GetCellText(static_cast<int>(row) - 1, static_cast<int>(col) - 2).c_str();
    style.weight = item->IsMarkedField() ? kBoldWeight : kNormalWeight;
    // Items show in the panel's display font, 12 points when that is small.
    const alarms::GridEditorHost& host = alarms::CurrentGridEditorHost();
    style.faceName = host.GetPanelFontFace().c_str();
    style.charSet = static_cast<BYTE>(host.GetPanelFontCharset());
    style.pointSize = host.IsSmallPanelFont() ? kSmallFontPoints : 0;
    if (item->IsDisplayKind(RECIPE_KIND_NUMERIC)) style.textColor = RGB(0, 0, 255);
    else if (item->IsDisplayKind(RECIPE_KIND_ASCII)) style.textColor = RGB(0, 0, 0);
    // The description takes no typing.
    if (col == kDescriptionCol) style.readOnly = true;
    return TRUE;
}

BOOL CRecipeGridView::StoreStyleRowCol(ROWCOL row, ROWCOL col, const CString& value, GXCmdType type) {
    CRecipeGridDoc* doc = GetRecipeDoc();
    // Header cells, and a view without a recipe document, use the grid's own storage.
    if (doc == nullptr || row < 1 || col < 1) return m_grid.BaseStoreValueRowCol(row, col, value, type);
    doc->StoreCellText(static_cast<int>(row), static_cast<int>(col), value.str());
    if (m_grid.m_hWnd != nullptr) m_grid.Invalidate();
    return TRUE;
}

// Returns the text as the item's field would show it, or unchanged where there is nothing to
// convert with. It stores nothing, and the callers decide what to do with the result.
std::string CRecipeGridView::NormaliseText(ROWCOL row, ROWCOL col, const std::string& text) const {
    CRecipeData* recipe = GetRecipe();
    CFieldRecipeData* item = recipe != nullptr && row >= 1 ? recipe->GetParameter(static_cast<int>(row) - 1) : nullptr;
    if (item == nullptr || col <= kDescriptionCol || item->GetField() == nullptr) return text;
    CFieldRec& field = *item->GetField();
    const tagFIELDREC* record = field.GetFieldRecord();
    if (record == nullptr) return text;
    // ASCII items are only cut to the field's width: with a width of 8, ten characters lose the
    // last two.
    if (item->IsDisplayKind(RECIPE_KIND_ASCII))
        return text.size() > record->width ? text.substr(0, record->width) : text;
    const bool numbers = record->recipeFolder.kind != FOLDER_KIND_TEXT;
    const bool message = item->IsDisplayKind(RECIPE_KIND_MESSAGE);
    // A message item of a text folder keeps its text. An empty value stays empty for other items,
    // while an empty message number goes on and is converted.
    if ((message && !numbers) || (!message && text.empty())) return text;
    auto driver = driverFor(field);
    DWORD value = 0;
    const bool converted = driver && driver->ConvertString2MaxMin(*record, text, value);
    if (message) {
        char decimal[16];
        // Message items hold a plain decimal number, and text that cannot be converted becomes
        // "0". The longest int, -2147483648, takes 11 characters and fits the buffer with its
        // terminator.
        std::snprintf(decimal, sizeof decimal, "%d", converted ? static_cast<int>(value) : 0);
        return decimal;
    }
    // Without a driver or its conversion the typed text stays.
    return converted ? driver->ConvertMaxMin2String(*record, value) : text;
}

// Rewrites the editor's text before it is stored and accepts every entry, so the user is never
// held in a cell.
BOOL CRecipeGridView::OnValidateCell(ROWCOL row, ROWCOL col) {
    if (row < 1 || col <= kDescriptionCol) return TRUE;
    const std::string normal = NormaliseText(row, col, m_grid.GetCurrentCellText().str());
    m_grid.SetCurrentCellText(normal.c_str());
    return TRUE;
}

// Checks cells that were filled without passing OnValidateCell. The range is clipped to the item
// rows and set columns, so callers may pass one that reaches past the grid.
void CRecipeGridView::normaliseRange(const CGXRange& range) {
    for (ROWCOL col = std::max<ROWCOL>(range.left, 2); col <= range.right && col <= m_grid.GetColCount(); ++col)
        for (ROWCOL row = std::max<ROWCOL>(range.top, 1); row <= range.bottom && row <= m_grid.GetRowCount(); ++row) {
            const std::string text = m_grid.GetValueRowCol(row, col).str();
            const std::string normal = NormaliseText(row, col, text);
            // Storing marks the project changed and updates the views, so cells that are already
            // in order are left alone.
            if (normal != text) StoreStyleRowCol(row, col, normal.c_str(), gxDo);
        }
}

// The grid's paste may throw; the cells it filled are checked all the same.
BOOL CRecipeGridView::PasteText(const CString& text) {
    ROWCOL row = 0, col = 0;
    if (!m_grid.GetCurrentCell(row, col) || row == 0 || col == 0) return FALSE;
    // The paste may fill from the current cell to the last row and column.
    const CGXRange target(row, col, m_grid.GetRowCount(), m_grid.GetColCount());
    try {
        m_grid.PasteTextFromBuffer(text.GetString(), static_cast<std::size_t>(text.GetLength()), target);
    } catch (const std::exception&) {
    }
    // The filled block: as many rows and columns as the text has.
    ROWCOL rows = 1, cols = 1, lineCols = 1;
    for (int i = 0; i < text.GetLength(); ++i) {
        if (text[i] == '\t') cols = std::max(cols, ++lineCols);
        else if (text[i] == '\n' && i + 1 < text.GetLength()) ++rows, lineCols = 1;
    }
    normaliseRange(CGXRange(row, col, row + rows - 1, col + cols - 1));
    for (const CGXRange& range : m_grid.GetSelection().Ranges()) normaliseRange(range);
    if (m_grid.m_hWnd != nullptr) m_grid.Invalidate();
    return TRUE;
}

void CRecipeGridView::OnEditPaste() {
    ROWCOL row = 0, col = 0;
    if (!m_grid.GetCurrentCell(row, col) || row == 0 || col == 0) return;
    try {
        m_grid.Paste();
    } catch (const std::exception&) {
    }
    for (const CGXRange& range : m_grid.GetSelection().Ranges()) normaliseRange(range);
    // The current cell is checked too, as the selection may be empty.
    normaliseRange(CGXRange(row, col, row, col));
    if (m_grid.m_hWnd != nullptr) m_grid.Invalidate();
}

void CRecipeGridView::OnEditCut() {
    ROWCOL row = 0, col = 0;
    if (!m_grid.GetCurrentCell(row, col) || row == 0 || col == 0) return;
    // Cells are cleared only after a successful copy, so a failed one loses no data.
    if (m_grid.Copy()) m_grid.BaseClearCells();
}

// Chooses the menu entry for an item: disabling for a marked ASCII item, setting for the rest.
// Only ASCII items can serve as recipe name, so for others, or for no item, the entry is grayed.
UINT CRecipeGridView::RecipeNameCommand(ROWCOL row, bool& grayed) const {
    CRecipeData* recipe = GetRecipe();
    const CFieldRecipeData* item = recipe != nullptr && row >= 1 ? recipe->GetParameter(static_cast<int>(row) - 1) : nullptr;
    grayed = item == nullptr || !item->IsDisplayKind(RECIPE_KIND_ASCII);
    return item != nullptr && item->IsMarkedField() && !grayed ? kDisableRecipeName : kSetRecipeName;
}

void CRecipeGridView::ApplyRecipeNameCommand(ROWCOL row, UINT command) {
    CRecipeData* recipe = GetRecipe();
    CFieldRecipeData* item = recipe != nullptr && row >= 1 ? recipe->GetParameter(static_cast<int>(row) - 1) : nullptr;
    // A menu closed without a choice gives command 0, which ends here before anything is marked or
    // the project counts as changed.
    if (item == nullptr || (command != kSetRecipeName && command != kDisableRecipeName)) return;
    recipe->MarkParameter(item, command == kSetRecipeName ? 1 : 0);
    alarms::CurrentGridEditorHost().SetDataChanged(true);
    if (m_grid.m_hWnd != nullptr) m_grid.Invalidate();
}

// The click stays unhandled, so the grid goes on with it.
BOOL CRecipeGridView::OnRButtonClickedRowCol(ROWCOL row, ROWCOL col, UINT) {
    if (col != kDescriptionCol || row < 1 || GetRecipe() == nullptr || GetRecipe()->GetParameter(static_cast<int>(row) - 1) == nullptr)
        return FALSE;
    bool grayed = false;
    const UINT command = RecipeNameCommand(row, grayed);
    HMENU menu = ::CreatePopupMenu();
    const CString text = alarms::LoadText(command == kDisableRecipeName ? IDS_DISABLE_RECIPE_NAME : IDS_SET_RECIPE_NAME);
    ::AppendMenu(menu, MF_STRING | (grayed ? MF_GRAYED : 0), command, text.GetString());
    POINT point{};
    ::GetCursorPos(&point);
    // TPM_RETURNCMD hands back the chosen id and TPM_NONOTIFY keeps the menu from sending
    // messages, so the command has to be applied right here.
    const UINT chosen = static_cast<UINT>(
        ::TrackPopupMenu(menu, TPM_RIGHTBUTTON | TPM_RETURNCMD | TPM_NONOTIFY, point.x, point.y, 0, m_grid.m_hWnd, nullptr));
    ::DestroyMenu(menu);
    ApplyRecipeNameCommand(row, chosen);
    return FALSE;
}

// Appends the characters to the end of the current cell's text, translated first when the panel's
// keyboard translation is on.
void CRecipeGridView::InsertCharacters(const std::string& text) {
    const model::PanelTextHost& panel = model::CurrentPanelTextHost();
    const std::string typed = panel.KeyboardTranslationOn() ? panel.TranslateKbdText(0, text) : text;
    ROWCOL row = 0, col = 0;
    if (!m_grid.GetCurrentCell(row, col)) return;
    // While the cell is being edited its editor holds the newest text. Taking the stored value
    // then would drop what was typed so far.
    const CString before = m_grid.IsCurrentCellActive() ? m_grid.GetCurrentCellText() : m_grid.GetValueRowCol(row, col);
    m_grid.SetCurrentCellText(before + typed.c_str());
}

void CRecipeGridView::OnSpecialCharacters() {
    if (auto* picker = controls::CurrentSpecialCharacterPicker()) picker->ShowFor(this);
}
