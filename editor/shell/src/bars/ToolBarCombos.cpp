/*
 * Keeps the toolbar's page, language, zoom and layer boxes in step with the open document.
 * OnSelectionChanged turns a choice in a box into a document command, while OnDocumentCommand
 * refills a list or moves its selection when a command is reported. The base class supplies the
 * shared parts: the font, the project check, the reaction to being enabled and the search by item
 * data. Page, zoom and layer rows carry their value as item data; in the language box the row
 * number itself is the language index.
 */
#include "shell/bars/ToolBarCombos.h"

#include <cstdlib>
#include <string>

#include "model/project/MLImp.h"
#include "pageview/commands/LayerCmds.h"
#include "kernel/objects/LayerData.h"
#include "pageview/commands/NotificationCmds.h"
#include "pageview/commands/PageCmds.h"
#include "pageview/views/PageView.h"
#include "kernel/objects/PanelWindow.h"
#include "shell/frame/MainFrame.h"
#include "shell/app/PavimoApp.h"
#include "shell/document/PavimoDoc.h"
#include "win32/messagebox.h"

namespace {

// The document command types the combos follow.
constexpr UINT kInitLanguages = 8;
constexpr UINT kChangeLanguage = PAVCMD_CHANGE_LANGUAGE;
constexpr UINT kMovePage = 37;
constexpr UINT kDisplaySetup = 114;
// The special panel pages: their commands, which are also their numbers.
constexpr UINT kFirstSpecialPage = 32812;
constexpr UINT kLastSpecialPage = 32820;
// A page number above this is no ordinary page.
constexpr int kLastOrdinaryPage = 300;
constexpr DWORD_PTR kZooms[] = {50, 100, 150, 200, 400, 800};

CString secondPart(UINT id) {
    CString text;
    text.LoadString(id);
    const int newline = text.Find('\n');
    return newline >= 0 ? text.Mid(newline + 1) : text;
}

CString zoomText(DWORD_PTR zoom) {
    CString text;
    if (zoom == CZoomCombo::kBestFit) text = "Best Fit";
    else text.Format("%d%%", static_cast<int>(zoom));
    return text;
}

CPageView* activePageView() {
    auto* frame = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
    return frame != nullptr ? dynamic_cast<CPageView*>(frame->GetActiveChildView()) : nullptr;
}

}  // namespace

// ---- CPavToolBarCombo ----

BEGIN_MESSAGE_MAP(CPavToolBarCombo, CComboBox)
    ON_CONTROL_REFLECT(CBN_SELCHANGE, OnSelChange)
END_MESSAGE_MAP()

// Every combo uses the variable-pitch system font.
void CPavToolBarCombo::PreSubclassWindow() {
    CComboBox::PreSubclassWindow();
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(::GetStockObject(ANSI_VAR_FONT)));
}

LRESULT CPavToolBarCombo::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // The control handles the message first, so a refill in OnEnabled comes after the control's
    // own reaction to it.
    const LRESULT result = CComboBox::WindowProc(message, wParam, lParam);
    if (message == WM_ENABLE) OnEnabled(wParam != FALSE);
    return result;
}

CPavimoDoc* CPavToolBarCombo::document() {
    CPavimoApp* app = PavGetApp();
    CPavimoDoc* doc = app != nullptr ? app->GetCurrentDoc() : nullptr;
    // A document without a project is treated as no document, so the callers need only one null
    // test.
    return doc != nullptr && doc->HasProject() ? doc : nullptr;
}

int CPavToolBarCombo::findData(DWORD_PTR data) const {
    for (int i = 0; i < GetCount(); ++i)
        if (GetItemData(i) == data) return i;
    // SetCurSel takes -1 as "no selection", so the result can be passed on without a test.
    return -1;
}

// ---- CPavPageCombo ----

void CPavPageCombo::Fill() {
    ResetContent();
    // The remembered row belongs to the list just emptied. Left in place, it could make
    // OnSelectionChanged ignore a real choice in the new list.
    m_nLastSelected = -1;
    CPavimoDoc* doc = document();
    if (doc == nullptr) return;
    // Remembers which kind of pages this fill lists; SelectCurrentPage compares the current page
    // with it to see whether the list still fits.
    m_bSpecialPages = (PanelWindow().editOptions & EDIT_SPECIAL_PAGE) != 0;
    if (m_bSpecialPages) {
        // The command number serves as string ID, page number and item data at once, which gives
        // nine rows from 32812 to 32820.
        for (UINT page = kFirstSpecialPage; page <= kLastSpecialPage; ++page)
            SetItemData(AddString(secondPart(page).GetString()), page);
        return;
    }
    CDocumentChunks* chunks = doc->GetChunks();
    if (chunks == nullptr) return;
    const CPageVector& pages = chunks->chunks.pages;
    // Pages count from 1. The data goes to the row AddString returns, so name and number stay
    // together wherever the row lands.
    for (int page = 1; page <= pages.GetPageCount(); ++page)
        SetItemData(AddString(pages.GetPageDisplayName(page).c_str()), static_cast<DWORD_PTR>(page));
}

void CPavPageCombo::SelectCurrentPage() {
    CPavimoDoc* doc = document();
    const int page = doc != nullptr ? doc->GetCurrentPage() : 0;
    // Refills when the list may show the wrong kind of page: page 32813 with ordinary pages
    // listed, or any positive page while the special ones are listed. Fill reads the mode again,
    // so the search below runs on the right list.
    if ((page > kLastOrdinaryPage && !m_bSpecialPages) || (page > 0 && m_bSpecialPages)) Fill();
    m_nLastSelected = findData(static_cast<DWORD_PTR>(page));
    SetCurSel(m_nLastSelected);
}

void CPavPageCombo::OnEnabled(bool) {
    // The flag is ignored here: the list is rebuilt on disabling as well as on enabling.
    Fill();
    SelectCurrentPage();
}

void CPavPageCombo::OnDocumentCommand(MvcCommand* command) {
    switch (command->GetTypeID()) {
        case kInitLanguages:
        case kChangeLanguage:
            // Special page names come from string resources and not from the document's page list,
            // so a language command leaves them as they are.
            if (m_bSpecialPages) break;
            [[fallthrough]];
        case PAVCMD_PROJECT_LOAD:
        case PAVCMD_INSERT_PAGE:
        case PAVCMD_DELETE_PAGE:
        case PAVCMD_RENAME_PAGE:
        case kMovePage:
            Fill();
            SelectCurrentPage();
            break;
        case PAVCMD_SELECT_PAGE:
        case kDisplaySetup: SelectCurrentPage(); break;
        case PAVCMD_PROJECT_UNLOAD:
            ResetContent();
            m_nLastSelected = -1;
            break;
        default: break;
    }
}

// Choosing the page that is already shown runs nothing.
void CPavPageCombo::OnSelectionChanged() {
    const int chosen = GetCurSel();
    CPavimoDoc* doc = document();
    if (chosen < 0 || chosen == m_nLastSelected || doc == nullptr) return;
    // Noted before the command runs, so a page selection reported back during DoCommand can still
    // replace it with the document's actual page.
    m_nLastSelected = chosen;
    doc->DoCommand(new CSelectPageCmd(doc, static_cast<int>(GetItemData(chosen))));
}

// ---- CPavLangCombo ----

void CPavLangCombo::Fill() {
    ResetContent();
    CPavimoDoc* doc = document();
    CMLImp* languages = doc != nullptr ? doc->GetTextTable() : nullptr;
    if (languages != nullptr && languages->GetLanguageCount() >= 2) {
        // Drawing is off while the rows go in, so the box repaints once at the end and not for
        // each name.
        SendMessage(WM_SETREDRAW, FALSE);
        languages->LoadLanguageTexts();
        for (const std::string& name : languages->GetLanguageNames()) AddString(name.c_str());
        SendMessage(WM_SETREDRAW, TRUE);
        return;
    }
    // One language: its "Default" name in a box that offers no choice.
    if (IsWindowEnabled()) EnableWindow(FALSE);
    if (doc != nullptr) {
        AddString(CMLImp::GetDefaultLanguageName().c_str());
        SetCurSel(0);
    }
}

void CPavLangCombo::SelectCurrentLanguage() {
    CPavimoDoc* doc = document();
    CMLImp* languages = doc != nullptr ? doc->GetTextTable() : nullptr;
    // The row is used as the language index, so the rows must keep the order in which
    // GetLanguageNames delivers them.
    SetCurSel(languages != nullptr && languages->GetLanguageCount() >= 2 ? languages->GetCurrentLanguage() : 0);
}

// Disabled, the box shows no languages (but "Default" for a project with one).
void CPavLangCombo::OnEnabled(bool enabled) {
    if (!enabled) {
        ResetContent();
        if (document() != nullptr) {
            AddString(CMLImp::GetDefaultLanguageName().c_str());
            SetCurSel(0);
        }
        return;
    }
    Fill();
    SelectCurrentLanguage();
}

void CPavLangCombo::OnDocumentCommand(MvcCommand* command) {
    switch (command->GetTypeID()) {
        case kInitLanguages:
        case PAVCMD_PROJECT_LOAD:
            Fill();
            SelectCurrentLanguage();
            break;
        case kChangeLanguage: SelectCurrentLanguage(); break;
        case PAVCMD_PROJECT_UNLOAD: ResetContent(); break;
        default: break;
    }
}

void CPavLangCombo::OnSelectionChanged() {
    const int chosen = GetCurSel();
    CPavimoDoc* doc = document();
    CMLImp* languages = doc != nullptr ? doc->GetTextTable() : nullptr;
    if (chosen < 0 || languages == nullptr || chosen == languages->GetCurrentLanguage()) return;
    // The document keeps it for undo.
    auto* command = new CChangeLangCmd(doc, chosen);
    // A refused command is not kept by the document and still belongs to this handler. After a
    // successful call the pointer must not be deleted here.
    if (!doc->DoCommand(command)) delete command;
}

// ---- CZoomCombo ----

BEGIN_MESSAGE_MAP(CZoomCombo, CPavToolBarCombo)
    ON_CONTROL_REFLECT(CBN_KILLFOCUS, OnKillFocus)
END_MESSAGE_MAP()

void CZoomCombo::FillList() {
    ResetContent();
    for (DWORD_PTR zoom : kZooms) SetItemData(AddString(zoomText(zoom).GetString()), zoom);
    SetItemData(AddString("BestFit"), kBestFit);
}

void CZoomCombo::ShowZoom() {
    CString text;
    // Shows the zoom in force, which need not be one of the list's values; 75 appears as "75%".
    text.Format("%d%%", PanelWindow().zoom);
    SetWindowText(text.GetString());
}

void CZoomCombo::runZoom(int zoom) {
    CPavimoDoc* doc = document();
    if (doc == nullptr) return;
    // The command is this handler's own: its Execute answers 0, so the
    // document neither keeps nor deletes it.
    CZoomChangeCmd command(doc, zoom);
    doc->DoCommand(&command);
}

// A zoom of 0 or a text without digits would set no zoom: the edit part
// shows the zoom again instead.
void CZoomCombo::ApplyTypedZoom() {
    CString text;
    GetWindowText(text);
    const std::string typed = text.GetString();
    // Counts leading digits, six at most, so that atoi stays within an int: "150%" gives 150,
    // "%150" gives 0 and "1234567" gives 123456.
    std::size_t digits = 0;
    while (digits < typed.size() && digits < 6 && typed[digits] >= '0' && typed[digits] <= '9') ++digits;
    const int zoom = digits > 0 ? std::atoi(typed.substr(0, digits).c_str()) : 0;
    if (zoom != 0) runZoom(zoom);
    ShowZoom();
}

BOOL CZoomCombo::PreTranslateMessage(MSG* message) {
    // Return is taken here, before it can be translated into a character or reach the default
    // handling of a dialog.
    if (message->message == WM_KEYDOWN && message->wParam == VK_RETURN) {
        ApplyTypedZoom();
        return TRUE;
    }
    return CPavToolBarCombo::PreTranslateMessage(message);
}

// Digits and "%" are typed; anything else is refused with a beep.
LRESULT CZoomCombo::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CHAR) {
        const auto typed = static_cast<char>(wParam);
        if (typed == '\r') {
            ApplyTypedZoom();
            return 0;
        }
        if ((typed < '0' || typed > '9') && typed != '%') {
            ::MessageBeep(0);
            return 0;
        }
    }
    return CPavToolBarCombo::WindowProc(message, wParam, lParam);
}

void CZoomCombo::OnEnabled(bool enabled) {
    // Disabling leaves the list and text alone; the unload case clears the text itself.
    if (!enabled) return;
    FillList();
    ShowZoom();
}

void CZoomCombo::OnDocumentCommand(MvcCommand* command) {
    switch (command->GetTypeID()) {
        case PAVCMD_PROJECT_LOAD:
            FillList();
            // Enabling a disabled box sends WM_ENABLE, and OnEnabled fills it. A box that is
            // already enabled gets no such message, so the calls around this line are needed for
            // loading one project after another.
            EnableWindow(TRUE);
            ShowZoom();
            break;
        case kDisplaySetup:
        case PAVCMD_ZOOM_CHANGE: ShowZoom(); break;
        case PAVCMD_PROJECT_UNLOAD:
            SetWindowText("");
            EnableWindow(FALSE);
            break;
        default: break;
    }
}

// The page view ends what the mouse is doing first; "Best Fit" is the zoom
// at which the page fits, which the document works out.
void CZoomCombo::OnSelectionChanged() {
    const int chosen = GetCurSel();
    CPavimoDoc* doc = document();
    if (chosen < 0 || doc == nullptr) return;
    CPageView* view = activePageView();
    if (view != nullptr) view->CommitPendingEdit();
    const DWORD_PTR data = GetItemData(chosen);
    runZoom(data == kBestFit ? doc->GetFitZoom() : static_cast<int>(data));
    ShowZoom();
    // Hands the keyboard back to the page, so the next keys do not change the zoom box.
    if (view != nullptr && view->GetSafeHwnd() != nullptr) view->SetFocus();
}

void CZoomCombo::DrawItem(LPDRAWITEMSTRUCT item) {
    // Windows passes an item ID of -1 when there is no item to draw; the cast makes that value
    // negative.
    if (item == nullptr || static_cast<int>(item->itemID) < 0) return;
    const bool selected = (item->itemState & ODS_SELECTED) != 0;
    ::FillRect(item->hDC, &item->rcItem, ::GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    ::SetBkMode(item->hDC, TRANSPARENT);
    ::SetTextColor(item->hDC, ::GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    const CString text = zoomText(item->itemData);
    RECT r = item->rcItem;
    ::DrawText(item->hDC, text.GetString(), text.GetLength(), &r, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
}

BOOL CZoomCombo::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    // Windows sends WM_DRAWITEM to the parent, and MFC offers it to the control here. TRUE tells
    // the parent that the drawing is done.
    if (message != WM_DRAWITEM) return CPavToolBarCombo::OnChildNotify(message, wParam, lParam, result);
    DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
    if (result != nullptr) *result = TRUE;
    return TRUE;
}

// ---- CPavLayerCombo ----

void CPavLayerCombo::Fill() {
    ResetContent();
    CPavimoDoc* doc = document();
    if (doc == nullptr) return;
    for (const CLayerData& layer : doc->GetLayerList()) SetItemData(AddString(layer.name.c_str()), layer.id);
}

void CPavLayerCombo::SelectLayer(DWORD layer) {
    // A layer that is not listed falls back to the first row. In an empty list row 0 does not
    // exist, and SetCurSel then selects nothing.
    const int found = findData(layer);
    SetCurSel(found >= 0 ? found : 0);
}

void CPavLayerCombo::OnEnabled(bool enabled) {
    if (!enabled) return;
    Fill();
    SelectLayer(EditorLayerState().currentLayer);
}

// An active layer that went with the deleted ones gives way to the first
// layer left, or to 0 without layers.
void CPavLayerCombo::afterLayersDeleted() {
    Fill();
    // This is a reference, so the assignment further down changes the editor's current layer
    // itself and not just what the box shows.
    DWORD& active = EditorLayerState().currentLayer;
    if (findData(active) >= 0) {
        SelectLayer(active);
        return;
    }
    active = GetCount() > 0 ? static_cast<DWORD>(GetItemData(0) & 0xFFFF) : 0;
    SetCurSel(GetCount() > 0 ? 0 : -1);
}

void CPavLayerCombo::OnDocumentCommand(MvcCommand* command) {
    switch (command->GetTypeID()) {
        case PAVCMD_PROJECT_LOAD:
        case PAVCMD_CONFIGURE_LAYERS:
            Fill();
            SelectLayer(EditorLayerState().currentLayer);
            break;
        case PAVCMD_SELECT_LAYER:
            // The layer comes from the command, not from the editor state; a command of another
            // class under this type ID is ignored.
            if (const auto* select = dynamic_cast<const CSelectLayerCmd*>(command)) SelectLayer(select->GetLayer());
            break;
        case PAVCMD_LAYER_DELETE: afterLayersDeleted(); break;
        case PAVCMD_PROJECT_UNLOAD: ResetContent(); break;
        default: break;
    }
}

void CPavLayerCombo::OnSelectionChanged() {
    const int chosen = GetCurSel();
    CPavimoDoc* doc = document();
    if (chosen < 0 || doc == nullptr) return;
    const auto layer = static_cast<DWORD>(GetItemData(chosen));
    // Compares layers and not rows: SelectLayer may show row 0 for an unlisted active layer, and
    // choosing that row must still run the command.
    if (layer == EditorLayerState().currentLayer) return;
    doc->DoCommand(new CSelectLayerCmd(doc, layer));
}
