// The dialog "ISaGRAF Application" (template 650), opened from the
// controller setup: loads, saves, removes and reloads the target code and
// the application kept in the project (ApplicationBlock.h).
#include <cstdio>
#include <cstring>
#include <string>

#include "ApplicationBlock.h"
#include "IsagrafFamily.h"
#include "mec/PlcSetupDlgRecord.h"
#include "plcframework/PluginModule.h"
#include "win32/file.h"
#include "win32/handle.h"
#include "win32/memory.h"
#include "win32/messagebox.h"
#include "win32ui/commdlg.h"
#include "win32ui/controls.h"
#include "win32ui/dialog.h"
#include "win32ui/messages.h"
#include "win32ui/window.h"

namespace plc::isagraf {
namespace {

enum Control : int {
    kStatus = 651, kLoadTarget = 657, kLoadApplication = 658, kSaveTarget = 660, kSaveApplication = 661,
    kExit = 663, kRemoveTarget = 664, kRemoveApplication = 665, kUpdateTarget = 667, kUpdateApplication = 668,
    kTargetPath = 670, kApplicationPath = 671,
};
enum Message : UINT {
    kSaveWithoutBlock = 2511, kRemoveWithoutBlock = 2512, kCannotSave = 2513, kCannotLoad = 2514,
    kUpdateWithoutBlock = 2515, kCannotOpen = 2516, kOverwrite = 2517,
};
constexpr char kTargetFilter[] = "Target code (*.bin)\0*.bin\0";
constexpr char kApplicationFilter[] = "ISaGRAF applic (*.x8m)\0*.x8m\0";

// The paths last used, kept while the plug-in is loaded.
struct DialogState {
    std::string targetPath;
    std::string applicationPath;
    PlcSetupDlgRecord* record = nullptr;
};
DialogState g_state;

sPROJECT* projectOf(const PlcSetupDlgRecord* record) {
    return record ? win32::resolveAs<sPROJECT>(record->projectValue) : nullptr;
}

int message(HWND dialog, UINT id, UINT flags = MB_OK) {
    const HINSTANCE caption = g_state.record ? CaptionModuleOf(*g_state.record) : nullptr;
    return ShowDriverMessage(dialog, caption, id, flags | MB_ICONEXCLAMATION);
}

// A file of the platform's file layer (either separator, any case).
class PlatformFile : public FileBytes {
public:
    explicit PlatformFile(const std::string& path)
        : handle_(CreateFile(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)) {}
    ~PlatformFile() override {
        if (isOpen()) CloseHandle(handle_);
    }
    PlatformFile(const PlatformFile&) = delete;
    PlatformFile& operator=(const PlatformFile&) = delete;
    bool isOpen() const { return handle_ != INVALID_HANDLE_VALUE && handle_ != nullptr; }
    DWORD size() const { return GetFileSize(handle_, nullptr); }
    std::size_t read(BYTE* data, std::size_t size) override {
        DWORD got = 0;
        return ReadFile(handle_, data, static_cast<DWORD>(size), &got, nullptr) ? got : 0;
    }
    std::size_t write(const BYTE*, std::size_t) override { return 0; }

private:
    HANDLE handle_;
};

// A saved file gathered in memory, then made whole: a failed save leaves the
// file that was there.
class SavedBytes : public FileBytes {
public:
    std::size_t read(BYTE*, std::size_t) override { return 0; }
    std::size_t write(const BYTE* data, std::size_t size) override {
        bytes_.append(reinterpret_cast<const char*>(data), size);
        return size;
    }
    bool saveAs(const std::string& path) const { return win32::replaceFileContents(path, bytes_); }

private:
    std::string bytes_;
};

std::string chooseFile(HWND dialog, const char* filter, bool open) {
    char path[kPathSize] = {};
    OPENFILENAME choice{};
    choice.lStructSize = sizeof choice;
    choice.hwndOwner = dialog;
    choice.lpstrFilter = filter;
    choice.nFilterIndex = 1;
    choice.lpstrFile = path;
    choice.nMaxFile = sizeof path;
    choice.Flags = open ? OFN_FILEMUSTEXIST | OFN_HIDEREADONLY : OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY;
    const BOOL chosen = open ? GetOpenFileName(&choice) : GetSaveFileName(&choice);
    return chosen ? std::string(path) : std::string();
}

void setEditText(HWND dialog, int id, const std::string& text) {
    SetDlgItemText(dialog, id, text.c_str());
    // Scrolled to show the whole path, its end included.
    SendDlgItemMessage(dialog, id, EM_SETSEL, static_cast<WPARAM>(text.size()), static_cast<LPARAM>(text.size()));
}

void refresh(HWND dialog) {
    const sPROJECT* project = projectOf(g_state.record);
    const auto header = project ? ReadApplicationHeader(*project) : std::nullopt;
    const DWORD target = header ? header->targetSize : 0, application = header ? header->applicationSize : 0;
    std::string status = target ? "TARGET CODE FILE:\t\tloaded" : "TARGET CODE FILE:\t\tnot loaded";
    status += "\r\nTARGET CODE SIZE:\t\t";
    if (target) status += std::to_string(target);
    status += application ? "\r\n\r\nISaGRAF APPLICATION FILE:\tloaded" : "\r\n\r\nISaGRAF APPLICATION FILE:\tnot loaded";
    status += "\r\nISaGRAF APPLICATION SIZE:\t";
    if (application) status += std::to_string(application);
    status += "\r\n\r\nISaGRAF APPLICATION NAME:\t";
    if (application) status.append(header->applicationName, strnlen(header->applicationName, kApplicationNameSize));
    SetDlgItemText(dialog, kStatus, status.c_str());
    for (const int id : {kSaveTarget, kRemoveTarget, kUpdateTarget, kLoadApplication})
        EnableWindow(GetDlgItem(dialog, id), target ? TRUE : FALSE);
    for (const int id : {kSaveApplication, kRemoveApplication, kUpdateApplication})
        EnableWindow(GetDlgItem(dialog, id), application ? TRUE : FALSE);
    setEditText(dialog, kTargetPath, target ? g_state.targetPath : std::string());
    setEditText(dialog, kApplicationPath, application ? g_state.applicationPath : std::string());
}

void loadTarget(HWND dialog, sPROJECT& project, const std::string& path) {
    PlatformFile file(path);
    if (!file.isOpen()) {
        message(dialog, kCannotOpen);
        return;
    }
    if (LoadTargetCode(project, path, file, file.size()) != BlockResult::Done) message(dialog, kCannotLoad);
}

void loadApplication(HWND dialog, sPROJECT& project, const std::string& path) {
    PlatformFile file(path);
    if (!file.isOpen()) {
        message(dialog, kCannotOpen);
        return;
    }
    if (LoadApplication(project, path, file, file.size()) != BlockResult::Done) message(dialog, kCannotLoad);
}

void save(HWND dialog, const sPROJECT& project, bool application) {
    if (project.driverData == 0) {
        message(dialog, kSaveWithoutBlock);
        return;
    }
    const std::string path = chooseFile(dialog, application ? kApplicationFilter : kTargetFilter, false);
    if (path.empty()) return;
    SavedBytes file;
    const BlockResult result = application ? SaveApplication(project, file) : SaveTargetCode(project, file);
    if (result != BlockResult::Done)
        message(dialog, kCannotSave);
    else if (!file.saveAs(path))
        message(dialog, GetLastError() == ERROR_DISK_FULL ? kCannotSave : kCannotOpen);
}

void onCommand(HWND dialog, int id) {
    sPROJECT* project = projectOf(g_state.record);
    if (id == kExit) {
        EndDialog(dialog, 0);
        return;
    }
    if (project == nullptr) return;
    const bool hasBlock = project->driverData != 0;
    switch (id) {
    case kLoadTarget: {
        if (hasBlock && message(dialog, kOverwrite, MB_YESNO | MB_DEFBUTTON2) != IDYES) return;
        const std::string path = chooseFile(dialog, kTargetFilter, true);
        if (!path.empty()) {
            g_state.targetPath = path;
            loadTarget(dialog, *project, path);
        }
        break;
    }
    case kLoadApplication: {
        const auto header = ReadApplicationHeader(*project);
        if (hasBlock && !header) {
            message(dialog, kCannotLoad);
            return;
        }
        if (header && header->applicationSize != 0 && message(dialog, kOverwrite, MB_YESNO | MB_DEFBUTTON2) != IDYES)
            return;
        const std::string path = chooseFile(dialog, kApplicationFilter, true);
        if (!path.empty()) {
            g_state.applicationPath = path;
            loadApplication(dialog, *project, path);
        }
        break;
    }
    case kSaveTarget:
    case kSaveApplication:
        save(dialog, *project, id == kSaveApplication);
        return;
    case kRemoveTarget:
        if (!hasBlock) {
            message(dialog, kRemoveWithoutBlock);
            return;
        }
        RemoveTargetCode(*project);
        g_state.targetPath.clear();
        g_state.applicationPath.clear();
        break;
    case kRemoveApplication:
        if (!hasBlock) {
            message(dialog, kRemoveWithoutBlock);
            return;
        }
        if (RemoveApplication(*project) != BlockResult::Done) message(dialog, kCannotSave);
        g_state.applicationPath.clear();
        break;
    case kUpdateTarget:
    case kUpdateApplication:
        if (!hasBlock) {
            message(dialog, kUpdateWithoutBlock);
            return;
        }
        if (id == kUpdateTarget) loadTarget(dialog, *project, g_state.targetPath);
        else loadApplication(dialog, *project, g_state.applicationPath);
        break;
    default:
        return;
    }
    refresh(dialog);
}

void centre(HWND dialog) {
    RECT own{}, parent{};
    GetWindowRect(dialog, &own);
    HWND owner = GetParent(dialog);
    if (owner == nullptr || !GetWindowRect(owner, &parent)) return;
    const int width = own.right - own.left, height = own.bottom - own.top;
    SetWindowPos(dialog, nullptr, parent.left + (parent.right - parent.left - width) / 2,
                 parent.top + (parent.bottom - parent.top - height) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

}  // namespace

INT_PTR CALLBACK ApplicationDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: {
        g_state.record = reinterpret_cast<PlcSetupDlgRecord*>(lParam);
        centre(dialog);
        if (const sPROJECT* project = projectOf(g_state.record)) {
            if (const auto header = ReadApplicationHeader(*project)) {
                g_state.targetPath = header->targetPath;
                g_state.applicationPath = header->applicationPath;
            }
        }
        refresh(dialog);
        return TRUE;
    }
    case WM_CLOSE:
        EndDialog(dialog, 0);
        return TRUE;
    case WM_COMMAND:
        onCommand(dialog, LOWORD(wParam));
        return TRUE;
    default:
        return FALSE;
    }
}

INT_PTR RunApplicationDialog(HWND owner, PlcSetupDlgRecord& record) {
    return DialogBoxParam(PluginModule(), MAKEINTRESOURCE(kApplicationDialog), owner, ApplicationDialogProc,
                          reinterpret_cast<LPARAM>(&record));
}

}  // namespace plc::isagraf
