#include "imagesdialogs/UsbCommands.h"

#include <filesystem>
#include <vector>

#include "imagesdialogs/UsbDialogs.h"
#include "imagesdialogs/resource.h"
#include "win32/file.h"
#include "win32/messagebox.h"
#include "win32/module.h"
#include "win32/path.h"
#include "win32/resources.h"

namespace imagesdialogs {

namespace {

namespace fs = std::filesystem;

HINSTANCE OwnModule() {
    static const int anchor = 0;
    return win32::moduleOfAddress(&anchor);
}

std::string loadString(UINT id) {
    char text[512] = "";
    const int length = LoadString(OwnModule(), id, text, sizeof text);
    return {text, static_cast<std::size_t>(length > 0 ? length : 0)};
}

// The drive the user picks in the drive choice; empty on Cancel.
std::string chooseDrive(UINT title, HWND owner) {
    CWnd* parent = owner != nullptr ? CWnd::FromHandle(owner) : nullptr;
    CSelectUSBDriveDlg dialog(title, parent);
    if (dialog.DoModal() != IDOK) return {};
    return dialog.GetDrive();
}

// Empties an existing folder: every entry by the name the folder lists
// (sub-folders and entries that cannot go stay).
bool emptyFolder(const fs::path& folder) {
    std::error_code error;
    fs::directory_iterator listing(folder, error);
    if (error) return false;
    std::vector<fs::path> entries;
    for (const auto& item : listing) entries.push_back(item.path());
    for (const fs::path& entry : entries) fs::remove(entry, error);
    return true;
}

// The copy is made whole beside its name and then takes it, so a stick
// pulled or full part way leaves no cut code file for the panel to load.
void copyCodeFile(const fs::path& source, const fs::path& target) {
    win32::copyFileContents(source.string(), target.string());
}

}  // namespace

void DownloadToUsb(UsbDocument& document, const std::string& firmwareFolder, HWND owner, const char* caption) {
    const std::string drive = chooseDrive(IDS_USB_DOWNLOAD_TITLE, owner);
    if (drive.empty()) return;
    const fs::path folder = win32::resolvePath(UsbFolderOf(drive));
    std::error_code error;
    if (fs::is_directory(folder, error)) {
        if (MessageBox(owner, loadString(IDS_USB_DELETE_QUESTION).c_str(), caption, MB_YESNO | MB_ICONQUESTION) != IDYES)
            return;
        if (!emptyFolder(folder)) {
            MessageBox(owner, "Problem in finding the files", caption, MB_OK);
            return;
        }
    } else {
        fs::create_directories(folder, error);
    }
    if (fs::is_directory(folder, error)) document.WriteUsbFiles((folder / "").string());
    const int firstType = document.FirstFirmwareType();
    if (firstType == 56) return;
    CUpdateFwDlg choice(folder.string(), firmwareFolder, firstType, owner != nullptr ? CWnd::FromHandle(owner) : nullptr);
    if (choice.DoModal() != IDOK) return;
    // Firmware first, then boot, MIPS code and MIPS service.
    for (int kind : {images::CODE_FIRM, images::CODE_BOOT, images::CODE_MIPS, images::CODE_MSER}) {
        const std::string& chosen = choice.GetChosenFiles()[static_cast<std::size_t>(kind)];
        if (!chosen.empty())
            copyCodeFile(fs::path(win32::resolvePath(firmwareFolder)) / chosen, folder / kUsbCodeFileNames[kind]);
    }
}

bool UploadFromUsb(UsbDocument& document, HWND owner) {
    const std::string drive = chooseDrive(IDS_USB_UPLOAD_TITLE, owner);
    if (drive.empty()) return false;
    return document.ReadFromUsb(UsbFolderOf(drive));
}

}  // namespace imagesdialogs
