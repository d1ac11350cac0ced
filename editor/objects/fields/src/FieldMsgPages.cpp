// The messages pages of the message field sheet: the list of one-line
// messages and the multi-line editor of TrueType messages.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "CLightMLStringBasic.h"
#include "fields/FieldPanel.h"
#include "FieldsModule.h"
#include "controls/SpecialCharacterPicker.h"
#include "fields/FieldMsgText.h"
#include "model/project/MLImp.h"
#include "model/fields/FieldRecord.h"
#include "model/fields/MsgString.h"
#include "model/fields/MsgTextField.h"
#include "model/chunks/LanguageFont.h"
#include "modelservices/LanguageHost.h"
#include "modelservices/PanelTextHost.h"
#include "modelservices/PavimoDocServices.h"
#include "fields/resource.h"
#include "win32ui/clipboard.h"

namespace {

constexpr BYTE kTableBit = 0x01;
constexpr BYTE kIndexedLimits = 0x02;
constexpr UINT kTextToolBarChild = 131;
constexpr UINT kSelectLanguage = ID_TEXT_SELECT_LANGUAGE;
constexpr UINT kSpecialCharacters = ID_TEXT_SPECIAL_CHARACTERS;
// A stored text never exceeds this many characters.
constexpr int kStoredTextLimit = 255;
constexpr LONG kEditorFontHeight = 16;


bool ClipboardHasText() {
    return IsClipboardFormatAvailable(CF_TEXT) || IsClipboardFormatAvailable(CF_OEMTEXT);
}

}  // namespace

// ---- the list page ---------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CFieldMessagesPpg, CPropertyPageExt)
    ON_COMMAND(ID_MSG_COPY, OnCopy)
    ON_COMMAND(ID_MSG_PASTE, OnPaste)
    ON_UPDATE_COMMAND_UI(ID_MSG_PASTE, OnUpdatePaste)
    ON_COMMAND(ID_TEXT_SPECIAL_CHARACTERS, OnSpecialCharacters)
    ON_COMMAND(ID_TEXT_SELECT_LANGUAGE, OnSelectLanguage)
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_MSG_LIST, OnListItemChanged)
    ON_EN_CHANGE(IDC_MSG_COUNT, OnCountChanged)
    ON_EN_CHANGE(IDC_MSG_FIRST, OnFirstChanged)
    ON_MESSAGE(WM_PROJ_LANG_SELECTED, OnProjLangSelected)
    ON_MESSAGE(kFieldReload, OnReload)
    ON_MESSAGE(kFieldCommitEdits, OnCommitEdits)
    ON_MESSAGE(WM_COMMANDHELP, OnCommandHelp)
END_MESSAGE_MAP()

CFieldMessagesPpg::CFieldMessagesPpg(CMsgTextField* data, UINT templateId)
    : CPropertyPageExt(templateId, 0), m_pData(data) {}

CFieldMessagesPpg::~CFieldMessagesPpg() {
    if (m_hListFont) ::DeleteObject(reinterpret_cast<HGDIOBJ>(m_hListFont));
}

tagFIELDREC& CFieldMessagesPpg::Record() { return *m_pData->GetFieldRecord(); }

int CFieldMessagesPpg::WidthInCells() const { return std::max<int>(m_pData->GetSizeInCells().cx, 0); }

bool CFieldMessagesPpg::IsTrueTypeField() const { return fields::IsTrueTypeMessageField(m_pData); }

CMLStringVector* CFieldMessagesPpg::Messages() {
    auto& lists = m_pData->GetMessageLists();
    if (lists.empty() || !lists.front()) return nullptr;
    return &lists.front()->GetStringVector();
}

void CFieldMessagesPpg::GrowMessages(int count) {
    auto& lists = m_pData->GetMessageLists();
    if (lists.empty()) lists.push_back(std::make_unique<CMsgString>());
    if (!lists.front()) lists.front() = std::make_unique<CMsgString>();
    CMsgString& list = *lists.front();
    while (static_cast<int>(list.GetStringVector().size()) < count)
        list.Append(new CLightMLStringBasic(model::ProjectLanguageCount()));
}

std::string CFieldMessagesPpg::ToEditor(const std::string& text) const {
    const model::PanelTextHost& host = model::CurrentPanelTextHost();
    if (IsTrueTypeField() || !host.KeyboardTranslationOn()) return text;
    return host.TranslateKbdText(0, text);
}

std::string CFieldMessagesPpg::ToPanel(const std::string& text) const {
    const model::PanelTextHost& host = model::CurrentPanelTextHost();
    if (IsTrueTypeField() || !host.KeyboardTranslationOn()) return text;
    return host.TranslateKbdText(1, text);
}

void CFieldMessagesPpg::DoDataExchange(CDataExchange* exchange) {
    CPropertyPageExt::DoDataExchange(exchange);
    if (!m_list.GetSafeHwnd()) m_list.SubclassDlgItem(IDC_MSG_LIST, this);
}

void CFieldMessagesPpg::CreateTextToolBar(std::initializer_list<int> buttons) {
    const HWND placeholder = ::GetDlgItem(m_hWnd, IDC_MSG_TOOLBAR);
    if (!placeholder) return;
    RECT r{};
    ::GetWindowRect(placeholder, &r);
    ScreenToClient(&r);
    ::ShowWindow(placeholder, SW_HIDE);
    if (!m_toolBar.Create(WS_CHILD | WS_VISIBLE | TBSTYLE_FLAT | TBSTYLE_TOOLTIPS | CCS_NODIVIDER | CCS_NOPARENTALIGN |
                              CCS_NORESIZE,
                          r, this, kTextToolBarChild) ||
        !m_toolBar.CreateButtons())
        return;
    for (int id : buttons) m_toolBar.HideButton(static_cast<UINT>(id), FALSE);
    m_toolBar.SetLanguageNames(fields::ProjectLanguageNames());
    m_toolBar.SetCurrentLanguage(m_nLanguage);
    if (m_toolBar.GetLanguageNames().size() < 2) m_toolBar.SendMessage(TB_ENABLEBUTTON, kSelectLanguage, FALSE);
}

BOOL CFieldMessagesPpg::OnInitDialog() {
    CPropertyPageExt::OnInitDialog();
    m_bBusy = TRUE;
    m_hControlFont = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT));
    m_nLanguage = model::CurrentLanguageGlobals().current;
    CreateTextToolBar({ID_MSG_COPY, ID_MSG_PASTE, ID_TEXT_SPECIAL_CHARACTERS, ID_TEXT_SELECT_LANGUAGE});
    const int width = WidthInCells();
    m_nListTextLimit = std::min(width, kMessageListTextLimit);
    // The page translates the texts of panel-font fields as it loads and
    // stores them; the list translates only those of TrueType fields in the panel font.
    m_list.m_bKbdTranslate = dynamic_cast<CTTFMsgTextField*>(m_pData) && m_pData->GetFontKind() == CHUNK_FONT_PANEL;
    UpdateListFont();
    m_list.m_strIndexTitle = fields::OwnString(IDS_MSG_VALUE_COLUMN);
    m_list.m_strTextTitle = fields::OwnString(IDS_MSG_TEXT_COLUMN);
    m_list.Init();
    m_list.SetTextLimit(m_nListTextLimit);
    SendDlgItemMessage(IDC_MSG_COUNT_SPIN, UDM_SETRANGE32, 1, kMaxMessages);
    ReloadFromField();
    if (m_list.GetItemCount() > 0) m_list.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    m_list.SetFocus();
    m_bBusy = FALSE;
    m_bInitialised = TRUE;
    return FALSE;
}

void CFieldMessagesPpg::UpdateListFont() {
    HFONT font = m_hControlFont;
    if (IsTrueTypeField()) {
        SetTrueTypeFont(m_hListFont, 0, m_nLanguage);
        if (m_hListFont) font = m_hListFont;
    }
    if (m_list.GetSafeHwnd()) m_list.SetListCtrlFont(font, TRUE);
}

// The field's TrueType font in the language, at the height given (0: its own).
void CFieldMessagesPpg::SetTrueTypeFont(HFONT& font, LONG height, int language) {
    auto* field = dynamic_cast<CTTFMsgTextField*>(m_pData);
    if (!field) return;
    model::LogFontBytes bytes{};
    field->GetLogFont(bytes.data());
    bytes = model::LanguageLogFont(bytes, field->GetFontKind(), language);
    LOGFONT logFont{};
    static_assert(sizeof logFont == TTF_LOGFONT_SIZE);
    std::memcpy(&logFont, bytes.data(), sizeof logFont);
    logFont.lfFaceName[sizeof logFont.lfFaceName - 1] = 0;
    if (height != 0) logFont.lfHeight = height;
    if (font) ::DeleteObject(reinterpret_cast<HGDIOBJ>(font));
    font = ::CreateFontIndirect(&logFont);
}

void CFieldMessagesPpg::LoadMessageTexts(int language) {
    CMLStringVector* messages = Messages();
    if (!messages) return;
    const int width = WidthInCells();
    const int items = m_list.GetItemCount();
    for (int i = 0; i < items && i < static_cast<int>(messages->size()); ++i) {
        std::string text;
        if (const CLightMLStringBasic* message = (*messages)[static_cast<std::size_t>(i)])
            text = ToEditor(message->GetLanguage(language).GetString());
        m_list.SetText(i, CString(text.c_str()).Left(width));
    }
}

BOOL CFieldMessagesPpg::StoreMessageTexts(int language) {
    if (Record().indexFlags & kTableBit) return FALSE;
    CMLStringVector* messages = Messages();
    if (!messages) return FALSE;
    const int items = m_list.GetItemCount();
    for (int i = 0; i < items && i < static_cast<int>(messages->size()); ++i) {
        CLightMLStringBasic*& message = (*messages)[static_cast<std::size_t>(i)];
        if (!message) message = new CLightMLStringBasic(model::ProjectLanguageCount());
        const std::string text = ToPanel(m_list.GetText(i).Left(kStoredTextLimit).GetString());
        message->PutLanguage(language, CString(text.c_str()));
    }
    return TRUE;
}

void CFieldMessagesPpg::SetMessageCount(int count, bool reload) {
    GrowMessages(count);
    const int before = m_list.GetItemCount();
    m_nMessageCount = count;
    const LONG first = static_cast<LONG>(Record().display.minimum);
    m_list.SetRange(first, first + count - 1);
    if (reload && before < count) LoadMessageTexts(m_nLanguage);
}

void CFieldMessagesPpg::ClampMessageRange(bool isSigned, LONG& first, LONG& last) {
    tagFIELDREC& record = Record();
    DWORD maximum = static_cast<DWORD>(last), minimum = static_cast<DWORD>(first);
    m_driver.Driver().ValidateMaxMin(&record.display, &maximum, &minimum, &record.address, 0, 1);
    first = static_cast<LONG>(minimum);
    last = static_cast<LONG>(maximum);
    const bool tooMany = isSigned ? std::llabs(static_cast<long long>(last) - first) >= kMaxMessages
                                  : static_cast<DWORD>(maximum - minimum) > static_cast<DWORD>(kMaxMessages - 1);
    if (tooMany) last = static_cast<LONG>(static_cast<DWORD>(first) + kMaxMessages - 1);
}

void CFieldMessagesPpg::NotifyFieldChanged() { NotifyObSheet(this); }

void CFieldMessagesPpg::ReloadFromField() {
    tagFIELDREC& record = Record();
    if (record.indexFlags & kTableBit) return;
    m_driver.Prepare(record);
    m_list.SendMessage(WM_SETREDRAW, FALSE);
    SetMessageCount(fields::MessageCount(record), false);
    const BOOL busy = m_bBusy;
    m_bBusy = TRUE;
    ShowInt(IDC_MSG_FIRST, static_cast<LONG>(record.display.minimum));
    ShowInt(IDC_MSG_COUNT, m_nMessageCount);
    m_bBusy = busy;
    LoadMessageTexts(m_nLanguage);
    m_list.SendMessage(WM_SETREDRAW, TRUE);
    m_list.Invalidate(TRUE);
}

int CFieldMessagesPpg::ReadInt(UINT id, bool& empty) const {
    CString text;
    GetDlgItemText(id, text);
    text.Trim();
    empty = text.IsEmpty();
    return empty ? 0 : std::atoi(text.GetString());
}

void CFieldMessagesPpg::ShowInt(UINT id, LONG value) {
    CString text;
    text.Format("%ld", static_cast<long>(value));
    UpdateDlgItemText(id, text);
}

BOOL CFieldMessagesPpg::OnSetActive() {
    m_toolBar.SendMessage(TB_ENABLEBUTTON, kSpecialCharacters, m_pData->GetFontKind() == CHUNK_FONT_PANEL);
    UpdateListFont();
    const int limit = std::min(WidthInCells(), kMessageListTextLimit);
    if (limit != m_nListTextLimit) {
        const bool smaller = limit < m_nListTextLimit;
        m_nListTextLimit = limit;
        m_list.SetTextLimit(limit);
        if (smaller) {
            LoadMessageTexts(m_nLanguage);
            m_list.Invalidate(TRUE);
        }
    }
    OnFirstChanged();
    const BOOL busy = m_bBusy;
    m_bBusy = TRUE;
    ShowInt(IDC_MSG_FIRST, static_cast<LONG>(Record().display.minimum));
    ShowInt(IDC_MSG_COUNT, fields::MessageCount(Record()));
    m_bBusy = busy;
    CPropertyPageExt::OnSetActive();
    return TRUE;
}

BOOL CFieldMessagesPpg::OnKillActive() {
    m_list.SetFocus();
    m_list.EndInPlaceEdit(true);
    StoreMessageTexts(m_nLanguage);
    NotifyFieldChanged();
    return CPropertyPageExt::OnKillActive();
}

BOOL CFieldMessagesPpg::OnApply() {
    m_list.SetFocus();
    m_list.EndInPlaceEdit(true);
    if (CMLStringVector* messages = Messages()) {
        const auto shown = static_cast<std::size_t>(m_list.GetItemCount());
        while (messages->size() > shown) {
            delete messages->back();
            messages->pop_back();
        }
    }
    StoreMessageTexts(m_nLanguage);
    return CPropertyPageExt::OnApply();
}

void CFieldMessagesPpg::OnCancel() { CPropertyPageExt::OnCancel(); }

void CFieldMessagesPpg::OnCopy() { m_list.CopyListCtrlToClipboard(); }

void CFieldMessagesPpg::OnPaste() { m_list.PasteLines(); }

void CFieldMessagesPpg::OnUpdatePaste(CCmdUI* ui) { ui->Enable(ClipboardHasText()); }

void CFieldMessagesPpg::OnSpecialCharacters() {
    if (auto* picker = controls::CurrentSpecialCharacterPicker()) picker->ShowFor(&m_list);
}

void CFieldMessagesPpg::OnSelectLanguage() { m_toolBar.ShowLanguageMenu(); }

void CFieldMessagesPpg::OnListItemChanged(NMHDR*, LRESULT* result) {
    m_list.GetFirstSelectedListItem();
    if (result) *result = 0;
}

void CFieldMessagesPpg::OnCountChanged() {
    if (m_bBusy) return;
    bool empty = false;
    const int value = ReadInt(IDC_MSG_COUNT, empty);
    if (empty) return;
    if (value < 1) {
        SetDlgItemInt(IDC_MSG_COUNT, 1, FALSE);
        return;
    }
    if (value == m_nMessageCount) return;
    StoreMessageTexts(m_nLanguage);
    tagFIELDREC& record = Record();
    LONG first = static_cast<LONG>(record.display.minimum);
    const LONG asked = static_cast<LONG>(static_cast<DWORD>(first) + static_cast<DWORD>(value) - 1);
    LONG last = asked;
    const LONG firstBefore = first;
    ClampMessageRange((record.display.flags & kDispSigned) != 0, first, last);
    const int count = static_cast<int>(static_cast<DWORD>(last) - static_cast<DWORD>(first)) + 1;
    record.display.minimum = static_cast<DWORD>(first);
    record.display.maximum = static_cast<DWORD>(last);
    SetMessageCount(count, true);
    m_list.Invalidate(TRUE);
    m_bBusy = TRUE;
    if (first != firstBefore) ShowInt(IDC_MSG_FIRST, first);
    if (last != asked) ShowInt(IDC_MSG_COUNT, count);
    m_bBusy = FALSE;
}

void CFieldMessagesPpg::OnFirstChanged() {
    if (m_bBusy) return;
    bool empty = false;
    const LONG a = ReadInt(IDC_MSG_FIRST, empty);
    if (empty) return;
    tagFIELDREC& record = Record();
    LONG first = a;
    const LONG wanted = static_cast<LONG>(static_cast<DWORD>(a) + static_cast<DWORD>(m_nMessageCount) - 1);
    LONG last = wanted;
    ClampMessageRange((record.display.flags & kDispSigned) != 0, first, last);
    record.display.minimum = static_cast<DWORD>(first);
    record.display.maximum = static_cast<DWORD>(last);
    m_bBusy = TRUE;
    if (first != a) ShowInt(IDC_MSG_FIRST, first);
    if (last == wanted) {
        m_list.SetRange(first, first + m_nMessageCount - 1);
    } else {
        const int count = static_cast<int>(static_cast<DWORD>(last) - static_cast<DWORD>(first)) + 1;
        ShowInt(IDC_MSG_COUNT, count);
        SetMessageCount(count, true);
    }
    m_bBusy = FALSE;
    m_list.Invalidate(TRUE);
}

void CFieldMessagesPpg::ForwardLanguage(int language) {
    CProjLangSelectedMsg notice(language);
    if (CWnd* sheet = GetParent()) sheet->SendMessage(WM_PROJ_LANG_SELECTED, 0, reinterpret_cast<LPARAM>(&notice));
}

LRESULT CFieldMessagesPpg::OnProjLangSelected(WPARAM, LPARAM lParam) {
    const auto* selected = reinterpret_cast<const CProjLangSelectedMsg*>(lParam);
    if (!selected || selected->m_nLanguage < 0 || selected->m_nLanguage >= model::ProjectLanguageCount()) return 0;
    m_list.EndInPlaceEdit(true);
    StoreMessageTexts(m_nLanguage);
    m_nLanguage = selected->m_nLanguage;
    UpdateListFont();
    LoadMessageTexts(m_nLanguage);
    m_list.Invalidate(TRUE);
    ForwardLanguage(m_nLanguage);
    return 0;
}

LRESULT CFieldMessagesPpg::OnReload(WPARAM, LPARAM) {
    if (m_bInitialised) ReloadFromField();
    return 1;
}

LRESULT CFieldMessagesPpg::OnCommitEdits(WPARAM, LPARAM) {
    if (m_bInitialised) {
        m_list.SetFocus();
        m_list.EndInPlaceEdit(true);
        StoreMessageTexts(m_nLanguage);
    }
    return 1;
}

// ---- the multi-line page -----------------------------------------------------------------

BEGIN_MESSAGE_MAP(CFieldMultilineMsgPpg, CFieldMessagesPpg)
    ON_COMMAND(ID_MSG_CUT, OnCut)
    ON_COMMAND(ID_MSG_COPY, OnCopyText)
    ON_COMMAND(ID_MSG_PASTE, OnPasteText)
    ON_COMMAND(ID_TEXT_SPECIAL_CHARACTERS, OnEditorSpecialCharacters)
    ON_EN_CHANGE(IDC_MSG_COUNT, OnCountChanged)
    ON_EN_CHANGE(IDC_MSG_FIRST, OnFirstChanged)
    ON_EN_CHANGE(IDC_MSG_CURRENT, OnCurrentChanged)
    ON_EN_CHANGE(IDC_MSG_EDITOR, OnEditorChanged)
    ON_MESSAGE(WM_PROJ_LANG_SELECTED, OnProjLangSelected)
    ON_MESSAGE(kFieldReload, OnReload)
END_MESSAGE_MAP()

CFieldMultilineMsgPpg::CFieldMultilineMsgPpg(CMsgTextField* data)
    : CFieldMessagesPpg(data, IDD_FIELD_MULTILINE_MSG) {}

void CFieldMultilineMsgPpg::DoDataExchange(CDataExchange* exchange) {
    CPropertyPageExt::DoDataExchange(exchange);
    if (!m_editor.GetSafeHwnd()) m_editor.SubclassDlgItem(IDC_MSG_EDITOR, this);
}

BOOL CFieldMultilineMsgPpg::OnInitDialog() {
    CPropertyPageExt::OnInitDialog();
    m_bBusy = TRUE;
    m_hControlFont = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT));
    m_nLanguage = model::CurrentLanguageGlobals().current;
    CreateTextToolBar({ID_MSG_CUT, ID_MSG_COPY, ID_MSG_PASTE, ID_TEXT_SPECIAL_CHARACTERS, ID_TEXT_SELECT_LANGUAGE});
    m_editor.SetKeyTranslation(dynamic_cast<CTTFMsgTextField*>(m_pData) && m_pData->GetFontKind() == CHUNK_FONT_PANEL);
    m_editor.SetFocus();
    UpdateEditorFont();
    m_nCurrentNumber = m_nCurrentOffset + static_cast<LONG>(Record().display.minimum);
    UpdateCurrentSpinRange();
    LoadCurrentMessage();
    SendDlgItemMessage(IDC_MSG_COUNT_SPIN, UDM_SETRANGE32, 1, kMaxMessages);
    ReloadFromField();
    ShowInt(IDC_MSG_CURRENT, m_nCurrentNumber);
    m_bInitialised = TRUE;
    m_bBusy = FALSE;
    return FALSE;
}

void CFieldMultilineMsgPpg::UpdateEditorFont() {
    if (IsTrueTypeField()) {
        SetTrueTypeFont(m_hListFont, kEditorFontHeight, m_nLanguage);
        m_editor.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_hListFont ? m_hListFont : m_hControlFont), TRUE);
        // TrueType texts are typed as they are.
        m_editor.SetKeyTranslation(false);
    } else {
        m_editor.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_hControlFont), TRUE);
    }
    m_editor.Invalidate(TRUE);
}

void CFieldMultilineMsgPpg::UpdateCurrentSpinRange() {
    const tagFIELDREC& record = Record();
    SendDlgItemMessage(IDC_MSG_CURRENT_SPIN, UDM_SETRANGE32, static_cast<SHORT>(record.display.minimum),
                       static_cast<SHORT>(record.display.maximum));
}

CString CFieldMultilineMsgPpg::GetMessageText(int language, int index) {
    CMLStringVector* messages = Messages();
    if (!messages || index < 0 || index >= static_cast<int>(messages->size())) return {};
    const CLightMLStringBasic* message = (*messages)[static_cast<std::size_t>(index)];
    if (!message) return {};
    return CString(ToEditor(message->GetLanguage(language).GetString()).c_str());
}

BOOL CFieldMultilineMsgPpg::PutMessageText(int language, int index, const CString& text) {
    CMLStringVector* messages = Messages();
    if (!messages || index < 0 || index >= static_cast<int>(messages->size())) return FALSE;
    CLightMLStringBasic* message = (*messages)[static_cast<std::size_t>(index)];
    if (!message) return FALSE;
    const CString stored(ToPanel(text.GetString()).c_str());
    if (!message->CanEditText(language, stored)) {
        MessageBox(fields::OwnString(IDS_TEXT_TOO_LONG).GetString(), nullptr, MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    message->PutLanguage(language, stored);
    return TRUE;
}

void CFieldMultilineMsgPpg::LoadCurrentMessage() {
    m_strCurrent = GetMessageText(m_nLanguage, m_nCurrentOffset);
    const BOOL busy = m_bBusy;
    m_bBusy = TRUE;
    m_editor.SetWindowText(m_strCurrent.GetString());
    m_bBusy = busy;
}

// A refused text goes back out of the editor: the message keeps its old one.
void CFieldMultilineMsgPpg::StoreCurrentMessage() {
    CString text;
    m_editor.GetWindowText(text);
    if (text == m_strCurrent) return;
    if (PutMessageText(m_nLanguage, m_nCurrentOffset, text)) {
        m_strCurrent = text;
    } else {
        LoadCurrentMessage();
    }
}

void CFieldMultilineMsgPpg::SetMessageCount(int count) {
    GrowMessages(count);
    m_nMessageCount = count;
}

void CFieldMultilineMsgPpg::ReloadFromField() {
    tagFIELDREC& record = Record();
    if (record.indexFlags & kTableBit) return;
    m_driver.Prepare(record);
    SetMessageCount(fields::MessageCount(record));
    const BOOL busy = m_bBusy;
    m_bBusy = TRUE;
    ShowInt(IDC_MSG_FIRST, static_cast<LONG>(record.display.minimum));
    ShowInt(IDC_MSG_COUNT, m_nMessageCount);
    m_bBusy = busy;
    LoadCurrentMessage();
}

BOOL CFieldMultilineMsgPpg::OnSetActive() {
    m_toolBar.SendMessage(TB_ENABLEBUTTON, kSpecialCharacters, m_pData->GetFontKind() == CHUNK_FONT_PANEL);
    UpdateEditorFont();
    OnFirstChanged();
    m_bBusy = TRUE;
    ShowInt(IDC_MSG_FIRST, static_cast<LONG>(Record().display.minimum));
    ShowInt(IDC_MSG_COUNT, fields::MessageCount(Record()));
    ShowInt(IDC_MSG_CURRENT, m_nCurrentNumber);
    m_bBusy = FALSE;
    m_editor.SetFocus();
    CPropertyPage::OnSetActive();
    return TRUE;
}

BOOL CFieldMultilineMsgPpg::OnKillActive() {
    StoreCurrentMessage();
    NotifyFieldChanged();
    return CPropertyPage::OnKillActive();
}

BOOL CFieldMultilineMsgPpg::OnApply() { return CPropertyPage::OnApply(); }

BOOL CFieldMultilineMsgPpg::PreTranslateMessage(MSG* message) {
    if (message && message->message == WM_KEYDOWN && (message->wParam == VK_PRIOR || message->wParam == VK_NEXT)) {
        StepCurrentMessage(static_cast<UINT>(message->wParam));
        return TRUE;
    }
    return FALSE;
}

void CFieldMultilineMsgPpg::StepCurrentMessage(UINT key) {
    m_bBusy = TRUE;
    ShowInt(IDC_MSG_CURRENT, m_nCurrentNumber + (key == VK_PRIOR ? 1 : -1));
    m_bBusy = FALSE;
    OnCurrentChanged();
}

void CFieldMultilineMsgPpg::NotifyIndexChanged(int offset) {
    CFieldIndexChangedMsg notice;
    notice.m_nOffset = static_cast<uint16_t>(std::clamp(offset, 0, 0xFFFF));
    if (CWnd* sheet = GetParent()) sheet->SendMessage(kFieldIndexChanged, 0, reinterpret_cast<LPARAM>(&notice));
}

void CFieldMultilineMsgPpg::OnCountChanged() {
    if (!m_bInitialised || m_bBusy) return;
    bool empty = false;
    const int value = ReadInt(IDC_MSG_COUNT, empty);
    if (empty) return;
    if (value < 1) {
        m_bBusy = TRUE;
        SetDlgItemInt(IDC_MSG_COUNT, 1, FALSE);
        m_bBusy = FALSE;
    } else if (value != m_nMessageCount) {
        tagFIELDREC& record = Record();
        LONG first = static_cast<LONG>(record.display.minimum);
        const LONG firstBefore = first;
        const LONG asked = static_cast<LONG>(static_cast<DWORD>(first) + static_cast<DWORD>(value) - 1);
        LONG last = asked;
        ClampMessageRange((record.display.flags & kDispSigned) != 0, first, last);
        const int count = static_cast<int>(static_cast<DWORD>(last) - static_cast<DWORD>(first)) + 1;
        SetMessageCount(count);
        record.display.minimum = static_cast<DWORD>(first);
        record.display.maximum = static_cast<DWORD>(last);
        m_bBusy = TRUE;
        if (first != firstBefore) ShowInt(IDC_MSG_FIRST, first);
        if (last != asked) ShowInt(IDC_MSG_COUNT, count);
        m_bBusy = FALSE;
        UpdateCurrentSpinRange();
    }
    m_editor.SetFocus();
}

void CFieldMultilineMsgPpg::OnFirstChanged() {
    if (!m_bInitialised || m_bBusy) return;
    bool empty = false;
    const LONG a = ReadInt(IDC_MSG_FIRST, empty);
    if (empty) return;
    tagFIELDREC& record = Record();
    LONG first = a;
    const LONG wanted = static_cast<LONG>(static_cast<DWORD>(a) + static_cast<DWORD>(m_nMessageCount) - 1);
    LONG last = wanted;
    ClampMessageRange((record.display.flags & kDispSigned) != 0, first, last);
    record.display.minimum = static_cast<DWORD>(first);
    record.display.maximum = static_cast<DWORD>(last);
    m_bBusy = TRUE;
    if (first != a) ShowInt(IDC_MSG_FIRST, first);
    if (last != wanted) {
        const int count = static_cast<int>(static_cast<DWORD>(last) - static_cast<DWORD>(first)) + 1;
        ShowInt(IDC_MSG_COUNT, count);
        SetMessageCount(count);
    }
    m_nCurrentNumber = m_nCurrentOffset + first;
    ShowInt(IDC_MSG_CURRENT, m_nCurrentNumber);
    UpdateCurrentSpinRange();
    m_bBusy = FALSE;
    m_editor.SetFocus();
}

void CFieldMultilineMsgPpg::OnCurrentChanged() {
    if (!m_bInitialised || m_bBusy) return;
    bool empty = false;
    const LONG value = ReadInt(IDC_MSG_CURRENT, empty);
    if (!empty) {
        const tagFIELDREC& record = Record();
        const LONG first = static_cast<LONG>(record.display.minimum);
        const LONG last = static_cast<LONG>(record.display.maximum);
        if (value < first || value > last) {
            m_bBusy = TRUE;
            ShowInt(IDC_MSG_CURRENT, m_nCurrentNumber);
            m_bBusy = FALSE;
        } else if (value != m_nCurrentNumber) {
            StoreCurrentMessage();
            m_nCurrentNumber = value;
            m_nCurrentOffset = value - first;
            NotifyIndexChanged(m_nCurrentOffset);
            LoadCurrentMessage();
        }
    }
    m_editor.SetFocus();
}

void CFieldMultilineMsgPpg::OnEditorChanged() {
    if (m_bBusy) return;
    StoreCurrentMessage();
    NotifyFieldChanged();
    m_editor.SetFocus();
}

void CFieldMultilineMsgPpg::OnEditorSpecialCharacters() {
    if (auto* picker = controls::CurrentSpecialCharacterPicker()) picker->ShowFor(&m_editor);
}

void CFieldMultilineMsgPpg::OnCut() { m_editor.SendMessage(WM_CUT); }
void CFieldMultilineMsgPpg::OnCopyText() { m_editor.SendMessage(WM_COPY); }
void CFieldMultilineMsgPpg::OnPasteText() { m_editor.SendMessage(WM_PASTE); }

LRESULT CFieldMultilineMsgPpg::OnProjLangSelected(WPARAM, LPARAM lParam) {
    const auto* selected = reinterpret_cast<const CProjLangSelectedMsg*>(lParam);
    if (!selected || selected->m_nLanguage < 0 || selected->m_nLanguage >= model::ProjectLanguageCount()) return 0;
    StoreCurrentMessage();
    m_nLanguage = selected->m_nLanguage;
    UpdateEditorFont();
    LoadCurrentMessage();
    ForwardLanguage(m_nLanguage);
    return 0;
}

LRESULT CFieldMultilineMsgPpg::OnReload(WPARAM, LPARAM) {
    if (!m_bInitialised) return 1;
    if (Record().indexFlags & kIndexedLimits) {
        m_nCurrentOffset = 0;
        m_nCurrentNumber = 0;
    }
    ReloadFromField();
    return 1;
}

namespace fields {

std::vector<std::string> ProjectLanguageNames() {
    std::vector<std::string> names;
    model::PavimoDocServices* document = model::GetCurrentDoc();
    if (sPROJECT* project = document ? document->GetProject() : nullptr) {
        CMLImp languages;
        if (languages.LoadFromImage(project)) names = languages.GetLanguageNames();
    }
    names.resize(static_cast<std::size_t>(std::max(model::ProjectLanguageCount(), 1)));
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i].empty()) names[i] = "Language " + std::to_string(i + 1);
    return names;
}

}  // namespace fields
