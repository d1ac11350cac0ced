/*
 * Edits the three reserved areas that panel and controller share: keys, panel and controller, each
 * with its elements, address and update time. Init copies the project's target setup into setup_,
 * the handlers change that copy, and OnApply writes it back. Most changes run through Refresh,
 * which shows the setup, lets the plug-in place the areas again and shows the result. In
 * continuous mode the areas form one block, placed by the address of the first ticked area;
 * otherwise each area has its own address. The area check boxes count as state too, since Used
 * reads them and not setup_.
 */
#include "interface/RDASetupPpg.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "interface/resource.h"
#include "AddressDriver.h"
#include "interface/InterfaceHost.h"
#include "interface/PanCtlrIfSheet.h"
#include "win32/module.h"
#include "win32ui/application.h"

namespace panelif {

IMPLEMENT_DYNAMIC(CRDASetupPpg, CPropertyPageExt)

namespace {

// This value is written when an area is switched off. When reading, anything other than 0 counts
// as off.
constexpr WORD kAreaOff = 0xFFFF;
constexpr BYTE kDefaultUpdateTime = 10;
// Element sizes a ticked check gives.
constexpr BYTE kKeysBytes = 8, kTimeBytes = 8, kWordBytes = 2, kDefaultLedBytes = 4;
// One byte holds eight LEDs, so 8 bytes are 64 LEDs and 4 bytes are 32.
constexpr int kMaxLedBytes = 8, kMaxLedBytesWithout64 = 4;
// The plug-in's address text options for the reserved areas.
constexpr int kTextOptionA = 1;
constexpr BYTE kTextOptionB = 1;
constexpr DWORD kAreaFieldOptions = 0x700000;
constexpr std::size_t kTextSize = 256;

constexpr UINT kTimeEdits[3] = {IDC_RDA_KEYS_TIME, IDC_RDA_PANEL_TIME, IDC_RDA_PLC_TIME};
constexpr UINT kTimeSpins[3] = {IDC_RDA_KEYS_TIME_SPIN, IDC_RDA_PANEL_TIME_SPIN, IDC_RDA_PLC_TIME_SPIN};
// These indexes are shared by kAreas, timers_, the time control arrays and Reference, so the order
// must be the same in all of them.
constexpr int kKeys = 0, kPanel = 1, kPlc = 2;

// The tip buffer's size, its terminator included.
constexpr std::size_t kTipSize = 80;

std::string EditText(HWND dialog, UINT id) {
    char text[kTextSize] = {};
    ::GetDlgItemText(dialog, static_cast<int>(id), text, sizeof text);
    return text;
}

// A reference edit's tip is its text without leading blanks, as far as the
// tip buffer takes it; an empty text gives none.
void UpdateTip(HWND dialog, UINT id) {
    std::string text = EditText(dialog, id);
    // A text of blanks only is erased completely, because the search then finds no position.
    text.erase(0, text.find_first_not_of(' ') == std::string::npos ? text.size() : text.find_first_not_of(' '));
    if (text.size() > kTipSize - 1) text.resize(kTipSize - 1);
    win32::setWindowToolTip(::GetDlgItem(dialog, static_cast<int>(id)), text.c_str());
}

}  // namespace

// The order also decides which area leads a continuous block, as LeadArea takes the first ticked
// one.
const std::array<CRDASetupPpg::Area, 3> CRDASetupPpg::kAreas = {{
    {IDC_RDA_KEYS, IDC_RDA_KEYS_REF, IDC_RDA_KEYS_BROWSE, kAreaKeys},
    {IDC_RDA_PANEL, IDC_RDA_PANEL_REF, IDC_RDA_PANEL_BROWSE, kAreaPanel},
    {IDC_RDA_PLC, IDC_RDA_PLC_REF, IDC_RDA_PLC_BROWSE, kAreaPlc},
}};

CRDASetupPpg::CRDASetupPpg() : CPropertyPageExt(IDD_RDA_SETUP, 0) {}

// Returns the area's address inside setup_ and not a copy, so assigning to the result changes the
// working setup. The cast relies on sRDAADDRESS and uPLCADR sharing their layout.
uPLCADR& CRDASetupPpg::Reference(int area) {
    sRDAADDRESS* records[3] = {&setup_.keysArea, &setup_.panelArea, &setup_.controllerArea};
    return *reinterpret_cast<uPLCADR*>(records[area]);
}

WORD CRDASetupPpg::OffWord(int area) const {
    return area == kKeys ? setup_.keysAreaOff : area == kPanel ? setup_.panelAreaOff : setup_.controllerAreaOff;
}

void CRDASetupPpg::SetOffWord(int area, WORD value) {
    if (area == kKeys) setup_.keysAreaOff = value;
    else if (area == kPanel) setup_.panelAreaOff = value;
    else setup_.controllerAreaOff = value;
}

// Asks the check box, so the dialog has to exist and the boxes must be set before anything that
// depends on this is called.
bool CRDASetupPpg::Used(int area) const { return Checked(kAreas[static_cast<std::size_t>(area)].check); }

// An identifier that belongs to no area's edit, 0 included, gives the key area.
int CRDASetupPpg::AreaOfEdit(UINT id) const {
    for (int area = 0; area < 3; ++area)
        if (kAreas[static_cast<std::size_t>(area)].edit == id) return area;
    return kKeys;
}

// Returns the first ticked area in the order keys, panel, controller, or -1 when none is ticked,
// which callers must test before using it as an index.
int CRDASetupPpg::LeadArea() const {
    for (int area = 0; area < 3; ++area)
        if (Used(area)) return area;
    return -1;
}

bool CRDASetupPpg::Checked(UINT id) const { return ::IsDlgButtonChecked(m_hWnd, static_cast<int>(id)) == BST_CHECKED; }
void CRDASetupPpg::SetCheck(UINT id, bool checked) {
    ::CheckDlgButton(m_hWnd, static_cast<int>(id), checked ? BST_CHECKED : BST_UNCHECKED);
}
void CRDASetupPpg::Enable(UINT id, bool enable) { EnableDlgItem(id, enable ? TRUE : FALSE); }

// The corrections are made in the project itself before the copy is taken, so they stay even if
// the dialog is cancelled. A missing update time gets the default for keys and panel only, and an
// area that is off loses its element sizes.
BOOL CRDASetupPpg::Init(sPROJECT* project, HMODULE keptModule, tagFIELDREC*) {
    project_ = project;
    kept_ = keptModule;
    sTARGSETUP& stored = project->targetSetup;
    if (stored.keysAreaCycle == 0) stored.keysAreaCycle = kDefaultUpdateTime;
    if (stored.panelAreaCycle == 0) stored.panelAreaCycle = kDefaultUpdateTime;
    // Areas that are off must have size 0, because GetAreaSize adds the sizes without asking
    // whether an area is in use.
    if (stored.keysAreaOff != 0) stored.keysAreaSize = 0;
    if (stored.panelAreaOff != 0) stored.panelAreaTimeSize = stored.panelAreaStatusSize = stored.panelAreaPageSize = 0;
    if (stored.controllerAreaOff != 0)
        stored.controllerAreaPageRequestSize = stored.controllerAreaLeds = stored.controllerAreaControlSize = 0;
    setup_ = stored;
    return TRUE;
}

// The order matters: the area checks come first because Used reads them, then the continuous
// option, which may be withdrawn, then the placing of the areas, and only after the count lists
// are filled can ShowAreas select in them.
BOOL CRDASetupPpg::OnInitDialog() {
    CPropertyPageExt::OnInitDialog();
    for (std::size_t i = 0; i < timers_.size(); ++i) {
        timers_[i].SubClassControls(kTimeSpins[i], kTimeEdits[i], m_hWnd);
        // Times below one second are set in steps of 10 ms from 500 to 990, longer ones in whole
        // seconds up to 127.
        timers_[i].SetRangeStepMiliSec(500, 990, 10);
        timers_[i].SetRangeStepSec(1, 127, 1);
        timers_[i].SetTimerPos(1, TIMER_SECONDS);
    }
    for (int area = 0; area < 3; ++area) SetCheck(kAreas[static_cast<std::size_t>(area)].check, OffWord(area) == 0);
    UpdateContinuousOption();
    SetCheck(IDC_RDA_CONTINUOUS, setup_.keepRdaContinuous != 0);
    // Separate areas are placed one by one, while a single call places a whole continuous block.
    if (setup_.keepRdaContinuous == 0) {
        for (const Area& area : kAreas) RelayoutAreas(area.edit);
    } else {
        RelayoutAreas(IDC_RDA_KEYS_REF);
    }
    {
        ScopedDriver kept;
        kept->SetDriver(kept_);
        // Read before the LED list is filled, because the entry for 64 is offered only if the
        // plug-in supports it.
        leds64_ = kept_ != nullptr && kept->Is64LEDUsed();
    }
    // The position of an entry is its meaning: OnLedCount maps positions 0 to 3 to 0, 16, 32 and
    // 64, so the order must match kLeds.
    for (const char* leds : {"0", "16", "32"})
        ::SendDlgItemMessage(m_hWnd, IDC_RDA_LED_COUNT, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(leds));
    if (leds64_) ::SendDlgItemMessage(m_hWnd, IDC_RDA_LED_COUNT, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("64"));
    // Entries rise by 16, and OnKeyCount multiplies the position by 16 to get the count.
    for (const char* keys : {"0", "16", "32", "48", "64"})
        ::SendDlgItemMessage(m_hWnd, IDC_RDA_KEY_COUNT, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(keys));
    ShowAreas();
    // An area that is off starts, once enabled, on a controller that allows
    // reserved areas.
    for (int area = 0; area < 3; ++area)
        if (OffWord(area) != 0) CheckReferenceController(Reference(area), TRUE);
    return TRUE;
}

// The second argument is the position in the list, not the count it stands for.
void CRDASetupPpg::SelectByValue(UINT combo, int index) {
    ::SendDlgItemMessage(m_hWnd, static_cast<int>(combo), CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

// Brings all controls in line with setup_ and the area checks. It also writes to setup_: the LED
// size may be reduced here, and ShowReferenceTexts drops tags of following areas.
void CRDASetupPpg::ShowAreas() {
    bool tagArray = false;
    {
        ScopedDriver kept;
        kept->SetDriver(kept_);
        if (kept_ != nullptr) {
            tagArray = kept->IsTagArray() != FALSE;
            leds64_ = kept->Is64LEDUsed() != FALSE;
        }
    }
    // Without a network the times for keys and panel are neither enabled nor loaded; the
    // controller's time depends only on its area being used.
    const bool network = setup_.networkKind != 0;
    const bool continuous = setup_.keepRdaContinuous != 0;

    const bool keys = Used(kKeys);
    Enable(IDC_RDA_KEY_COUNT_LABEL, keys);
    Enable(IDC_RDA_KEY_COUNT, keys);
    const BYTE keySize = setup_.keysAreaSize;
    // Two bytes hold 16 keys, so 6 bytes select entry 3, which reads 48. A size that the list does
    // not offer selects entry 0.
    SelectByValue(IDC_RDA_KEY_COUNT, keySize == 2 ? 1 : keySize == 4 ? 2 : keySize == 6 ? 3 : keySize == 8 ? 4 : 0);
    Enable(IDC_RDA_KEYS_REF, keys);
    Enable(IDC_RDA_KEYS_BROWSE, keys);
    timers_[kKeys].Enable(keys && network);

    const bool panelChecked = Used(kPanel);
    for (UINT id : {IDC_RDA_TIME, IDC_RDA_STATUS, IDC_RDA_CURRENT_PAGE}) Enable(id, panelChecked);
    SetCheck(IDC_RDA_TIME, setup_.panelAreaTimeSize != 0);
    SetCheck(IDC_RDA_STATUS, setup_.panelAreaStatusSize != 0);
    SetCheck(IDC_RDA_CURRENT_PAGE, setup_.panelAreaPageSize != 0);
    // From here on the panel area counts as used if one of its elements has a size, and its check
    // box is corrected to match.
    const bool panel = setup_.panelAreaTimeSize != 0 || setup_.panelAreaStatusSize != 0 || setup_.panelAreaPageSize != 0;
    SetCheck(IDC_RDA_PANEL, panel);
    // In a continuous block only the first used area has an address to edit; the panel area has
    // one only if the keys are off.
    Enable(IDC_RDA_PANEL_REF, panel && (!continuous || !keys));
    Enable(IDC_RDA_PANEL_BROWSE, panel && (!continuous || !keys));
    timers_[kPanel].Enable(panel && network);

    const bool plc = Used(kPlc);
    for (UINT id : {IDC_RDA_PAGE_REQUEST, IDC_RDA_LED_COUNT_LABEL, IDC_RDA_LED_COUNT, IDC_RDA_CONTROL}) Enable(id, plc);
    SetCheck(IDC_RDA_PAGE_REQUEST, setup_.controllerAreaPageRequestSize != 0);
    SetCheck(IDC_RDA_CONTROL, setup_.controllerAreaControlSize != 0);
    // A setup made with 64 LEDs is cut down to 32 when the current plug-in does not support them.
    if (!leds64_ && setup_.controllerAreaLeds > kMaxLedBytesWithout64) setup_.controllerAreaLeds = kMaxLedBytesWithout64;
    const BYTE leds = setup_.controllerAreaLeds;
    // The list has no entry for 48 LEDs, so 6 bytes are shown as 32.
    SelectByValue(IDC_RDA_LED_COUNT, leds == 2 ? 1 : (leds == 4 || leds == 6) ? 2 : leds == 8 ? 3 : 0);
    const bool plcEditable = plc && (!continuous || (!keys && !panel));
    Enable(IDC_RDA_PLC_REF, plcEditable);
    Enable(IDC_RDA_PLC_BROWSE, plcEditable);
    timers_[kPlc].Enable(plc);

    ShowReferenceTexts(tagArray);

    if (network) {
        timers_[kKeys].SetMirakByte(setup_.keysAreaCycle);
        timers_[kPanel].SetMirakByte(setup_.panelAreaCycle);
    }
    if (plc) timers_[kPlc].SetMirakByte(setup_.controllerAreaCycle);
    SetCheck(IDC_RDA_ENABLE, keys || panel || plc);
}

// Writes the three reference edits: blank for an unused area, the full address text for one that
// stands alone or leads, and the plain address for one that follows in a block. Each edit's
// modified mark is cleared afterwards, so that OnReferenceKillFocus reacts only to what the user
// types.
void CRDASetupPpg::ShowReferenceTexts(bool tagArray) {
    InterfaceHost& host = CurrentInterfaceHost();
    const bool continuous = setup_.keepRdaContinuous != 0;
    const int lead = LeadArea();
    for (int area = 0; area < 3; ++area) {
        const UINT edit = kAreas[static_cast<std::size_t>(area)].edit;
        uPLCADR& reference = Reference(area);
        // The stored address of an unused area is left alone; only its text is cleared.
        if (!Used(area)) {
            ::SetDlgItemText(m_hWnd, static_cast<int>(edit), "");
        } else if (tagArray || !continuous || area == lead) {
            ::SetDlgItemText(m_hWnd, static_cast<int>(edit), host.AddressText(reference).c_str());
        } else {
            // A following area of a continuous block names no tag of its own:
            // it shows where the block puts it.
            if (reference.record.tagListIndex != 0) host.RemoveString(project_, reference.record.tagListIndex);
            // The host needs the index to remove the string, so it is cleared only afterwards.
            reference.record.tagListIndex = 0;
            char text[kTextSize] = {};
            host.ConvertLogicalAddressString(reference, kTextOptionA, TRUE, ::GetDlgItem(m_hWnd, static_cast<int>(edit)),
                                             text, kTextOptionB);
        }
        ::SendDlgItemMessage(m_hWnd, static_cast<int>(edit), EM_SETMODIFY, FALSE, 0);
        UpdateTip(m_hWnd, edit);
    }
}

// Gives the size from the area's start to the end of what belongs to it. With the default sizes of
// 8 for keys, 12 for panel and 8 for controller, a continuous block gives 28, 20 and 8 for the
// three edits, and separate areas give 8, 12 and 8.
int CRDASetupPpg::GetAreaSize(UINT id, BOOL continuous) const {
    const int keys = setup_.keysAreaSize;
    const int panel = setup_.panelAreaTimeSize + setup_.panelAreaStatusSize + setup_.panelAreaPageSize;
    const int plc = setup_.controllerAreaPageRequestSize + setup_.controllerAreaLeds + setup_.controllerAreaControlSize;
    if (id == IDC_RDA_PLC_REF) return plc;
    if (id == IDC_RDA_PANEL_REF) return panel + (continuous ? plc : 0);
    return keys + (continuous ? panel + plc : 0);
}

// Reads the address from the edit's text, stores it and has the plug-in place the areas. In
// continuous mode id is ignored and the lead area's text is used. Callers therefore have to see to
// it that the edits hold the text they mean.
void CRDASetupPpg::RelayoutAreas(UINT id) {
    InterfaceHost& host = CurrentInterfaceHost();
    const bool continuous = setup_.keepRdaContinuous != 0;
    // Refresh(0) comes from the continuous check box; once the block is dissolved there is no
    // single area to place, and the addresses stay.
    if (!continuous && id == 0) return;
    char text[kTextSize] = {};
    uPLCADR work{};
    WORD code = kAreasContinuous;
    int area = AreaOfEdit(id);
    if (!continuous) {
        std::snprintf(text, sizeof text, "%s", EditText(m_hWnd, id).c_str());
        work = Reference(area);
        code = kAreas[static_cast<std::size_t>(area)].code;
    } else {
        area = LeadArea();
        // With no area ticked, the key area's address only serves to find a driver, and the text
        // stays empty.
        work = Reference(area < 0 ? kKeys : area);
        if (area >= 0) {
            std::snprintf(text, sizeof text, "%s", EditText(m_hWnd, kAreas[static_cast<std::size_t>(area)].edit).c_str());
            // A tag names the lead area: the block is placed from its plain address.
            char plain[kTextSize] = {};
            if (work.record.tagListIndex != 0 &&
                host.ConvertLogicalAddressString(work, kTextOptionA, TRUE, nullptr, plain, kTextOptionB) == 1)
                std::memcpy(text, plain, sizeof text);
        }
    }
    ScopedDriver driver;
    // The plug-in must export the function with ordinal 67; if it does not, or does not load, the
    // areas are left as they are.
    if (!LoadDriverForAddress(work, driver) ||
        GetProcAddress(driver.Module(), MAKEINTRESOURCE(67)) == nullptr)
        return;
    const bool decoded = host.ConvertLogicalAddressString(work, kTextOptionA, FALSE, nullptr, text, kTextOptionB) == 1;
    if (decoded && continuous) {
        for (int each = 0; each < 3; ++each) {
            if (!Used(each)) continue;
            // Each used area takes the block's address but keeps its own tag index, which would
            // otherwise be overwritten by that of the lead area.
            const WORD tag = Reference(each).record.tagListIndex;
            Reference(each) = work;
            Reference(each).record.tagListIndex = tag;
        }
    } else if (decoded) {
        Reference(area) = work;
    }
    // This runs even if the text could not be decoded, with setup_ keeping the addresses it had.
    SetModelUpdateAreas(driver, work, setup_, code);
}

// Allows one continuous block only if the kept plug-in, the plug-ins of all network controllers
// and that of a second protocol, if there is one, support it. Otherwise the option is switched off
// and disabled.
void CRDASetupPpg::UpdateContinuousOption() {
    InterfaceHost& host = CurrentInterfaceHost();
    BOOL answer = FALSE;
    {
        ScopedDriver kept;
        kept->SetDriver(kept_);
        answer = kept_ != nullptr ? kept->IsContinuousRDASupported() : FALSE;
    }
    if (answer == 1 && host.HasNetworkNodes()) {
        for (const NetworkController& controller : host.NetworkControllers()) {
            ScopedDriver driver;
            host.LoadDriverForProtocol(controller.protocolCode, driver.Get());
            // A driver that did not load counts as one without support, and a single such
            // controller settles the answer.
            if ((driver->IsValid() ? driver->IsContinuousRDASupported() : FALSE) != 1) {
                answer = FALSE;
                break;
            }
        }
    }
    if (answer == 1) {
        if (const auto second = host.SecondProtocolDriver()) {
            ScopedDriver driver;
            driver->LoadDriver(static_cast<unsigned short>(*second));
            answer = driver->IsValid() ? driver->IsContinuousRDASupported() : FALSE;
        }
    }
    if (answer == 0) {
        // The working setup is cleared along with the check box, since the placing code reads the
        // flag from setup_.
        setup_.keepRdaContinuous = 0;
        SetCheck(IDC_RDA_CONTINUOUS, false);
    }
    Enable(IDC_RDA_CONTINUOUS, answer != 0);
}

// The first pass puts the current addresses into the edits, which RelayoutAreas reads; the second
// shows where the areas were placed. Text that the user has typed but that is not yet stored would
// be lost in the first pass.
void CRDASetupPpg::Refresh(UINT relayoutId) {
    ShowAreas();
    RelayoutAreas(relayoutId);
    ShowAreas();
}

BOOL CRDASetupPpg::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    bool modified = true;
    if (code == BN_CLICKED && id == IDC_RDA_ENABLE) OnEnableRda();
    else if (code == BN_CLICKED && id == IDC_RDA_KEYS) OnArea(kKeys);
    else if (code == BN_CLICKED && id == IDC_RDA_PANEL) OnArea(kPanel);
    else if (code == BN_CLICKED && id == IDC_RDA_PLC) OnArea(kPlc);
    else if (code == BN_CLICKED && id == IDC_RDA_CONTINUOUS) {
        // The flag has to be stored before Refresh, which uses it to choose between a block and
        // separate areas.
        setup_.keepRdaContinuous = Checked(IDC_RDA_CONTINUOUS) ? 1 : 0;
        Refresh(0);
    } else if (code == BN_CLICKED && (id == IDC_RDA_TIME || id == IDC_RDA_STATUS || id == IDC_RDA_CURRENT_PAGE ||
                                      id == IDC_RDA_PAGE_REQUEST || id == IDC_RDA_CONTROL))
        OnElement(id);
    else if (code == CBN_SELCHANGE && id == IDC_RDA_KEY_COUNT) OnKeyCount();
    else if (code == CBN_SELCHANGE && id == IDC_RDA_LED_COUNT) OnLedCount();
    else if (code == EN_KILLFOCUS && (id == IDC_RDA_KEYS_REF || id == IDC_RDA_PANEL_REF || id == IDC_RDA_PLC_REF)) {
        OnReferenceKillFocus(id);
        // Leaving an edit is no change in itself; the handler marks the page when the text was
        // really edited.
        modified = false;
    } else if (code == EN_CHANGE && (id == IDC_RDA_KEYS_REF || id == IDC_RDA_PANEL_REF || id == IDC_RDA_PLC_REF)) {
        UpdateTip(m_hWnd, id);
        // This notification also arrives when the page fills the edits itself, so it must not mark
        // the page as modified.
        modified = false;
    } else if (code == BN_CLICKED && id == IDC_RDA_KEYS_BROWSE) OnBrowse(kKeys);
    else if (code == BN_CLICKED && id == IDC_RDA_PANEL_BROWSE) OnBrowse(kPanel);
    else if (code == BN_CLICKED && id == IDC_RDA_PLC_BROWSE) OnBrowse(kPlc);
    else modified = false;
    if (modified) SetModified(TRUE);
    return CPropertyPageExt::OnCommand(wParam, lParam);
}

// Switches all three areas together. Ticking has the key area's plug-in fill in defaults;
// unticking clears sizes and tag indexes and marks the areas as off, but leaves addresses and
// update times in place.
void CRDASetupPpg::OnEnableRda() {
    InterfaceHost& host = CurrentInterfaceHost();
    if (Checked(IDC_RDA_ENABLE)) {
        for (const Area& area : kAreas) SetCheck(area.check, true);
        ScopedDriver driver;
        if (LoadDriverForAddress(Reference(kKeys), driver))
            driver->InitPlcDefaults(&setup_, nullptr, driver->GetPlcSetupPtr(), nullptr, 7);
        // The plug-in was handed the whole setup, so the flag is taken from the check box again
        // afterwards.
        setup_.keepRdaContinuous = Checked(IDC_RDA_CONTINUOUS) ? 1 : 0;
        for (int area : {kKeys, kPlc, kPanel}) host.UpdateAddressDriverFlags(Reference(area));
    } else {
        for (int area = 0; area < 3; ++area) {
            SetCheck(kAreas[static_cast<std::size_t>(area)].check, false);
            SetOffWord(area, kAreaOff);
            Reference(area).record.tagListIndex = 0;
            ::SetDlgItemText(m_hWnd, static_cast<int>(kAreas[static_cast<std::size_t>(area)].edit), "");
        }
        setup_.keysAreaSize = 0;
        setup_.panelAreaTimeSize = setup_.panelAreaStatusSize = setup_.panelAreaPageSize = 0;
        setup_.controllerAreaPageRequestSize = setup_.controllerAreaLeds = setup_.controllerAreaControlSize = 0;
    }
    ShowAreas();
}

// Follows the area's check box, which must be set before the call. Ticking gives the default
// elements and not the earlier ones: 8 bytes of keys, 8 + 2 + 2 = 12 for the panel, or 2 + 4 + 2 =
// 8 for the controller.
void CRDASetupPpg::OnArea(int area) {
    const bool ticked = Used(area);
    SetOffWord(area, ticked ? 0 : kAreaOff);
    if (!ticked) {
        Reference(area).record.tagListIndex = 0;
        ::SetDlgItemText(m_hWnd, static_cast<int>(kAreas[static_cast<std::size_t>(area)].edit), "");
    }
    if (area == kKeys) {
        setup_.keysAreaSize = ticked ? kKeysBytes : 0;
    } else if (area == kPanel) {
        setup_.panelAreaTimeSize = ticked ? kTimeBytes : 0;
        setup_.panelAreaStatusSize = setup_.panelAreaPageSize = ticked ? kWordBytes : 0;
    } else {
        setup_.controllerAreaLeds = ticked ? kDefaultLedBytes : 0;
        setup_.controllerAreaPageRequestSize = setup_.controllerAreaControlSize = ticked ? kWordBytes : 0;
    }
    Refresh(kAreas[static_cast<std::size_t>(area)].edit);
}

// Sets the size of a single element to its fixed value or to 0; the area's place is worked out
// again afterwards.
void CRDASetupPpg::OnElement(UINT id) {
    const bool ticked = Checked(id);
    switch (id) {
    case IDC_RDA_TIME: setup_.panelAreaTimeSize = ticked ? kTimeBytes : 0; break;
    case IDC_RDA_STATUS: setup_.panelAreaStatusSize = ticked ? kWordBytes : 0; break;
    case IDC_RDA_CURRENT_PAGE: setup_.panelAreaPageSize = ticked ? kWordBytes : 0; break;
    case IDC_RDA_PAGE_REQUEST: setup_.controllerAreaPageRequestSize = ticked ? kWordBytes : 0; break;
    default: setup_.controllerAreaControlSize = ticked ? kWordBytes : 0; break;
    }
    const bool panelElement = id == IDC_RDA_TIME || id == IDC_RDA_STATUS || id == IDC_RDA_CURRENT_PAGE;
    // Switching the area off has already refreshed the page through OnArea, so nothing more is to
    // be done.
    if (TurnOffWhenEmpty(panelElement ? kPanel : kPlc)) return;
    Refresh(IDC_RDA_KEYS_REF);
}

// An area left without elements is an area not in use, as "# Keys" at 0
// leaves the key area: otherwise the area stays marked used with nothing in
// it until the next opening places the areas again and turns it off there.
bool CRDASetupPpg::TurnOffWhenEmpty(int area) {
    // Joining the sizes with OR gives 0 only if each of them is 0.
    const bool empty =
        area == kPanel ? (setup_.panelAreaTimeSize | setup_.panelAreaStatusSize | setup_.panelAreaPageSize) == 0
                       : (setup_.controllerAreaPageRequestSize | setup_.controllerAreaLeds |
                          setup_.controllerAreaControlSize) == 0;
    // An area already marked as off is not switched off again, and the caller goes on with its own
    // refresh.
    if (!empty || OffWord(area) != 0) return false;
    SetCheck(kAreas[static_cast<std::size_t>(area)].check, false);
    // OnArea reads the check box, so it has to be cleared first.
    OnArea(area);
    return true;
}

void CRDASetupPpg::OnKeyCount() {
    const auto entry = ::SendDlgItemMessage(m_hWnd, IDC_RDA_KEY_COUNT, CB_GETCURSEL, 0, 0);
    // Without a selection the list answers -1, which is taken as 0 keys. Entry 3 gives 48 keys,
    // and these take 6 bytes.
    const int keys = static_cast<int>(std::max<LRESULT>(entry, 0)) * 16;
    setup_.keysAreaSize = static_cast<BYTE>(std::min(keys / 8, 8));
    if (setup_.keysAreaSize != 0) {
        Refresh(IDC_RDA_KEYS_REF);
        return;
    }
    // A count of 0 is the same as unticking the key area, so it takes that path.
    SetCheck(IDC_RDA_KEYS, false);
    OnArea(kKeys);
}

void CRDASetupPpg::OnLedCount() {
    static constexpr int kLeds[4] = {0, 16, 32, 64};
    const auto entry = ::SendDlgItemMessage(m_hWnd, IDC_RDA_LED_COUNT, CB_GETCURSEL, 0, 0);
    // The position is limited to the table, so a missing selection, -1, gives 0 LEDs.
    const int leds = kLeds[std::clamp<LRESULT>(entry, 0, 3)];
    // Entry 2 gives 32 LEDs in 4 bytes; entry 3 gives 8 bytes, but only with a plug-in that
    // supports 64 LEDs.
    setup_.controllerAreaLeds = static_cast<BYTE>(std::min(leds / 8, leds64_ ? kMaxLedBytes : kMaxLedBytesWithout64));
    if (TurnOffWhenEmpty(kPlc)) return;
    Refresh(IDC_RDA_KEYS_REF);
}

void CRDASetupPpg::OnReferenceKillFocus(UINT id) {
    // An edit that the user has not typed in is ignored, which keeps a mere change of focus from
    // placing the areas again.
    if (::SendDlgItemMessage(m_hWnd, static_cast<int>(id), EM_GETMODIFY, 0, 0) == 0) return;
    if (!EditText(m_hWnd, id).empty()) {
        // Refresh cannot be used here: it begins with ShowAreas, which would overwrite the typed
        // text before RelayoutAreas has read it.
        RelayoutAreas(id);
        ShowAreas();
        SetModified(TRUE);
        return;
    }
    // An emptied reference is taken back rather than accepted.
    if (::SendDlgItemMessage(m_hWnd, static_cast<int>(id), EM_CANUNDO, 0, 0) != 0)
        ::SendDlgItemMessage(m_hWnd, static_cast<int>(id), EM_UNDO, 0, 0);
}

// Passes the size of everything that follows the address, so in a continuous block the host gets
// the later areas' bytes as well.
void CRDASetupPpg::OnBrowse(int area) {
    const UINT edit = kAreas[static_cast<std::size_t>(area)].edit;
    CurrentInterfaceHost().EditFieldDefinition(m_hWnd, Reference(area), kAreaFieldOptions,
                                                GetAreaSize(edit, setup_.keepRdaContinuous != 0),
                                                OffWord(area) != 0 ? TRUE : FALSE);
    // The host has edited the address in setup_ directly; the first pass of Refresh writes it into
    // the edit, from which the areas are then placed.
    Refresh(edit);
}

BOOL CRDASetupPpg::OnApply() {
    // The times live in the timer controls until now; the handlers do not copy them into setup_.
    setup_.keysAreaCycle = timers_[kKeys].GetMirakFlaggedByte();
    setup_.panelAreaCycle = timers_[kPanel].GetMirakFlaggedByte();
    setup_.controllerAreaCycle = timers_[kPlc].GetMirakFlaggedByte();
    // The whole structure is replaced, including the panel I/O cycles and areas as Init read them.
    // CPanelIOPpg writes those fields into the same structure, so its OnApply has to run after
    // this one for its values to last; AddPages adds that page later.
    project_->targetSetup = setup_;
    CurrentInterfaceHost().SetDataChanged();
    return TRUE;
}

}  // namespace panelif
