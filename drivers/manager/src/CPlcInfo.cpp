#include "mec/CPlcInfo.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "PluginFileName.h"
#include "mec/DriverVersion.h"
#include "mec/MECPlcDriver.h"
#include "win32/module.h"
#include "win32/path.h"
#include "win32/resources.h"

namespace {

constexpr int kEntrySize = 255;

CString stringEntry(HINSTANCE module, UINT id) {
    char text[kEntrySize + 1] = {};
    LoadString(module, id, text, sizeof text);
    return CString(text);
}

// "%d.%d" at the start of a text; missing numbers read as 0.
void readMajorMinor(const char* text, int& major, int& minor) {
    major = 0;
    minor = 0;
    if (text != nullptr) std::sscanf(text, "%d.%d", &major, &minor);
}

}  // namespace

BOOL CPlcInfo::GetVersionInfo(HINSTANCE module, unsigned short* versionWord, unsigned char* projectCode) {
    const CString entry = stringEntry(module, 1);
    const mec::DriverVersion version = mec::parseDriverVersion(entry.str());
    if (versionWord != nullptr) *versionWord = version.versionWord();
    if (projectCode != nullptr) *projectCode = version.projectCode;
    return version.valid ? TRUE : FALSE;
}

void CPlcInfo::readFirmwareVersion(HINSTANCE module, BYTE versionByte) {
    if (versionByte != 0) {
        firmwareMajor_ = versionByte / 16;
        firmwareMinor_ = versionByte & 0x0F;
        return;
    }
    const CString major = stringEntry(module, 6);
    if (major.IsEmpty()) return;
    firmwareMajor_ = std::atoi(major);
    firmwareMinor_ = std::atoi(stringEntry(module, 7));
}

BOOL CPlcInfo::CreateIndirect(HINSTANCE module) {
    char path[MAX_PATH] = {};
    GetModuleFileName(module, path, sizeof path);
    dllName_ = CString(mec::windowsModuleName(win32::fileNameOf(path)).c_str());
    const std::string folder = win32::folderOf(path);
    fullPath_ = CString(folder.empty() ? "" : (folder + "/").c_str());
    name_ = stringEntry(module, 2);
    compatibility_ = stringEntry(module, 4);

    unsigned short versionWord = 0;
    unsigned char code = 0;
    GetVersionInfo(module, &versionWord, &code);
    projectCode_ = code;
    versionWord_ = versionWord;
    readFirmwareVersion(module, static_cast<BYTE>(versionWord & 0xFF));
    dllVersion_ = stringEntry(module, 3);
    if (dllVersion_.IsEmpty()) dllVersion_ = "1.00";

    // The capabilities come through a wrapper of its own, loaded from the
    // very file of the module (not by its bare name, which would be looked
    // for in the program folder only).
    MECPlcDriver driver;
    driver.LoadDriver(CString(path));
    doubleProtocol_ = driver.IsDProtoSupported() ? 1 : 0;
    tagSupport_ = driver.IsTagSupported() ? 1 : 0;
    oldTagSupport_ = driver.IsOldTagSupported() ? 1 : 0;
    specialImport_ = driver.IsSplTagImportSupported() ? 1 : 0;
    driver.FreeDrivers();
    return TRUE;
}

void CPlcInfo::SetVersion(const char* text, unsigned char projectCode) {
    readMajorMinor(text, firmwareMajor_, firmwareMinor_);
    if (projectCode == 1) versionWord_ = static_cast<WORD>(0x100 + (firmwareMinor_ & 0xFF));
    else versionWord_ = static_cast<WORD>(((firmwareMajor_ * 16) & 0xFF) + (firmwareMinor_ & 0x0F));
}

void CPlcInfo::GetVersionStr(CString* text) const {
    if (text == nullptr) return;
    if ((versionWord_ >> 8) == 1) text->Format("%d.%02d", 1, versionWord_ & 0x0F);
    else text->Format("%d.%02d", firmwareMajor_, firmwareMinor_);
}
