// The two media that replace the panel link: the memory card, reached
// through the card program, and the USB stick. This program part needs only
// what the Command list and the Communication dialog ask of them; the file
// transfers through them belong to the media's own commands.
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

private:
    std::string m_programPath;
};

class CUsbStick {
public:
    virtual ~CUsbStick() = default;
    void SetRoot(const std::string& root) { m_root = root; }
    const std::string& Root() const { return m_root; }
    static BOOL IsCommandSupported(int command) { return CMirSSFDC::IsCommandSupported(command); }

private:
    std::string m_root;
};

CMirSSFDC& TheCardProgram();
CUsbStick& TheUsbStick();
