/*
 * Defines the main frame's tool bars and keeps them as a group. DefineMainFrameBars registers the
 * picture strips, the button map and the default bars, from which bars are created, reset and
 * docked. The manager also makes the combo boxes, passes document commands on to them, and hides
 * and shows the bars for full screen. The user's tools are loaded from their file on construction.
 */
#include "shell/bars/PavToolBarMgr.h"

#include "shell/resource.h"
#include "shell/bars/PavToolBar.h"
#include "shell/bars/ToolBarCombos.h"

namespace {

using Definition = SECToolBarMgr::ToolBarDefinition;
using MapEntry = SECToolBarMgr::ButtonMapEntry;

CString barTitle(UINT id) {
    CString title;
    title.LoadString(id);
    return title;
}

// Lists the commands that are more than a plain button: four combo boxes, three drop-down menus
// and three colour buttons. CPavToolBar::PopupButton picks its class by the entry's kind.
std::vector<MapEntry> mainFrameButtonMap() {
    std::vector<MapEntry> map;
    auto combo = [&](UINT command, UINT control, int width, int minWidth, int listHeight, DWORD style) {
        MapEntry entry;
        entry.kind = MapEntry::ComboBox;
        entry.command = command;
        entry.control = control;
        entry.width = width;
        entry.minWidth = minWidth;
        entry.listHeight = listHeight;
        // Disabled until the command update enables them with a project.
        entry.comboStyle = style | WS_VSCROLL | WS_DISABLED;
        map.push_back(entry);
    };
    auto dropDown = [&](MapEntry::Kind kind, UINT command, std::vector<UINT> commands, UINT image, int columns) {
        MapEntry entry;
        entry.kind = kind;
        entry.command = command;
        entry.commands = std::move(commands);
        entry.image = image;
        entry.columns = columns;
        map.push_back(entry);
    };
    combo(ID_SELECT_PAGE_COMBO, IDC_PAGE_COMBO, 150, 70, 120, CBS_DROPDOWNLIST);
    combo(ID_SELECT_LANGUAGE_COMBO, IDC_LANGUAGE_COMBO, 90, 70, 75, CBS_DROPDOWNLIST);
    combo(ID_SELECT_LAYER_COMBO, IDC_LAYER_COMBO, 150, 70, 120, CBS_DROPDOWNLIST);
    combo(ID_SELECT_ZOOM, IDC_ZOOM_COMBO, 64, 20, 160, CBS_DROPDOWN | CBS_OWNERDRAWVARIABLE | CBS_HASSTRINGS);
    // Six commands in two columns make three rows, with their pictures taken from bitmap 445.
    dropDown(MapEntry::DropDown, 33065, {33056, 33059, 33060, 33057, 33058, 33061}, 445, 2);
    dropDown(MapEntry::DropDown, 33071, {33072, 33073, 33074}, 1066, 1);
    dropDown(MapEntry::DropDown, 33076, {33045, 33046, 33047, 33048}, 1067, 1);
    // Colour buttons carry neither commands nor a bitmap, as CPavColorPopupBtn takes its colours
    // from the panel.
    for (UINT colour : {33069u, 33070u, 33078u}) dropDown(MapEntry::ColourDropDown, colour, {}, 0, 1);
    return map;
}

// A 0 among the buttons is a separator. The number after the docking side names the bar to dock
// beside, or 0 for none; here only the secondary bar has one, the primary.
std::vector<Definition> mainFrameBars() {
    std::vector<UINT> tools;
    // One button for each identifier a user tool can have, the last one included.
    for (UINT id = ID_FIRST_USER_TOOL; id <= ID_LAST_USER_TOOL; ++id) tools.push_back(id);
    return {
        {ID_BAR_PRIMARY, barTitle(IDS_BAR_PRIMARY),
         {57600, 57601, 57603, 57607, 0, 57635, 57634, 57637, 0, 57643, 57644, 0, 32805, 32778, ID_SELECT_ZOOM, 32779, 0, 32970},
         CBRS_ALIGN_TOP, 0, TRUE, TRUE},
        {ID_BAR_SECONDARY, barTitle(IDS_BAR_SECONDARY),
         {32788, 32789, 32797, 32790, 32836, 32792, 32793, 0, 32794, 32795, 32796, 33187, 33184, 33183, 0, 32800, 32801},
         CBRS_ALIGN_TOP, ID_BAR_PRIMARY, TRUE, TRUE},
        {ID_BAR_FULL_SCREEN, barTitle(IDS_BAR_FULL_SCREEN), {32824, 0, 32778, 32779}, CBRS_ALIGN_TOP, 0, FALSE, FALSE},
        {ID_BAR_TOOLS, barTitle(IDS_BAR_TOOLS), tools, CBRS_ALIGN_TOP, 0, TRUE, FALSE},
        {ID_BAR_TOUCHCELLS, barTitle(IDS_BAR_TOUCHCELLS),
         {33024, 33025, 0, 33019, 33022, 33027, 33023, 33021, 33029, 33037, 33036, 0, 32827, 32828, 32829, 32830, 32833,
          32831, 0, 32832, 32988, 32995, 33185},
         CBRS_ALIGN_RIGHT, 0, TRUE, TRUE},
        {ID_BAR_FIELDS, barTitle(IDS_BAR_FIELDS), {32780, 32781, 32782, 32802, 32783, 32850, 32846, 32989},
         CBRS_ALIGN_RIGHT, 0, TRUE, TRUE},
        {ID_BAR_DRAW, barTitle(IDS_BAR_DRAW),
         {33050, 33054, 33092, 0, 33065, 33071, 33076, 33104, 33105, 0, 33069, 33070, 33078, 0, 32993, 32992, 32991, 0,
          32971, 33094, 33090},
         CBRS_ALIGN_BOTTOM, 0, TRUE, TRUE},
    };
}

}  // namespace

CPavToolBarMgr::CPavToolBarMgr(SECMDIFrameWnd* frame, std::string toolFilePath)
    : SECToolBarMgr(frame), m_strToolFile(std::move(toolFilePath)) {
    // An empty path means there is no tool file, and the list starts without loaded tools.
    if (!m_strToolFile.empty()) LoadUserTools(m_strToolFile);
    // Only the first nine tools have a command.
    if (GetUserTools().size() > static_cast<std::size_t>(kMostUserTools)) GetUserTools().resize(kMostUserTools);
}

// The four commands here are the ones OnUpdate looks up. A new combo box that follows the document
// must be added to both.
std::unique_ptr<CComboBox> CPavToolBarMgr::NewComboBox(const ButtonMapEntry& entry) {
    switch (entry.command) {
        case ID_SELECT_PAGE_COMBO: return std::make_unique<CPavPageCombo>();
        case ID_SELECT_LANGUAGE_COMBO: return std::make_unique<CPavLangCombo>();
        case ID_SELECT_LAYER_COMBO: return std::make_unique<CPavLayerCombo>();
        case ID_SELECT_ZOOM: return std::make_unique<CZoomCombo>();
        default: return SECToolBarMgr::NewComboBox(entry);
    }
}

void CPavToolBarMgr::OnUpdate(void*, MvcCommand* message) {
    if (message == nullptr) return;
    // A combo box may be missing from the bars or have no window yet; it is then passed over.
    for (UINT command : {ID_SELECT_LANGUAGE_COMBO, ID_SELECT_PAGE_COMBO, ID_SELECT_LAYER_COMBO, ID_SELECT_ZOOM})
        if (auto* combo = dynamic_cast<CPavToolBarCombo*>(FindButtonControl(command)); combo != nullptr && combo->m_hWnd)
            combo->OnDocumentCommand(message);
}

// Brings back five bars in their default places, creating those that are gone, then resets and
// hides the full screen and tools bars. DefineMainFrameBars must have run before, since the
// definitions are looked up here.
void CPavToolBarMgr::RestoreDefaultBars() {
    // The primary bar has to come before the secondary, which is docked beside it and needs it in
    // place.
    for (UINT id : {ID_BAR_PRIMARY, ID_BAR_SECONDARY, ID_BAR_TOUCHCELLS, ID_BAR_FIELDS, ID_BAR_DRAW}) {
        CToolBar* bar = FindToolBar(id);
        if (bar == nullptr) {
            CreateDefinedToolBar(id);
            continue;
        }
        ResetToolBar(bar);
        const Definition* definition = FindDefinition(id);
        CToolBar* beside = definition->dockNextTo != 0 ? FindToolBar(definition->dockNextTo) : nullptr;
        m_pFrame->DockControlBar(bar, definition->dockSide, beside);
        m_pFrame->ShowControlBar(bar, TRUE);
    }
    // These two are not created when missing, as they end up hidden anyway.
    for (UINT id : {ID_BAR_FULL_SCREEN, ID_BAR_TOOLS}) {
        CToolBar* bar = FindToolBar(id);
        if (bar == nullptr) continue;
        ResetToolBar(bar);
        m_pFrame->DockControlBar(bar, CBRS_ALIGN_TOP);
        m_pFrame->ShowControlBar(bar, FALSE);
    }
}

void CPavToolBarMgr::InvalidateToolBars() {
    for (CToolBar* bar : GetToolBars())
        if (bar->m_hWnd != nullptr) bar->Invalidate();
}

// Each bar gets its manager here. Without it, PopupButton finds no map entries and no colour
// strips are drawn.
CToolBar* CPavToolBarMgr::CreateToolBar() {
    auto* bar = new CPavToolBar;
    bar->m_pManager = this;
    return bar;
}

void CPavToolBarMgr::DefineMainFrameBars() {
    // Each pair is a strip for small buttons and its counterpart for large ones.
    const std::pair<UINT, UINT> strips[] = {{215, 216}, {217, 218}, {223, 242}, {226, 224}, {432, 434}, {451, 450}};
    // All strips are added first, so that the single load below covers them.
    for (const auto& [smallId, largeId] : strips) AddToolBarResource(smallId, largeId);
    LoadToolBarResource();
    // The commands listed here and in the next call are those that CCommandsPage::MainFrameGroups
    // adds to its first two groups, so a change has to be made in both places.
    AddBitmapResource(222, 221, {32799, 32771, 32847, 32824, 57664});
    AddBitmapResource(220, 219, {32775, 32772, 32773, 32774, 57650, 57651, 57652});
    AddBitmapResource(440, 441, {33067});
    SetButtonMap(mainFrameButtonMap());
    for (Definition& bar : mainFrameBars()) DefineDefaultToolBar(std::move(bar));
}

// Zero hides the visible bars and remembers them; any other value shows the remembered ones again.
// With three bars of which one is already hidden, two are hidden and the same two come back, so
// the user's own choice survives.
void CPavToolBarMgr::HideToolbarsForFullScreen(int flag) {
    if (flag == 0) {
        // Starts afresh, so bars remembered from an earlier call do not reappear by mistake.
        m_hiddenForFullScreen.clear();
        for (CToolBar* bar : GetToolBars()) {
            if (!m_pFrame->IsBarVisible(bar)) continue;
            m_hiddenForFullScreen.push_back(bar);
            m_pFrame->ShowControlBar(bar, FALSE);
        }
        return;
    }
    // The list holds plain pointers, so the bars in it must still exist when they are shown again.
    for (CToolBar* bar : m_hiddenForFullScreen) m_pFrame->ShowControlBar(bar, TRUE);
    // Emptied so that a second call to show does nothing.
    m_hiddenForFullScreen.clear();
}
