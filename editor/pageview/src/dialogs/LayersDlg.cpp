/*
 * Edits the project's layers in a working list, m_layers, and sends the result to the document as
 * a command after each change. The list control is bound to the same m_layers, so a row number is
 * also a layer index, and ShowLayers has to run whenever layers are added, removed or swapped.
 * Deleting takes a separate path through the first page view, if there is one. The "only active
 * layer" mode lives in the shared editor state and not in the layers. The dialog observes the
 * document from OnInitDialog on and destroys its window when the project is unloaded.
 */
#include "pageview/dialogs/LayersDlg.h"

#include <algorithm>

#include "pageview/commands/LayerCmds.h"
#include "pageview/commands/NotificationCmds.h"
#include "pageview/commands/PageEditStrings.h"
#include "pageview/views/PageView.h"
#include "win32/messagebox.h"
#include "win32ui/commctrl.h"

namespace {

constexpr int kFlagColumnWidth = 60;
constexpr UINT kToolBarCommands[] = {ID_LAYER_INSERT, ID_LAYER_DELETE, ID_LAYER_MOVE_UP, ID_LAYER_MOVE_DOWN};
// Help topics of menu commands lie at 0x10000 plus the command.
constexpr DWORD kCommandHelpBase = 0x10000;

// Also turns away -1, which the list gives when no row is selected or hit.
bool ValidRow(const CLayerList& layers, int row) { return row >= 0 && row < static_cast<int>(layers.size()); }

}  // namespace

// ---- the list ------------------------------------------------------------------

CString CLayersListCtrl::CellText(const CLayerData& layer, int column, bool onlyActive) {
    switch (column) {
        case LAYER_COLUMN_NAME:
            return CString(layer.name.c_str());
        case LAYER_COLUMN_SHOW:
            // In this mode ToggleFlag refuses the show column, so a dash stands in for the flag;
            // the flag itself keeps its value.
            if (onlyActive) return "-";
            return layer.IsShown() ? "X" : " ";
        case LAYER_COLUMN_LOCK:
            return layer.IsLocked() ? "X" : " ";
        default:
            return "";
    }
}

// Returns true only if a flag was flipped, which is what makes OnCellClick send the layers to the
// document. A click on the name column, outside the rows, or on the show column in "only active
// layer" mode ends in false.
bool CLayersListCtrl::ToggleFlag(int row, int column) {
    if (!m_pLayers || !ValidRow(*m_pLayers, row)) return false;
    CLayerData& layer = (*m_pLayers)[row];
    if (column == LAYER_COLUMN_SHOW && !EditorLayerState().onlyActive)
        layer.flags ^= LAYER_SHOWN;
    else if (column == LAYER_COLUMN_LOCK)
        layer.flags ^= LAYER_LOCKED;
    else
        return false;
    SetItemText(row, column, CellText(layer, column, EditorLayerState().onlyActive));
    return true;
}

// Brings the rows in line with the layers without clearing the list: surplus rows go from the end,
// missing ones are added, and every cell is rewritten. With 5 rows and 3 layers, rows 4 and 3 are
// deleted. The selection belongs to the row and not to the layer, so callers that move a layer
// must select its new row themselves.
void CLayersListCtrl::ShowLayers() {
    if (!m_pLayers || !GetSafeHwnd()) return;
    const bool onlyActive = EditorLayerState().onlyActive;
    while (GetItemCount() > static_cast<int>(m_pLayers->size())) DeleteItem(GetItemCount() - 1);
    for (int row = 0; row < static_cast<int>(m_pLayers->size()); ++row) {
        const CLayerData& layer = (*m_pLayers)[row];
        if (row >= GetItemCount()) InsertItem(row, "");
        for (int column : {LAYER_COLUMN_NAME, LAYER_COLUMN_SHOW, LAYER_COLUMN_LOCK})
            SetItemText(row, column, CellText(layer, column, onlyActive));
    }
}

// ---- the dialog ----------------------------------------------------------------

CLayersDlg::CLayersDlg(PageEditHost* document, CWnd* parent)
    : CDialog(IDD_LAYERS, parent),
      m_pDoc(document),
      m_layers(document->GetLayerList()),
      m_currentLayer(EditorLayerState().currentLayer) {
    // The list keeps working on this very object, so ToggleFlag changes m_layers directly.
    m_list.Bind(&m_layers);
}

CLayersDlg::~CLayersDlg() {
    if (m_bObserving) m_pDoc->RemoveModelObserver(this);
    if (GetSafeHwnd()) DestroyWindow();
}

BOOL CLayersDlg::Create() { return CDialog::Create(IDD_LAYERS, m_pParentWnd); }

BOOL CLayersDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_pDoc->AddModelObserver(this);
    m_bObserving = true;
    CheckDlgButton(IDC_ONLY_ACTIVE_LAYER, EditorLayerState().onlyActive ? BST_CHECKED : BST_UNCHECKED);
    createToolBar();
    m_list.SubclassDlgItem(IDC_LAYER_LIST, this);
    m_list.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    // The columns must exist before ShowLayers, which writes text into all three.
    createColumns();
    m_list.ShowLayers();
    // Changes are sent as they are made, so nothing is left to confirm or cancel here.
    for (int button : {IDOK, IDCANCEL})
        if (CWnd* item = GetDlgItem(button)) item->ShowWindow(SW_HIDE);
    return TRUE;
}

void CLayersDlg::createToolBar() {
    // CCS_NOPARENTALIGN and CCS_NORESIZE stop the tool bar from placing itself along the parent's
    // edge; its position comes from the placeholder control below.
    const DWORD style = WS_CHILD | WS_VISIBLE | TBSTYLE_FLAT | TBSTYLE_TOOLTIPS | CCS_NODIVIDER |
                        CCS_NOPARENTALIGN | CCS_NORESIZE;
    if (!m_toolBar.Create(this, style, ID_LAYER_TOOLBAR)) return;
    m_toolBar.LoadBitmap(IDR_LAYER_TOOLBAR);
    m_toolBar.SetButtons(kToolBarCommands, static_cast<int>(std::size(kToolBarCommands)));
    if (CWnd* place = GetDlgItem(IDC_LAYER_TOOLBAR_PLACE)) {
        CRect rect;
        place->GetWindowRect(&rect);
        ScreenToClient(&rect);
        place->ShowWindow(SW_HIDE);
        const CSize button = m_toolBar.GetButtonSize();
        // The factor 4 is the number of entries in kToolBarCommands and must follow it. A button
        // 24 pixels wide gives 24 * 4 + 8 = 104.
        m_toolBar.MoveWindow(rect.left, rect.top, button.cx * 4 + 8, button.cy + 4);
    }
}

void CLayersDlg::createColumns() {
    CString titles;
    titles.LoadString(IDS_LAYER_COLUMNS);
    CRect client;
    m_list.GetClientRect(&client);
    // The list's client area here includes its sunken edge.
    const int inner = static_cast<int>(client.Width()) - 2 * GetSystemMetrics(SM_CXEDGE);
    // The name column takes what the two flag columns leave: a client width of 300 with an edge of
    // 2 gives 296 - 120 = 176. In a very narrow list it stops at 0.
    const int widths[] = {std::max(0, inner - 2 * kFlagColumnWidth), kFlagColumnWidth, kFlagColumnWidth};
    const int formats[] = {LVCFMT_LEFT, LVCFMT_CENTER, LVCFMT_CENTER};
    std::string text = static_cast<LPCSTR>(titles);
    for (int column = 0; column < 3; ++column) {
        // The titles come as one string separated by semicolons. Once no semicolon is left, the
        // rest becomes the title and later columns get an empty one: "A;B" gives "A", "B" and "".
        const std::size_t end = text.find(';');
        m_list.InsertColumn(column, text.substr(0, end).c_str(), formats[column], widths[column]);
        text = end == std::string::npos ? std::string() : text.substr(end + 1);
    }
}

int CLayersDlg::selectedRow() const { return m_list.GetNextItem(-1, LVNI_SELECTED); }

void CLayersDlg::selectRow(int row) {
    m_list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    m_list.EnsureVisible(row, FALSE);
}

void CLayersDlg::applyLayers() {
    auto* configure = new CConfigureLayersCmd(m_pDoc, m_layers);
    // A command that RunCommand refuses still belongs to the caller and is deleted here; after
    // success it must not be touched.
    if (!m_pDoc->RunCommand(configure)) delete configure;
}

void CLayersDlg::OnInsertLayer() {
    const int id = NextFreeLayerId(m_layers);
    // A negative id means that no further layer can be added.
    if (id < 0) return;
    m_layers.emplace_back(static_cast<DWORD>(id));
    m_list.ShowLayers();
    m_list.SetFocus();
    selectRow(static_cast<int>(m_layers.size()) - 1);
    // The row must exist and the list must have the focus before a label edit can start. The new
    // layer is sent to the document at once under its initial name; the typed name follows through
    // OnNotify and RenameLayer as a second command.
    m_list.EditLabel(static_cast<int>(m_layers.size()) - 1);
    applyLayers();
}

void CLayersDlg::OnDeleteLayer() {
    // During a label edit the key or button does nothing, so the row being renamed cannot
    // disappear under the edit control.
    if (m_list.GetEditControl()) return;
    const int row = selectedRow();
    if (!ValidRow(m_layers, row)) return;
    CString question;
    question.LoadString(IDS_CONFIRM_LAYER_DELETE);
    if (MessageBox(question, nullptr, MB_YESNO) != IDYES) return;
    // The id has to be read before the erase, since the row then belongs to the next layer or to
    // none.
    const DWORD id = m_layers[row].id;
    m_layers.erase(m_layers.begin() + row);
    m_list.ShowLayers();
    // The document's first view lets go of its objects on the layer (ending
    // an edit in progress) and deletes the layer; without a page view the
    // command runs on its own.
    if (CPageView* view = firstPageView()) {
        view->DeleteLayers({id});
        return;
    }
    auto* remove = new CLayerDeleteCmd(m_pDoc, m_pDoc->GetCurrentPageNumber(), {id});
    if (!m_pDoc->RunCommand(remove)) delete remove;
}

// Gives null if the document is no CDocument, has no views, or its first view is not a page view;
// OnDeleteLayer then runs the command itself.
CPageView* CLayersDlg::firstPageView() const {
    auto* document = dynamic_cast<CDocument*>(m_pDoc);
    if (!document || document->GetViews().empty()) return nullptr;
    return dynamic_cast<CPageView*>(document->GetViews().front());
}

void CLayersDlg::moveSelected(int step) {
    const int row = selectedRow();
    const int other = row + step;
    // Both rows need the check. Row 0 with step -1 would swap with row -1, and with nothing
    // selected row is -1, so step 1 would give a valid row 0 as the other one.
    if (!ValidRow(m_layers, row) || !ValidRow(m_layers, other)) return;
    std::swap(m_layers[row], m_layers[other]);
    m_list.ShowLayers();
    selectRow(other);
    applyLayers();
}

void CLayersDlg::OnOnlyActiveLayer() {
    // The mode is set before the list is redrawn because ShowLayers reads it to choose between the
    // flag and the dash.
    EditorLayerState().onlyActive = IsDlgButtonChecked(IDC_ONLY_ACTIVE_LAYER) == BST_CHECKED;
    m_list.ShowLayers();
    applyLayers();
}

void CLayersDlg::OnCellClick(int row, int column) {
    if (m_list.ToggleFlag(row, column)) applyLayers();
}

void CLayersDlg::RenameLayer(int row, const CString& name) {
    // An empty name is ignored and the layer keeps the one it had.
    if (!ValidRow(m_layers, row) || name.IsEmpty()) return;
    m_layers[row].name = static_cast<LPCSTR>(name);
    m_list.ShowLayers();
    applyLayers();
}

BOOL CLayersDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    switch (LOWORD(wParam)) {
        case ID_LAYER_INSERT:
            OnInsertLayer();
            return TRUE;
        case ID_LAYER_DELETE:
            OnDeleteLayer();
            return TRUE;
        case ID_LAYER_MOVE_UP:
            OnMoveLayerUp();
            return TRUE;
        case ID_LAYER_MOVE_DOWN:
            OnMoveLayerDown();
            return TRUE;
        case IDC_ONLY_ACTIVE_LAYER:
            if (HIWORD(wParam) == BN_CLICKED) OnOnlyActiveLayer();
            return TRUE;
        case ID_HELP_COMMAND:
            WinHelp(kCommandHelpBase + ID_PROJECT_LAYERS);
            return TRUE;
        default:
            return CDialog::OnCommand(wParam, lParam);
    }
}

BOOL CLayersDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header && header->idFrom == IDC_LAYER_LIST && header->code == LVN_ENDLABELEDIT) {
        // The name is kept in the working layer; a cancelled edit has no text.
        const auto* edited = reinterpret_cast<const NMLVDISPINFO*>(lParam);
        // RenameLayer writes the label itself through ShowLayers, so the control is told not to
        // take over the typed text.
        if (edited->item.pszText) RenameLayer(edited->item.iItem, edited->item.pszText);
        *result = FALSE;
        return TRUE;
    }
    // A fast second click arrives as NM_DBLCLK, so both notices are handled and two quick clicks
    // toggle the flag twice.
    if (header && header->idFrom == IDC_LAYER_LIST && (header->code == NM_CLICK || header->code == NM_DBLCLK)) {
        // The cell under the click: the notice names only the row.
        const auto* click = reinterpret_cast<const NMITEMACTIVATE*>(lParam);
        LVHITTESTINFO hit{};
        hit.pt = click->ptAction;
        // A click below the last row gives iItem -1, which ToggleFlag refuses.
        m_list.SendMessage(LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(&hit));
        OnCellClick(hit.iItem, hit.iSubItem);
        *result = 0;
        return TRUE;
    }
    return CDialog::OnNotify(wParam, lParam, result);
}

void CLayersDlg::PostNcDestroy() {
    if (m_bObserving) m_pDoc->RemoveModelObserver(this);
    // The window can go before the object does; the cleared flag keeps the destructor from
    // removing the observer again.
    m_bObserving = false;
    CDialog::PostNcDestroy();
}

void CLayersDlg::OnUpdate(void*, MvcCommand* message) {
    const auto* command = dynamic_cast<const CPavCmd*>(message);
    if (!command) return;
    if (command->GetTypeID() == PAVCMD_PROJECT_UNLOAD && GetSafeHwnd()) {
        // Destroying the window also ends the observing, through PostNcDestroy.
        DestroyWindow();
    } else if (const auto* select = dynamic_cast<const CSelectLayerCmd*>(command)) {
        m_currentLayer = select->GetLayer();
    }
}
