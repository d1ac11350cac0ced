#include "rpproject/CIniFile.h"

#include <fstream>

#include "win32/path.h"

namespace {

// The file in the program folder when it can be read (any case of its name),
// else the bare fallback name for the profile functions to look up.
CString besideProgram(const char* name, const char* fallback) {
    const std::string path = win32::joinPath(win32::programFolder(), name);
    std::ifstream probe(win32::resolvePath(path));
    return CString(probe.is_open() ? path.c_str() : fallback);
}

}  // namespace

CString CIniFile::getDisplaysIni() { return besideProgram("Displays32.ini", "Displays.ini"); }

CString CIniFile::getPavimoIni() { return besideProgram("Pavimo.ini", "Pavimo.ini"); }
