#include "macrodlg/CMacroDlgAddMacro.h"

#include <algorithm>
#include <utility>

#include "MacroDlgModule.h"
#include "macrodlg/MacroEditorIds.h"
#include "afxui/CWinApp.h"
#include "afxui/CommandIds.h"
#include "macrodlg/CMacroParamDlgBase.h"
#include "model/project/ModelStrings.h"
#include "model/macros/MacroEditorRules.h"
#include "model/macros/MacroKeyData.h"
#include "model/macros/PrimitiveDataVector.h"
#include "macrodlg/resource.h"
#include "win32ui/controls.h"
#include "win32ui/styles.h"

namespace {

constexpr UINT kToggleOnceText = 9044;
constexpr int kBoxIds[] = {IDC_MACRO_TOOLBAR_BOX_1, IDC_MACRO_TOOLBAR_BOX_2, IDC_MACRO_TOOLBAR_BOX_3};
constexpr int kKeyStateControls[] = {IDC_MACRO_KEY_STATE_BOX, IDC_MACRO_KEY_STATE_LABEL, IDC_MACRO_STATE_PRESSED,
                                     IDC_MACRO_STATE_RELEASED, IDC_MACRO_STATE_AUTOREPEAT};
constexpr int kGap = 4;

CRect ChildRect(const CWnd& dialog, int id) {
    CRect rect;
    if (CWnd* child = dialog.GetDlgItem(id)) {
        child->GetWindowRect(&rect);
        dialog.ScreenToClient(&rect);
    }
    return rect;
}

void MoveChild(CWnd& dialog, int id, const CRect& rect) {
    if (CWnd* child = dialog.GetDlgItem(id))
        child->SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
}

void ShiftChild(CWnd& dialog, int id, int dx, int dy) {
    CRect rect = ChildRect(dialog, id);
    rect.OffsetRect(dx, dy);
    MoveChild(dialog, id, rect);
}

}  // namespace

BEGIN_MESSAGE_MAP(CMacroDlgAddMacro, CDialogEx)
    ON_CONTROL(LBN_DBLCLK, IDC_MACRO_ACTION_LIST, OnEditAction)
    ON_BN_CLICKED(IDC_MACRO_STATE_PRESSED, OnPressed)
    ON_BN_CLICKED(IDC_MACRO_STATE_RELEASED, OnReleased)
    ON_BN_CLICKED(IDC_MACRO_STATE_AUTOREPEAT, OnFastAutorepeat)
    ON_COMMAND(ID_HELP, OnHelp)
    ON_MESSAGE(WM_COMMANDHELP, OnCommandHelp)
END_MESSAGE_MAP()

CMacroDlgAddMacro::CMacroDlgAddMacro(CPrimitiveDataVector* macro, int listKind, int context, int keyCode,
                                     int eventType, CWnd* parent)
    : CDialogEx(IDD_MACRO_EDITOR, parent),
      m_pMacro(macro),
      m_nListKind(listKind),
      m_nKeyCode(keyCode),
      m_nContext(context),
      m_nEventType(eventType) {}

CMacroDlgAddMacro::~CMacroDlgAddMacro() = default;

void CMacroDlgAddMacro::DoDataExchange(CDataExchange* exchange) {
    CDialogEx::DoDataExchange(exchange);
    DDX_Control(exchange, IDC_MACRO_ACTION_LIST, m_list);
}

BOOL CMacroDlgAddMacro::OnInitDialog() {
    CDialogEx::OnInitDialog();
    const CRect place = ChildRect(*this, IDC_MACRO_EDIT_TOOLBAR_PLACE);
    const DWORD style = WS_VISIBLE | TBSTYLE_FLAT | TBSTYLE_TOOLTIPS | CCS_NODIVIDER | CCS_NOPARENTALIGN |
                        CCS_NORESIZE;
    if (m_editToolBar.Create(style, place, this, IDC_MACRO_EDIT_TOOLBAR)) m_editToolBar.LoadToolBar(IDR_MACRO_TB_EDIT);
    if (m_nKeyStateMode) CheckDlgButton(IDC_MACRO_STATE_PRESSED, BST_CHECKED);
    for (int id : kKeyStateControls) ShowDlgItem(id, m_nKeyStateMode ? SW_SHOW : SW_HIDE);
    // A missing group box or tool-bar resource ends the dialog's creation.
    if (!CreateToolBars()) {
        EndDialog(-1);
        return FALSE;
    }
    ArrangeControls();
    FillList();
    return TRUE;
}

bool CMacroDlgAddMacro::CreateToolBars() {
    const std::vector<int> ids = model::MacroToolBars(m_nTouchKeyMode != 0, m_nContext, m_nEventType);
    const std::set<int> hidden = model::HiddenMacroCommands(model::GatherMacroEditorFacts(), m_nContext, m_nEventType);
    m_nToolBars = static_cast<int>(std::min<std::size_t>(ids.size(), 3));
    for (int i = 0; i < m_nToolBars; ++i) {
        m_toolBarIds[i] = ids[static_cast<std::size_t>(i)];
        auto bar = std::make_unique<CMacroToolBar>();
        if (!GetDlgItem(kBoxIds[i]) || !bar->CreateFromResource(this, static_cast<UINT>(m_toolBarIds[i])))
            return false;
        bar->HideCommands(hidden);
        m_toolBars[i] = std::move(bar);
    }
    return true;
}

void CMacroDlgAddMacro::ArrangeControls() {
    CRect probe(0, 0, 4, 8);
    MapDialogRect(m_hWnd, &probe);
    const int charWidth = std::max<LONG>(1, probe.right);
    CRect list = ChildRect(*this, IDC_MACRO_ACTION_LIST);
    const CRect firstBox = ChildRect(*this, kBoxIds[0]);
    const int templateWidth = list.Width();
    int width = templateWidth;
    if (m_nToolBars >= 2) {
        const SIZE button = m_toolBars[0]->GetButtonSize();
        const LONG widest = std::max(m_toolBars[0]->VisibleSize().cx, m_toolBars[1]->VisibleSize().cx);
        width = std::max(templateWidth, static_cast<int>(widest + button.cx / 2 + charWidth));
    }
    int y = firstBox.top;
    for (int i = 0; i < 3; ++i) {
        if (i >= m_nToolBars) {
            ShowDlgItem(kBoxIds[i], SW_HIDE);
            continue;
        }
        CRect bar;
        m_toolBars[i]->GetWindowRect(&bar);
        const int height = std::max(firstBox.Height(), static_cast<int>(bar.Height()) + 4 * charWidth);
        MoveChild(*this, kBoxIds[i], CRect(firstBox.left, y, firstBox.left + width, y + height));
        PlaceToolBarInGroupBox(*m_toolBars[i], *GetDlgItem(kBoxIds[i]));
        y += height + kGap;
    }
    CRect edit;
    m_editToolBar.GetWindowRect(&edit);
    const SIZE editButton = m_editToolBar.GetButtonSize();
    const int editWidth = m_editToolBar.GetButtonCount() * (editButton.cx + 4) + 8;
    const int editHeight = editButton.cy + 4;
    m_editToolBar.SetWindowPos(nullptr, firstBox.left + width - editWidth, y, editWidth, editHeight,
                               SWP_NOZORDER | SWP_NOACTIVATE);
    y += editHeight + kGap;
    list = CRect(firstBox.left, y, firstBox.left + width, y + list.Height());
    MoveChild(*this, IDC_MACRO_ACTION_LIST, list);
    y = list.bottom + kGap;
    if (m_nKeyStateMode) {
        CRect box = ChildRect(*this, IDC_MACRO_KEY_STATE_BOX);
        const int dy = y - box.top;
        for (int id : kKeyStateControls) ShiftChild(*this, id, 0, dy);
        box = ChildRect(*this, IDC_MACRO_KEY_STATE_BOX);
        MoveChild(*this, IDC_MACRO_KEY_STATE_BOX, CRect(list.left, box.top, list.right, box.bottom));
        y = box.bottom + kGap;
    }
    const CRect ok = ChildRect(*this, IDOK), cancel = ChildRect(*this, IDCANCEL);
    const int buttons = ok.Width() + 2 * charWidth + cancel.Width();
    const int left = list.left + (list.Width() - buttons) / 2;
    MoveChild(*this, IDOK, CRect(left, y, left + ok.Width(), y + ok.Height()));
    MoveChild(*this, IDCANCEL, CRect(left + buttons - cancel.Width(), y, left + buttons, y + cancel.Height()));
    CRect window, client;
    GetWindowRect(&window);
    GetClientRect(&client);
    const int clientWidth = list.right + firstBox.left;
    const int clientHeight = y + ok.Height() + firstBox.top;
    SetWindowPos(nullptr, 0, 0, clientWidth + window.Width() - client.Width(),
                 clientHeight + window.Height() - client.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CMacroDlgAddMacro::FillList() {
    m_list.ResetContent();
    if (!m_pMacro) return;
    // One line per action, an empty description too, so that line and
    // action positions stay equal.
    for (const CPrimitiveData* primitive : m_pMacro->Primitives()) m_list.AddString(primitive->GetDescription().c_str());
    m_list.SetCurSel(m_list.GetCount() - 1);
}

BOOL CMacroDlgAddMacro::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int id = LOWORD(wParam);
    switch (id) {
    case ID_MACRO_DELETE: OnDelete(); return TRUE;
    case ID_MACRO_MOVE_UP: OnMoveUp(); return TRUE;
    case ID_MACRO_MOVE_DOWN: OnMoveDown(); return TRUE;
    default: break;
    }
    if (id >= ID_MACRO_FIRST_COMMAND && id <= ID_MACRO_LAST_COMMAND && HIWORD(wParam) == 0) {
        InsertCommand(id);
        return TRUE;
    }
    return CDialogEx::OnCommand(wParam, lParam);
}

void CMacroDlgAddMacro::InsertCommand(int commandId) {
    if (!m_pMacro) return;
    const int previous = m_list.GetCurSel();
    const bool hasPasswords = model::GatherMacroEditorFacts().hasPasswords;
    switch (model::InsertMacroCommand(*m_pMacro, static_cast<DWORD>(commandId), m_nContext, m_nEventType,
                                      hasPasswords, m_hWnd)) {
    case model::MacroInsertResult::ToggleKeyTwice:
        MessageBox(model::LoadModelString(kToggleOnceText).c_str(), nullptr, MB_ICONINFORMATION);
        return;
    case model::MacroInsertResult::NoPasswords:
        MessageBox(macrodlg::OwnString(IDS_MACRO_NO_PASSWORDS), nullptr, MB_OK);
        return;
    case model::MacroInsertResult::Inserted:
        m_list.AddString(m_pMacro->Primitives().back()->GetDescription().c_str());
        m_list.SetCurSel(previous + 1);
        return;
    default: return;
    }
}

void CMacroDlgAddMacro::OnEditAction() {
    const int line = m_list.GetCurSel();
    if (!m_pMacro || line < 0 || line >= m_pMacro->GetCount()) return;
    CPrimitiveData* primitive = m_pMacro->Primitives()[static_cast<std::size_t>(line)];
    model::PrepareMacroCommand(*primitive, m_nContext, m_nEventType);
    if (primitive->HasParameters()) primitive->EditParameters(FALSE, m_hWnd);
    m_list.SendMessage(LB_DELETESTRING, static_cast<WPARAM>(line));
    m_list.SendMessage(LB_INSERTSTRING, static_cast<WPARAM>(line),
                       reinterpret_cast<LPARAM>(primitive->GetDescription().c_str()));
    m_list.SetCurSel(line);
}

void CMacroDlgAddMacro::OnDelete() {
    const int line = m_list.GetCurSel();
    if (!m_pMacro || line < 0 || line >= m_pMacro->GetCount()) return;
    m_pMacro->Remove(m_pMacro->Primitives()[static_cast<std::size_t>(line)]);
    m_list.SendMessage(LB_DELETESTRING, static_cast<WPARAM>(line));
    const int count = m_list.GetCount();
    if (count > 0) m_list.SetCurSel(std::min(line, count - 1));
}

void CMacroDlgAddMacro::MoveAction(int from, int to) {
    auto& actions = m_pMacro->Primitives();
    std::swap(actions[static_cast<std::size_t>(from)], actions[static_cast<std::size_t>(to)]);
    m_list.SendMessage(LB_DELETESTRING, static_cast<WPARAM>(from));
    m_list.SendMessage(LB_INSERTSTRING, static_cast<WPARAM>(to),
                       reinterpret_cast<LPARAM>(actions[static_cast<std::size_t>(to)]->GetDescription().c_str()));
    m_list.SetCurSel(to);
}

void CMacroDlgAddMacro::OnMoveUp() {
    const int line = m_list.GetCurSel();
    if (m_pMacro && line > 0 && line < m_pMacro->GetCount()) MoveAction(line, line - 1);
}

void CMacroDlgAddMacro::OnMoveDown() {
    const int line = m_list.GetCurSel();
    if (m_pMacro && line >= 0 && line + 1 < m_pMacro->GetCount()) MoveAction(line, line + 1);
}

void CMacroDlgAddMacro::OnKeyState(int eventType) {
    if (!m_nKeyStateMode || !m_pKeyMacro) return;
    CPrimitiveDataVector* macro = m_pKeyMacro->GetPrimitiveList(eventType);
    if (!macro) return;
    m_pMacro = macro;
    m_nEventType = eventType;
    FillList();
}

void CMacroDlgAddMacro::OnHelp() {
    if (CWnd* main = AfxGetMainWnd()) main->WinHelp(MACRO_DIALOG_HELP_CONTEXT, MACRO_DIALOG_HELP_COMMAND);
}

LRESULT CMacroDlgAddMacro::OnCommandHelp(WPARAM, LPARAM) {
    OnHelp();
    return TRUE;
}
