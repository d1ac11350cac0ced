// Copies to and from the transfer folder "MIRAK" on the USB stick. The names
// given for the stick are file names: a path separator or ".." in one is
// refused, so a copy never reaches outside the transfer folder.
#include <cstring>

#include "senddlg/CDownMgr.h"
#include "win32/file.h"

namespace {

constexpr const char* kTransferFolder = "MIRAK";
constexpr DWORD kPathRoom = 260;

bool isPlainFileName(const char* name) {
    if (name == nullptr || *name == '\0') return false;
    return std::strpbrk(name, "/\\") == nullptr && std::strstr(name, "..") == nullptr;
}

}  // namespace

CString CDownMgr::GetFileFromUsbStick(const char* name) {
    if (!isPlainFileName(name)) return CString();
    char folder[kPathRoom + 1] = {};
    if (GetTempPath(kPathRoom, folder) == 0) return CString();
    char temporary[kPathRoom + 16] = {};
    if (GetTempFileName(folder, "kelo-stick", 0, temporary) == 0) return CString();
    CString source = m_usbDisk + kTransferFolder + "\\" + name;
    if (IsFileExist(source) && CopyFile(source, temporary, FALSE) && IsFileExist(temporary))
        return CString(temporary);
    // The empty temporary file made above is of no use to anyone.
    DeleteFile(temporary);
    return CString();
}

int CDownMgr::CopyFileToUsbStick(const char* source, const char* name) {
    if (source == nullptr || !isPlainFileName(name)) return 0;
    CString folder = m_usbDisk + kTransferFolder;
    if (!IsDirectoryExists(folder)) CreateDirectory(folder, nullptr);
    CString target = folder + "\\" + name;
    if (!IsFileExist(source)) return 0;
    if (!CopyFile(source, target, FALSE)) return 0;
    return IsFileExist(target);
}
