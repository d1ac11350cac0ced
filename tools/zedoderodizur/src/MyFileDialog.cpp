#include "MyFileDialog.h"

#include <string>

#include "App.h"
#include "win32/messagebox.h"

namespace {

std::string nameOf(const std::string& path) {
    const std::size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

CMyFileDialog::CMyFileDialog(BOOL openFileDialog, LPCSTR defaultExt, LPCSTR fileName, DWORD flags, LPCSTR filter,
                             CWnd* parent)
    : CFileDialog(openFileDialog, defaultExt, fileName, flags, filter, parent) {}

bool CMyFileDialog::unattended() const {
    const CMirDataExCmdLine& commandLine = ProgramCommandLine();
    return commandLine.GetSwitchInt("-cmd", -1) != -1 && !commandLine.GetSwitchValue("-file", "").IsEmpty();
}

CString CMyFileDialog::chosen() const {
    return unattended() ? ProgramCommandLine().GetSwitchValue("-file", "") : CFileDialog::GetPathName();
}

INT_PTR CMyFileDialog::DoModal() {
    // A run that ends by itself has nobody to choose a file: without -file
    // the command is refused rather than left waiting on a dialog.
    if (!unattended() && IsUnattendedRun()) {
        ::MessageBox(nullptr, "No file is given: a batch run with -quit needs -file.", "MirZedoDerodizur",
                     MB_OK | MB_ICONSTOP);
        return IDCANCEL;
    }
    if (!unattended()) return CFileDialog::DoModal();
    m_strFileName = chosen();
    return IDOK;
}

CString CMyFileDialog::GetPathName() const { return chosen(); }

CString CMyFileDialog::GetFileName() const {
    return unattended() ? chosen() : CString(nameOf(chosen().GetString()).c_str());
}

CString CMyFileDialog::GetFileExt() const {
    const std::string path = chosen().GetString();
    const std::size_t dot = path.rfind('.');
    if (dot != std::string::npos) return path.substr(dot + 1).c_str();
    // Without a '.', the batch answer is all of the -file value, as its
    // callers expect; a chosen file simply has no extension.
    return unattended() ? CString(path.c_str()) : CString();
}

CString CMyFileDialog::GetFileTitle() const {
    const std::string name = nameOf(chosen().GetString()).substr(0, 512);
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos || dot == 0 ? CString(name.c_str()) : CString(name.substr(0, dot).c_str());
}
