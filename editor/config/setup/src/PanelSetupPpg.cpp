/*
 * Turns the text values of a panel model file into the state of dialog controls: enabled, shown,
 * ticked, filled or selected. The reading methods share the one context from CurrentPanelSetup;
 * while its panelFile is null, the controls are left usable. A value passes through KeyValue,
 * which clips it, then through Parse if it is a list, and NormalizeModelText makes its texts fit
 * to show. A CStaticComboBox swaps places with a static child when it is disabled, and
 * SetupComboFromKey relies on that to show fixed values as text.
 */
#include "setup/PanelSetupPpg.h"

#include <cstdlib>
#include <cstring>

#include "model/panel/PanelFile.h"
#include "setup/PanelSetupContext.h"

namespace setup {

namespace {

// The profile reads of the model file take at most this many characters.
constexpr std::size_t kValueLength = 255;

// Gives an empty string when the text holds nothing but the given characters. Past that check the
// second search is sure to find one, so last is never before first.
std::string trimmed(const std::string& text, const char* characters) {
    const std::size_t first = text.find_first_not_of(characters);
    if (first == std::string::npos) return {};
    const std::size_t last = text.find_last_not_of(characters);
    return text.substr(first, last - first + 1);
}

// Cuts a longer text at 511 characters, as the buffer also holds the terminator.
std::string windowText(HWND window) {
    char buffer[512] = {};
    ::GetWindowText(window, buffer, sizeof buffer);
    return buffer;
}

std::string comboItemText(HWND combo, int index) {
    // An index outside the list, such as the -1 of a combo without a selection, makes the message
    // return CB_ERR, which is negative.
    const LRESULT length = ::SendMessage(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
    if (length < 0) return {};
    // The extra character takes the terminator. The reported length may be larger than the text,
    // so the string is cut back to its real end afterwards.
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    ::SendMessage(combo, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
    text.resize(std::strlen(text.c_str()));
    return text;
}

// The permanent map knows just the windows a CWnd object is attached to, so a combo that was not
// subclassed gives null and counts as an ordinary one.
bool isStaticCombo(HWND combo) { return dynamic_cast<CStaticComboBox*>(CWnd::FromHandlePermanent(combo)) != nullptr; }

}  // namespace

PanelSetupContext& CurrentPanelSetup() {
    // Built on the first call and shared from then on; assigning to the returned reference changes
    // what every page reads.
    static PanelSetupContext context;
    return context;
}

// Splits "A;1|B;2:1" into the items (A, 1) and (B, 2) and returns the default index 1. The index
// is not checked against the list: "A;1|B;2:9" returns 9.
int CStringDwordArray::Parse(const std::string& value) {
    items_.clear();
    std::string list = value;
    int defaultIndex = 0;
    const std::size_t colon = list.rfind(':');
    const std::size_t bar = list.rfind('|');
    // A colon before the last bar belongs to an item's text, as in "a:b;3|c;4", where the default
    // stays 0.
    if (colon != std::string::npos && (bar == std::string::npos || colon > bar)) {
        defaultIndex = static_cast<int>(std::strtol(list.c_str() + colon + 1, nullptr, 10));
        list.erase(colon);
    }
    std::size_t start = 0;
    // Running up to and including the size gives an empty value one empty item, and a trailing bar
    // an empty last item.
    while (start <= list.size()) {
        const std::size_t end = std::min(list.find('|', start), list.size());
        const std::string item = list.substr(start, end - start);
        const std::size_t semicolon = item.rfind(';');
        StringDword parsed;
        // Without a semicolon the position is npos, so the minimum takes the whole item, up to the
        // length limit.
        parsed.text = item.substr(0, std::min(semicolon, kValueLength));
        if (semicolon != std::string::npos) parsed.number = std::strtol(item.c_str() + semicolon + 1, nullptr, 10);
        items_.push_back(std::move(parsed));
        start = end + 1;
    }
    return defaultIndex;
}

// Blanks go before quotes, so blanks just inside the quotes are kept.
std::string NormalizeModelText(const std::string& text) {
    const std::string bare = trimmed(trimmed(text, " \t"), "\"");
    std::string out;
    for (std::size_t i = 0; i < bare.size(); ++i) {
        // A backslash before any other character, or at the very end, is copied unchanged.
        if (bare[i] == '\\' && i + 1 < bare.size() && (bare[i + 1] == 'n' || bare[i + 1] == 't')) {
            out += bare[i + 1] == 'n' ? "\r\n" : "\t";
            ++i;
        } else {
            out += bare[i];
        }
    }
    return out;
}

// Each round takes the first line off and appends its converted form, so after count rounds the
// lines are back in their old order. "16 Colors;4" becomes the line "16 Colors" with item data 4.
// A list whose first line has no semicolon is left as it is.
void ConvertComboItems(HWND combo) {
    const int count = static_cast<int>(::SendMessage(combo, CB_GETCOUNT, 0, 0));
    for (int round = 0; round < count; ++round) {
        const std::string text = comboItemText(combo, 0);
        // Searching from position 1 keeps a leading semicolon from ending an empty text.
        const std::size_t semicolon = text.find(';', 1);
        if (text.empty() || semicolon == std::string::npos) return;
        ::SendMessage(combo, CB_DELETESTRING, 0, 0);
        const std::string shown = text.substr(0, semicolon);
        const LRESULT index = ::SendMessage(combo, CB_INSERTSTRING, static_cast<WPARAM>(-1),
                                            reinterpret_cast<LPARAM>(shown.c_str()));
        ::SendMessage(combo, CB_SETITEMDATA, static_cast<WPARAM>(index),
                      static_cast<LPARAM>(std::strtol(text.c_str() + semicolon + 1, nullptr, 10)));
    }
}

// ---- CStaticComboBox ----

CStaticComboBox::~CStaticComboBox() {
    // The companion is a child of the dialog, which may have destroyed it already.
    if (companion_ != nullptr && ::IsWindow(companion_)) ::DestroyWindow(companion_);
}

BOOL CStaticComboBox::SubclassDlgItem(UINT id, CWnd* parent) {
    if (!CComboBox::SubclassDlgItem(id, parent)) return FALSE;
    // Needs the window handle that the subclassing has just attached.
    CreateCompanion(parent->m_hWnd);
    return TRUE;
}

// Lays the companion exactly over the combo, so the screen corners are converted to the parent's
// client coordinates.
void CStaticComboBox::CreateCompanion(HWND parent) {
    RECT rect{};
    ::GetWindowRect(m_hWnd, &rect);
    POINT corners[2] = {{rect.left, rect.top}, {rect.right, rect.bottom}};
    ::ScreenToClient(parent, &corners[0]);
    ::ScreenToClient(parent, &corners[1]);
    // The closed combo's own height: the drop-down part is not shown.
    RECT shown{};
    ::GetClientRect(m_hWnd, &shown);
    companion_ = ::CreateWindowEx(WS_EX_STATICEDGE, "STATIC", "", WS_CHILD | SS_CENTER | SS_CENTERIMAGE,
                                  corners[0].x, corners[0].y, corners[1].x - corners[0].x, shown.bottom - shown.top,
                                  parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(-1)), nullptr, nullptr);
    ::SendMessage(companion_, WM_SETFONT, ::SendMessage(m_hWnd, WM_GETFONT, 0, 0), 0);
    // The companion is created without WS_VISIBLE; this call brings it up at once for a combo that
    // is already disabled.
    FollowEnabledState(::IsWindowEnabled(m_hWnd));
}

// Keeps exactly one of the two windows visible. The companion is enabled while it shows, because a
// disabled static would draw its text grey. Enabling the combo therefore also makes it visible
// again.
void CStaticComboBox::FollowEnabledState(BOOL enabled) {
    if (companion_ == nullptr) return;
    ::EnableWindow(companion_, !enabled);
    ::ShowWindow(companion_, enabled ? SW_HIDE : SW_SHOW);
    ::ShowWindow(m_hWnd, enabled ? SW_SHOW : SW_HIDE);
}

LRESULT CStaticComboBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // The combo handles the message first, since its result tells below whether it took the text.
    const LRESULT result = CComboBox::WindowProc(message, wParam, lParam);
    if (message == WM_ENABLE) FollowEnabledState(static_cast<BOOL>(wParam));
    if (message == WM_SETTEXT && companion_ != nullptr) {
        // A drop-down list keeps no text beside its lines and refuses one:
        // a value the model gives as plain text is shown by the companion.
        const auto* given = reinterpret_cast<const char*>(lParam);
        const bool refused = result == CB_ERR && given != nullptr;
        ::SetWindowText(companion_, refused ? given : windowText(m_hWnd).c_str());
    }
    return result;
}

// ---- CPanelSetupPpg ----

IMPLEMENT_DYNAMIC(CPanelSetupPpg, CPropertyPageExt)

CPanelSetupPpg::CPanelSetupPpg(UINT templateId) : CPropertyPageExt(templateId, 0) {}

BOOL CPanelSetupPpg::OnSetActive() {
    // Reloading comes before the pending change, so that OnSetupChanged works on freshly loaded
    // controls.
    if (m_bReload) {
        LoadPage();
        m_bReload = FALSE;
    }
    if (m_nPendingCode != 0) {
        const int code = m_nPendingCode;
        // Cleared before the call, so a code set while the change is handled stays for the next
        // activation.
        m_nPendingCode = 0;
        OnSetupChanged(code);
    }
    return CPropertyPageExt::OnSetActive();
}

// The answer is StorePage's; the base runs whatever that was, and its own result is not passed on.
BOOL CPanelSetupPpg::OnApply() {
    const BOOL stored = StorePage();
    CPropertyPageExt::OnApply();
    return stored;
}

// Gives no value both without a model file and for an absent key. Callers that treat the two
// differently test panelFile themselves.
std::optional<std::string> CPanelSetupPpg::KeyValue(int version, const char* key) {
    const model::CPanelFile* file = CurrentPanelSetup().panelFile;
    if (file == nullptr) return std::nullopt;
    auto value = file->GetString(key, version);
    if (value && value->size() > kValueLength) value->resize(kValueLength);
    return value;
}

LONG CPanelSetupPpg::TrendDefaultKb() {
    const model::CPanelFile* file = CurrentPanelSetup().panelFile;
    if (file == nullptr) return 0;
    return file->GetSize("MemoryForTrends", CurrentPanelSetup().firmwareVersion).value_or(0) / 1024;
}

bool CPanelSetupPpg::OnGenericModel() {
    const model::CPanelFile* file = CurrentPanelSetup().panelFile;
    return file != nullptr && file->IsGeneric();
}

// Reads the leading number and ignores the rest: "8 kbyte" gives 8, a text without digits 0.
LONG CPanelSetupPpg::IntegerValue(const std::string& value) { return std::strtol(value.c_str(), nullptr, 10); }

// Without a model file the control is enabled. An absent key enables it for the generic model
// alone; otherwise a leading number other than 0 does.
void CPanelSetupPpg::EnableByKey(int version, UINT id, const char* key) {
    BOOL enable = TRUE;
    if (CurrentPanelSetup().panelFile != nullptr) {
        const auto value = KeyValue(version, key);
        enable = value ? IntegerValue(*value) != 0 : OnGenericModel();
    }
    EnableDlgItem(id, enable);
}

// Applies the rule of EnableByKey to visibility.
void CPanelSetupPpg::ShowByKey(int version, UINT id, const char* key) {
    BOOL show = TRUE;
    if (CurrentPanelSetup().panelFile != nullptr) {
        const auto value = KeyValue(version, key);
        show = value ? IntegerValue(*value) != 0 : OnGenericModel();
    }
    ShowDlgItem(id, show ? SW_SHOW : SW_HIDE);
}

void CPanelSetupPpg::EnableOrUncheckByKey(int version, UINT id, const char* key) {
    BOOL enable = TRUE;
    if (CurrentPanelSetup().panelFile != nullptr) {
        const auto value = KeyValue(version, key);
        enable = value ? IntegerValue(*value) != 0 : OnGenericModel();
    }
    EnableDlgItem(id, enable);
    // A control the model rules out must not keep a tick; an enabled one keeps its state.
    if (!enable) ::SendMessage(control(id), BM_SETCHECK, BST_UNCHECKED, 0);
}

// A list leaves the choice to the user, with state -1 asking for the list's default: "0|1:1" ticks
// the box. A plain value overrides state and fixes the box, so "1" gives a ticked, disabled one.
void CPanelSetupPpg::CheckBoxFromKey(int version, UINT id, const char* key, int state) {
    BOOL enable = TRUE;
    if (CurrentPanelSetup().panelFile != nullptr) {
        const auto value = KeyValue(version, key);
        if (!value) {
            enable = OnGenericModel();
        } else if (value->find('|') != std::string::npos) {
            if (state == -1) state = CStringDwordArray().Parse(*value);
        } else {
            state = IntegerValue(*value);
            enable = FALSE;
        }
    }
    EnableDlgItem(id, enable);
    ::SendMessage(control(id), BM_SETCHECK, state != 0 ? BST_CHECKED : BST_UNCHECKED, 0);
}

// Empties the combo before anything else, so no old lines survive an early return. It returns the
// default index but selects nothing; that is left to the caller.
int CPanelSetupPpg::FillComboFromList(int version, UINT id, const char* key) {
    const HWND combo = control(id);
    ::SendMessage(combo, CB_RESETCONTENT, 0, 0);
    ::SetWindowText(combo, "");
    if (CurrentPanelSetup().panelFile == nullptr) {
        EnableDlgItem(id, TRUE);
        return 0;
    }
    const auto value = KeyValue(version, key);
    if (!value) {
        EnableDlgItem(id, OnGenericModel());
        return 0;
    }
    CStringDwordArray items;
    const int defaultIndex = items.Parse(*value);
    // Inserting at -1 appends without sorting, which keeps the returned default index in step with
    // the lines.
    for (const StringDword& item : items.Items()) {
        const std::string text = NormalizeModelText(item.text);
        const LRESULT index =
            ::SendMessage(combo, CB_INSERTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text.c_str()));
        ::SendMessage(combo, CB_SETITEMDATA, static_cast<WPARAM>(index), static_cast<LPARAM>(item.number));
    }
    EnableDlgItem(id, TRUE);
    return defaultIndex;
}

// With equal data the first line wins. Without a match the selection is cleared, or goes to the
// first line if firstWhenNone is set and there is one.
void CPanelSetupPpg::SelectByData(HWND combo, LONG data, bool firstWhenNone) {
    const int count = static_cast<int>(::SendMessage(combo, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        if (static_cast<LONG>(::SendMessage(combo, CB_GETITEMDATA, static_cast<WPARAM>(i), 0)) == data) {
            ::SendMessage(combo, CB_SETCURSEL, static_cast<WPARAM>(i), 0);
            return;
        }
    }
    ::SendMessage(combo, CB_SETCURSEL, firstWhenNone && count > 0 ? 0 : static_cast<WPARAM>(-1), 0);
}

// The form of the value decides: a list is a choice, a single item or a plain value is fixed text
// in a static combo. A data of -1 means that nothing is stored yet.
void CPanelSetupPpg::SetupComboFromKey(int version, UINT id, const char* key, int data) {
    const HWND combo = control(id);
    if (CurrentPanelSetup().panelFile == nullptr) {
        ::SetWindowText(combo, "");
        EnableDlgItem(id, TRUE);
        return;
    }
    const auto value = KeyValue(version, key);
    if (!value) {
        if (OnGenericModel()) {
            ::SetWindowText(combo, "");
            if (data != -1) SelectByData(combo, data, false);
            EnableDlgItem(id, TRUE);
        } else {
            // Selecting a line sends the companion no text. Writing the combo's own text back to
            // it afterwards does, through the WM_SETTEXT handling in WindowProc.
            EnableDlgItem(id, FALSE);
            if (data == -1)
                ::SendMessage(combo, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
            else
                SelectByData(combo, data, false);
            ::SetWindowText(combo, windowText(combo).c_str());
        }
        return;
    }
    // The bar is tested first, as list items have semicolons too: "8 KB;8|16 KB;16:1" is a list,
    // "256 Alarms;256" an item and "512" neither.
    const bool isList = value->find('|') != std::string::npos;
    const bool isItem = !isList && value->find(';') != std::string::npos;
    if (isStaticCombo(combo) && isList) {
        EnableDlgItem(id, TRUE);
        const int defaultIndex = FillComboFromList(version, id, key);
        // The default is a position in the list, while stored data is matched against the items'
        // numbers.
        if (data == -1)
            ::SendMessage(combo, CB_SETCURSEL, static_cast<WPARAM>(defaultIndex), 0);
        else
            SelectByData(combo, data, false);
        return;
    }
    if (isStaticCombo(combo) && isItem) {
        FillComboFromList(version, id, key);
        // The one item is selected even if the stored number differs from it.
        SelectByData(combo, data, true);
        const int selected = static_cast<int>(::SendMessage(combo, CB_GETCURSEL, 0, 0));
        ::SetWindowText(combo, comboItemText(combo, selected).c_str());
        // Must follow FillComboFromList, which enables the combo. Disabling it brings up the
        // companion with the text just set.
        EnableDlgItem(id, FALSE);
        return;
    }
    ::SetWindowText(combo, NormalizeModelText(*value).c_str());
    // An ordinary combo takes the plain value as its text and can still be changed.
    EnableDlgItem(id, !isStaticCombo(combo));
}

}  // namespace setup
