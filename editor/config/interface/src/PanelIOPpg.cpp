/*
 * Lets the user pick the I/O modules connected to a panel and the input and output areas through
 * which they are exchanged. Init copies the project's module record into work_, the dialog
 * handlers change only that copy, and OnApply writes it back together with the cycles and
 * addresses. Init must therefore run before the dialog opens, and ReleaseWork only after it has
 * closed. The rows of the connected list and the entries of work_->panelIo.modules run in
 * parallel, so a handler that changes one has to change the other. A cycle of 0 means that the
 * direction is off.
 */
#include "interface/PanelIOPpg.h"

#include <algorithm>
#include <cstring>

#include "interface/resource.h"
#include "AddressDriver.h"
#include "interface/InterfaceHost.h"
#include "interface/PanCtlrIfSheet.h"
#include "win32/memory.h"
#include "afxui/ResourceChain.h"
#include "win32/resources.h"

namespace panelif {

IMPLEMENT_DYNAMIC(CPanelIOPpg, CPropertyPageExt)

namespace {

constexpr DWORD kPanelIoFieldOptions = 0x700000;
constexpr int kPanelIoAreaSize = 2;
constexpr int kTextOptionA = 1;
constexpr BYTE kTextOptionB = 2;
constexpr std::size_t kTextSize = 256;
// The default areas lie behind the reserved areas: the input behind the
// panel's time, status and current page, the output behind the page
// request, LEDs and control word.
constexpr long kInputOffset = 12, kOutputOffset = 8;
// A ticked direction starts with 100 ms.
constexpr WORD kDefaultCycle = 10;

// The control identifiers of one direction, so that the handlers can serve input and output with
// the same code and a flag.
struct Direction {
    UINT check, cycle, spin, reference, browse;
};
constexpr Direction kInput{IDC_PIO_INPUT, IDC_PIO_INPUT_CYCLE, IDC_PIO_INPUT_CYCLE_SPIN, IDC_PIO_INPUT_REF,
                           IDC_PIO_INPUT_BROWSE};
constexpr Direction kOutput{IDC_PIO_OUTPUT, IDC_PIO_OUTPUT_CYCLE, IDC_PIO_OUTPUT_CYCLE_SPIN, IDC_PIO_OUTPUT_REF,
                            IDC_PIO_OUTPUT_BROWSE};

// The buffer starts zeroed and holds 127 characters and the terminator; a longer string is cut.
std::string ModuleString(UINT id) {
    char text[128] = {};
    AfxLoadString(id, text, sizeof text);
    return text;
}

}  // namespace

CPanelIOPpg::CPanelIOPpg() : CPropertyPageExt(IDD_PANEL_IO, 0) {}

// Creates the project's module record on first use, even if the user later cancels, and then loads
// the working copy from it. If the record cannot be resolved the working copy stays zeroed, that
// is, without modules.
BOOL CPanelIOPpg::Init(sPROJECT* project, HMODULE keptModule, tagFIELDREC*, WORD moduleCount, VADDR moduleTable) {
    project_ = project;
    kept_ = keptModule;
    moduleCount_ = moduleCount;
    moduleTable_ = moduleTable;
    work_ = std::make_unique<sPANELIOWORK>();
    std::memset(work_.get(), 0, sizeof *work_);
    if (project->panelIo == 0) {
        // The record is kept as a handle in the project and has to be resolved for each access; a
        // new one remembers the module table it was made with.
        project->panelIo = win32::heapCalloc(sizeof(sPANELIO));
        if (auto* created = win32::resolveAs<sPANELIO>(project->panelIo)) {
            created->moduleTable = moduleTable;
            created->moduleTableCount = moduleCount;
        }
    }
    if (const auto* stored = win32::resolveAs<sPANELIO>(project->panelIo)) work_->panelIo = *stored;
    // The stored count is limited to the size of the identifier array, since the loops over
    // modules rely on it as their bound.
    work_->panelIo.moduleCount = std::min<BYTE>(work_->panelIo.moduleCount, kPanelIoMaxModules);
    return TRUE;
}

void CPanelIOPpg::ReleaseWork() { work_.reset(); }

// The span points into the panel manager's block and copies nothing, so it is valid only as long
// as that block is.
std::span<const sIOMODULE> CPanelIOPpg::Table() const {
    // The table comes from the panel manager; only entries inside its block count.
    const std::span<BYTE> bytes = win32::resolve(moduleTable_);
    // A size that is no multiple of the entry size is rounded down, so a partial entry at the end
    // is left out.
    const std::size_t count = std::min<std::size_t>(moduleCount_, bytes.size() / sizeof(sIOMODULE));
    return {reinterpret_cast<const sIOMODULE*>(bytes.data()), count};
}

// Returns null for a code that the table does not contain. A stored record can hold such codes, so
// callers have to test the result.
const sIOMODULE* CPanelIOPpg::FindModule(WORD code) const {
    for (const sIOMODULE& module : Table())
        if (module.code == code) return &module;
    return nullptr;
}

BOOL CPanelIOPpg::OnInitDialog() {
    CPropertyPageExt::OnInitDialog();
    for (MECTimerMgr* timer : {&inputTimer_, &outputTimer_}) {
        timer->SubClassControls(timer == &inputTimer_ ? kInput.spin : kOutput.spin,
                                timer == &inputTimer_ ? kInput.cycle : kOutput.cycle, m_hWnd);
        timer->SetTimerMode(TIMER_MILLISECONDS_ONLY);
        // The project keeps a cycle in one byte in units of 10 ms: the upper limit of 2550 ms
        // becomes 255, the largest value that fits.
        timer->SetRangeStepMiliSec(0, 2550, 10);
    }
    // The arrows of the two module spins only say which way they were pressed.
    for (UINT spin : {IDC_PIO_ADD_REMOVE, IDC_PIO_MOVE}) {
        ::SendDlgItemMessage(m_hWnd, static_cast<int>(spin), UDM_SETRANGE32, 0, 2);
        ::SendDlgItemMessage(m_hWnd, static_cast<int>(spin), UDM_SETPOS32, 0, 1);
    }
    const sTARGSETUP& target = project_->targetSetup;
    work_->inputCycle = target.panelInputCycle;
    work_->outputCycle = target.panelOutputCycle;
    // Rows are added in table order because AddModule uses the selected row directly as an index
    // into Table().
    for (const sIOMODULE& module : Table())
        ::SendDlgItemMessage(m_hWnd, IDC_PIO_AVAILABLE, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(module.name));
    // A code without a table entry still gets a row with a substitute name; leaving it out would
    // shift the rows against the modules array.
    for (int i = 0; i < work_->panelIo.moduleCount; ++i) {
        const sIOMODULE* module = FindModule(work_->panelIo.modules[i]);
        const std::string name = module ? std::string(module->name, strnlen(module->name, sizeof module->name))
                                        : ModuleString(IDS_UNKNOWN_MODULE);
        ::SendDlgItemMessage(m_hWnd, IDC_PIO_CONNECTED, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
    }
    // A direction that is off has no address of its own yet. It starts from the panel's or the
    // controller's reserved area, which PlaceDefault then moves past that area's elements.
    std::memcpy(&work_->input, work_->inputCycle ? &target.panelInputArea : &target.panelArea, sizeof(uPLCADR));
    std::memcpy(&work_->output, work_->outputCycle ? &target.panelOutputArea : &target.controllerArea, sizeof(uPLCADR));
    // This may replace the address by one on another controller, so it has to come before
    // PlaceDefault, which loads the driver by the address's protocol.
    CheckReferenceController(work_->input, TRUE);
    CheckReferenceController(work_->output, TRUE);
    // Only a direction that is off gets a default place; a configured address is kept. If a
    // default cannot be placed, the cycle, reference and browse controls of both directions are
    // disabled and the stored values are not shown.
    if ((work_->inputCycle == 0 && !PlaceDefault(work_->input, kInputOffset)) ||
        (work_->outputCycle == 0 && !PlaceDefault(work_->output, kOutputOffset))) {
        EnableInput(false);
        EnableOutput(false);
        return TRUE;
    }
    ShowDirections();
    return TRUE;
}

// Moves the reference by offset and returns false if the driver does not load or the move fails.
// The offsets match the full default sizes of the reserved areas: 8 for the time, 2 for the status
// and 2 for the page make 12 for the input, and 2 for the page request, 4 for the LEDs and 2 for
// the control word make 8 for the output.
bool CPanelIOPpg::PlaceDefault(uPLCADR& reference, long offset) {
    ScopedDriver driver;
    if (!CurrentInterfaceHost().LoadDriverForProtocol(reference.record.protocolCode, driver.Get()) ||
        !driver->IsValid())
        return false;
    // work_->setup is scratch space that each call fills again. The driver needs the node's setup
    // before the address is moved.
    CurrentInterfaceHost().GetNodeSetup(reference.record.nodeKey, work_->setup);
    driver->SetPlcSetup(&work_->setup);
    return MoveProjectAddress(driver, reference, work_->setup, offset) == 0;
}

void CPanelIOPpg::ShowDirections() {
    ShowReference(true);
    ShowReference(false);
    // Cycles count in units of 10 ms while the timer control takes milliseconds, so a cycle of 10
    // is shown as 100 ms.
    inputTimer_.SetTimerPos(work_->inputCycle * 10, TIMER_MILLISECONDS);
    outputTimer_.SetTimerPos(work_->outputCycle * 10, TIMER_MILLISECONDS);
    ::CheckDlgButton(m_hWnd, IDC_PIO_INPUT, work_->inputCycle ? BST_CHECKED : BST_UNCHECKED);
    ::CheckDlgButton(m_hWnd, IDC_PIO_OUTPUT, work_->outputCycle ? BST_CHECKED : BST_UNCHECKED);
    EnableInput(work_->inputCycle != 0);
    EnableOutput(work_->outputCycle != 0);
}

// Writes the stored address over whatever the edit shows, which is also how a rejected entry is
// undone.
void CPanelIOPpg::ShowReference(bool input) {
    const uPLCADR& reference = input ? work_->input : work_->output;
    ::SetDlgItemText(m_hWnd, static_cast<int>(input ? kInput.reference : kOutput.reference),
                     CurrentInterfaceHost().AddressText(reference).c_str());
}

// The check box itself is not touched, so a direction that is off can still be switched on.
void CPanelIOPpg::EnableInput(bool enable) {
    inputTimer_.Enable(enable);
    EnableDlgItem(kInput.reference, enable);
    EnableDlgItem(kInput.browse, enable);
}

void CPanelIOPpg::EnableOutput(bool enable) {
    outputTimer_.Enable(enable);
    EnableDlgItem(kOutput.reference, enable);
    EnableDlgItem(kOutput.browse, enable);
}

// Handled commands mark the page as modified, and the base class gets the message in either case.
BOOL CPanelIOPpg::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    bool modified = true;
    if (code == BN_CLICKED && id == IDC_PIO_INPUT) OnDirection(true);
    else if (code == BN_CLICKED && id == IDC_PIO_OUTPUT) OnDirection(false);
    else if (code == BN_CLICKED && id == IDC_PIO_INPUT_BROWSE) OnBrowse(true);
    else if (code == BN_CLICKED && id == IDC_PIO_OUTPUT_BROWSE) OnBrowse(false);
    else if (code == EN_KILLFOCUS && id == IDC_PIO_INPUT_REF) OnReferenceKillFocus(true);
    else if (code == EN_KILLFOCUS && id == IDC_PIO_OUTPUT_REF) OnReferenceKillFocus(false);
    else modified = false;
    if (modified) SetModified(TRUE);
    return CPropertyPageExt::OnCommand(wParam, lParam);
}

// Turns the arrows of the two module spins into list actions. A positive step removes the selected
// module or moves it down, a negative one adds a module or moves it up.
BOOL CPanelIOPpg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header != nullptr && header->code == UDN_DELTAPOS &&
        (header->idFrom == IDC_PIO_ADD_REMOVE || header->idFrom == IDC_PIO_MOVE)) {
        const bool up = reinterpret_cast<const NMUPDOWN*>(lParam)->iDelta > 0;
        if (header->idFrom == IDC_PIO_ADD_REMOVE) {
            if (up) RemoveModule();
            else AddModule();
        } else {
            MoveModule(!up);
        }
        SetModified(TRUE);
        *result = 1;  // the spin keeps its position
        return TRUE;
    }
    return CPropertyPageExt::OnNotify(wParam, lParam, result);
}

// Ticking a direction starts it at the default cycle and not at the one it had before. Unticking
// sets the cycle to 0 but keeps the address in work_, so ticking again in the same session brings
// it back.
void CPanelIOPpg::OnDirection(bool input) {
    const bool ticked = ::IsDlgButtonChecked(m_hWnd, static_cast<int>(input ? kInput.check : kOutput.check)) ==
                        BST_CHECKED;
    WORD& cycle = input ? work_->inputCycle : work_->outputCycle;
    cycle = ticked ? kDefaultCycle : 0;
    (input ? inputTimer_ : outputTimer_).SetTimerPos(cycle * 10, TIMER_MILLISECONDS);
    if (input) EnableInput(ticked);
    else EnableOutput(ticked);
}

// Appends the module selected in the available list to the record and to the connected list.
// Nothing happens without a selection or when the record is full; too many input or output bytes
// give a message and leave both unchanged. Afterwards the new row is selected in the connected
// list and the available list has no selection.
void CPanelIOPpg::AddModule() {
    const auto selected = ::SendDlgItemMessage(m_hWnd, IDC_PIO_AVAILABLE, LB_GETCURSEL, 0, 0);
    const std::span<const sIOMODULE> table = Table();
    if (selected < 0 || static_cast<std::size_t>(selected) >= table.size()) return;
    sPANELIO& record = work_->panelIo;
    // The record holds eight identifiers, whatever their byte counts.
    if (record.moduleCount >= kPanelIoMaxModules) return;
    const sIOMODULE& module = table[static_cast<std::size_t>(selected)];
    // The totals are added up afresh from the record on each call. Connected codes that the table
    // does not know count as 0 bytes.
    int inputs = 0, outputs = 0;
    for (int i = 0; i < record.moduleCount; ++i) {
        if (const sIOMODULE* connected = FindModule(record.modules[i])) {
            inputs += connected->inputBytes;
            outputs += connected->outputBytes;
        }
    }
    // A total that exactly reaches the limit is still accepted.
    if (inputs + module.inputBytes > kPanelIoMaxBytes) {
        ::MessageBox(m_hWnd, ModuleString(IDS_TOO_MANY_INPUT_BYTES).c_str(), nullptr, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    if (outputs + module.outputBytes > kPanelIoMaxBytes) {
        ::MessageBox(m_hWnd, ModuleString(IDS_TOO_MANY_OUTPUT_BYTES).c_str(), nullptr, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // The name may fill its field without a terminator, so its length is bounded by the field
    // before it goes to the list box.
    const std::string name(module.name, strnlen(module.name, sizeof module.name));
    ::SendDlgItemMessage(m_hWnd, IDC_PIO_CONNECTED, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
    // The new identifier goes to the end, just as its row does, which keeps list and record in
    // step.
    record.modules[record.moduleCount++] = module.code;
    ::SendDlgItemMessage(m_hWnd, IDC_PIO_AVAILABLE, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    ::SendDlgItemMessage(m_hWnd, IDC_PIO_CONNECTED, LB_SETCURSEL, record.moduleCount - 1, 0);
}

void CPanelIOPpg::RemoveModule() {
    const auto selected = ::SendDlgItemMessage(m_hWnd, IDC_PIO_CONNECTED, LB_GETCURSEL, 0, 0);
    sPANELIO& record = work_->panelIo;
    if (selected < 0 || selected >= record.moduleCount) return;
    ::SendDlgItemMessage(m_hWnd, IDC_PIO_CONNECTED, LB_DELETESTRING, static_cast<WPARAM>(selected), 0);
    // Closes the gap in the record: with three identifiers 5, 7, 9 and row 0 selected, the copy
    // gives 7, 9, 9, and the next line clears the last slot and leaves 7, 9 with a count of 2. The
    // forward copy may overlap because the target lies before the source.
    std::copy(record.modules + selected + 1, record.modules + record.moduleCount, record.modules + selected);
    record.modules[--record.moduleCount] = 0;
}

// Swaps the selected module with its neighbour in the record and in the list, and lets the
// selection follow it.
void CPanelIOPpg::MoveModule(bool up) {
    const auto selected = ::SendDlgItemMessage(m_hWnd, IDC_PIO_CONNECTED, LB_GETCURSEL, 0, 0);
    sPANELIO& record = work_->panelIo;
    if (selected < 0 || selected >= record.moduleCount) return;
    const LRESULT other = up ? selected - 1 : selected + 1;
    // The first row cannot go up and the last cannot go down; such a request is ignored.
    if (other < 0 || other >= record.moduleCount) return;
    std::swap(record.modules[selected], record.modules[other]);
    // Both texts are read before the rows are deleted, since the list box holds the only copy used
    // here.
    char first[256] = {}, second[256] = {};
    ::SendDlgItemMessage(m_hWnd, IDC_PIO_CONNECTED, LB_GETTEXT, static_cast<WPARAM>(selected), reinterpret_cast<LPARAM>(first));
    ::SendDlgItemMessage(m_hWnd, IDC_PIO_CONNECTED, LB_GETTEXT, static_cast<WPARAM>(other), reinterpret_cast<LPARAM>(second));
    // Deleting at the lower index twice removes both rows, because the second slides into the
    // place of the first.
    const LRESULT low = std::min(selected, other);
    ::SendDlgItemMessage(m_hWnd, IDC_PIO_CONNECTED, LB_DELETESTRING, static_cast<WPARAM>(low), 0);
    ::SendDlgItemMessage(m_hWnd, IDC_PIO_CONNECTED, LB_DELETESTRING, static_cast<WPARAM>(low), 0);
    // After the swap the lower line shows the module that was above it.
    const char* lowText = low == selected ? second : first;
    // Moving row 2 up gives selected 2, other 1 and low 1: the old text of row 2 goes into row 1
    // and the old text of row 1 into row 2.
    const char* highText = low == selected ? first : second;
    ::SendDlgItemMessage(m_hWnd, IDC_PIO_CONNECTED, LB_INSERTSTRING, static_cast<WPARAM>(low), reinterpret_cast<LPARAM>(lowText));
    ::SendDlgItemMessage(m_hWnd, IDC_PIO_CONNECTED, LB_INSERTSTRING, static_cast<WPARAM>(low + 1), reinterpret_cast<LPARAM>(highText));
    ::SendDlgItemMessage(m_hWnd, IDC_PIO_CONNECTED, LB_SETCURSEL, static_cast<WPARAM>(other), 0);
}

// The host edits the working address in place, and the text is redrawn only when it reports
// success.
void CPanelIOPpg::OnBrowse(bool input) {
    uPLCADR& reference = input ? work_->input : work_->output;
    if (CurrentInterfaceHost().EditFieldDefinition(m_hWnd, reference, kPanelIoFieldOptions, kPanelIoAreaSize, FALSE))
        ShowReference(input);
}

// Takes over a typed address if the host can decode it, and then shows the stored one again, so an
// entry that cannot be decoded is replaced by the previous address. An emptied edit returns early:
// it stays empty and the stored address is kept.
void CPanelIOPpg::OnReferenceKillFocus(bool input) {
    InterfaceHost& host = CurrentInterfaceHost();
    const UINT edit = input ? kInput.reference : kOutput.reference;
    uPLCADR& reference = input ? work_->input : work_->output;
    char typed[kTextSize] = {};
    ::GetDlgItemText(m_hWnd, static_cast<int>(edit), typed, sizeof typed);
    if (typed[0] == '\0') return;
    // Decoding works on a copy so that a failed conversion cannot damage the stored address.
    uPLCADR decoded = reference;
    if (host.ConvertLogicalAddressString(decoded, kTextOptionA, FALSE, ::GetDlgItem(m_hWnd, static_cast<int>(edit)),
                                         typed, kTextOptionB) == 1) {
        char current[kTextSize] = {};
        uPLCADR copy = reference;
        // The third argument chooses the direction: with TRUE the address is written as text, with
        // FALSE the text is read. If the typed text equals the plain text of the stored address,
        // that address is kept as it is, with all its other fields.
        host.ConvertLogicalAddressString(copy, kTextOptionA, TRUE, nullptr, current, kTextOptionB);
        if (std::strcmp(typed, current) != 0) reference = decoded;
    }
    ShowReference(input);
}

BOOL CPanelIOPpg::OnApply() {
    sTARGSETUP& target = project_->targetSetup;
    // The timers are read here and not on each change, so until now work_ holds the cycles from
    // opening or from the last tick. 250 ms is stored as 25.
    work_->inputCycle = static_cast<WORD>(inputTimer_.GetTimerValue() / 10);
    work_->outputCycle = static_cast<WORD>(outputTimer_.GetTimerValue() / 10);
    target.panelInputCycle = static_cast<BYTE>(work_->inputCycle);
    target.panelOutputCycle = static_cast<BYTE>(work_->outputCycle);
    // A direction that is off is stored with a zeroed address, so the default shown in the dialog
    // does not reach the project.
    const uPLCADR none{};
    std::memcpy(&target.panelInputArea, work_->inputCycle ? &work_->input : &none, sizeof(uPLCADR));
    std::memcpy(&target.panelOutputArea, work_->outputCycle ? &work_->output : &none, sizeof(uPLCADR));
    // The project's record is overwritten whole; its table handle and count come back unchanged
    // from the copy that Init made.
    if (auto* stored = win32::resolveAs<sPANELIO>(project_->panelIo)) *stored = work_->panelIo;
    CurrentInterfaceHost().SetDataChanged();
    return TRUE;
}

}  // namespace panelif
