// The two media that replace the panel link: the memory card, reached
// through the card program, and the USB stick (a folder "MIRAK" under the
// stick's root). Files come back as temporary copies; no operation shows a
// message.
#pragma once

#include <string>

#include "win32/types.h"

class CMirSSFDC {
public:
    virtual ~CMirSSFDC() = default;
    // The full path of the card program; empty when none was found.
    void SetProgramPath(const std::string& path) { m_programPath = path; }
    const std::string& ProgramPath() const { return m_programPath; }
    BOOL IsAvailable() const { return m_programPath.empty() ? FALSE : TRUE; }
    static BOOL IsCommandSupported(int command) { return command == 0 || command == 1 ? TRUE : FALSE; }

    // The card program: "FullPath" of the machine key of the card program
    // when that file can be read, else "MirSSFDC" and then, preferred,
    // "MirLoad" in `programFolder`.
    void Locate(const std::string& programFolder);
    // A temporary file holding the card file `name`; empty when the program
    // could not be run or did not finish with success.
    std::string UploadFromCard(const std::string& name);
    // Writes `path` to the card as a file of `fileType`; TRUE only when the
    // card program finished with success.
    BOOL DownloadToCard(const std::string& path, int fileType);
    // Runs `commandLine` and waits for its end; FALSE when it could not be
    // started. `exitStatus` receives the process status.
    static BOOL Run(const std::string& commandLine, DWORD* exitStatus = nullptr);
    static BOOL FileExists(const std::string& path);

private:
    BOOL RunCardProgram(const std::string& commandLine);
    std::string m_programPath;
};

class CUsbStick {
public:
    virtual ~CUsbStick() = default;
    void SetRoot(const std::string& root) { m_root = root; }
    const std::string& Root() const { return m_root; }
    static BOOL IsCommandSupported(int command) { return CMirSSFDC::IsCommandSupported(command); }
    static BOOL FileExists(const std::string& path) { return CMirSSFDC::FileExists(path); }

    // A temporary copy of the stick file `name`; empty when there is none.
    // Names are matched without regard to case, as the panel writes them.
    std::string CopyFromStick(const std::string& name) const;
    // Copies `path` to the stick as `name`, making the "MIRAK" folder first.
    BOOL CopyToStick(const std::string& path, const std::string& name) const;

private:
    std::string m_root;
};

CMirSSFDC& TheCardProgram();
CUsbStick& TheUsbStick();
