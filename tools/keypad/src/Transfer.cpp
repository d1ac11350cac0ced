/*
 * Sends a keypad image to a memory card by two routes. DownloadToPanel works through the transfer
 * library: it fetches the card's file table, lets the user pick a keyboard number and downloads
 * the image. DownloadToCard runs an external card program hidden, first to list and inspect the
 * keyboards on the card, then to write the image; that write goes on in the background until
 * PollCardWrites finds it finished. Images pass through temporary files, and each path through the
 * code has to settle who removes them.
 */
#include "keypad/Transfer.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

#include "afx/CString.h"
#include "afxui/CWaitCursor.h"
#include "afxui/MessageMap.h"
#include "memcard/CardExitStatus.h"
#include "senddlg/CDownMgr.h"
#include "senddlg/SendDlgHost.h"
#include "sideprograms/SideProgramPath.h"
#include "win32/error.h"
#include "win32/file.h"
#include "win32/handle.h"
#include "win32/messagebox.h"
#include "win32/module.h"
#include "win32/process.h"
#include "win32/registry.h"
#include "win32/resources.h"
#include "win32/thread.h"
#include "win32ui/commctrl.h"
#include "win32ui/controls.h"
#include "win32ui/windows.h"
#include "pavabout/CompanyKey.h"

namespace keypad {

namespace {

namespace fs = std::filesystem;

constexpr UINT kCannotReadCard = 61453;
constexpr UINT kNoCard = 61454;
constexpr UINT kNoCardInformation = 61455;
constexpr UINT kSelectFile = 61456;
// First of four consecutive string ids, in the order of kFieldKinds. The kinds themselves count
// from 1, so kind 1 has this id and kind 4 the id three higher.
constexpr UINT kFirstFieldKind = 61471;
constexpr const char* kFieldKinds[] = {"Decimal Numeric Field", "Hex Numeric Field", "ASCII", "Message"};
constexpr int kFieldKindCount = 4;
constexpr const char* kFileTable = "SSFDCProps.bin";
constexpr uint8_t kKeypadImageMark = 1;
constexpr DWORD kPipeSize = 10000;
// Only this many bytes of an uploaded keyboard are read to find its field kinds.
constexpr std::size_t kUploadedHead = 4096;

constexpr int kDialogDownload = 3002;
constexpr int kDialogCardFiles = 142;
constexpr int kNewFile = 3017;
constexpr int kKeyboardList = 3015;
constexpr int kKindList = 3016;
constexpr int kFileTree = 1073;
constexpr int kDelete = 1075;
// Item data of the tree's group headings. Real entries carry an index into the records starting at
// 0, so 0 could not serve as the marker.
constexpr DWORD_PTR kRootItem = static_cast<DWORD_PTR>(-1);

void pause() { std::this_thread::sleep_for(std::chrono::milliseconds(100)); }

CString loadText(UINT id, const char* fallback) {
    CString text;
    if (!text.LoadString(id)) text = fallback;
    return text;
}

void showText(const CString& text) { MessageBox(nullptr, text.GetString(), nullptr, MB_OK | MB_ICONEXCLAMATION); }
void showMessage(UINT id, const char* fallback) { showText(loadText(id, fallback)); }

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

// Starts a command line hidden; the process handle, or null.
HANDLE startHidden(const std::string& commandLine, STARTUPINFO& startup, BOOL inheritHandles) {
    startup.cb = sizeof startup;
    // The flag is added rather than assigned, because readListing has already set
    // STARTF_USESTDHANDLES for its pipe.
    startup.dwFlags |= STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_HIDE;
    PROCESS_INFORMATION process{};
    // CreateProcess takes a writable command line, so it gets a copy of its own.
    std::string line = commandLine;
    if (!CreateProcess(nullptr, line.data(), nullptr, nullptr, inheritHandles, CREATE_NO_WINDOW, nullptr, nullptr,
                       &startup, &process))
        return nullptr;
    // Only the process handle is passed on, and the caller has to close it.
    if (process.hThread != nullptr) CloseHandle(process.hThread);
    return process.hProcess;
}

// Takes over the handle, which is no longer valid afterwards. The wait has no time limit and
// blocks the calling thread until the program ends.
void waitAndClose(HANDLE process) {
    WaitForSingleObject(process, INFINITE);
    CloseHandle(process);
}

// An empty path, as a failed MakeTempFile returns it, is ignored. Failures to delete go into the
// error code and are dropped, so this can be called on any exit path.
void removeFile(const std::string& path) {
    std::error_code error;
    if (!path.empty()) fs::remove(path, error);
}

std::vector<uint8_t> readHead(const std::string& path, std::size_t limit) {
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes(limit);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(limit));
    // Cuts the buffer to what was really read: a shorter file gives fewer bytes, and one that
    // cannot be opened gives none.
    bytes.resize(static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0)));
    return bytes;
}

void fillFieldKinds(CWnd* dialog) {
    HWND list = ::GetDlgItem(dialog->GetSafeHwnd(), kKindList);
    for (int i = 0; i < kFieldKindCount; ++i)
        SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(loadText(kFirstFieldKind + i, kFieldKinds[i]).GetString()));
}

// Kind k checks item k - 1; every other item is unchecked.
void checkFieldKinds(CWnd* dialog, const std::vector<int>& kinds) {
    HWND list = ::GetDlgItem(dialog->GetSafeHwnd(), kKindList);
    for (int i = 0; i < kFieldKindCount; ++i) {
        const bool used = std::find(kinds.begin(), kinds.end(), i + 1) != kinds.end();
        // Each item is set explicitly one way or the other, so the marks of the previously shown
        // keyboard disappear. LB_SETSEL takes the state first and the item index second.
        SendMessage(list, LB_SETSEL, used ? TRUE : FALSE, i);
    }
}

// The new-file check box: on, the list's selection is kept aside and the
// list disabled; off, the selection comes back.
void switchList(CWnd* dialog, bool newFile, int& savedSelection) {
    // Switching on twice in a row would save the -1 set by the first call and lose the real
    // selection, so calls should alternate.
    HWND list = ::GetDlgItem(dialog->GetSafeHwnd(), kKeyboardList);
    if (newFile) {
        savedSelection = static_cast<int>(SendMessage(list, LB_GETCURSEL, 0, 0));
        SendMessage(list, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    } else {
        SendMessage(list, LB_SETCURSEL, static_cast<WPARAM>(savedSelection), 0);
    }
    EnableWindow(list, newFile ? FALSE : TRUE);
}

int listSelection(CWnd* dialog) {
    return static_cast<int>(SendDlgItemMessage(dialog->GetSafeHwnd(), kKeyboardList, LB_GETCURSEL, 0, 0));
}

bool newFileChecked(CWnd* dialog) { return IsDlgButtonChecked(dialog->GetSafeHwnd(), kNewFile) == BST_CHECKED; }

}  // namespace

// Returns the lowest number from 1 to last, inclusive, that is not in use: with 1, 2 and 4 taken
// it is 3. If all are taken the result is -1.
int FirstFreeKeyboardNumber(const std::vector<int>& used, int last) {
    for (int number = 1; number <= last; ++number)
        if (std::find(used.begin(), used.end(), number) == used.end()) return number;
    return -1;
}

// Lists the kinds as digits between spaces: kinds 1 and 3 give " 1 3 ". An empty head, or one that
// does not begin with the keypad mark, gives a single space, which showKinds reads as no kinds.
// Values outside 1 to 4 are left out.
std::string FieldKindsText(std::span<const uint8_t> head) {
    std::string text = " ";
    if (head.empty() || head[0] != kKeypadImageMark) return text;
    CardFileRecord image{kCardKeyboardFile, 0, {head.begin(), head.end()}};
    for (uint8_t kind : image.FieldKinds())
        if (kind >= 1 && kind <= kFieldKindCount) text += std::to_string(kind) + " ";
    return text;
}

std::string ReadCardProgramPath() {
    const std::string company = pavabout::CompanyKey(pavabout::WithoutString::ShippedKey);
    return sideprograms::SideProgramPath("Software\\" + company + "MirSSFDC", {"MirSSFDC"});
}

// GetTempFileName also creates the file when its number argument is 0, so the caller owns a real
// file and must remove it. Only the first three characters of the prefix are used. An empty string
// means failure.
std::string MakeTempFile(const char* prefix) {
    char folder[MAX_PATH + 1] = {};
    char path[MAX_PATH + 1] = {};
    if (GetTempPath(sizeof folder, folder) == 0 || GetTempFileName(folder, prefix, 0, path) == 0) return "";
    return path;
}

// Reads the table from the host's folder under the name that callers pass to UploadSSFDCFileProps,
// so that call has to come first. A file that cannot be opened gives no value.
std::optional<std::vector<CardFileRecord>> ReadCardFileTable() {
    const std::string path = senddlg::hostIdentity().folder + kFileTable;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    return ParseFileTable(bytes);
}

// The download dialog over the panel's file table.

BEGIN_MESSAGE_MAP(CSubtypeDlg, CDialog)
    ON_BN_CLICKED(kNewFile, OnNewFile)
    ON_LBN_SELCHANGE(kKeyboardList, OnSelectKeyboard)
END_MESSAGE_MAP()

CSubtypeDlg::CSubtypeDlg(const std::vector<CardFileRecord>& records, CWnd* parent) : CDialog(kDialogDownload, parent) {
    // Keeps just the keyboards, so the list positions checked later are positions in m_keyboards
    // and not in the full table.
    for (const CardFileRecord& record : records)
        if (record.type == kCardKeyboardFile) m_keyboards.push_back(record);
}

BOOL CSubtypeDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    fillFieldKinds(this);
    HWND list = ::GetDlgItem(m_hWnd, kKeyboardList);
    for (std::size_t i = 0; i < m_keyboards.size(); ++i) {
        const int item = static_cast<int>(::SendMessage(list, LB_ADDSTRING, 0,
                                                      reinterpret_cast<LPARAM>(m_keyboards[i].Name().c_str())));
        ::SendMessage(list, LB_SETITEMDATA, static_cast<WPARAM>(item), static_cast<LPARAM>(i));
    }
    ::CheckDlgButton(m_hWnd, kNewFile, BST_CHECKED);
    // Nothing has been selected yet, so the saved selection is -1. Clearing the check box
    // therefore enables the list with no entry chosen, and OnOK insists on a choice.
    switchList(this, true, m_savedSelection);
    return TRUE;
}

void CSubtypeDlg::OnNewFile() { switchList(this, newFileChecked(this), m_savedSelection); }

// Without a valid selection the list of kinds stays empty, which clears all the marks.
void CSubtypeDlg::OnSelectKeyboard() {
    const int item = listSelection(this);
    std::vector<int> kinds;
    if (item >= 0 && static_cast<std::size_t>(item) < m_keyboards.size())
        for (uint8_t kind : m_keyboards[static_cast<std::size_t>(item)].FieldKinds()) kinds.push_back(kind);
    checkFieldKinds(this, kinds);
}

void CSubtypeDlg::OnOK() {
    if (newFileChecked(this)) {
        std::vector<int> used;
        for (const CardFileRecord& keyboard : m_keyboards) used.push_back(keyboard.number);
        // This is -1 when every number is taken. The dialog closes with IDOK all the same, and
        // DownloadToPanel checks the number and shows the message.
        m_number = FirstFreeKeyboardNumber(used, kLastPanelKeyboard);
        EndDialog(IDOK);
        return;
    }
    const int item = listSelection(this);
    m_number = item >= 0 && static_cast<std::size_t>(item) < m_keyboards.size()
                   ? m_keyboards[static_cast<std::size_t>(item)].number
                   : -1;
    // The dialog stays open after the message, so the user can still choose a file.
    if (m_number <= 0) {
        showMessage(kSelectFile, "Please, select the file you want overwrite.");
        return;
    }
    EndDialog(IDOK);
}

// The download dialog over the card program's listing.

BEGIN_MESSAGE_MAP(CSsfdcCardBurnerDlg, CDialog)
    ON_BN_CLICKED(kNewFile, OnNewFile)
    ON_LBN_SELCHANGE(kKeyboardList, OnSelectKeyboard)
END_MESSAGE_MAP()

CSsfdcCardBurnerDlg::CSsfdcCardBurnerDlg(std::string programPath, CWnd* parent)
    : CDialog(kDialogDownload, parent), m_program(std::move(programPath)) {}

// The file is reused for every keyboard inspected and lives as long as the dialog.
CSsfdcCardBurnerDlg::~CSsfdcCardBurnerDlg() { removeFile(m_romFile); }

BOOL CSsfdcCardBurnerDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    CWaitCursor wait;
    m_romFile = MakeTempFile("rom");
    fillFieldKinds(this);
    std::string listing;
    // Ends with 0, the same result as Cancel, which the caller takes as no number chosen.
    if (!readListing(listing)) {
        EndDialog(0);
        return TRUE;
    }
    HWND list = ::GetDlgItem(m_hWnd, kKeyboardList);
    // Each keyboard costs one run of the card program to upload it and find its kinds, all before
    // the dialog is shown.
    for (const CardKeyboard& keyboard : ParseKeyboardListing(listing)) {
        ::SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(keyboard.name.c_str()));
        m_keyboards.push_back({keyboard.number, uploadKinds(keyboard.number)});
    }
    ::SendMessage(list, LB_SETCURSEL, 0, 0);
    ::CheckDlgButton(m_hWnd, kNewFile, BST_CHECKED);
    // The first entry was selected just above, so this call saves it, and clearing the check box
    // brings it back.
    applyNewFile();
    ::SetForegroundWindow(m_hWnd);
    return TRUE;
}

// Runs the card program with its output and error streams on a pipe and collects the text until
// the pipe closes. Returns false if the pipe cannot be made or reading breaks off with an
// unexpected error.
bool CSsfdcCardBurnerDlg::readListing(std::string& listing) const {
    // The last member makes the pipe handles inheritable, without which the program could not
    // write to them.
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &inherit, kPipeSize)) return false;
    STARTUPINFO startup{};
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = writeEnd;
    startup.hStdError = writeEnd;
    HANDLE process = startHidden(quoted(m_program) + " /kbd", startup, TRUE);
    // Only the program writes now: its end of output ends the reading.
    CloseHandle(writeEnd);
    // Stays true when the program does not start: the listing is then empty, and the dialog opens
    // with no keyboards.
    bool read = true;
    if (process != nullptr) {
        std::vector<char> buffer(kPipeSize);
        DWORD got = 0;
        while (ReadFile(readEnd, buffer.data(), kPipeSize, &got, nullptr) && got > 0) listing.append(buffer.data(), got);
        // Once the program closes its end, ReadFile fails with ERROR_BROKEN_PIPE, which is the
        // normal end here. The error code has to be fetched before another call can replace it.
        read = GetLastError() == ERROR_BROKEN_PIPE || got > 0;
        // The wait follows the reading because a program that fills the pipe blocks until someone
        // empties it; waiting first could hang both sides.
        waitAndClose(process);
    }
    CloseHandle(readEnd);
    return read;
}

// Uploads one keyboard into the temporary file and waits for it to finish, then derives the kinds
// from the file's head. A missing temporary file or a failed start gives a single space, meaning
// no kinds.
std::string CSsfdcCardBurnerDlg::uploadKinds(int number) const {
    if (m_romFile.empty()) return " ";
    // A failed upload must not show the kinds of the keyboard read before.
    win32::replaceFileContents(m_romFile, {});
    STARTUPINFO startup{};
    HANDLE process =
        startHidden(quoted(m_program) + " /uplwince " + quoted(m_romFile) + " 6 " + std::to_string(number), startup, FALSE);
    if (process == nullptr) return " ";
    waitAndClose(process);
    return FieldKindsText(readHead(m_romFile, kUploadedHead));
}

void CSsfdcCardBurnerDlg::applyNewFile() {
    // With no keyboard to overwrite, the check box cannot be cleared: it is ticked again before
    // its state is read.
    if (m_keyboards.empty()) ::CheckDlgButton(m_hWnd, kNewFile, BST_CHECKED);
    const bool newFile = newFileChecked(this);
    switchList(this, newFile, m_savedSelection);
    if (newFile) {
        checkFieldKinds(this, {});
    } else {
        OnSelectKeyboard();
    }
}

void CSsfdcCardBurnerDlg::OnNewFile() { applyNewFile(); }

void CSsfdcCardBurnerDlg::OnSelectKeyboard() {
    const int item = listSelection(this);
    showKinds(item >= 0 && static_cast<std::size_t>(item) < m_keyboards.size()
                  ? m_keyboards[static_cast<std::size_t>(item)].kinds
                  : std::string());
}

// Turns the text from FieldKindsText back into numbers, so " 1 3 " marks the first and third
// items. It stops after four numbers or at the end of the text.
void CSsfdcCardBurnerDlg::showKinds(const std::string& kinds) {
    std::istringstream in(kinds);
    std::vector<int> checked;
    int kind = 0;
    for (int i = 0; i < kFieldKindCount && in >> kind; ++i)
        if (kind != 0) checked.push_back(kind);
    checkFieldKinds(this, checked);
}

// The dialog's result is the keyboard number itself, with 0 for no choice. An empty card gives
// number 1 straight away.
void CSsfdcCardBurnerDlg::OnOK() {
    if (m_keyboards.empty()) {
        EndDialog(1);
        return;
    }
    if (newFileChecked(this)) {
        std::vector<int> used;
        for (const Keyboard& keyboard : m_keyboards) used.push_back(keyboard.number);
        const int number = FirstFreeKeyboardNumber(used, kLastCardKeyboard);
        // With all numbers taken the dialog stays open, so the user can clear the check box and
        // overwrite a keyboard instead.
        if (number < 1) {
            showMessage(kSelectFile, "Please, select the file you want overwrite.");
            return;
        }
        EndDialog(number);
        return;
    }
    const int item = listSelection(this);
    if (item < 0 || static_cast<std::size_t>(item) >= m_keyboards.size()) {
        showMessage(kSelectFile, "Please, select the file you want overwrite.");
        return;
    }
    EndDialog(m_keyboards[static_cast<std::size_t>(item)].number);
}

// The usual IDCANCEL has the value 2 and would be taken for keyboard number 2, so Cancel ends with
// 0.
void CSsfdcCardBurnerDlg::OnCancel() { EndDialog(0); }

// The card's files, read through the panel.

BEGIN_MESSAGE_MAP(CSSFDCFilesDlg, CDialog)
    ON_BN_CLICKED(kDelete, OnDelete)
    ON_NOTIFY(TVN_SELCHANGED, kFileTree, OnTreeSelChanged)
END_MESSAGE_MAP()

CSSFDCFilesDlg::CSSFDCFilesDlg(CDownMgr& manager, CWnd* parent)
    : CDialog(kDialogCardFiles, parent), m_manager(manager) {}

BOOL CSSFDCFilesDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    load();
    return TRUE;
}

// Rebuilds the tree from a freshly fetched file table. It serves both the first display and the
// refresh after a deletion. If the table cannot be read the tree is left empty.
void CSSFDCFilesDlg::load() {
    HWND tree = ::GetDlgItem(m_hWnd, kFileTree);
    ::SendMessage(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
    pause();
    m_manager.UploadSSFDCFileProps(kFileTable);
    pause();
    m_records = ReadCardFileTable().value_or(std::vector<CardFileRecord>{});
    HTREEITEM codeRoot = nullptr;
    HTREEITEM keyboardRoot = nullptr;
    // The text pointer only has to last for the message, since the tree keeps its own copy; that
    // is why temporary strings may be passed.
    auto insert = [tree](const std::string& text, HTREEITEM parent, DWORD_PTR data) {
        TVINSERTSTRUCT item{};
        item.hParent = parent;
        item.hInsertAfter = TVI_LAST;
        item.item.mask = TVIF_TEXT | TVIF_PARAM;
        item.item.pszText = const_cast<char*>(text.c_str());
        item.item.lParam = static_cast<LPARAM>(data);
        return reinterpret_cast<HTREEITEM>(::SendMessage(tree, TVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&item)));
    };
    for (std::size_t i = 0; i < m_records.size(); ++i) {
        const CardFileRecord& record = m_records[i];
        // Picks the heading a record belongs under; records of other types get no entry. A heading
        // is created with its first record, so a card without code files shows no such group.
        HTREEITEM* root = record.type == kCardCodeFile       ? &codeRoot
                          : record.type == kCardKeyboardFile ? &keyboardRoot
                                                             : nullptr;
        if (root == nullptr) continue;
        if (*root == nullptr)
            *root = insert(record.type == kCardCodeFile ? "Mips Code Files" : "Keyboards", TVI_ROOT, kRootItem);
        // The item carries the index in m_records, not the position in the tree, which differs as
        // soon as a record is skipped or grouped.
        insert(record.Name(), *root, i);
    }
    updateDelete();
}

// Gives no value when nothing is selected, when a heading is selected, or when the index lies
// outside the current records.
std::optional<std::size_t> CSSFDCFilesDlg::selectedRecord() const {
    HWND tree = ::GetDlgItem(m_hWnd, kFileTree);
    auto selected = reinterpret_cast<HTREEITEM>(::SendMessage(tree, TVM_GETNEXTITEM, TVGN_CARET, 0));
    if (selected == nullptr) return std::nullopt;
    TVITEM item{};
    item.mask = TVIF_PARAM;
    item.hItem = selected;
    if (!::SendMessage(tree, TVM_GETITEM, 0, reinterpret_cast<LPARAM>(&item))) return std::nullopt;
    const auto index = static_cast<DWORD_PTR>(item.lParam);
    if (index == kRootItem || index >= m_records.size()) return std::nullopt;
    return index;
}

void CSSFDCFilesDlg::updateDelete() { ::EnableWindow(::GetDlgItem(m_hWnd, kDelete), selectedRecord() ? TRUE : FALSE); }

void CSSFDCFilesDlg::OnTreeSelChanged(NMHDR*, LRESULT* result) {
    updateDelete();
    if (result != nullptr) *result = 0;
}

void CSSFDCFilesDlg::OnDelete() {
    const auto index = selectedRecord();
    if (!index) return;
    // This reference points into m_records, which load replaces, so it must not be used after that
    // call.
    const CardFileRecord& record = m_records[*index];
    m_manager.DeleteFileOnSSFDC(record.type, record.number);
    pause();
    load();
}

void CSSFDCFilesDlg::OnOK() {
    m_manager.BreakComm();
    EndDialog(IDOK);
}

// Cancel takes the same path, so communication is broken off however the dialog is dismissed.
void CSSFDCFilesDlg::OnCancel() { OnOK(); }

// The transfer state and commands.

CKeypadTransfer::CKeypadTransfer(ImageWriter writer)
    : m_writer(std::move(writer)), m_manager(std::make_unique<CDownMgr>()), m_cardProgram(ReadCardProgramPath()) {
    m_manager->Init();
}

// The image files are left behind as well, since PollCardWrites is what removes them and a running
// program may still need its file.
CKeypadTransfer::~CKeypadTransfer() {
    // The writes run on; only their handles are let go.
    for (CardWrite& write : m_writes) CloseHandle(write.process);
}

bool CKeypadTransfer::IsUsed() { return m_manager->IsUsed() != 0; }

// Fetches the card's properties, then its file table, then asks for a number and downloads.
// m_ready is false during the library calls, so a second command arriving meanwhile returns at
// once; it is set again before any message or dialog appears. Every exit after the image is made
// removes it.
void CKeypadTransfer::DownloadToPanel() {
    if (!m_ready) return;
    const std::string image = MakeTempFile("dnl");
    // The writer may have failed after the temporary file was created, so the file is removed here
    // too.
    if (image.empty() || !m_writer(image)) {
        removeFile(image);
        return;
    }
    m_ready = false;
    pause();
    sSSFDCPROPERTY properties{};
    if (m_manager->UploadSSFDCProps(&properties) == 0) {
        m_ready = true;
        removeFile(image);
        showMessage(kCannotReadCard, "Can not read SSFDC properties!");
        return;
    }
    // The call itself succeeded, but both values being zero is taken to mean that no card is
    // present.
    if (properties.value12 == 0 && properties.value16 == 0) {
        m_ready = true;
        removeFile(image);
        showMessage(kNoCard, "No SSFDC !");
        return;
    }
    const int listed = m_manager->UploadSSFDCFileProps(kFileTable);
    m_ready = true;
    // Ends without a message here, unlike the other failures.
    if (listed == 0) {
        removeFile(image);
        return;
    }
    pause();
    const auto records = ReadCardFileTable();
    if (!records) {
        removeFile(image);
        showMessage(kNoCardInformation, "No SSFDC information!\nCheck if SSFDC card is inserted");
        return;
    }
    CSubtypeDlg dialog(*records);
    if (dialog.DoModal() == IDOK) {
        if (dialog.GetNumber() < 1)
            showMessage(kSelectFile, "Please, select the file you want overwrite.");
        else
            m_manager->Download(image.c_str(), kCardKeyboardFile, dialog.GetNumber());
    }
    // The transfer library holds the bytes from here on.
    removeFile(image);
}

void CKeypadTransfer::CommunicationParameters() { m_manager->ChangeParams(); }

void CKeypadTransfer::CardFiles() {
    CSSFDCFilesDlg dialog(*m_manager);
    dialog.DoModal();
}

void CKeypadTransfer::DownloadToCard() {
    const std::string image = MakeTempFile("burn");
    if (image.empty() || !m_writer(image)) {
        removeFile(image);
        return;
    }
    CSsfdcCardBurnerDlg dialog(m_cardProgram);
    const int number = static_cast<int>(dialog.DoModal());
    // Covers Cancel, a listing that could not be read and a dialog that could not be created,
    // since DoModal reports that last case as -1 or 0.
    if (number <= 0) {
        removeFile(image);
        return;
    }
    // Sized for two paths of MAX_PATH plus the fixed words and the number; snprintf cuts off
    // anything longer.
    char line[2 * MAX_PATH + 64];
    std::snprintf(line, sizeof line, "\"%s\"  /diswcedlg /wince \"%s\" 6 %d", m_cardProgram.c_str(), image.c_str(),
                  number);
    STARTUPINFO startup{};
    HANDLE process = startHidden(line, startup, FALSE);
    if (process == nullptr) {
        removeFile(image);
        showText(CString("Can not start the card program:\n") + m_cardProgram.c_str());
        return;
    }
    // From here the entry owns both the process handle and the image file, and PollCardWrites
    // releases them once the program has ended.
    m_writes.push_back({process, image});
}

// Checks each write without waiting and cleans up those that have ended. Returns true while any
// are still running, so the caller knows whether to poll again.
bool CKeypadTransfer::PollCardWrites() {
    for (auto it = m_writes.begin(); it != m_writes.end();) {
        DWORD status = STILL_ACTIVE;
        // If the status cannot be fetched, the entry is handled as finished instead of being
        // polled for ever.
        if (GetExitCodeProcess(it->process, &status) && status == STILL_ACTIVE) {
            ++it;
            continue;
        }
        CloseHandle(it->process);
        removeFile(it->file);
        // Erasing invalidates the iterator, so the loop goes on from the one returned.
        it = m_writes.erase(it);
        // Card errors the program shows itself; a status it never gives
        // means it did not run as the card program.
        if (!memcard::DecodeCardExitStatus(status))
            showText(CString("The card program did not run:\n") + m_cardProgram.c_str());
    }
    return !m_writes.empty();
}

}  // namespace keypad
