/*
 * Starts external programs described by user tools and keeps the list of tools in a binary file.
 * Loading and saving use the same field order after a WORD count, so a change to one needs the
 * same change in the other. An empty list is stored as no file at all, which loads as an empty
 * list again.
 */
#include "afxui/SECUserTool.h"

#include <cstdlib>
#include <filesystem>

#include "afx/CArchive.h"
#include "afx/CFile.h"
#include "afx/CMemFile.h"
#include "afx/Exceptions.h"
#include "win32/file.h"
#include "win32/process.h"

namespace {

// No list holds more than this; a larger count is damage.
constexpr WORD kMostTools = 64;

}  // namespace

BOOL SECUserTool::Execute() const {
    if (command.IsEmpty()) return FALSE;
    std::string line = win32::quoteArgument(command.GetString());
    if (!arguments.IsEmpty()) line += " " + std::string(arguments.GetString());
    STARTUPINFO startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    const LPCSTR folder = initialDirectory.IsEmpty() ? nullptr : initialDirectory.GetString();
    // The line goes in as a writable buffer because CreateProcess may change it. The handles are
    // closed at once, which does not end the program; nobody waits for it.
    if (!CreateProcess(command.GetString(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, folder, &startup, &process))
        return FALSE;
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return TRUE;
}

std::vector<SECUserTool> LoadUserToolFile(const std::string& path) {
    std::vector<SECUserTool> tools;
    CFile file;
    if (!file.Open(path.c_str(), CFile::modeRead | CFile::shareDenyWrite)) return tools;
    try {
        CArchive archive(&file, CArchive::load);
        WORD count = 0;
        archive >> count;
        if (count > kMostTools) return tools;
        for (WORD i = 0; i < count; ++i) {
            SECUserTool tool;
            archive >> tool.menuText >> tool.command >> tool.arguments >> tool.initialDirectory;
            tools.push_back(tool);
        }
    } catch (CException* error) {
        // A file that breaks off early still yields the tools read in full before the error.
        error->Delete();
    }
    return tools;
}

BOOL SaveUserToolFile(const std::string& path, const std::vector<SECUserTool>& tools) {
    if (tools.empty()) {
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
        return TRUE;
    }
    // The archive is built in memory first, so a failure while writing it leaves the existing file
    // untouched.
    CMemFile file;
    try {
        CArchive archive(&file, CArchive::store);
        archive << static_cast<WORD>(tools.size());
        for (const SECUserTool& tool : tools)
            archive << tool.menuText << tool.command << tool.arguments << tool.initialDirectory;
        archive.Close();
    } catch (CException* error) {
        error->Delete();
        return FALSE;
    }
    const DWORD length = file.GetLength();
    // Detach hands over the buffer, which is why it is freed here, after its bytes are written
    // out.
    BYTE* bytes = file.Detach();
    const bool written = win32::replaceFileContents(path, {reinterpret_cast<const char*>(bytes), length});
    std::free(bytes);
    return written ? TRUE : FALSE;
}
