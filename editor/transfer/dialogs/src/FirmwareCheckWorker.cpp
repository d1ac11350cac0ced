// The firmware worker runs on the transfer dialog's thread; its boxes and
// its two dialogs are owned by the transfer window and run on the
// user-interface thread (the window layer carries them there).
#include "transferdialogs/FirmwareCheckWorker.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>

#include "panellink/EthPanLink.h"
#include "panellink/LinkTiming.h"
#include "panellink/P32PANLINK.h"
#include "transferdialogs/resource.h"
#include "transferdialogs/DownloadWorker.h"
#include "transferdialogs/TransDlg.h"
#include "win32/messagebox.h"
#include "win32/module.h"
#include "win32/ini.h"
#include "win32/registry.h"
#include "win32/resources.h"
#include "win32ui/controls.h"
#include "win32ui/dialog.h"
#include "win32ui/gdi.h"
#include "win32ui/messages.h"
#include "win32ui/window.h"

namespace transferdialogs {

using namespace transfer;

namespace {

constexpr std::size_t kFileListRoom = 0x10000;
constexpr DWORD kSerialByteTimeout = 6000;
constexpr DWORD kCodeFileWindow = 0x8000;
constexpr BYTE kDownloadDirection = 67;
constexpr BYTE kCardBank = 9;
constexpr BYTE kCardSubtype = 6;
constexpr BYTE kCodeFileSubId = 4;
constexpr UINT kFirmwareHelpContext = 131737;
constexpr int kVersionForWarning = 565;

// The module's state: the panel's card as last read and the setup.
struct FirmwareState {
    // Guards the fields below. It is not recursive, so nothing that takes it, such as
    // CurrentFirmwareCheckSetup or Box, may be called while it is held.
    std::mutex lock;
    FirmwareCheckSetup setup;
    std::vector<BYTE> rawList;
    std::vector<PanelCardFile> panelFiles;
    CardProperties card;
};
FirmwareState& State() {
    static FirmwareState state;
    return state;
}

HINSTANCE OwnModule() {
    static const int anchor = 0;
    return win32::moduleOfAddress(&anchor);
}

std::string Text(UINT id) {
    char buffer[1024] = {};
    LoadString(OwnModule(), id, buffer, sizeof buffer);
    return buffer;
}

HWND Window() { return CurrentTransferState().transferWindow.load(); }
// Posting does not wait, so the worker can report to the transfer window even while that window
// waits for the worker to end.
void Post(UINT id, LPARAM value = 0) { PostMessage(Window(), WM_COMMAND, id, value); }
void Progress(WPARAM code, LPARAM value = 0) { PostMessage(Window(), WM_TRANSFER_PROGRESS, code, value); }
bool Stopped() { return CurrentTransferState().stopTransfer.load(); }
// 1522 when the user stopped, else 1518.
UINT StoppedOrRefused() { return Stopped() ? kCmdStoppedByUser : kCmdIncompatibleOptions; }

int Box(const std::string& text, UINT type) {
    return MessageBox(Window(), text.c_str(), CurrentFirmwareCheckSetup().caption.c_str(), type);
}

void PortError(const LinkOptions& link) {
    char text[256];
    std::snprintf(text, sizeof text, "Cannot open %s.", PortName(link.commPort).c_str());
    Box(text, MB_OK | MB_ICONWARNING);
}

bool OpenSerialAt(const LinkOptions& link, int baud) {
    const BYTE settings = SerialSettingsFor(baud);
    // StartComm reports success as 0, hence the comparison.
    return StartComm(static_cast<DWORD>(link.commPort), link.commRetries, kSerialByteTimeout, Window(), &settings) ==
           0;
}

// A source whose questions are the worker's boxes (Ethernet configuration).
class BoxSource : public DownloadSource {
public:
    // EnterEthernetConfiguration needs a DownloadSource, but this worker has no project to send,
    // so everything except ask() answers with an empty value.
    DownloadProject project() const override { return {}; }
    std::vector<BYTE> encodeImage(const SystemIdentification*) override { return {}; }
    bool hasDriverFor(BYTE) override { return false; }
    DriverIdentity driver() override { return {}; }
    std::vector<BYTE> driverImage() override { return {}; }
    int ask(const std::string& text, UINT type) override { return Box(text, type); }
};

// Opens the configured link; false after the box or message that says why.
bool OpenLink(const LinkOptions& link) {
    SetCommTransferWnd(Window());
    if (link.route == kRouteEthernet) {
        EthSetCommStatus(0);
        BoxSource source;
        if (!EnterEthernetConfiguration(source)) {
            Post(kCmdCommFailure);
            // The close request follows the failure message and is left out while the window is
            // disabled, as it is when a modal dialog is open over it.
            if (IsWindowEnabled(Window())) PostMessage(Window(), WM_CLOSE, 0, 0);
            return false;
        }
        return true;
    }
    if (link.route == kRouteMpi) return OpenNewerPanelLink(link);
    if (!OpenNewerPanelLink(link)) {
        PortError(link);
        return false;
    }
    return true;
}

// Closes the link; a serial panel moved to another rate goes back to 9600.
void CloseLink(const LinkOptions& link) {
    if (link.route == kRouteMpi) MPI_CloseLink();
    // Ethernet leaves here with nothing to close; what follows concerns the serial port alone.
    if (link.route != kRouteSerial) return;
    EndComm();
    // The port is opened a second time at the panel's present rate, because the panel must receive
    // the order to return to 9600 at the speed it still uses. With baudRate 9600 the first EndComm
    // is enough; with 38400 the sequence is close, reopen at 38400, pause 10 ms, order, close.
    if (link.baudRate == 9600 || !OpenSerialAt(link, link.baudRate)) return;
    panellink::pause(10);
    ReturnPanelTo9600();
    EndComm();
}

bool ReadCardProperties() {
    sSSFDCPROPERTY record{};
    // Here a nonzero result means success, the reverse of GetSystemIdentification and
    // BankTransferAll2, where 0 does.
    const bool read = UploadSSFDCProperties(&record) != 0;
    CardProperties card{record.value12, record.value14, record.value16, record.value18, record.value22, record.value26};
    // A read that fails outright says so too, so the transfer window does
    // not wait for a result that never comes.
    if (!read || !card.usable()) {
        Post(kCmdCardPropertiesFailed);
        return false;
    }
    // Locked only for the store, after the slow read over the link. A failed read has already
    // returned, so the previous card values stay in place.
    std::lock_guard guard(State().lock);
    State().card = card;
    return true;
}

std::optional<std::vector<BYTE>> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened gives nullopt and an empty file an empty vector; WriteCodeFile
    // skips both.
    if (!in) return std::nullopt;
    return std::vector<BYTE>(std::istreambuf_iterator<char>(in), {});
}

// Step 11: writes one chosen code file; false when the worker ends (the
// messages are posted).
enum class Written { kDone, kSkipped, kNoRoom, kFailed };
// Looks the record up in the firmware folder, checks the room on the card, sends the file and
// reads the card again. `index` serves only the progress code, while the transfer itself goes by
// the record's kind.
Written WriteCodeFile(const FirmwareSlot& slot, int index, DWORD blockSize, bool endOnNoRoom) {
    const std::string path = FindFolderFile(CurrentFirmwareCheckSetup().firmwareFolder, slot.record);
    auto data = path.empty() ? std::nullopt : ReadFile(path);
    if (!data || data->empty()) return Written::kSkipped;
    const DWORD size = static_cast<DWORD>(data->size());
    const BYTE kind = slot.record.kind;
    // Adds two answers from the stored card state, the one for this kind and the one for query
    // 131, and compares the sum with the file size. With 40000 and 20000, a file of 60000 bytes is
    // written and one of 60001 is refused. Nothing is read over the link here, so
    // ReadPanelFilesAndCard must have run before.
    if (CardQuery(kind, false) + CardQuery(131, false) < size) {
        Post(kCmdInsufficientMemory);
        Post(kCmdByteCount, size);
        // IDOK is posted after the two messages about the missing room, so the transfer window
        // handles those first.
        if (endOnNoRoom) Post(IDOK);
        return Written::kNoRoom;
    }
    Progress(kProgressBoot + index);
    Progress(kProgressPercent, 0);
    Post(kCmdByteCount, size);
    SetFontSubtype(kind);
    const DWORD result = BankTransferAll2(kDownloadDirection, data->data(), kCardBank, kCardSubtype, kCodeFileSubId,
                                          kind, 0, size, size, kCodeFileWindow, blockSize, 1);
    // Reset before the result is looked at, so a failed transfer does not leave this kind set for
    // later transfers.
    SetFontSubtype(0);
    if (result != 0) {
        Post(StoppedOrRefused());
        return Written::kFailed;
    }
    // Refreshes the stored card values, so the room check for the next file does not use those
    // from before this write.
    ReadCardProperties();
    return Written::kDone;
}

// Handed to the update dialog as a callback, so the version is read over the link when the user
// presses Update, not when the dialog opens. A failed read gives nullopt, and the dialog then
// skips its warning.
std::optional<int> PanelVersionNow() {
    SystemIdentification identification;
    if (GetSystemIdentification(identification.data()) != 0) return std::nullopt;
    return static_cast<int>(identification.firmwareVersion());
}

// Steps 7 to 12 over the open link; 0 when the worker gave up before the
// transfer.
DWORD CheckAndWrite(const SystemIdentification& identification, const ApplicationResource& resource) {
    const FirmwareCheckSetup setup = CurrentFirmwareCheckSetup();
    const std::vector<FirmwareRecord> folderFiles = ReadFolderCodeFiles();
    // Must come before ProposeForPanel and the writing, which both work on the state it stores. It
    // has posted its own failure message when it returns false.
    if (!ReadPanelFilesAndCard()) return 0;

    // Stays 0 when there is no proposal, so that case ends through the same branch as a closed or
    // cancelled dialog.
    INT_PTR answer = 0;
    std::optional<FirmwareProposal> proposal = ProposeForPanel(identification.data(), folderFiles);
    if (!proposal) {
        char text[256];
        std::snprintf(text, sizeof text, Text(9981).c_str(), PanelFirmwareType(identification.data()));
        Box(text, MB_OK);
    } else {
        answer = RunUpdateFirmwareDialog(Window(), *proposal, folderFiles, setup.requiredKinds, PanelVersionNow);
    }
    // 1 comes back from both Update and Do not update. The latter clears the selections, so the
    // code below writes nothing and reports success; a result other than 1 gives up here.
    if (answer != 1) {
        Post(StoppedOrRefused());
        Post(IDOK);
        return 0;
    }

    // Code files are sent in blocks of the packet size worked out for this panel and its memory
    // option.
    const DWORD blockSize = GetBankParameters(identification, resource, CurrentDownloadOptions().memory).project.packetSize;
    bool any = false;
    for (const FirmwareSlot& slot : proposal->result) any = any || slot.selected();
    if (any) ShowWindow(Window(), SW_SHOW);
    const std::optional<int> written = WriteSelectedCodeFiles(*proposal, blockSize, true);
    // Sent rather than posted: the worker continues, and its caller closes the link, after the
    // transfer window has handled the command. Without a count nothing is sent, because
    // WriteCodeFile has already posted the reason.
    if (written) SendMessage(Window(), WM_COMMAND, *written != 0 ? kCmdUpgradeOnPanel : kCmdSuccess, 0);
    return 1;
}

}  // namespace

void SetFirmwareCheckSetup(FirmwareCheckSetup setup) {
    std::lock_guard guard(State().lock);
    State().setup = std::move(setup);
}

FirmwareCheckSetup CurrentFirmwareCheckSetup() {
    std::lock_guard guard(State().lock);
    // Returns a copy made under the lock, so a caller works with one consistent setup even if
    // SetFirmwareCheckSetup runs meanwhile.
    return State().setup;
}

std::string FirmwareListFilePath(const std::string& iniFile) {
    char name[256] = "";
    // Without the key the name is fname.tmp. A setting of "sub/list.txt" is reduced to "list.txt",
    // and "sub/" to an empty name, which falls back to fname.tmp below. The file is placed beside
    // the registry store file.
    GetPrivateProfileString("Pavimo", "FWTempFile", "fname.tmp", name, sizeof name, iniFile.c_str());
    // A plain name: a path in the setting does not move the file elsewhere.
    const std::string plain = std::filesystem::path(name).filename().string();
    const std::filesystem::path folder = std::filesystem::path(win32::registryStoreFile(HKEY_CURRENT_USER)).parent_path();
    return (folder / (plain.empty() || plain == "." || plain == ".." ? std::string("fname.tmp") : plain)).string();
}

std::vector<FirmwareRecord> ReadFolderCodeFiles() {
    const FirmwareCheckSetup setup = CurrentFirmwareCheckSetup();
    // The folder's contents go through the list file: it is written first and then read back as
    // records. If it cannot be read, the user sees a box and the caller goes on with an empty
    // list.
    WriteFirmwareListFile(setup.firmwareFolder, setup.listFile);
    if (auto list = ReadFirmwareListFile(setup.listFile)) return std::move(*list);
    Box("Can not open file", MB_OK);
    return {};
}

std::optional<FirmwareProposal> ProposeForPanel(const BYTE* identification,
                                                const std::vector<FirmwareRecord>& folderFiles) {
    const FirmwareCheckSetup setup = CurrentFirmwareCheckSetup();
    const BYTE type = PanelFirmwareType(identification);
    // bootList may be unset, and calling an empty std::function would throw, so an empty list
    // takes its place. When no expected types result, the caller gets nullopt and tells the user
    // the panel type.
    const auto expected = ExpectedTypes(setup.bootList ? setup.bootList(type) : std::vector<WORD>{}, type);
    if (!expected) return std::nullopt;
    std::vector<PanelCardFile> panelFiles;
    {
        // The list is copied in a short scope so that ProposeFirmware runs without the lock. The
        // setup was fetched earlier because fetching it takes the same lock.
        std::lock_guard guard(State().lock);
        panelFiles = State().panelFiles;
    }
    return ProposeFirmware(*expected, panelFiles, folderFiles, setup.requiredKinds);
}

// Writes the selected slots in index order and returns how many were written. A skipped file does
// not count: three selected with one missing from the folder gives 2. Lack of room or a failed
// transfer ends the loop with nullopt, and files written before that stay on the card.
std::optional<int> WriteSelectedCodeFiles(const FirmwareProposal& proposal, DWORD blockSize, bool endOnNoRoom) {
    int written = 0;
    for (int i = 0; i < kCodeKinds; ++i) {
        if (!proposal.result[i].selected()) continue;
        const Written outcome = WriteCodeFile(proposal.result[i], i, blockSize, endOnNoRoom);
        if (outcome == Written::kNoRoom || outcome == Written::kFailed) return std::nullopt;
        if (outcome == Written::kDone) ++written;
    }
    return written;
}

bool ReadPanelFilesAndCard() {
    std::vector<BYTE> list(kFileListRoom, 0);
    const DWORD length = UploadSSFDCFileProperties2(static_cast<DWORD>(list.size()), list.data());
    // A length beyond the buffer cannot describe data that was received whole, so it counts as a
    // failure, as does an empty answer.
    if (length == 0 || length > list.size()) {
        Post(kCmdFilePropertiesFailed);
        return false;
    }
    list.resize(length);
    bool oneByteAllowed = false;
    // A list of one byte needs a second look, so the panel is asked who it is. The byte is
    // accepted unless identification byte 15 is 'p' and byte 16 is 0; if the panel does not
    // answer, it is not accepted.
    if (length == 1) {
        SystemIdentification identification;
        oneByteAllowed = GetSystemIdentification(identification.data()) == 0 &&
                         !(identification.byteAt(15) == 'p' && identification.byteAt(16) == 0);
    }
    auto files = ParsePanelFileList(list.data(), list.size(), oneByteAllowed);
    if (!files) {
        Post(kCmdFilePropertiesFailed);
        return false;
    }
    {
        // The raw and the parsed list are replaced under one lock, so readers do not see one
        // without the other.
        std::lock_guard guard(State().lock);
        State().rawList = list;
        State().panelFiles = std::move(*files);
    }
    // True means that both the file list and the card values are fresh. If only the card read
    // fails, the new file list is already stored.
    return ReadCardProperties();
}

DWORD CardQuery(int query, bool refresh) {
    // The refresh runs before the lock is taken, because it locks the same mutex itself. A failed
    // refresh answers 0, so a caller sees no room rather than old values.
    if (refresh && !ReadPanelFilesAndCard()) return 0;
    std::lock_guard guard(State().lock);
    return CardQueryValue(query, State().panelFiles, State().card);
}

bool CardHoldsKinds(WORD mask) {
    // Only the low four bits name kinds to look for. A mask of 0x10 is true without asking the
    // panel, while 0x12 leaves 2 and reads the list. That list is local, so the stored state does
    // not change.
    if ((mask & 0x0F) == 0) return true;
    std::vector<BYTE> list(kFileListRoom, 0);
    const DWORD length = UploadSSFDCFileProperties2(static_cast<DWORD>(list.size()), list.data());
    if (length > list.size()) return false;
    return CardListHoldsKinds(list.data(), length, mask);
}

DWORD FirmwareCheckThreadProc(LPVOID) {
    // Cleared at the start, since a stop left from an earlier run would make a refusal here look
    // like the user's own stop.
    CurrentTransferState().stopTransfer = false;
    const FirmwareCheckSetup setup = CurrentFirmwareCheckSetup();
    // Without a firmware folder there is nothing to offer, so the worker ends with 1 before it
    // touches the link.
    if (setup.firmwareFolder.empty()) return 1;
    // One copy serves both OpenLink and CloseLink, so the link is closed with the route and rate
    // it was opened with, even if the options change meanwhile.
    const LinkOptions link = CurrentLinkOptions();
    if (!OpenLink(link)) return 0;

    SystemIdentification identification;
    ApplicationResource resource;
    DWORD result = 1;
    if (GetSystemIdentification(identification.data()) != 0 || GetApplicationResource(resource.data()) != 0) {
        PortError(link);
    } else if ((setup.projectPanelFlags & 0x40) == 0) {
        // Reached when bit 0x40 is clear in the project's panel flags: 0x3F ends here, 0x41 goes
        // on to the check.
        Box(Text(9990), MB_OK);
        Post(IDOK);  // posted: the dialog's OK waits for this worker to end
    } else {
        result = CheckAndWrite(identification, resource);
    }
    // Every end puts a panel moved to another rate back to 9600.
    CloseLink(link);
    return result;
}

// ---- "Update firmware" ----------------------------------------------------

namespace {

// Controls are addressed as base + i for i from 0 to kCodeKinds - 1, so the resource ids behind
// both bases must stay consecutive and in slot order.
constexpr int kPanelFields = IDC_FIRMWARE_PANEL_BOOT;
constexpr int kChoiceBoxes = IDC_FIRMWARE_CHOICE_BOOT;

// Lets the user pick a code file or none for each kind and writes the choice straight into the
// caller's proposal. Proposal and folder list are held by reference and must outlive the dialog.
// It ends with 1 to go on and 0 to give up.
class CUpdateFirmwareDlg {
public:
    CUpdateFirmwareDlg(FirmwareProposal& proposal, const std::vector<FirmwareRecord>& folderFiles, WORD required,
                       std::function<std::optional<int>()> panelVersion)
        : proposal_(proposal), folderFiles_(folderFiles), required_(required), panelVersion_(std::move(panelVersion)) {}
    ~CUpdateFirmwareDlg() {
        if (font_ != nullptr) DeleteObject(reinterpret_cast<HGDIOBJ>(font_));
    }

    INT_PTR Run(HWND owner) {
        return DialogBoxParam(OwnModule(), MAKEINTRESOURCE(IDD_UPDATE_FIRMWARE), owner, Procedure,
                              reinterpret_cast<LPARAM>(this));
    }

private:
    static INT_PTR CALLBACK Procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
        auto* self = reinterpret_cast<CUpdateFirmwareDlg*>(GetWindowLongPtr(dialog, DWLP_USER));
        switch (message) {
            case WM_INITDIALOG:
                self = reinterpret_cast<CUpdateFirmwareDlg*>(lParam);
                SetWindowLongPtr(dialog, DWLP_USER, lParam);
                self->dialog_ = dialog;
                self->OnInitDialog();
                // FALSE keeps the focus that OnInitDialog put on Do not update; TRUE would let
                // Windows move it to the first control.
                return FALSE;
            case WM_COMMAND:
                return self != nullptr && self->OnCommand(LOWORD(wParam), HIWORD(wParam));
            case WM_CLOSE: EndDialog(dialog, 0); return TRUE;
            default: return FALSE;
        }
    }

    void OnInitDialog() {
        font_ = CreateFont(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, FIXED_PITCH, "courier");
        for (int i = 0; i < kCodeKinds; ++i) {
            SendDlgItemMessage(dialog_, kPanelFields + i, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
            SendDlgItemMessage(dialog_, kChoiceBoxes + i, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
            const FirmwareSlot& own = proposal_.panel[i];
            if (own.present()) SetDlgItemText(dialog_, kPanelFields + i, FirmwareDisplayText(own.record, false).c_str());
            FillChoices(i);
        }
        // Runs after the loop because it judges the selections of all the boxes together.
        Validate();
        ShowWindow(GetDlgItem(dialog_, IDC_FIRMWARE_UPDATE), SW_SHOW);
        ShowWindow(GetDlgItem(dialog_, IDC_FIRMWARE_DO_NOT_UPDATE), SW_SHOW);
        EnableWindow(GetDlgItem(dialog_, IDC_FIRMWARE_DO_NOT_UPDATE), TRUE);
        ShowWindow(GetDlgItem(dialog_, IDCANCEL), SW_HIDE);
        SetFocus(GetDlgItem(dialog_, IDC_FIRMWARE_DO_NOT_UPDATE));
        SetWindowPos(dialog_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    }

    void FillChoices(int i) {
        // Slots count from 0 and kinds from 1, so slot 0 holds kind 1.
        const int kind = i + 1;
        const HWND box = GetDlgItem(dialog_, kChoiceBoxes + i);
        entries_[i].clear();
        // The row for no file is left out only when the kind is required and the panel lacks it,
        // because then one must be chosen. Rows and entries_[i] grow in step: row n of the box
        // stands for entries_[i][n].
        if (!(Required(required_, kind) && !proposal_.panel[i].present())) {
            SendMessage(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Text(9983).c_str()));
            entries_[i].push_back(nullptr);
        }
        for (const FirmwareRecord* file : OfferedFiles(folderFiles_, kind, proposal_.expected[i])) {
            SendMessage(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(FirmwareDisplayText(*file).c_str()));
            entries_[i].push_back(file);
        }
        // Happens when a required kind is missing on the panel and the folder offers no file. The
        // box shows a single disabled row that stands for no file, so Chosen reports nullptr for
        // it.
        if (entries_[i].empty()) {
            SendMessage(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Text(9984).c_str()));
            entries_[i].push_back(nullptr);
            SendMessage(box, CB_SETCURSEL, 0, 0);
            EnableWindow(box, FALSE);
            return;
        }
        // Row 0 is preselected unless the proposal picked a file that is among the rows; then the
        // first row that compares equal is taken.
        int selection = 0;
        if (proposal_.result[i].selected())
            for (std::size_t e = 0; e < entries_[i].size(); ++e)
                if (entries_[i][e] != nullptr && CompareFirmware(*entries_[i][e], proposal_.result[i].record) == 0) {
                    selection = static_cast<int>(e);
                    break;
                }
        SendMessage(box, CB_SETCURSEL, static_cast<WPARAM>(selection), 0);
    }

    std::array<const FirmwareRecord*, kCodeKinds> Chosen() const {
        std::array<const FirmwareRecord*, kCodeKinds> chosen{};
        for (int i = 0; i < kCodeKinds; ++i) {
            const auto at = SendDlgItemMessage(dialog_, kChoiceBoxes + i, CB_GETCURSEL, 0, 0);
            // CB_GETCURSEL gives CB_ERR, which is negative, when nothing is selected; that slot
            // then stays nullptr, like the row for no file.
            if (at >= 0 && static_cast<std::size_t>(at) < entries_[i].size()) chosen[i] = entries_[i][at];
        }
        return chosen;
    }

    void Validate() {
        const ChoiceCheck check = CheckFirmwareChoice(Chosen(), proposal_.panel, required_);
        // Update is available for a valid choice alone. Of the other outcomes only kIncompatible
        // brings a message, and the rest clear the text.
        EnableWindow(GetDlgItem(dialog_, IDC_FIRMWARE_UPDATE), check == ChoiceCheck::kValid);
        SetDlgItemText(dialog_, IDC_FIRMWARE_MESSAGE, check == ChoiceCheck::kIncompatible ? Text(9982).c_str() : "");
    }

    BOOL OnCommand(int id, int notification) {
        if (id >= kChoiceBoxes && id < kChoiceBoxes + kCodeKinds) {
            if (notification == CBN_SELCHANGE) Validate();
            return TRUE;
        }
        switch (id) {
            case IDC_FIRMWARE_UPDATE: OnUpdate(); return TRUE;
            case IDC_FIRMWARE_DO_NOT_UPDATE:
                // Clears just the selected bit, which makes WriteSelectedCodeFiles pass over the
                // slots; the records and other flags remain.
                for (FirmwareSlot& slot : proposal_.result) slot.flags &= static_cast<BYTE>(~kSlotSelected);
                EndDialog(dialog_, 1);
                return TRUE;
            case IDCANCEL: EndDialog(dialog_, 0); return TRUE;
            default: return FALSE;
        }
    }

    void OnUpdate() {
        const auto chosen = Chosen();
        // Asks the panel over the open link, so the worker must not have closed it yet. With no
        // callback or no answer the warning is left out.
        const std::optional<int> version = panelVersion_ ? panelVersion_() : std::nullopt;
        if (version) {
            // Refusing the warning ends the whole dialog with 0, before the loop below has changed
            // the proposal.
            if (auto text = FirmwareWarningVersion(*version, chosen); text && RunFirmwareWarning(dialog_, *text) != IDOK) {
                EndDialog(dialog_, 0);
                return;
            }
        }
        for (int i = 0; i < kCodeKinds; ++i) {
            FirmwareSlot& slot = proposal_.result[i];
            if (chosen[i] != nullptr) {
                // The record is copied by value, so the proposal stays valid after the dialog and
                // its pointers are gone.
                slot.record = *chosen[i];
                slot.flags |= kSlotSelected | kSlotPresent | kSlotFromFile;
            } else {
                slot.flags &= static_cast<BYTE>(~kSlotSelected);
            }
        }
        EndDialog(dialog_, 1);
    }

    FirmwareProposal& proposal_;
    const std::vector<FirmwareRecord>& folderFiles_;
    WORD required_;
    std::function<std::optional<int>()> panelVersion_;
    HWND dialog_ = nullptr;
    HFONT font_ = nullptr;
    // Points into folderFiles_, with nullptr for a row without a file; that list must not change
    // while the dialog is open.
    std::array<std::vector<const FirmwareRecord*>, kCodeKinds> entries_;
};

// The firmware warning: a red title and the steps the update takes.
class CFWWarningDlg {
public:
    explicit CFWWarningDlg(std::string version) : version_(std::move(version)) {}
    ~CFWWarningDlg() {
        if (title_ != nullptr) DeleteObject(reinterpret_cast<HGDIOBJ>(title_));
        if (body_ != nullptr) DeleteObject(reinterpret_cast<HGDIOBJ>(body_));
    }
    INT_PTR Run(HWND owner) {
        return DialogBoxParam(OwnModule(), MAKEINTRESOURCE(IDD_FIRMWARE_WARNING), owner, Procedure,
                              reinterpret_cast<LPARAM>(this));
    }

private:
    static INT_PTR CALLBACK Procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
        auto* self = reinterpret_cast<CFWWarningDlg*>(GetWindowLongPtr(dialog, DWLP_USER));
        switch (message) {
            case WM_INITDIALOG:
                self = reinterpret_cast<CFWWarningDlg*>(lParam);
                SetWindowLongPtr(dialog, DWLP_USER, lParam);
                self->OnInitDialog(dialog);
                return TRUE;
            case WM_CTLCOLORSTATIC:
                // Only the title is coloured, and other static texts get the default. The brush
                // returned belongs to the system, so it is not deleted here.
                if (self && reinterpret_cast<HWND>(lParam) == GetDlgItem(dialog, IDC_FIRMWARE_WARNING_TITLE)) {
                    SetTextColor(reinterpret_cast<HDC>(wParam), RGB(255, 0, 0));
                    SetBkMode(reinterpret_cast<HDC>(wParam), TRANSPARENT);
                    return reinterpret_cast<INT_PTR>(GetSysColorBrush(COLOR_BTNFACE));
                }
                return FALSE;
            case WM_COMMAND:
                switch (LOWORD(wParam)) {
                    case IDOK: EndDialog(dialog, IDOK); return TRUE;
                    case IDCANCEL: EndDialog(dialog, IDCANCEL); return TRUE;
                    // Help leaves the dialog open, so the user still has to answer with OK or
                    // Cancel.
                    case IDC_FIRMWARE_WARNING_HELP: OpenTransferHelp(kFirmwareHelpContext); return TRUE;
                    default: return FALSE;
                }
            default: return FALSE;
        }
    }

    void OnInitDialog(HWND dialog) {
        title_ = CreateFont(-20, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
        body_ = CreateFont(-16, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
        SendDlgItemMessage(dialog, IDC_FIRMWARE_WARNING_TITLE, WM_SETFONT, reinterpret_cast<WPARAM>(title_), FALSE);
        SendDlgItemMessage(dialog, IDC_FIRMWARE_WARNING_TEXT, WM_SETFONT, reinterpret_cast<WPARAM>(body_), FALSE);
        SetDlgItemText(dialog, IDC_FIRMWARE_WARNING_TITLE, "WARNING");
        char text[2048];
        // The resource string is the format and takes the version text as its one argument; output
        // beyond 2047 characters is cut.
        std::snprintf(text, sizeof text, Text(59505).c_str(), version_.c_str());
        SetDlgItemText(dialog, IDC_FIRMWARE_WARNING_TEXT, text);
    }

    std::string version_;
    HFONT title_ = nullptr;
    HFONT body_ = nullptr;
};

}  // namespace

INT_PTR RunUpdateFirmwareDialog(HWND owner, FirmwareProposal& proposal, const std::vector<FirmwareRecord>& folderFiles,
                                WORD required, std::function<std::optional<int>()> panelVersion) {
    // Edits `proposal` in place. The result is meaningful only as 1 or not 1, since DialogBoxParam
    // can also return -1 when the dialog cannot be created, and CheckAndWrite treats that as
    // giving up.
    CUpdateFirmwareDlg dialog(proposal, folderFiles, required, std::move(panelVersion));
    return dialog.Run(owner);
}

INT_PTR RunFirmwareWarning(HWND owner, const std::string& versionText) {
    CFWWarningDlg dialog(versionText);
    // IDOK means go on with the update; OnUpdate takes any other value as a refusal.
    return dialog.Run(owner);
}

}  // namespace transferdialogs
