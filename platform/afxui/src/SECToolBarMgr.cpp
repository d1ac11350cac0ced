/*
 * Builds, fills, resizes, saves and restores a frame window's toolbars. Picture sources, the
 * button map and the toolbar definitions have to be in place before bars are made. Default setup,
 * user bars and restored state all go through makeToolBar, which calls SetToolBarButtons to set
 * commands, sizes, a newly drawn picture strip and combo boxes. The manager owns the bars and
 * their combo boxes, while the frame docks, floats and shows them. Saved state holds buttons, user
 * titles and picture size, not positions.
 */
#include "afxui/SECToolBarMgr.h"

#include <algorithm>
#include <sstream>

#include "afxui/CWinApp.h"
#include "afxui/ResourceChain.h"
#include "win32/resources.h"
#include "win32ui/commctrl.h"
#include "win32ui/gdi.h"

namespace {

constexpr int kSeparatorWidth = 8;
constexpr int kSmallImageWidth = 16;
constexpr int kSmallImageHeight = 15;
constexpr int kLargeImageWidth = 24;
constexpr int kLargeImageHeight = 23;
// A button is its picture with a margin of this much in each direction.
constexpr int kButtonMargin = 7;
constexpr int kComboDropHeight = 200;

// A combo box in a bar tells its frame when Return is typed in it.
class CToolBarComboBox : public CComboBox {
public:
    // The frame gets the control id in the low word, the notification code in the high word and
    // the combo box's window as lParam. TRUE then stops the key from being dispatched. Without a
    // bar object as parent, or a dock site, FALSE lets the key go on.
    BOOL PreTranslateMessage(MSG* message) override {
        if (message->message == WM_KEYDOWN && message->wParam == VK_RETURN) {
            static const UINT notify = ::RegisterWindowMessage(SECTOOLBARWNDNOTIFY_MESSAGE);
            auto* bar = dynamic_cast<CControlBar*>(CWnd::FromHandlePermanent(::GetParent(m_hWnd)));
            if (bar == nullptr || bar->m_pDockSite == nullptr) return FALSE;
            bar->m_pDockSite->SendMessage(notify, MAKEWPARAM(GetDlgCtrlID(), kToolBarWndReturn), reinterpret_cast<LPARAM>(m_hWnd));
            return TRUE;
        }
        return CComboBox::PreTranslateMessage(message);
    }
};

// Writes a bar's present buttons as text that parseButtonList reads back, such as 101,0,205 for a
// button, a plain separator and a button.
std::string buttonList(const CToolBar* bar) {
    std::ostringstream text;
    for (int i = 0; i < bar->GetCount(); ++i) {
        UINT id = 0, style = 0;
        int image = 0;
        bar->GetButtonInfo(i, id, style, image);
        if (i > 0) text << ',';
        // A separator that holds a control keeps its command.
        text << ((style & TBBS_SEPARATOR) && bar->GetButtonControl(id) == nullptr ? 0u : id);
    }
    return text.str();
}

// Command numbers separated by commas; anything else ends the list unread.
std::vector<UINT> parseButtonList(const CString& text) {
    std::vector<UINT> buttons;
    std::istringstream in(text.GetString());
    std::string item;
    while (std::getline(in, item, ',')) {
        // Five digits at most keep stoul from overflowing, and the range test below drops the
        // rest: 70000 passes here and fails there. One bad item empties the whole result, so a
        // caller gets all of a list or none of it.
        if (item.empty() || item.size() > 5 || item.find_first_not_of("0123456789") != std::string::npos) return {};
        const unsigned long value = std::stoul(item);
        if (value > 0xFFFF) return {};
        buttons.push_back(static_cast<UINT>(value));
    }
    return buttons;
}

}  // namespace

SECToolBarMgr::SECToolBarMgr(SECMDIFrameWnd* frame) : m_pFrame(frame) {}

SECToolBarMgr::~SECToolBarMgr() {
    // The bar windows go first, while the combo box objects in m_controls still exist: members are
    // destroyed only after this body has run.
    for (CToolBar* bar : m_toolBars) {
        if (bar->m_hWnd != nullptr) bar->DestroyWindow();
        delete bar;
    }
}

void SECToolBarMgr::AddToolBarResource(UINT smallId, UINT largeId) {
    ImageSource source;
    source.smallId = smallId;
    source.largeId = largeId;
    source.isToolBarResource = true;
    m_imageSources.push_back(source);
}

// Has to run after the AddToolBarResource calls, whose sources it reads. A resource that cannot be
// loaded makes the result FALSE, but the remaining ones are still read.
BOOL SECToolBarMgr::LoadToolBarResource() {
    BOOL complete = TRUE;
    for (ImageSource& source : m_imageSources) {
        if (!source.isToolBarResource) continue;
        const LPCSTR name = MAKEINTRESOURCE(source.smallId);
        const auto resource = win32::loadToolbarResource(AfxFindResourceHandle(name, RT_TOOLBAR), name);
        if (!resource) {
            complete = FALSE;
            continue;
        }
        source.commands.assign(resource->commands.begin(), resource->commands.end());
        int index = 0;
        // Separators take no picture in the bitmap, so index moves on only for real commands:
        // 10,0,20 gives pictures 0 and 1. try_emplace leaves an earlier mapping alone, so the
        // first source to name a command wins.
        for (UINT command : source.commands)
            if (command != 0) m_commandImages.try_emplace(command, source.smallId, index++);
    }
    return complete;
}

void SECToolBarMgr::AddBitmapResource(UINT smallId, UINT largeId, const std::vector<UINT>& commands) {
    ImageSource source;
    source.smallId = smallId;
    source.largeId = largeId;
    source.commands = commands;
    m_imageSources.push_back(source);
    // Here the position in the list is the picture index, zeros included: 10,0,20 puts command 20
    // at picture 2, unlike in LoadToolBarResource.
    for (std::size_t i = 0; i < commands.size(); ++i)
        m_commandImages.try_emplace(commands[i], smallId, static_cast<int>(i));
}

const SECToolBarMgr::ButtonMapEntry* SECToolBarMgr::FindButtonMapEntry(UINT command) const {
    for (const ButtonMapEntry& entry : m_buttonMap)
        if (entry.command == command) return &entry;
    return nullptr;
}

void SECToolBarMgr::DefineDefaultToolBar(ToolBarDefinition definition) { m_definitions.push_back(std::move(definition)); }

BOOL SECToolBarMgr::FindCommandImage(UINT command, UINT& bitmap, int& index) const {
    const auto found = m_commandImages.find(command);
    if (found == m_commandImages.end()) return FALSE;
    bitmap = found->second.first;
    index = found->second.second;
    return TRUE;
}

CToolBar* SECToolBarMgr::FindToolBar(UINT id) const {
    for (CToolBar* bar : m_toolBars)
        if (bar->m_hWnd != nullptr && static_cast<UINT>(bar->GetDlgCtrlID()) == id) return bar;
    return nullptr;
}

CWnd* SECToolBarMgr::FindButtonControl(UINT command) const {
    for (CToolBar* bar : m_toolBars)
        if (CWnd* control = bar->GetButtonControl(command)) return control;
    return nullptr;
}

CSize SECToolBarMgr::GetImageSize() const {
    return m_bLargeButtons ? CSize(kLargeImageWidth, kLargeImageHeight) : CSize(kSmallImageWidth, kSmallImageHeight);
}

UINT SECToolBarMgr::largeBitmapOf(UINT smallId) const {
    for (const ImageSource& source : m_imageSources)
        if (source.smallId == smallId) return source.largeId;
    return 0;
}

// A large picture comes from the large bitmap of the same place; when that
// bitmap is missing the small picture is stretched.
void SECToolBarMgr::drawCommandImage(HDC strip, int place, UINT command) const {
    UINT bitmapId = 0;
    int index = 0;
    if (!FindCommandImage(command, bitmapId, index)) return;
    const CSize size = GetImageSize();
    CSize sourceSize(kSmallImageWidth, kSmallImageHeight);
    CBitmap source;
    // If there is no large bitmap or it fails to load, the small one is tried. Picture 3 starts at
    // x 72 in a large bitmap and is copied unscaled; in a small one it starts at x 48, and with
    // large buttons its 16 by 15 pixels become 24 by 23.
    if (m_bLargeButtons && largeBitmapOf(bitmapId) != 0 && source.LoadBitmap(largeBitmapOf(bitmapId))) {
        sourceSize = size;
    } else if (!source.LoadBitmap(bitmapId)) {
        return;
    }
    const HDC from = ::CreateCompatibleDC(strip);
    const HGDIOBJ oldFrom = ::SelectObject(from, source.GetSafeHandle());
    ::StretchBlt(strip, place * size.cx, 0, size.cx, size.cy, from, index * sourceSize.cx, 0, sourceSize.cx, sourceSize.cy,
                 SRCCOPY);
    ::SelectObject(from, oldFrom);
    ::DeleteDC(from);
}

// Draws one place per entry, so a place number equals the button's index on the bar. Separators
// and combo boxes keep an empty place in the button colour; leaving them out would shift every
// later picture. The caller receives the bitmap and has to pass it on or delete it.
HBITMAP SECToolBarMgr::makeButtonStrip(const std::vector<UINT>& buttons) const {
    const CSize size = GetImageSize();
    const int places = std::max<int>(1, static_cast<int>(buttons.size()));
    const HDC screen = ::GetDC(nullptr);
    const HDC strip = ::CreateCompatibleDC(screen);
    const HBITMAP pictures = ::CreateCompatibleBitmap(screen, places * size.cx, size.cy);
    const HGDIOBJ oldStrip = ::SelectObject(strip, reinterpret_cast<HGDIOBJ>(pictures));
    RECT all{0, 0, places * size.cx, size.cy};
    ::FillRect(strip, &all, ::GetSysColorBrush(COLOR_BTNFACE));
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        const ButtonMapEntry* entry = FindButtonMapEntry(buttons[i]);
        if (buttons[i] != 0 && (entry == nullptr || entry->kind != ButtonMapEntry::ComboBox))
            drawCommandImage(strip, static_cast<int>(i), buttons[i]);
    }
    ::SelectObject(strip, oldStrip);
    ::DeleteDC(strip);
    ::ReleaseDC(nullptr, screen);
    return pictures;
}

// Every button gets the picture of its command in the size in use.
void SECToolBarMgr::SetToolBarButtons(CToolBar* bar, const std::vector<UINT>& buttons) {
    // Combo box commands first go in as 0, like separators. The second loop gives them their
    // command back with separator style and the entry's width, which reserves the room that
    // addControls fills.
    std::vector<UINT> ids;
    for (UINT command : buttons) {
        const ButtonMapEntry* entry = FindButtonMapEntry(command);
        ids.push_back(entry != nullptr && entry->kind == ButtonMapEntry::ComboBox ? 0 : command);
    }
    bar->SetButtons(ids.data(), static_cast<int>(ids.size()));
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        const UINT command = buttons[i];
        const ButtonMapEntry* entry = FindButtonMapEntry(command);
        if (command == 0 || (entry != nullptr && entry->kind == ButtonMapEntry::ComboBox)) {
            // For a separator the last argument of SetButtonInfo is a width in pixels; for a
            // button it is the picture index, here the same i that makeButtonStrip uses as the
            // place.
            const int width = entry != nullptr ? entry->width : kSeparatorWidth;
            bar->SetButtonInfo(static_cast<int>(i), command, TBBS_SEPARATOR, width);
            continue;
        }
        bar->SetButtonInfo(static_cast<int>(i), command, TBBS_BUTTON, static_cast<int>(i));
    }
    const CSize image = GetImageSize();
    bar->SetSizes(CSize(image.cx + kButtonMargin, image.cy + kButtonMargin), image);
    bar->SetBitmap(makeButtonStrip(buttons));
    addControls(bar, buttons);
}

// The bars keep their buttons (hidden ones and flags too) and get new
// pictures and button sizes; the frame lays itself out again.
void SECToolBarMgr::SetLargeButtons(BOOL large) {
    m_bLargeButtons = large;
    const CSize image = GetImageSize();
    for (CToolBar* bar : m_toolBars) {
        if (bar->m_hWnd == nullptr) continue;
        std::vector<UINT> buttons;
        for (int i = 0; i < bar->GetCount(); ++i) {
            UINT id = 0, style = 0;
            int index = 0;
            bar->GetButtonInfo(i, id, style, index);
            // A separator counts as 0 even when it holds a combo box. Nothing is drawn for it, but
            // its place stays, so the picture indexes already stored in the buttons still fit the
            // new strip.
            buttons.push_back((style & TBBS_SEPARATOR) ? 0 : id);
        }
        bar->SetSizes(CSize(image.cx + kButtonMargin, image.cy + kButtonMargin), image);
        bar->SetBitmap(makeButtonStrip(buttons));
    }
    if (m_pFrame != nullptr && m_pFrame->m_hWnd != nullptr) m_pFrame->RecalcLayout();
}

std::unique_ptr<CComboBox> SECToolBarMgr::NewComboBox(const ButtonMapEntry&) {
    return std::make_unique<CToolBarComboBox>();
}

void SECToolBarMgr::addControls(CToolBar* bar, const std::vector<UINT>& buttons) {
    for (UINT command : buttons) {
        const ButtonMapEntry* entry = FindButtonMapEntry(command);
        // A command that already has its control on this bar is skipped, so filling a bar again
        // makes no second combo box.
        if (entry == nullptr || entry->kind != ButtonMapEntry::ComboBox || bar->GetButtonControl(command) != nullptr) continue;
        std::unique_ptr<CComboBox> combo = NewComboBox(*entry);
        const CRect rect(0, 0, entry->width, entry->listHeight > 0 ? entry->listHeight : kComboDropHeight);
        // On failure the unique_ptr deletes the object and the bar keeps an empty gap. On success
        // the bar gets a plain pointer and m_controls keeps the ownership.
        if (!combo->CreateEx(0, "COMBOBOX", "", WS_CHILD | WS_VISIBLE | entry->comboStyle, rect, bar, entry->control))
            continue;
        bar->SetButtonControl(command, combo.get());
        m_controls.push_back(std::move(combo));
    }
}

CToolBar* SECToolBarMgr::makeToolBar(const ToolBarDefinition& definition) {
    // An id that already has a bar gives back that bar unchanged, with its present title and
    // buttons. A caller that wants other buttons calls SetToolBarButtons afterwards, as LoadState
    // does.
    if (CToolBar* known = FindToolBar(definition.id)) return known;
    CToolBar* bar = CreateToolBar();
    if (!bar->Create(m_pFrame, WS_CHILD | CBRS_ALIGN_TOP | BarHelpStyle(), definition.id)) {
        delete bar;
        return nullptr;
    }
    bar->SetWindowText(definition.title.GetString());
    m_toolBars.push_back(bar);
    SetToolBarButtons(bar, definition.buttons);
    return bar;
}

void SECToolBarMgr::SetDefaultDockState() {
    // The order of definitions matters: dockNextTo finds only bars that exist by then. A bar meant
    // to sit beside another has to be defined after it, or it is docked without a neighbour.
    for (const ToolBarDefinition& definition : m_definitions) {
        CToolBar* bar = makeToolBar(definition);
        if (bar == nullptr) continue;
        if (definition.docked) {
            m_pFrame->DockControlBar(bar, definition.dockSide,
                                     definition.dockNextTo != 0 ? FindToolBar(definition.dockNextTo) : nullptr);
        } else {
            CRect frame;
            m_pFrame->GetWindowRect(&frame);
            m_pFrame->FloatControlBar(bar, CPoint(frame.left + 20, frame.top + 20));
        }
        m_pFrame->ShowControlBar(bar, definition.visible);
    }
}

const SECToolBarMgr::ToolBarDefinition* SECToolBarMgr::FindDefinition(UINT id) const {
    for (const ToolBarDefinition& definition : m_definitions)
        if (definition.id == id) return &definition;
    return nullptr;
}

void SECToolBarMgr::ResetToolBar(CToolBar* bar) {
    if (bar == nullptr || bar->m_hWnd == nullptr) return;
    if (const ToolBarDefinition* definition = FindDefinition(static_cast<UINT>(bar->GetDlgCtrlID())))
        SetToolBarButtons(bar, definition->buttons);
}

CToolBar* SECToolBarMgr::CreateDefinedToolBar(UINT id) {
    if (CToolBar* known = FindToolBar(id)) return known;
    const ToolBarDefinition* definition = FindDefinition(id);
    if (definition == nullptr) return nullptr;
    CToolBar* bar = makeToolBar(*definition);
    if (bar == nullptr) return nullptr;
    CToolBar* beside = definition->dockNextTo != 0 ? FindToolBar(definition->dockNextTo) : nullptr;
    m_pFrame->DockControlBar(bar, definition->dockSide, beside);
    m_pFrame->ShowControlBar(bar, TRUE);
    return bar;
}

CToolBar* SECToolBarMgr::NewUserToolBar(const CString& title) {
    // Takes the lowest free id, so the id of a deleted user bar is used again. kLastControlBar
    // itself is not given out; with the range full, the result is null and no bar is made.
    UINT id = kFirstUserToolBar;
    while (id < kLastControlBar && FindToolBar(id) != nullptr) ++id;
    if (id >= kLastControlBar) return nullptr;
    ToolBarDefinition user;
    user.id = id;
    user.title = title;
    CToolBar* bar = makeToolBar(user);
    if (bar == nullptr) return nullptr;
    floatUserBar(bar);
    return bar;
}

void SECToolBarMgr::floatUserBar(CToolBar* bar) {
    CRect frame;
    m_pFrame->GetWindowRect(&frame);
    m_pFrame->FloatControlBar(bar, CPoint(frame.left + 40, frame.top + 40));
    m_pFrame->ShowControlBar(bar, TRUE);
}

void SECToolBarMgr::DeleteToolBar(CToolBar* bar) {
    const auto found = std::find(m_toolBars.begin(), m_toolBars.end(), bar);
    if (found == m_toolBars.end()) return;
    m_toolBars.erase(found);
    m_pFrame->RemoveControlBar(bar);
    // The bar's controls go with it.
    std::erase_if(m_controls, [bar](const std::unique_ptr<CWnd>& control) {
        // Controls are matched by parent window, so this has to run before the bar's
        // DestroyWindow, which takes the child windows down too and leaves no parent to ask for.
        return control->m_hWnd != nullptr && ::GetParent(control->m_hWnd) == bar->m_hWnd;
    });
    if (bar->m_hWnd != nullptr) bar->DestroyWindow();
    delete bar;
}

void SECToolBarMgr::SaveState(LPCSTR name) const {
    CWinApp* app = AfxGetApp();
    if (app == nullptr || name == nullptr) return;
    // An entry such as Bar0 holds 300:101,0,205, the bar's id and its buttons. Only bars with a
    // window are numbered, so the numbers have no gaps. Entries left from a longer earlier state
    // lie beyond the Bars count, and LoadState does not read them.
    const std::string section = std::string(name) + "-TBMgr";
    int count = 0;
    for (const CToolBar* bar : m_toolBars) {
        if (bar->m_hWnd == nullptr) continue;
        const std::string entry = "Bar" + std::to_string(count++);
        app->WriteProfileString(section.c_str(), entry.c_str(),
                                (std::to_string(bar->GetDlgCtrlID()) + ":" + buttonList(bar)).c_str());
        // A bar of the user's is made again from its title.
        if (!IsDefaultToolBarId(static_cast<UINT>(bar->GetDlgCtrlID()))) {
            CString title;
            bar->GetWindowText(title);
            app->WriteProfileString(section.c_str(), (entry + "Title").c_str(), title.GetString());
        }
    }
    app->WriteProfileInt(section.c_str(), "Bars", count);
    app->WriteProfileInt(section.c_str(), "LargeButtons", m_bLargeButtons ? 1 : 0);
}

BOOL SECToolBarMgr::LoadState(LPCSTR name) {
    CWinApp* app = AfxGetApp();
    if (app == nullptr || name == nullptr) return FALSE;
    const std::string section = std::string(name) + "-TBMgr";
    // TRUE in the end means that at least one bar got its saved buttons. Unusable entries are
    // passed over one by one, while a count outside 1 to 1000 ends the load before anything is
    // changed.
    const int count = static_cast<int>(app->GetProfileInt(section.c_str(), "Bars", 0));
    if (count <= 0 || count > 1000) return FALSE;
    // Set before the bars are made, because SetToolBarButtons draws the pictures in the size in
    // use.
    m_bLargeButtons = app->GetProfileInt(section.c_str(), "LargeButtons", 0) != 0;
    BOOL restored = FALSE;
    for (int i = 0; i < count; ++i) {
        const CString value = app->GetProfileString(section.c_str(), ("Bar" + std::to_string(i)).c_str(), "");
        const int colon = value.Find(':');
        if (colon <= 0) continue;
        const std::vector<UINT> id = parseButtonList(value.Left(colon));
        if (id.size() != 1) continue;
        const auto definition = std::find_if(m_definitions.begin(), m_definitions.end(),
                                             [&](const ToolBarDefinition& d) { return d.id == id[0]; });
        CToolBar* bar = nullptr;
        // A defined id takes its title from the definition, a user id from the saved state. A
        // default id without a definition, or an id from kLastControlBar upwards, is dropped.
        if (definition != m_definitions.end()) {
            bar = makeToolBar(*definition);
        } else if (!IsDefaultToolBarId(id[0]) && id[0] < kLastControlBar) {
            ToolBarDefinition user;
            user.id = id[0];
            user.title = app->GetProfileString(section.c_str(), ("Bar" + std::to_string(i) + "Title").c_str(), "Custom");
            bar = makeToolBar(user);
            // Floating until the frame's bar state puts it where it was.
            if (bar != nullptr) floatUserBar(bar);
        } else {
            continue;
        }
        const std::vector<UINT> buttons = parseButtonList(value.Mid(colon + 1));
        // An empty list is valid only when nothing follows the colon: 300: empties the bar, while
        // 300:x is damaged and leaves the bar with the buttons it has.
        if (bar == nullptr || (buttons.empty() && value.GetLength() > colon + 1)) continue;
        SetToolBarButtons(bar, buttons);
        restored = TRUE;
    }
    // Bars the state does not name get the kept picture size too.
    if (m_bLargeButtons) SetLargeButtons(TRUE);
    return restored;
}
